/*
 * Turns a pixel offset into the shared engine transform's relative shift and ends the screen in
 * one of two ways. Accepting saves the transform's state and discarding restores it, and both then
 * pass the session container on to the view mode navigation. The engine is fetched afresh in each
 * method, so the class adds no fields.
 */
#include "screens/videoshift/VideoShiftInteractor.h"

#include "imageprocessing/VexaImgProc/engine/ImageCacheSet.h"
#include "imageprocessing/VexaImgProc/engine/ImageTransform.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "render/core/IRenderWidget.h"
#include "render/system/RenderSystem.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QSize>

namespace {

constexpr int kCropViewMode = 13;

} // namespace

void VideoShiftInteractor::SetShift(int x, int y)
{
    const auto engine = VexaImgProc::GetImgProcLib();
    const QSize frame = engine->Caches().GetFrameSize();
    if (!frame.isValid() || frame.width() < 2 || frame.height() < 2)
        return;
    // The divisor is the last pixel index: in a 1921 x 1081 frame the offset (96, -54) is stored
    // as (0.05, -0.05). A side of one pixel would divide by zero, hence the check above.
    engine->GetTransform().SetShift(double(x) / double(frame.width() - 1), double(y) / double(frame.height() - 1));
}

void VideoShiftInteractor::AcceptAndLeave(SharedTransmittedContainer container)
{
    VexaImgProc::GetImgProcLib()->GetTransform().SaveState();
    if (IsShowViewModeId(GetPreviousViewModeId()))
        OpenPreviousViewModeWithData(std::move(container));
    else
        OpenViewModeWithSession(kCropViewMode, std::move(container));
}

void VideoShiftInteractor::DiscardAndLeave(SharedTransmittedContainer container)
{
    if (VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget())
        widget->setCursor(Qt::ArrowCursor);
    const auto engine = VexaImgProc::GetImgProcLib();
    engine->GetTransform().RestoreState();
    // Refreshed only after the restore, so that the preview's filters are renewed with the
    // given-back transform already in place.
    if (VexaImgProc::PreviewRenderer* renderer = engine->GetPreviewRenderer())
        renderer->RefreshFilters();
    OpenPreviousViewModeWithData(std::move(container));
}

void VideoShiftInteractor::MarkPhotoSetComplete()
{
    VexaImgProc::GetImgProcLib()->SetFullfilled(true);
}
