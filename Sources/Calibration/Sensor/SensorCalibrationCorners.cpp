// Chessboard corners in the frame sets of a recording, and their 3D points.

#include "Sources/Calibration/Sensor/SensorCalibration.h"

#include "Sources/Calibration/Sensor/ChessboardImages.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "recorder/RecFrameData.h"
#include "recorder/RecPointCloud.h"
#include "recorder/RecVideo.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

using namespace sensorcalib;

namespace {

// Adds behind whatever the list already holds. Reading the corners backwards equals turning the
// board by half a turn: for 3 x 2 corners the order becomes 5, 4, 3, 2, 1, 0.
void AppendCorners(const std::vector<cv::Point2f>& found, bool reversed, BiVector<calib::Vec2>& corners)
{
    if (reversed) {
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            corners.PushBack(calib::Vec2{it->x, it->y});
    } else {
        for (const cv::Point2f& c : found)
            corners.PushBack(calib::Vec2{c.x, c.y});
    }
}

// The frame set of a device's frame, after the checks every per-frame
// procedure makes; null (logged) when there is none.
RecFrameSet* RecordedFrameSet(const RecDeviceInfo& device, RecVideo& video, int frameIndex, int& deviceIndex)
{
    deviceIndex = video.FindDeviceIndex(device.Identifier());
    // The one index selects both the timeline and, in MakeChessboardFrame, the device info, so it
    // is checked against the timeline count as well as for "not found".
    if (deviceIndex < 0 || deviceIndex >= video.GetTimelineCount()) {
        LogHub::LogCString("Invalid device", false);
        return nullptr;
    }
    const RecTimeline& timeline = video.GetTimeline(deviceIndex);
    if (timeline.FrameSetCount() == 0) {
        LogHub::LogCString("No frames in video", false);
        return nullptr;
    }
    if (frameIndex < 0 || frameIndex >= timeline.FrameSetCount()) {
        LogHub::LogCString("Invalid frame", false);
        return nullptr;
    }
    // The video keeps the frame set; callers only borrow it. An empty slot would come back as null
    // without a log line, so they test the result.
    return timeline.GetFrameSet(frameIndex);
}

// The record stores pointers into the frame set's byte buffers and to the device, not copies, so
// it is usable only while the video keeps both in place. Corners are appended: a record that is
// filled twice would hold both boards, with the outer corners of the second out of reach of
// CollectBoardPoints.
void FillRecord(ChessboardFrame& record, int columns, int rows, RecFrameSet* frameSet, RecDeviceInfo* device,
                int frameIndex, int deviceIndex, int W, int H, int dw, int dh, const DepthMapping& mapping,
                const std::vector<cv::Point2f>& corners)
{
    record.boardWidth = columns;
    record.boardHeight = rows;
    record.image = frameSet->color.bytes.data();
    record.depth = frameSet->depth.bytes.data();
    record.device = device;
    record.frameSet = frameSet;
    record.frameIndex = frameIndex;
    record.deviceIndex = deviceIndex;
    record.imageWidth = W;
    record.imageHeight = H;
    record.depthWidth = dw;
    record.depthHeight = dh;
    record.depthScale = mapping.scale;
    record.rowOffset = mapping.rowOffset;
    for (const cv::Point2f& c : corners)
        record.corners.PushBack(calib::Vec2{c.x, c.y});
}

// The cloud points under the record's corners; corners without one are
// skipped.
void AppendCornerPoints(ChessboardFrame& record, const RecPointCloud& cloud)
{
    for (const calib::Vec2& c : record.corners) {
        const int column = TruncatePixel(record.depthScale * c.x);
        // The row offset is counted in image pixels, so it comes off before scaling. With scale
        // 0.5 and offset 40, corner (300, 240) reads depth cell (150, 100).
        const int row = TruncatePixel((c.y - record.rowOffset) * record.depthScale);
        // A skipped corner shifts the later ones, so points[i] belongs to corners[i] only when
        // every corner had a point. Callers run DepthUnderAllCorners first.
        if (const RecPoint* p = cloud.GridPointAt(column, row))
            record.points.PushBack(calib::Vec3{p->x, p->y, p->z});
    }
}

// A point is inside when none of the three edge values is positive, which holds for one winding
// only. For a (0, 0), b (0, 10), c (10, 0) the point (2, 2) gives -20, -60, -20 and passes; with b
// and c swapped the signs turn and the same point fails.
bool InsideTriangle(const calib::Vec2& a, const calib::Vec2& b, const calib::Vec2& c, float qx, float qy)
{
    const calib::Vec2* edges[3][2] = {{&a, &b}, {&b, &c}, {&c, &a}};
    for (const auto& edge : edges) {
        const calib::Vec2& A = *edge[0];
        const calib::Vec2& B = *edge[1];
        // The integer conversion of the edge value, compared without casting.
        const float value = std::trunc((B.x - A.x) * (qy - A.y) - (B.y - A.y) * (qx - A.x));
        // Truncation turns values between 0 and 1 into 0, so a point a hair outside an edge still
        // counts: 0.9 passes, 1.2 does not. The negated test also rejects NaN.
        if (!(value <= 0.0f))
            return false;
    }
    return true;
}

} // namespace

