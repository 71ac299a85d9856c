#include "screens/developer/DeskCornersCommand.h"

#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "screens/developer/DepthCommands.h"
#include "screens/developer/RecordingAccess.h"

#include <opencv2/highgui.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <memory>

namespace {

void LogLine(const char* text)
{
    LogHub::Log(QLatin1String("CDTransformationTest: ") + QLatin1String(text), false);
}

} // namespace

cv::Mat DrawCornerPath(const cv::Mat& image, const std::vector<cv::Point2f>& corners)
{
    cv::Mat drawn = image.clone();
    const auto rounded = [](const cv::Point2f& p) { return cv::Point(int(std::lround(p.x)), int(std::lround(p.y))); };
    for (size_t i = 1; i < corners.size(); ++i)
        cv::line(drawn, rounded(corners[i - 1]), rounded(corners[i]), cv::Scalar(2, 0, 0), 8, 0);
    return drawn;
}

void ShowDeskCornersOfLiveDevice()
{
    const std::shared_ptr<IRecDevice> device = RecDeviceManager::Instance().GetDepthDevice().lock();
    if (!device) {
        LogLine("no depth device is registered");
        return;
    }
    // The frames are read as the stream left them; the stream keeps running.
    RecCoordinateMapper mapper(device.get());
    StreamCameraParams colourRecord, depthRecord;
    mapper.GetCalibration(colourRecord, depthRecord);
    cv::Mat colour = FrameAsBgr(*device->GetColorFrame());
    // The calibration names the colour stream's size; a frame of another
    // size is not wrapped at it, so nothing is read past the frame.
    if (colour.empty() || (colourRecord.width > 0 && colourRecord.height > 0 &&
                           (colour.cols != colourRecord.width || colour.rows != colourRecord.height))) {
        LogLine("the depth device has no colour frame of its calibrated size");
        return;
    }
    std::vector<cv::Point2f> corners;
    FindDeskChessboard(colour, corners);
    try {
        cv::imshow("desk", DrawCornerPath(colour, corners));
    } catch (const cv::Exception& error) {
        // No display to open the window on: said, not thrown into the console.
        LogHub::Log(QLatin1String("CDTransformationTest: ") + QString::fromStdString(error.msg), false);
    }
}
