#include "widgets/dialogs/VexaDialog.h"

#include "widgets/dialogs/ScreenGeometry.h"
#include "widgets/icons/WidgetIconResources.h"

#include "Sources/Utils/Languages/ProductTexts.h"

#include <QIcon>
#include <QShowEvent>

#include <algorithm>

VexaDialog::VexaDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent)
    , m_parent(parent)
{
    setModal(true);
    setWindowFlags(flags);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    InitWidgetIconResources();
    setWindowIcon(QIcon(QStringLiteral(":/logo/windowicon")));
    // Automatic connections: a request from another thread is queued to the
    // dialog's thread, one from the GUI thread is carried out at once.
    connect(this, &VexaDialog::SignalSetEnabled, this, &QWidget::setEnabled);
    connect(this, &VexaDialog::SignalSetVisible, this, &QWidget::setVisible);
    // The native window exists from construction, as callers may ask for
    // its handle before the first show. Extending the frame over the client
    // area is a Windows presentation step with no counterpart here.
    createWinId();
}

void VexaDialog::SetDefaultTitle()
{
    setWindowTitle(GetApplicationName());
}

void VexaDialog::ApplyStyle()
{
}

void VexaDialog::SetVisibleAsync(bool visible)
{
    emit SignalSetVisible(visible);
}

bool VexaDialog::IsVisible() const
{
    return testAttribute(Qt::WA_WState_Visible);
}

void VexaDialog::SetEnabledAsync(bool enabled)
{
    emit SignalSetEnabled(enabled);
}

bool VexaDialog::IsEnabled() const
{
    return isEnabled();
}

void VexaDialog::SetContent(QWidget* content)
{
    m_content = content;
    SetDefaultTitle();
    ApplyStyle();
}

QPoint VexaDialog::CenteredOnScreen() const
{
    QRect area = WindowScreenArea(windowHandle());
    if (!area.isValid())
        area = PrimaryScreenArea();
    return CenteredPosition(this, area);
}

void VexaDialog::CenterOnScreen()
{
    const QPoint centred = CenteredOnScreen();
    move(std::max(0, centred.x()), std::max(0, centred.y()));
}

void VexaDialog::KeepOnScreen()
{
    move(x(), std::max(0, CenteredOnScreen().y()));
}

void VexaDialog::SetPreferredSize(const QSize& size)
{
    m_preferredSize = size;
}

void VexaDialog::showEvent(QShowEvent* event)
{
    ShowEvent(event);
    FitToScreen();
    CenterOnScreen();
    activateWindow();
    raise();
}