// The pixel type picks how the searchable picture is made; search and refinement then run on that
// picture at full size. Corners are appended only after a successful search, so a false result
// leaves the caller's list as it was.
bool SensorCalibration::FindChessboardInFrameSet(const RecFrameSet* frameSet, int columns, int rows, bool reversed,
                                                 BiVector<calib::Vec2>& corners) const
{
    if (frameSet == nullptr || !frameSet->color.HasData())
        return false;
    const RecFrameData& part = frameSet->color;
    const int W = GetResolutionX(part.info);
    const int H = GetResolutionY(part.info);
    std::vector<cv::Point2f> found;
    switch (part.info.PixelType()) {
    case RecFrameInfo::Depth16: {
        const cv::Mat image = InfraredAs8Bit(part, W, H, IrScale(part));
        if (!SearchBoard(image, columns, rows, found))
            return false;
        RefineCorners(image, found);
        break;
    }
    case RecFrameInfo::Rgb24: {
        const cv::Mat image = ColourView(part, W, H);
        if (!SearchBoard(image, columns, rows, found))
            return false;
        RefineCorners(ToGrey(image), found);
        break;
    }
    case RecFrameInfo::Encoded: {
        std::vector<std::uint8_t> pixels;
        if (!DecodeJpeg(part, W, H, pixels))
            return false;
        // The Mat only wraps the vector's memory, so pixels must outlive it and hold W * H * 3
        // bytes.
        const cv::Mat image(H, W, CV_8UC3, pixels.data());
        if (!SearchBoard(image, columns, rows, found))
            return false;
        RefineCorners(ToGrey(image), found);
        break;
    }
    default:
        return false;
    }
    AppendCorners(found, reversed, corners);
    return true;
}

bool SensorCalibration::FindChessboard3DInFrameSet(const RecFrameSet* imageSet, const RecFrameSet* depthSet,
                                                   int columns, int rows, bool reversed,
                                                   BiVector<calib::Vec2>& corners,
                                                   BiVector<calib::Vec3>& points) const
{
    if (imageSet == nullptr || depthSet == nullptr || !imageSet->color.HasData() || !depthSet->depth.HasData())
        return false;
    const DepthMapping mapping =
        MapImageToDepth(GetResolutionX(imageSet->color.info), GetResolutionY(imageSet->color.info),
                        GetResolutionX(depthSet->depth.info), GetResolutionY(depthSet->depth.info));
    // Corners left in the list from an earlier frame would be taken for this one, so a caller that
    // wants a new search passes an empty list. Corners found here stay in the list even if the
    // depth lookup below fails.
    if (corners.Count() == 0 && !FindChessboardInFrameSet(imageSet, columns, rows, reversed, corners))
        return false;
    // The infrared camera sits beside the depth view: its pixels lie a few
    // depth pixels off.
    const bool infrared = imageSet->color.info.PixelType() == RecFrameInfo::Depth16;
    RecPointCloud cloud;
    BuildDepthCloud(*depthSet, cloud);
    for (const calib::Vec2& c : corners) {
        int column = TruncatePixel(mapping.scale * c.x);
        int row = TruncatePixel((c.y - mapping.rowOffset) * mapping.scale);
        // The shift is applied after scaling and is therefore in depth pixels whatever the image
        // size: a corner mapped to (150, 100) reads cell (146, 99).
        if (infrared) {
            column -= 4;
            row -= 1;
        }
        const RecPoint* p = cloud.GridPointAt(column, row);
        // Giving up here, rather than skipping the corner, keeps the appended points in step with
        // the corners: on success there is exactly one per corner, in the same order.
        if (p == nullptr) {
            cloud.Free();
            return false;
        }
        points.PushBack(calib::Vec3{p->x, p->y, p->z});
    }
    cloud.Free();
    return true;
}

