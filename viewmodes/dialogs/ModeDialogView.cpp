#include "viewmodes/dialogs/ModeDialogView.h"

#include "viewmodes/dialogs/IModeDialog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

ModeDialogView::ModeDialogView(ModeDialogInfo listeners)
    : m_listeners(std::move(listeners))
{
    ConnectToMainWindowSlot(this, SIGNAL(SignalResize()), m_listeners.mainWindow, SLOT(ResizeSlot()));
    ConnectToMainWindowSlot(this, SIGNAL(SignalEnableButtons(bool)), m_listeners.mainWindow,
                            SLOT(SetEnabledButtons(bool)));
}

ModeDialogView::~ModeDialogView() = default;

void ModeDialogView::Open(SharedTransmittedContainer) {}
void ModeDialogView::Close() {}
void ModeDialogView::Reshow() {}
void ModeDialogView::Hide() {}

void ModeDialogView::BeforeOpen()
{
    m_opened = true;
    OnBeforeOpen();
    OnOpen();
}

void ModeDialogView::AfterOpen()
{
    OnAfterOpen();
}

void ModeDialogView::BeforeClose()
{
    m_opened = false;
    OnBeforeClose();
}

void ModeDialogView::ChangeEvent(QEvent* event)
{
    if (m_opened)
        OnChangeEvent(event);
}

void ModeDialogView::Resize()
{
    OnResize();
}

void ModeDialogView::EnableButtons(bool enabled)
{
    OnEnableButtons(enabled);
}

void ModeDialogView::OnChangeEvent(QEvent*) {}
void ModeDialogView::OnResize() {}
void ModeDialogView::OnEnableButtons(bool) {}
void ModeDialogView::OnBeforeOpen() {}
void ModeDialogView::OnOpen() {}
void ModeDialogView::OnAfterOpen() {}
void ModeDialogView::OnBeforeClose() {}

void ModeDialogView::SetLogo(QLabel* label, QWidget* neighbour, int height)
{
    if (!label)
        return;
    QPixmap logo(QStringLiteral(":/logo/logo_black_png"));
    if (logo.isNull())
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    QPixmap scaled = logo.scaledToHeight(static_cast<int>(height * ratio), Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    label->setPixmap(scaled);
    label->show();
    // The label's width is known only after the layout has run.
    QCoreApplication::processEvents();
    if (neighbour) {
        QMargins margins = neighbour->contentsMargins();
        margins.setLeft(label->width());
        neighbour->setContentsMargins(margins);
    }
}

void ModeDialogView::SetDelegate(const std::shared_ptr<IModeDialogDelegate>& delegate)
{
    m_delegate = delegate;
}

void ModeDialogView::CallDelegate(void (IModeDialogDelegate::*action)())
{
    if (std::shared_ptr<IModeDialogDelegate> delegate = m_delegate.lock())
        ((*delegate).*action)();
}
