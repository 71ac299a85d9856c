// Recorded frame sets as the chessboard procedures read them: image parts of
// every pixel type and any stated size against the bytes they hold, depth
// parts under the corners, and pictures with a focal length.
#include "Sources/Calibration/Sensor/RecChessboard.h"
#include "Sources/Calibration/Sensor/SensorCalibration.h"
#include "recorder/RecVideo.h"

#include "tests/Sources/Device/MemoryBiStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    velmoratest::MemoryBiStream stream(data, size);
    auto set = std::make_unique<RecFrameSet>();
    if (!set->Read(stream))
        return 0;
    SensorCalibration calibration;
    BiVector<calib::Vec2> corners;
    BiVector<calib::Vec3> points;
    // One set serves as both arguments, and the corner list starts out empty, unlike in the second
    // call below.
    calibration.FindChessboard3DInFrameSet(set.get(), set.get(), 9, 6, false, corners, points);
    BiVector<calib::Vec2> given;
    // The first corner lies outside any image, with a negative x and a huge y; the second falls
    // inside pictures larger than 100 by 80. The depth lookup must cope with both.
    given.PushBack(calib::Vec2{-5.0f, 1e9f});
    given.PushBack(calib::Vec2{100.0f, 80.0f});
    calibration.FindChessboard3DInFrameSet(set.get(), set.get(), 9, 6, false, given, points);

    RecChessboard depthBoard;
    depthBoard.FindCorners(*set, 9, 6, true, false);
    float d = 0.0f, n[3];
    // Called whether or not corners were found, so the plane fit also has to handle a board
    // without points.
    depthBoard.ComputePlane(d, n);
    RecChessboard pictureBoard;
    pictureBoard.FindCornersInImage(set->color, 9, 6);

    RecVideo video;
    // The device takes its identifier from the set's own depth part, so the recording's device and
    // its frame agree.
    video.mDeviceInfos.emplace_back(set->depth.info.Identifier(), RecDeviceInfo::DeviceType::Intel);
    video.mTimeLines.emplace_back();
    // Ownership moves into the recording here, so the direct uses of the set have to come before
    // this line.
    video.mTimeLines[0].mFrameSets.push_back(std::move(set));
    const RecDeviceInfo& device = video.GetDeviceInfo(0);
    calibration.CheckChessboardFrame(device, video, 0, 9, 6, true);
    ChessboardFrame record;
    // The record is read only when it was made; a refused frame leaves nothing to collect.
    if (calibration.MakeChessboardFrame(device, video, 0, 9, 6, record)) {
        BiVector<calib::Vec3> inside;
        calibration.CollectBoardPoints(record, inside);
    }
    BiVector<DeviceChessboardFrames> frames;
    calibration.CollectChessboardFrames(video, 9, 6, frames);
    return 0;
}