bool SensorCalibration::MakeChessboardFrame(const RecDeviceInfo& device, RecVideo& video, int frameIndex, int columns,
                                            int rows, ChessboardFrame& record) const
{
    int deviceIndex = -1;
    RecFrameSet* frameSet = RecordedFrameSet(device, video, frameIndex, deviceIndex);
    if (frameSet == nullptr || !frameSet->color.HasData())
        return false;
    const bool depthDevice = IsDepthDeviceKind(device.Kind());
    if (depthDevice && !frameSet->depth.HasData())
        return false;
    const int W = GetResolutionX(frameSet->color.info);
    const int H = GetResolutionY(frameSet->color.info);
    const int dw = GetResolutionX(frameSet->depth.info);
    const int dh = GetResolutionY(frameSet->depth.info);
    const cv::Mat image = ColourView(frameSet->color, W, H);
    std::vector<cv::Point2f> found;
    if (!SearchBoard(image, columns, rows, found))
        return false;
    if (!depthDevice)
        return true;
    RefineCorners(ToGrey(image), found);
    const DepthMapping mapping = MapImageToDepth(W, H, dw, dh);
    // The record points at the video's own device entry, not at the caller's device, so the
    // video's device list must not be resized while the record is in use. Filling comes before the
    // depth test: when that fails, the record already holds its corners although the result is
    // false.
    FillRecord(record, columns, rows, frameSet, &video.mDeviceInfos[static_cast<std::size_t>(deviceIndex)],
               frameIndex, deviceIndex, W, H, dw, dh, mapping, found);
    if (!DepthUnderAllCorners(frameSet->depth, dw, dh, mapping, found))
        return false;
    // Raised before the plane fit, because CollectBoardPoints refuses a record whose has3D is
    // false and the plane comes from the points inside the board.
    record.has3D = true;
    RecPointCloud cloud;
    BuildDepthCloud(*frameSet, cloud);
    AppendCornerPoints(record, cloud);
    FitChessboardPlane(record, record.plane);
    cloud.Free();
    return true;
}

