#include "widgets/dialogs/VexaDialog.h"

#include "widgets/dialogs/ScreenGeometry.h"
#include "widgets/icons/WidgetIconResources.h"

#include "Sources/Utils/Languages/ProductTexts.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QMoveEvent>
#include <QShowEvent>
#include <QWindow>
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

QMargins VexaDialog::OwnFrame() const
{
    return windowHandle() ? windowHandle()->frameMargins() : QMargins();
}

QMargins VexaDialog::ExpectedFrame() const
{
    const QMargins own = OwnFrame();
    if (!own.isNull())
        return own;
    // Before the window manager has framed the dialog, its frame is taken
    // to be that of a window it framed already: the parent's, else any.
    if (m_parent && m_parent->window()->windowHandle() && !m_parent->window()->windowHandle()->frameMargins().isNull())
        return m_parent->window()->windowHandle()->frameMargins();
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window != windowHandle() && window->isVisible() && !window->frameMargins().isNull())
            return window->frameMargins();
    return QMargins();
}

QRect VexaDialog::ScreenArea() const
{
    const QRect area = WindowScreenArea(windowHandle());
    return area.isValid() ? area : PrimaryScreenArea();
}

QRect VexaDialog::FitArea() const
{
    // The frame counts only along a side where the dialog's largest share
    // of the area would leave it no room: elsewhere the share is as before.
    const QRect area = ScreenArea();
    const QMargins frame = ExpectedFrame();
    const auto share = [](int length, float fraction) { return static_cast<int>(static_cast<float>(length) * fraction); };
    const bool tooWide = share(area.width(), WidthFraction()) + frame.left() + frame.right() > area.width();
    const bool tooTall = share(area.height(), HeightFraction()) + frame.top() + frame.bottom() > area.height();
    return area.marginsRemoved(QMargins(tooWide ? frame.left() : 0, tooTall ? frame.top() : 0,
                                        tooWide ? frame.right() : 0, tooTall ? frame.bottom() : 0));
}

QPoint VexaDialog::CenteredOnScreen() const
{
    // Centred in the area; where the frame would then reach past it, moved
    // just as far as keeps the frame inside. A window's position is that of
    // its frame once the frame is known; before, it is that of the window's
    // own area, and the frame comes around it.
    const QRect area = ScreenArea();
    const QPoint centred = CenteredPosition(this, area);
    const QMargins own = OwnFrame();
    const QMargins frame = ExpectedFrame();
    const QPoint frameCorner = own.isNull() ? centred - QPoint(frame.left(), frame.top()) : centred;
    const QRect framed(frameCorner, size().grownBy(frame));
    int dx = 0;
    int dy = 0;
    if (framed.right() > area.right())
        dx = area.right() - framed.right();
    if (framed.left() + dx < area.left())
        dx = area.left() - framed.left();
    if (framed.bottom() > area.bottom())
        dy = area.bottom() - framed.bottom();
    if (framed.top() + dy < area.top())
        dy = area.top() - framed.top();
    return centred + QPoint(dx, dy);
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

void VexaDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    QWindow* window = windowHandle();
    if (!m_framePending || m_refitting || !isVisible() || !window || window->frameMargins().isNull())
        return;
    m_framePending = false;
    if (ScreenArea().contains(frameGeometry()))
        return;
    m_refitting = true;
    FitToScreen();
    CenterOnScreen();
    m_refitting = false;
}

void VexaDialog::SetPreferredSize(const QSize& size)
{
    m_preferredSize = size;
}

void VexaDialog::showEvent(QShowEvent* event)
{
    m_framePending = true;
    ShowEvent(event);
    FitToScreen();
    CenterOnScreen();
    activateWindow();
    raise();
}
