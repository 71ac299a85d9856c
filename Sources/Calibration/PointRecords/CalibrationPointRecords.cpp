/*
 * Copies, moves and logs the records that hold chessboard corners and sphere points. Each copy
 * constructor starts from the default member values and hands over to its assignment operator, so
 * the copy rules stand in one place. Lists are duplicated through AssignExact, while the raw
 * pointers are shared between source and copy.
 */
#include "Sources/Calibration/PointRecords/CalibrationPointRecords.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "recorder/CalibrationDeviceEntry.h"

#include <QString>

#include <utility>

ChessboardFrame::ChessboardFrame(const ChessboardFrame& other)
{
    *this = other;
}

// Fields are copied by hand, so a new member has to be added here as well; otherwise copies,
// including those made by the copy constructor, keep its old or default value.
ChessboardFrame& ChessboardFrame::operator=(const ChessboardFrame& other)
{
    if (this == &other)
        return *this;
    boardWidth = other.boardWidth;
    boardHeight = other.boardHeight;
    frameIndex = other.frameIndex;
    deviceIndex = other.deviceIndex;
    image = other.image;
    depth = other.depth;
    device = other.device;
    frameSet = other.frameSet;
    has3D = other.has3D;
    corners.AssignExact(other.corners);
    points.AssignExact(other.points);
    imageWidth = other.imageWidth;
    imageHeight = other.imageHeight;
    depthWidth = other.depthWidth;
    depthHeight = other.depthHeight;
    depthScale = other.depthScale;
    rowOffset = other.rowOffset;
    for (int i = 0; i < 4; ++i)
        plane[i] = other.plane[i];
    return *this;
}

calib::Vec2 ChessboardFrame::DepthPixelOf(const calib::Vec2& corner) const
{
    // With a 1280 x 960 image over 640 x 360 depth, depthScale is 0.5 and rowOffset 120, so corner
    // (200, 320) gives (100, 100). The result is neither rounded nor clipped to the depth image.
    return calib::Vec2{depthScale * corner.x, depthScale * (corner.y - rowOffset)};
}

void CopyChessboardFrames(const BiVector<ChessboardFrame>& from, BiVector<ChessboardFrame>& to)
{
    to.AssignExact(from); // element by element through ChessboardFrame's copy
}

DeviceChessboardFrames::DeviceChessboardFrames(const DeviceChessboardFrames& other)
{
    *this = other;
}

DeviceChessboardFrames& DeviceChessboardFrames::operator=(const DeviceChessboardFrames& other)
{
    if (this != &other) {
        device = other.device;
        CopyChessboardFrames(other.frames, frames);
    }
    return *this;
}

PointListPair::PointListPair(const PointListPair& other)
{
    *this = other;
}

PointListPair& PointListPair::operator=(const PointListPair& other)
{
    if (this != &other) {
        first.AssignExact(other.first);
        second.AssignExact(other.second);
    }
    return *this;
}

SphereSet::SphereSet(SphereSet&& other) noexcept
    : points(std::move(other.points))
    , pixels(std::move(other.pixels))
    , source(other.source)
{
    other.points.clear();
    other.pixels.clear();
}

SphereSet& SphereSet::operator=(SphereSet&& other) noexcept
{
    if (this != &other) {
        points = std::move(other.points);
        pixels = std::move(other.pixels);
        source = other.source;
        // A vector that was move-assigned from has unspecified contents, so clearing is what makes
        // the source's lists reliably empty.
        other.points.clear();
        other.pixels.clear();
    }
    return *this;
}

void SphereSet::Add(const calib::Vec3& point, const calib::PixelSample& pixel)
{
    // points and pixels correspond by index, so both must grow together.
    points.push_back(point);
    pixels.push_back(pixel);
}

void SphereSet::Dump(bool applyTransform) const
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Works on a copy, so logging with the pose applied leaves the stored points unmoved.
        calib::Vec3 p = points[i];
        if (applyTransform && source != nullptr)
            p = calib::TransformPoint(source->transform, p);
        LogHub::Log(QString::asprintf("Point %d: %f, %f, %f", static_cast<int>(i), double(p.x), double(p.y),
                                      double(p.z)),
                    false);
    }
}