bool SensorCalibration::CollectChessboardFrames(RecVideo& video, int columns, int rows,
                                                BiVector<DeviceChessboardFrames>& list) const
{
    // The same index is used for timelines and device infos, so the shorter of the two lists ends
    // the loop.
    for (int d = 0; d < video.GetTimelineCount() && d < static_cast<int>(video.mDeviceInfos.size()); ++d) {
        const RecTimeline& timeline = video.GetTimeline(d);
        // Frame 0 supplies the sizes for the whole timeline, so a device whose first slot is empty
        // is passed over entirely.
        if (timeline.FrameSetCount() == 0 || timeline.GetFrameSet(0) == nullptr)
            continue;
        RecDeviceInfo* device = &video.mDeviceInfos[static_cast<std::size_t>(d)];
        const bool depthDevice = IsDepthDeviceKind(device->Kind());
        DeviceChessboardFrames deviceFrames;
        deviceFrames.device = device;
        const RecFrameSet& first = *timeline.GetFrameSet(0);
        const int W = GetResolutionX(first.color.info);
        const int H = GetResolutionY(first.color.info);
        const int dw = GetResolutionX(first.depth.info);
        const int dh = GetResolutionY(first.depth.info);
        // Computed once and used for every frame below, which relies on all frames of a timeline
        // having the resolution of the first.
        const DepthMapping mapping = MapImageToDepth(W, H, dw, dh);
        for (int f = 0; f < timeline.FrameSetCount(); ++f) {
            RecFrameSet* frameSet = timeline.GetFrameSet(f);
            if (frameSet == nullptr || !frameSet->color.HasData() || (depthDevice && !frameSet->depth.HasData()))
                continue;
            const cv::Mat image = ColourView(frameSet->color, W, H);
            std::vector<cv::Point2f> found;
            if (!SearchBoard(image, columns, rows, found))
                continue;
            RefineCorners(ToGrey(image), found);
            // A new record for each frame, since FillRecord appends its corners.
            ChessboardFrame record;
            FillRecord(record, columns, rows, frameSet, device, f, d, W, H, dw, dh, mapping, found);
            if (depthDevice) {
                // Leaving here drops the filled record, so a depth device's list holds only
                // records with has3D set. The cloud is built after this test to spare the work on
                // frames that fail it.
                if (!DepthUnderAllCorners(frameSet->depth, dw, dh, mapping, found))
                    continue;
                record.has3D = true;
                RecPointCloud cloud;
                BuildDepthCloud(*frameSet, cloud);
                AppendCornerPoints(record, cloud);
                FitChessboardPlane(record, record.plane);
                cloud.Free();
            }
            deviceFrames.frames.PushBack(record);
        }
        // A device whose frames never show the board still gets an entry, with an empty frame
        // list. The result is true even then, so callers have to look at the counts.
        list.PushBack(deviceFrames);
    }
    return true;
}

bool SensorCalibration::CollectBoardPoints(const ChessboardFrame& record, BiVector<calib::Vec3>& points) const
{
    const int columns = record.boardWidth;
    const int rows = record.boardHeight;
    // The count check covers the four outer corners read below: for 9 x 6 corners they are indices
    // 0, 8, 45 and 53.
    if (!record.has3D || record.frameSet == nullptr || columns < 1 || rows < 1 ||
        record.corners.Count() < columns * rows)
        return false;
    const calib::Vec2 P0 = record.DepthPixelOf(record.corners[0]);
    const calib::Vec2 P1 = record.DepthPixelOf(record.corners[columns - 1]);
    const calib::Vec2 P2 = record.DepthPixelOf(record.corners[columns * (rows - 1)]);
    const calib::Vec2 P3 = record.DepthPixelOf(record.corners[columns * rows - 1]);
    const int left = TruncatePixel(std::min({P0.x, P1.x, P2.x, P3.x}));
    const int right = TruncatePixel(std::max({P0.x, P1.x, P2.x, P3.x}));
    const int top = TruncatePixel(std::min({P0.y, P1.y, P2.y, P3.y}));
    const int bottom = TruncatePixel(std::max({P0.y, P1.y, P2.y, P3.y}));
    RecPointCloud cloud;
    // The cloud is rebuilt from the frame set the record points to, so that frame set's depth must
    // still be loaded.
    BuildDepthCloud(*record.frameSet, cloud);
    // Only cells of the grid can hold a point: clip the walk to it.
    const int firstRow = std::max(top, 0), lastRow = std::min(bottom, cloud.height - 1);
    const int firstColumn = std::max(left, 0), lastColumn = std::min(right, cloud.width - 1);
    // A cloud of height 0 makes lastRow -1 and the loop never runs. The call still returns true,
    // so true does not promise that points were added.
    for (int i = firstRow; i <= lastRow; ++i) {
        for (int j = firstColumn; j <= lastColumn; ++j) {
            const float qx = static_cast<float>(j), qy = static_cast<float>(i);
            // The two triangles share the diagonal P1 to P2 and are listed in the winding
            // InsideTriangle accepts when columns run right and rows run down; a board turned by
            // half a turn keeps that winding. Reordering the corners of either call would lose its
            // half of the board. A cell on the diagonal passes both tests but is added once.
            if (!InsideTriangle(P2, P1, P0, qx, qy) && !InsideTriangle(P2, P3, P1, qx, qy))
                continue;
            if (const RecPoint* p = cloud.GridPointAt(j, i))
                points.PushBack(calib::Vec3{p->x, p->y, p->z});
        }
    }
    cloud.Free();
    return true;
}

