/*
 * Finds the box that covers the masks of all AR frames, cuts it to the crop, and scales it from
 * pixels to the unit of the AR dimensions. The box comes from the masks with the drift shift
 * applied; the scale comes from the first displayed mask alone, unshifted. Both results are
 * written only after the last check has passed, so a failure leaves the caller's data as it was.
 */
#include "Module/Cloud/Common/Model3DView/Generator.h"

#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "imageprocessing/vimagecvarrays/CvMaskBoundary.h"
#include "imageprocessing/vimagecvarrays/CvShiftingImageArray.h"
#include "Module/Filtering/View3DHelpers/View3DHelpers.h"

#include <algorithm>

namespace cloud {
namespace model3dview {

namespace {

// The AR masks in display order, each moved by the engine's drift shift
// as the frames are.
std::shared_ptr<vimage::IImageArray> ShiftedMasks(const PollingResult& polling, VexaImgProc::ImgProcLib& engine)
{
    auto ordered = vimage::CreateIndexedImageArray(polling.arMaskImages, polling.frameOrder);
    if (!ordered)
        return nullptr;
    const std::pair<double, double> shift = engine.GetTransform().GetShift();
    if (shift.first == 0.0 && shift.second == 0.0)
        return ordered;
    const double offsets[2] = {shift.first, shift.second};
    const uint32_t noMask = 0;
    auto shifted = vimage::opencv::CreateShiftingImageArray(ordered, polling.frameOrder, offsets, noMask);
    // When no shifting array can be made, the boundary is taken from the unshifted masks instead
    // of being refused.
    return shifted ? shifted : ordered;
}

} // namespace

int Generator::ComputeARBoundary(const PollingResult& polling, VexaImgProc::ImgProcLib& engine, ARSessionData& ar,
                                 std::array<double, 2>& planeSize)
{
    if (!polling.arMaskImages || !polling.frameOrder || polling.arMaskImages->Count() == 0)
        return PollingARInvalidBoundary;
    const auto masks = ShiftedMasks(polling, engine);
    if (!masks || masks->Count() == 0)
        return PollingARInvalidBoundary;
    const auto calculator = vimage::opencv::CreateMaskBoundaryCalculator();
    for (size_t i = 0; i < masks->Count(); ++i)
        if (const auto mask = masks->GetImage(i))
            calculator->AddMask(mask);
    const cv::Rect unionBox = calculator->GetBoundary();

    const QRect crop = GetCropPixelRect(engine);
    // The overlap of box and crop, with right and bottom inclusive: a box from 100 with width 400
    // and a crop from 150 with width 300 give 150 to 449, so a width of 300.
    const int left = std::max(unionBox.x, crop.x());
    const int top = std::max(unionBox.y, crop.y());
    const int right = std::min(unionBox.x + unionBox.width, crop.x() + crop.width()) - 1;
    const int bottom = std::min(unionBox.y + unionBox.height, crop.y() + crop.height()) - 1;
    const int imageWidth = polling.firstImageSize[0];
    const int imageHeight = polling.firstImageSize[1];
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    // A box and a crop that do not overlap give a width or height of zero or less.
    if (width <= 0 || height <= 0 || left < 0 || top < 0 || right < 0 || bottom < 0 || left >= imageWidth ||
        right >= imageWidth || top >= imageHeight || bottom >= imageHeight)
        return PollingARInvalidBoundary;

    const size_t firstIndex = polling.frameOrder->Index(0);
    const auto first = firstIndex == vutil::kInvalidIndex ? nullptr : polling.arMaskImages->GetImage(firstIndex);
    if (!first || ar.dimensions.size() < 2)
        return PollingARInvalidPlaneSize;
    const cv::Rect maskBox = vimage::opencv::CalculateMaskBoundary(first);
    if (maskBox.x < 0 || maskBox.y < 0 || maskBox.width <= 0 || maskBox.height <= 0)
        return PollingARInvalidPlaneSize;
    // This length spans the first mask's height, or its width when the saved rotation is a quarter
    // turn. With a side of 10 and a mask 500 pixels high, a boundary of 300 by 600 becomes 6 by
    // 12; after a quarter turn, with a mask 500 pixels wide, it becomes 12 by 6.
    const double side = ar.dimensions[1];
    double planeWidth = 0.0;
    double planeHeight = 0.0;
    if (IsSavedRotationQuarterTurn(engine)) {
        planeWidth = height * side / maskBox.width;
        planeHeight = width * side / maskBox.width;
    } else {
        planeWidth = width * side / maskBox.height;
        planeHeight = height * side / maskBox.height;
    }
    // The negated comparison makes NaN fail as well as zero and negative sizes.
    if (!(planeWidth > 0.0) || !(planeHeight > 0.0))
        return PollingARInvalidPlaneSize;

    ar.maskBoundary = {{left, top, width, height}};
    planeSize = {{planeWidth, planeHeight}};
    return PollingOk;
}

} // namespace model3dview
} // namespace cloud
