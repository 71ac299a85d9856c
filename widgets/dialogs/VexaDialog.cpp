#include "widgets/dialogs/VexaDialog.h"

#include "widgets/dialogs/ScreenGeometry.h"
#include "widgets/icons/WidgetIconResources.h"

#include "Sources/Utils/Languages/ProductTexts.h"

#include <QIcon>
#include <QLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

bool LayoutHolds(const QLayout* layout, const QWidget* widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return true;
        if (item->layout() && LayoutHolds(item->layout(), widget))
            return true;
    }
    return false;
}

} // namespace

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
    LayOutContent(content);
    SetDefaultTitle();
    ApplyStyle();
}

void VexaDialog::LayOutContent(QWidget* content)
{
    if (!content || content == this)
        return;
    // Content deeper in the dialog (a scroll area's widget, a frame inside a
    // form laid onto the dialog) is placed by whatever holds it.
    if (isAncestorOf(content) && content->parentWidget() != this)
        return;
    // A content frame built without a parent would otherwise never be shown
    // with the dialog, and one that is a child but in no layout would keep
    // its own size while the dialog shrinks to nothing around it.
    if (content->parentWidget() != this)
        content->setParent(this);
    QLayout* own = layout();
    if (own && LayoutHolds(own, content))
        return;
    if (!own) {
        own = new QVBoxLayout(this);
        own->setContentsMargins(0, 0, 0, 0);
        own->setSpacing(0);
    }
    own->addWidget(content);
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
