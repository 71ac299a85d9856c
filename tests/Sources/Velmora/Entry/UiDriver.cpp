/*
 * Drives the windows of a program run from two hooks: an event filter on the application object
 * that sees each window's show event, and an observer that is told of message boxes. Both note
 * what appears in one file-wide record and then schedule a reply, mostly through one helper that
 * may first wait for the window to be painted and pass it to a shot callback. The driver object
 * holds no state itself: its constructor resets the file-wide state, so the setters have to be
 * called after it and before the windows they concern appear.
 */
#include "tests/Sources/Velmora/Entry/UiDriver.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/messagebox/MessageBoxObservers.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <csignal>
#include <memory>

namespace {

// File-wide because the watcher is made by a plain function without arguments, which can't be
// handed a driver; two drivers alive at once would share and overwrite it all.
UiRecord g_record;
std::function<void()> g_onMainWindow;
QList<bool> g_dataFoldersAnswers;
QStringList g_keysToTranslate;
std::function<void(QWidget*)> g_shot;
std::function<bool(QWidget*)> g_handler;
std::function<bool(const QString&)> g_secondButton;

// Runs answer at once, or, when windows are shot, once the window is
// exposed and painted (the shot reads the screen).
void AnswerWhenShown(QWidget* window, std::function<void()> answer)
{
    if (!g_shot || !window) {
        // Even the immediate answer waits for the event loop, so the window finishes its show
        // event before it is clicked or closed.
        QTimer::singleShot(0, std::move(answer));
        return;
    }
    auto* poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, [window, poll, answer] {
        if (!window->windowHandle() || !window->windowHandle()->isExposed())
            return;
        // Stopped before events are processed below, or a further tick could run there and answer
        // twice.
        poll->stop();
        poll->deleteLater();
        window->repaint();
        QCoreApplication::processEvents();
        if (g_shot)
            g_shot(window);
        answer();
    });
    poll->start(50);
}

// Once per run, at the first window (the language is applied by then).
void TranslateOnce()
{
    // The name doubles as the done flag, which a new driver clears with the record.
    if (!g_record.applicationName.isEmpty())
        return;
    g_record.applicationName = GetApplicationName();
    for (const QString& key : g_keysToTranslate)
        g_record.translations.insert(key, TranslatorMessage::Tr(key));
}

class BoxAnswerer : public IMessageBoxObserver
{
public:
    void OnMessageBox(QObject* firstButton, QObject* secondButton, QString text) override
    {
        g_record.messages.append(text);
        // A box without a second button gets its first, and the predicate is not asked.
        const bool second = secondButton && g_secondButton && g_secondButton(text);
        auto* button = qobject_cast<QAbstractButton*>(second ? secondButton : firstButton);
        if (!button)
            return;
        QPointer<QAbstractButton> guarded(button);
        AnswerWhenShown(button->window(), [guarded] {
            if (guarded)
                guarded->click();
        });
    }
};

std::shared_ptr<BoxAnswerer> g_answerer;

void RecordTexts(QWidget* window)
{
    const QString prefix = window->objectName() + QStringLiteral(": ");
    g_record.windowTitles.append(prefix + window->windowTitle());
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // Judged relative to the window, so a label hidden on its own or by a hidden parent is
        // skipped.
        if (label->isVisibleTo(window) && !label->text().trimmed().isEmpty())
            g_record.shownTexts.append(prefix + label->text());
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(window) && !button->text().trimmed().isEmpty())
            g_record.shownTexts.append(prefix + button->text());
    }
}

class ShowWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // The filter sits on the application, so show events of child widgets pass here too.
        if (!widget || !widget->isWindow())
            return false;
        TranslateOnce();
        const QString name = widget->objectName();
        RecordTexts(widget);
        if (g_handler && g_handler(widget))
            return false;
        if (name == QLatin1String("VexaSignIn")) {
            g_record.dialogs.append(name);
            if (auto* offline = widget->findChild<QAbstractButton*>(QStringLiteral("btnWorkOffline"))) {
                QPointer<QAbstractButton> guarded(offline);
                AnswerWhenShown(widget, [guarded] {
                    if (guarded)
                        guarded->click();
                });
            }
        } else if (widget->inherits("InternetOptionsView")) {
            // Opened by the sign-in dialog's connection check, which fails in
            // these runs without an outside network.
            QMetaObject::invokeMethod(widget, "reject", Qt::QueuedConnection);
        } else if (name == QLatin1String("VexaDataFolders")) {
            g_record.dialogs.append(name);
            // With answers {false}, the first showing takes false and is rejected; the second
            // finds the list empty and is accepted.
            const bool accept = g_dataFoldersAnswers.isEmpty() || g_dataFoldersAnswers.takeFirst();
            QPointer<QWidget> guarded(widget);
            AnswerWhenShown(widget, [guarded, accept] {
                if (guarded)
                    QMetaObject::invokeMethod(guarded, accept ? "accept" : "reject", Qt::QueuedConnection);
            });
        } else if (name == QLatin1String("Revidovuz") && g_record.mainWindowTitle.isEmpty()) {
            // A non-empty title closes this branch, so showing the main window again does not run
            // the action twice.
            g_record.mainWindowTitle = widget->windowTitle();
            g_record.temporaryFolderExisted = QFileInfo(DataPaths::TempDir()).isDir();
            // After the window's own first-show pass.
            QTimer::singleShot(200, [] {
                // Read when the timer fires, so an action replaced meanwhile is the one that runs.
                if (g_onMainWindow)
                    g_onMainWindow();
                else
                    std::raise(SIGTERM);
            });
        }
        return false;
    }
};

// Runs in every application object's constructor, also the short-lived
// one that measures the monitors.
void InstallWatcher()
{
    QCoreApplication* application = QCoreApplication::instance();
    // The application owns its watcher and deletes it; a later application object gets a new one.
    application->installEventFilter(new ShowWatcher(application));
}

} // namespace

UiDriver::UiDriver(std::function<void()> onMainWindow)
{
    g_record = UiRecord();
    g_onMainWindow = std::move(onMainWindow);
    g_dataFoldersAnswers.clear();
    g_keysToTranslate.clear();
    g_shot = nullptr;
    g_handler = nullptr;
    g_secondButton = nullptr;
    g_answerer = std::make_shared<BoxAnswerer>();
    MessageBoxObservers().Add(g_answerer);
    static bool routineAdded = false;
    // Pre-routines run for each application object made later, so a second registration would
    // install two watchers and note every window twice.
    if (!routineAdded) {
        qAddPreRoutine(InstallWatcher);
        routineAdded = true;
    }
}

// The record is left as it stands until the next driver resets it, and the pre-routine stays
// registered.
UiDriver::~UiDriver()
{
    MessageBoxObservers().Remove(g_answerer);
    g_answerer.reset();
    g_onMainWindow = nullptr;
    g_shot = nullptr;
    g_handler = nullptr;
    g_secondButton = nullptr;
}

void UiDriver::ShootWindowsBeforeAnswering(std::function<void(QWidget*)> shot)
{
    g_shot = std::move(shot);
}

void UiDriver::OnMainWindow(std::function<void()> onMainWindow)
{
    g_onMainWindow = std::move(onMainWindow);
}

void UiDriver::HandleWindows(std::function<bool(QWidget*)> handler)
{
    g_handler = std::move(handler);
}

void UiDriver::AnswerWithSecondButton(std::function<bool(const QString&)> second)
{
    g_secondButton = std::move(second);
}

void UiDriver::SetDataFoldersAnswers(const QList<bool>& answers)
{
    // A copy, which the showings use up from the front.
    g_dataFoldersAnswers = answers;
}

void UiDriver::TranslateDuringRun(const QStringList& keys)
{
    g_keysToTranslate = keys;
}

const UiRecord& UiDriver::Record() const
{
    return g_record;
}
