/*
 * Takes the device's colour and depth frames, lets RecChessboard find the corners in them and
 * flattens the resulting points into one list of floats.
 */
#include "Sources/Calibration/Corners/ChessboardCorners3D.h"

#include "Sources/Calibration/Sensor/RecChessboard.h"
#include "Sources/Device/IRecDevice.h"
#include "recorder/RecFrameData.h"

std::vector<float> CollectChessboard3DCorners(IRecDevice& device, int columns, int rows)
{
    if (columns <= 0 || rows <= 0)
        return {};
    RecFrameSet frames;
    if (!frames.color.AssignFromFrame(device.GetColorFrame()) || !frames.depth.AssignFromFrame(device.GetDepthFrame()))
        return {};
    RecChessboard board;
    if (!board.FindCorners(frames, columns, rows, true, false))
        return {};
    std::vector<float> xyz;
    // Three floats a corner, so 54 corners take 162 values.
    xyz.reserve(board.Points().size() * 3);
    for (const RecPoint& point : board.Points()) {
        xyz.push_back(point.x);
        xyz.push_back(point.y);
        xyz.push_back(point.z);
    }
    return xyz;
}
