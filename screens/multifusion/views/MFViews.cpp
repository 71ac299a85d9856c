/*
 * Puts the capture screen's widgets into one of five fixed states. MakeView chooses a view class
 * by kind, and the constructor of that class does its whole work by passing one row of flags to
 * Apply. Apply hands the flags on to small helpers that tolerate absent elements. The render
 * widget is the exception among the elements: it comes from the render system's singleton and not
 * from the record.
 */
#include "screens/multifusion/views/MFViews.h"

#include "render/core/IRenderWidget.h"
#include "render/system/RenderSystem.h"

namespace multifusion {

void IMFViewImpl::ShowWidget(const std::shared_ptr<QWidget>& widget, bool shown)
{
    if (widget)
        widget->setVisible(shown);
}

// Two things can be absent here: the tool bar itself and the widget inside it, which is the one
// shown or hidden.
void IMFViewImpl::ShowPanel(const std::shared_ptr<IVexaToolBar>& panel, bool shown)
{
    if (!panel)
        return;
    if (QWidget* inner = panel->GetWidget())
        inner->setVisible(shown);
}

void IMFViewImpl::EnableWidget(QWidget* widget, bool enabled)
{
    if (widget)
        widget->setEnabled(enabled);
}

void IMFViewImpl::ShowRenderWidget(bool shown)
{
    if (QWidget* widget = RenderSystem::Instance().GetRenderWidget())
        widget->setVisible(shown);
}

// Each call sets all six elements, which is what makes a view independent of the one before. An
// element added later needs a flag in every row. The start flag enables the button and does not
// change its visibility.
void IMFViewImpl::Apply(const ViewElements& e, bool render, bool countdown, bool status, bool start, bool panel,
                        bool title)
{
    ShowRenderWidget(render);
    ShowWidget(e.countdownDisplay, countdown);
    ShowWidget(e.statusLabel, status);
    EnableWidget(e.startButton, start);
    ShowPanel(e.buttonPanel, panel);
    if (e.titlePanel)
        e.titlePanel->setVisible(title);
}

//                                                                render countdown status start  panel  title
MFLiveView::MFLiveView(const std::shared_ptr<ViewElements>& e) { Apply(*e, true, false, false, true, true, false); }
MFTimerView::MFTimerView(const std::shared_ptr<ViewElements>& e) { Apply(*e, false, true, false, false, false, false); }
MFDownloadingView::MFDownloadingView(const std::shared_ptr<ViewElements>& e)
{
    Apply(*e, false, false, true, false, false, false);
}
MFFusionView::MFFusionView(const std::shared_ptr<ViewElements>& e) { Apply(*e, true, false, false, false, false, true); }
// The same row as the fusion view, so going from kind 4 to kind 5 only applies that state again.
MFMeshView::MFMeshView(const std::shared_ptr<ViewElements>& e) { Apply(*e, true, false, false, false, false, true); }

std::unique_ptr<IMFView> MakeView(int kind, const std::shared_ptr<ViewElements>& elements)
{
    // The view constructors dereference the elements without a check, so this test has to come
    // first.
    if (!elements)
        return nullptr;
    switch (kind) {
    case kLiveView:
        return std::make_unique<MFLiveView>(elements);
    case kTimerView:
        return std::make_unique<MFTimerView>(elements);
    case kDownloadingView:
        return std::make_unique<MFDownloadingView>(elements);
    case kFusionView:
        return std::make_unique<MFFusionView>(elements);
    case kMeshView:
        return std::make_unique<MFMeshView>(elements);
    default:
        return nullptr;
    }
}

} // namespace multifusion
