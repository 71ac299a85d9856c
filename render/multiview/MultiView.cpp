/*
 * Shows a grid of views by registering a draw task and a paint task with the render manager's
 * scheduler. Draw lays out each view and runs its scene inside its own viewport, and Paint then
 * uses the rectangles stored by that layout for overlays and captions. MultiViewImp holds the
 * active panel weakly, moves the tasks from one panel to the next and points the render widget's
 * input at the active one. Whoever creates a panel must therefore keep it alive while it is shown.
 */
#include "render/multiview/MultiView.h"

#include "render/core/IRenderManager.h"
#include "render/core/IRenderWidget.h"
#include "render/core/RenderRegistry.h"
#include "render/multiview/ViewLayout.h"
#include "render/objects/RenderObjects.h"

#include <QFontMetrics>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QRect>
#include <QResizeEvent>

#include <algorithm>

namespace VexaRender {

MultiViewPanel::MultiViewPanel(IRenderManager* manager)
    : m_manager(manager)
    , m_userData(std::make_shared<TaskUserData>())
{
    // The tasks reach the panel through this plain back pointer, guarded by a weak reference to
    // the block that holds it.
    m_userData->owner = this;
    m_handler = std::make_shared<MultiViewEventHandler>(this);
}

MultiViewPanel::~MultiViewPanel()
{
    // The context is made current before anything is released, as dropping the views may drop the
    // last hold on their scenes. The tasks go first, so no draw or paint can start on a panel that
    // is being taken apart.
    EnsureCurrent(m_manager);
    Deactivate();
    m_userData.reset();
    m_handler->ReleaseCapture();
    m_views.clear();
}

void MultiViewPanel::SetMargins(int top, int left, int bottom, int right)
{
    m_top = top;
    m_left = left;
    m_bottom = bottom;
    m_right = right;
}

QMargins MultiViewPanel::GetMargins() const
{
    // QMargins takes left, top, right, bottom, while SetMargins takes top, left, bottom, right;
    // SetMargins(0, 0, 16, 0) comes back as QMargins(0, 0, 0, 16).
    return QMargins(m_left, m_top, m_right, m_bottom);
}

std::shared_ptr<IView> MultiViewPanel::AddView()
{
    m_views.push_back(std::make_shared<View>(this));
    m_layoutChanged = true;
    return m_views.back();
}

std::shared_ptr<IView> MultiViewPanel::GetView(int index) const
{
    return index >= 0 && index < int(m_views.size()) ? m_views[size_t(index)] : nullptr;
}

bool MultiViewPanel::RemoveView(int index)
{
    // Set even when the index turns out to be invalid; the cost is one extra OnResize round in the
    // next Draw.
    m_layoutChanged = true;
    if (index < 0 || index >= int(m_views.size()))
        return false;
    m_views.erase(m_views.begin() + index);
    return true;
}

bool MultiViewPanel::RemoveView(const std::shared_ptr<IView>& view)
{
    m_layoutChanged = true;
    const auto found = std::find_if(m_views.begin(), m_views.end(),
                                    [&view](const std::shared_ptr<View>& held) { return held == view; });
    if (found == m_views.end() || (*found)->Panel() != this)
        return false;
    m_views.erase(found);
    return true;
}

void MultiViewPanel::RemoveAllViews()
{
    m_views.clear();
    m_layoutChanged = true;
}

void MultiViewPanel::Activate()
{
    // Expects the panel to be inactive, because the two handles are overwritten; SetActivePanel
    // deactivates the current panel first for this reason. Without a scheduler nothing is
    // registered and IsActive stays false.
    IScheduler* scheduler = m_manager ? m_manager->GetScheduler() : nullptr;
    if (!scheduler)
        return;
    m_drawTask = scheduler->AddDrawTask(
        [](float, IRenderManager*, std::weak_ptr<TaskUserData> data) {
            if (auto held = data.lock())
                static_cast<MultiViewPanel*>(held->owner)->Draw();
        },
        m_userData);
    m_paintTask = scheduler->AddPaintTask(
        [](float dt, const QRect& rect, IRenderManager*, QPainter* painter, std::weak_ptr<TaskUserData> data) {
            if (auto held = data.lock())
                static_cast<MultiViewPanel*>(held->owner)->Paint(dt, rect, painter);
        },
        m_userData);
}

void MultiViewPanel::Deactivate()
{
    IScheduler* scheduler = m_manager ? m_manager->GetScheduler() : nullptr;
    if (scheduler) {
        if (m_drawTask)
            scheduler->RemoveDrawTask(m_drawTask);
        if (m_paintTask)
            scheduler->RemovePaintTask(m_paintTask);
    }
    // Nulling the handles makes a second call harmless, which the destructor needs after an
    // earlier Deactivate.
    m_drawTask = nullptr;
    m_paintTask = nullptr;
}

void MultiViewPanel::LayoutView(int index)
{
    // An index outside the list is ignored, which also covers Draw walking its copy after a scene
    // has shortened the real list.
    IRenderWidget* widget = m_manager ? m_manager->GetRenderWidget() : nullptr;
    if (!widget || index < 0 || index >= int(m_views.size()))
        return;
    View& view = *m_views[size_t(index)];
    ViewLayoutInput in;
    const QSize size = widget->GetPixelSize();
    in.targetWidth = size.width();
    in.targetHeight = size.height();
    in.viewCount = int(m_views.size());
    in.columns = m_columns;
    in.index = index;
    in.marginTop = m_top;
    in.marginLeft = m_left;
    in.marginBottom = m_bottom;
    in.marginRight = m_right;
    if (!view.GetCaption().isEmpty()) {
        const int line = QFontMetrics(view.GetCaptionFont()).height();
        // A 15-pixel line reserves 17 pixels; a view without a caption reserves none.
        in.captionHeight = line > 0 ? line + CaptionSpacing : 0;
    }
    in.aspectWidth = view.AspectWidth();
    in.aspectHeight = view.AspectHeight();
    ViewRect rect;
    // When no rectangle can be worked out, the view keeps its previous one.
    if (LayoutViewRect(in, rect))
        view.SetRect(rect);
}

void MultiViewPanel::Draw()
{
    QOpenGLContext* context = m_manager ? m_manager->GetContext() : nullptr;
    IRenderWidget* widget = m_manager ? m_manager->GetRenderWidget() : nullptr;
    if (!context || !context->isValid() || !context->functions() || !widget)
        return;
    QOpenGLFunctions* gl = context->functions();
    const QSize size = widget->GetPixelSize();
    const QColor background = m_background.isValid() ? m_background : QColor(Qt::black);
    gl->glClearColor(float(background.redF()), float(background.greenF()), float(background.blueF()),
                     float(background.alphaF()));
    gl->glClearDepthf(1);
    // The clear comes before the scissor test is enabled, since a scissor would limit it to one
    // view's rectangle and leave margins and gaps uncleared.
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glEnable(GL_SCISSOR_TEST);
    // A copy: a scene's draw may not change the list under the loop.
    const auto views = m_views;
    for (size_t index = 0; index < views.size(); ++index) {
        // Laid out afresh in each frame, so changed margins, columns, captions or widget size take
        // effect without a separate notification.
        LayoutView(int(index));
        const ViewRect& rect = views[index]->Rect();
        // The first view's left edge, in logical pixels, becomes the widget's content offset.
        if (index == 0)
            widget->SetContentOffsetX(widget->ToLogicalPixels(QPoint(rect.x, 0)).x());
        gl->glViewport(rect.x, rect.bottomY, rect.width, rect.height);
        gl->glScissor(rect.x, rect.bottomY, rect.width, rect.height);
        // A view not given a scene yet shows the background.
        if (auto scene = views[index]->GetScene())
            scene->Draw();
    }
    // After views were added or removed, the handlers learn their sizes through OnResize. This
    // runs after the loop, when the new rectangles are known; the event passed in only triggers
    // the round, as the handler builds one for each view.
    if (m_layoutChanged) {
        QResizeEvent resize(size, size);
        m_handler->OnResize(&resize);
        m_layoutChanged = false;
    }
    // Left off so that the next frame's clear covers the whole target again.
    gl->glDisable(GL_SCISSOR_TEST);
}

void MultiViewPanel::Paint(float dt, const QRect& area, QPainter* painter)
{
    if (!painter)
        return;
    const auto views = m_views;
    for (const auto& view : views) {
        const ViewRect& rect = view->Rect();
        if (view->GetPaintTask()) {
            // Saving and restoring keeps a view's pen, font or transform from leaking into its
            // caption or the next view.
            painter->save();
            view->GetPaintTask()(dt, QRect(rect.x, rect.top, rect.width, rect.height), m_manager, painter,
                                 view->PaintData());
            painter->restore();
        }
        if (!view->GetCaption().isEmpty()) {
            painter->save();
            painter->setFont(view->GetCaptionFont());
            painter->setPen(view->GetCaptionColor());
            // The text baseline sits CaptionSpacing above the view's top edge: with an area 1000
            // high, bottomY 100 and height 600, the view starts at 300 and the baseline is at 298.
            painter->drawText(QPoint(rect.x, area.height() - rect.bottomY - rect.height - CaptionSpacing),
                              view->GetCaption());
            painter->restore();
        }
    }
}

MultiViewImp::MultiViewImp(IRenderManager* manager)
    : m_manager(manager)
{
}

MultiViewImp::~MultiViewImp()
{
    EnsureCurrent(m_manager);
    if (auto active = std::dynamic_pointer_cast<MultiViewPanel>(m_active.lock()))
        active->Deactivate();
    m_active.reset();
}

std::shared_ptr<IMultiViewPanel> MultiViewImp::CreatePanel()
{
    if (!EnsureCurrent(m_manager))
        return nullptr;
    return std::make_shared<MultiViewPanel>(m_manager);
}

void MultiViewImp::SetActivePanel(std::shared_ptr<IMultiViewPanel> panel)
{
    // The old tasks are removed before new ones are added, so setting the same panel again does
    // not register it twice.
    if (auto current = std::dynamic_pointer_cast<MultiViewPanel>(m_active.lock()))
        current->Deactivate();
    // A null panel keeps the remembered one, so after DeactivatePanel a call with null brings that
    // panel back.
    if (panel)
        m_active = panel;
    auto active = std::dynamic_pointer_cast<MultiViewPanel>(m_active.lock());
    if (active)
        active->Activate();
    // With no live panel the widget's handler is cleared, so input is not sent to a panel that is
    // gone.
    if (IRenderWidget* widget = m_manager ? m_manager->GetRenderWidget() : nullptr)
        widget->SetEventHandler(active ? active->SharedHandler() : nullptr);
    if (m_manager)
        m_manager->RequestUpdate();
}

void MultiViewImp::DeactivatePanel()
{
    // Only the tasks are removed; m_active and the widget's event handler stay as they are.
    if (auto active = std::dynamic_pointer_cast<MultiViewPanel>(m_active.lock()))
        active->Deactivate();
    if (m_manager)
        m_manager->RequestUpdate();
}

std::shared_ptr<IEventHandler> MultiViewImp::ActivePanelHandler() const
{
    auto active = std::dynamic_pointer_cast<MultiViewPanel>(m_active.lock());
    return active ? active->SharedHandler() : nullptr;
}

int MultiViewImp::Add(const QString& name, std::shared_ptr<IMultiViewPanel> panel)
{
    return m_named.Add(name, std::move(panel));
}

bool MultiViewImp::RemoveObject(const std::shared_ptr<IMultiViewPanel>& panel)
{
    return m_named.RemoveObject(panel);
}

bool MultiViewImp::RemoveByName(const QString& name)
{
    return m_named.RemoveByName(name);
}

std::shared_ptr<IMultiViewPanel> MultiViewImp::Get(const QString& name)
{
    return m_named.Get(name);
}

int MultiViewImp::Count()
{
    return m_named.Count();
}

} // namespace VexaRender
