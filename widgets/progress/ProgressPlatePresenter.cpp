/*
 * Runs the progress plate for a main window: signals emitted on the presenter arrive in its slots
 * on the GUI thread and change the plate there. While the plate is shown, an application-wide
 * event filter lets it follow the main window, and a ProgressUpdater registered with the log
 * mirror feeds it percentages. m_shown stands for the filter and that registration together:
 * OnShow sets both up once, and OnHide or the destructor takes both down.
 */
#include "widgets/progress/ProgressPlatePresenter.h"

#include "Sources/Utils/GuiLog/LogManager.h"
#include "widgets/progress/ProgressPlate.h"
#include "widgets/progress/ProgressPlateDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStyle>
#include <QWidget>

// A separate object because the log mirror is given a shared_ptr, while the presenter itself
// belongs to its Qt parent.
ProgressPlatePresenter::ProgressUpdater::ProgressUpdater(ProgressPlatePresenter* presenter)
    : m_presenter(presenter)
{
}

void ProgressPlatePresenter::ProgressUpdater::SetProgress(int value)
{
    // Held during the emit, so Detach waits for a report in progress and no later one reaches the
    // presenter. The connection is queued, so no slot runs under this lock.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_presenter)
        emit m_presenter->SignalSetProgressValue(value);
}

void ProgressPlatePresenter::ProgressUpdater::Detach()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_presenter = nullptr;
}

ProgressPlatePresenter::ProgressPlatePresenter(QWidget* parent)
    : QObject(parent)
    , m_mainWindow(parent)
{
    // Without a parent there is no plate, updater or connection, and the slots return early on the
    // null plate.
    if (!parent)
        return;
    m_plate = new ProgressPlateDialog(parent);
    // Qt::Tool makes the plate a window of its own despite its parent, so PlacePlate has to work
    // in screen coordinates.
    m_plate->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    m_plate->setAttribute(Qt::WA_TranslucentBackground);
    m_plate->setAttribute(Qt::WA_MacNoShadow);
    m_plate->setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    m_plate->SetShowCallback([this] { PlacePlate(); });
    m_updater = std::make_shared<ProgressUpdater>(this);

    // The main window may follow the plate's visibility with this slot.
    if (parent->metaObject()->indexOfSlot("OnProgressPlateSetVisible(bool)") >= 0)
        connect(this, SIGNAL(SignalSetVisible(bool)), parent, SLOT(OnProgressPlateSetVisible(bool)));
    // Show and hide use the automatic connection and the other three are queued, which affects the
    // order on the GUI thread: a value of 40 emitted just before SignalShow arrives after OnShow
    // has written 0, so the plate ends at 40.
    connect(this, &ProgressPlatePresenter::SignalShow, this, &ProgressPlatePresenter::OnShow);
    connect(this, &ProgressPlatePresenter::SignalHide, this, &ProgressPlatePresenter::OnHide);
    connect(this, &ProgressPlatePresenter::SignalSetCaption, this, &ProgressPlatePresenter::OnSetCaption,
            Qt::QueuedConnection);
    connect(this, &ProgressPlatePresenter::SignalSetSuffix, this, &ProgressPlatePresenter::OnSetSuffix,
            Qt::QueuedConnection);
    connect(this, &ProgressPlatePresenter::SignalSetProgressValue, this, &ProgressPlatePresenter::OnSetProgressValue,
            Qt::QueuedConnection);
}

ProgressPlatePresenter::~ProgressPlatePresenter()
{
    // First out of the holder: a thread emitting through it has finished and
    // no later call finds this object.
    if (m_holder)
        m_holder->Forget(this);
    if (m_updater)
        m_updater->Detach();
    if (m_shown) {
        // Registered with the log mirror only while shown.
        LogManager::Instance()->RemoveProgressObserver(m_updater);
        qApp->removeEventFilter(this);
        // The plate belongs to the main window and may outlive this object.
        if (m_plate)
            m_plate->hide();
    }
}

ProgressPlateDialog* ProgressPlatePresenter::Plate() const
{
    return m_plate;
}

void ProgressPlatePresenter::OnShow(const QString& caption, const QString& suffix)
{
    if (!m_mainWindow || !m_plate)
        return;
    emit SignalSetVisible(true);
    m_plate->SetCaption(caption);
    m_plate->SetSuffix(suffix);
    m_plate->SetValue(0);
    // A second show renews the texts and restarts at 0, but must not install the filter or
    // register the updater again.
    if (m_shown)
        return;
    qApp->installEventFilter(this);
    m_plate->show();
    LogManager::Instance()->AddProgressObserver(m_updater);
    m_shown = true;
}

void ProgressPlatePresenter::OnHide()
{
    // Hiding a plate that is not shown does nothing, so SignalSetVisible(false) is not emitted for
    // it.
    if (!m_plate || !m_shown)
        return;
    emit SignalSetVisible(false);
    qApp->removeEventFilter(this);
    m_plate->hide();
    LogManager::Instance()->RemoveProgressObserver(m_updater);
    m_shown = false;
}

void ProgressPlatePresenter::OnSetCaption(const QString& caption)
{
    if (m_plate)
        m_plate->SetCaption(caption);
}

void ProgressPlatePresenter::OnSetSuffix(const QString& suffix)
{
    if (m_plate)
        m_plate->SetSuffix(suffix);
}

void ProgressPlatePresenter::OnSetProgressValue(int value)
{
    if (m_plate)
        m_plate->SetValue(value);
}

bool ProgressPlatePresenter::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees every event of the GUI thread, those Qt made on other
    // threads for their queued calls too.
    const QEvent::Type type = event->type();
    // Applies to any watched object, so no window of the application closes while the plate is
    // shown.
    if (type == QEvent::Close) {
        // Ignored as well as swallowed: a close request reads the event's
        // acceptance, which starts out accepted.
        event->ignore();
        return true;
    }
    if (watched == m_mainWindow && m_plate) {
        switch (type) {
        case QEvent::Move:
            PlacePlate();
            break;
        // Show and Hide of the main window leave m_shown alone, so a plate hidden along with the
        // window comes back with it.
        case QEvent::Show:
            m_plate->show();
            break;
        case QEvent::Hide:
            m_plate->hide();
            break;
        default:
            break;
        }
    }
    // The main window still gets its own move, show and hide events.
    return false;
}

void ProgressPlatePresenter::PlacePlate()
{
    if (!m_plate || !m_mainWindow)
        return;
    // Places the plate near the upper right corner. For a main window 1000 wide at (200, 100), a
    // plate 185 wide and a title bar of 20, x is 1000 - 185 - 10 = 805 and y is 32; as a window
    // the plate moves to (1005, 132).
    int x = m_mainWindow->width() - m_plate->width() - 10;
    int y = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) + 12;
    // A plain child widget is positioned relative to its parent and needs no offset.
    if (m_plate->isWindow()) {
        x += m_mainWindow->pos().x();
        y += m_mainWindow->pos().y();
    }
    m_plate->move(x, y);
}