bool SensorCalibration::CheckChessboardFrame(const RecDeviceInfo& device, RecVideo& video, int frameIndex,
                                             int columns, int rows, bool requireDepth) const
{
    int deviceIndex = -1;
    const RecFrameSet* frameSet = RecordedFrameSet(device, video, frameIndex, deviceIndex);
    if (frameSet == nullptr || !frameSet->color.HasData())
        return false;
    const bool depthDevice = IsDepthDeviceKind(device.Kind());
    if (depthDevice && requireDepth && !frameSet->depth.HasData())
        return false;
    // Colour-only devices have no depth to test, so requireDepth has no effect on them.
    const bool depthTest = depthDevice && requireDepth;
    int W = GetResolutionX(frameSet->color.info);
    int H = GetResolutionY(frameSet->color.info);
    const int dw = GetResolutionX(frameSet->depth.info);
    const int dh = GetResolutionY(frameSet->depth.info);
    DepthMapping mapping = MapImageToDepth(W, H, dw, dh);
    std::vector<cv::Point2f> found;
    switch (frameSet->color.info.PixelType()) {
    case RecFrameInfo::Depth16: {
        const cv::Mat image = InfraredAs8Bit(frameSet->color, W, H, IrScale(frameSet->color));
        if (!SearchBoard(image, columns, rows, found))
            return false;
        // Finding the board is enough here; refined positions matter only for looking up depth.
        if (!depthTest)
            return true;
        RefineCorners(image, found);
        return DepthUnderAllCorners(frameSet->depth, dw, dh, mapping, found);
    }
    case RecFrameInfo::Rgb24: {
        // The colour registered to the depth grid, when it can be made, lies
        // on the depth pixels themselves.
        RecFrameSet registered;
        // The copy is declared outside the branch so that this pointer stays valid through the
        // search and the depth test.
        const RecFrameSet* used = frameSet;
        // Done for any frame with depth, even when no depth test follows, so the search then sees
        // the registered picture. If the copy fails, the original image and the mapping computed
        // from its size are used.
        if (frameSet->depth.HasData() && frameSet->CopyWithPointCloud(registered)) {
            used = &registered;
            W = GetResolutionX(registered.color.info);
            H = GetResolutionY(registered.color.info);
            // Corner and depth pixel now coincide: corner (150, 100) is tested at depth pixel
            // (150, 100). Keeping the scale of the original image would move it elsewhere.
            mapping.scale = 1.0f;
            mapping.rowOffset = 0.0f;
        }
        const cv::Mat image = ColourView(used->color, W, H);
        if (!SearchBoard(image, columns, rows, found))
            return false;
        if (!depthTest)
            return true;
        RefineCorners(ToGrey(image), found);
        return DepthUnderAllCorners(used->depth, GetResolutionX(used->depth.info), GetResolutionY(used->depth.info),
                                    mapping, found);
    }
    case RecFrameInfo::Encoded: {
        std::vector<std::uint8_t> pixels;
        if (!DecodeJpeg(frameSet->color, W, H, pixels))
            return false;
        const cv::Mat image(H, W, CV_8UC3, pixels.data());
        cv::Mat quarter;
        // A quarter of each side leaves a sixteenth of the pixels to search: 1920 x 1080 becomes
        // 480 x 270.
        cv::resize(image, quarter, cv::Size(), 0.25, 0.25, cv::INTER_LINEAR);
        if (!SearchBoardFast(quarter, columns, rows, found))
            return false;
        if (!depthTest)
            return true;
        RefineCorners(ToGrey(quarter), found);
        // The mapping was made for the full-size image, so the corners return to that scale:
        // (100.5, 60.25) becomes (402, 241). Any error left by the refinement grows fourfold with
        // them.
        for (cv::Point2f& c : found)
            c *= 4.0f;
        return DepthUnderAllCorners(frameSet->depth, dw, dh, mapping, found);
    }
    default:
        // True here means only that the frame is not rejected; FindChessboardInFrameSet returns
        // false for the same pixel types.
        return true;
    }
}
