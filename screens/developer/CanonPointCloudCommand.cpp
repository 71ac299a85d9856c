/*
 * Takes one recorded depth frame as two point lists, with and without lens distortion, and moves
 * each list into the photo camera's frame and into the colour stream's frame to look up colours
 * there. A missing recording, depth frame, camera or calibration ends the run before anything is
 * written, while a missing photo does not. The files hold the points in depth-camera coordinates;
 * the moved copies serve the colour lookup alone. Positions and colours are paired by index, so
 * each step must keep the order and the number of points.
 */
#include "screens/developer/CanonPointCloudCommand.h"

#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"
#include "Sources/Device/CoordinateMapping/Mapper/IIntelMappingSource.h"
#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "screens/developer/DepthPointColouring.h"
#include "screens/developer/DeveloperFolder.h"
#include "screens/developer/RecordingAccess.h"

#include <QFile>

#include <opencv2/imgcodecs.hpp>

#include <memory>

namespace {

void LogLine(const QString& text)
{
    LogHub::Log(QStringLiteral("CanonPointCloud: ") + text, false);
}

// The registry's first Canon camera (the registry holds no device at the
// position this experiment was written against).
std::shared_ptr<IRecDevice> FirstCanonDevice()
{
    RecDeviceManager& registry = RecDeviceManager::Instance();
    for (int i = 0; i < registry.GetDeviceCount(); ++i) {
        std::shared_ptr<IRecDevice> device = registry.GetDeviceShared(i);
        // An empty slot or a device without info is passed over, so it does not end the search.
        if (device && device->GetDeviceInfo() && device->GetDeviceInfo()->Kind() == RecDeviceInfo::DeviceType::Canon)
            return device;
    }
    return nullptr;
}

// The live Intel depth camera's lens distortion; none for any other depth
// device or without one.
LensDistortion LiveDepthDistortion()
{
    // Holding the shared pointer keeps the device alive while its coefficients are read. With no
    // device the cast below gets null and gives null, so a single test covers that case too.
    const std::shared_ptr<IRecDevice> device = RecDeviceManager::Instance().GetDepthDevice().lock();
    auto* intel = dynamic_cast<IIntelMappingSource*>(device.get());
    if (!intel || !device->GetDeviceInfo() || device->GetDeviceInfo()->Kind() != RecDeviceInfo::DeviceType::Intel)
        return {};
    LensDistortion d;
    // The order is OpenCV's, with k3 last: indices 2 and 3 are the tangential pair, so index 2
    // must not go to k3.
    d.k1 = intel->GetDistortionCoefficient(0);
    d.k2 = intel->GetDistortionCoefficient(1);
    d.p1 = intel->GetDistortionCoefficient(2);
    d.p2 = intel->GetDistortionCoefficient(3);
    d.k3 = intel->GetDistortionCoefficient(4);
    return d;
}

// The translation is subtracted before the rotation, so it is the photo camera's position in the
// depth frame, not an offset added afterwards.
std::vector<ObjPoint> IntoPhotoFrame(const std::vector<ObjPoint>& points, const CanonExtrinsicsRecord& extrinsics)
{
    // The record keeps its 4 x 4 column by column.
    float rotation[9];
    // Element (r, c) is read from 4 * c + r and stored row by row: row 0, column 1 comes from m[4]
    // and lands in rotation[1]. The fourth column, m[12] to m[14], is the translation.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rotation[3 * r + c] = float(extrinsics.m[size_t(4 * c + r)]);
    const float translation[3] = {float(extrinsics.m[12]), float(extrinsics.m[13]), float(extrinsics.m[14])};
    std::vector<ObjPoint> moved;
    moved.reserve(points.size());
    for (const ObjPoint& p : points)
        moved.push_back(OffsetThenRotate(p, rotation, translation));
    return moved;
}

// Here the rotation comes first and the translation is added after it, the reverse of
// IntoPhotoFrame, so the two matrices cannot be swapped between the helpers.
std::vector<ObjPoint> IntoColourFrame(const std::vector<ObjPoint>& points, const float depthToColour[16])
{
    std::vector<ObjPoint> moved;
    moved.reserve(points.size());
    for (const ObjPoint& p : points)
        moved.push_back(ApplyPose(p, depthToColour));
    return moved;
}

// Gives an empty image for a refused name as well as for an unreadable file; ColourFromImage then
// leaves every point at its default colour.
cv::Mat ReadPhoto()
{
    QString path;
    if (!vdeveloper::DeveloperFile(QStringLiteral("IMG_1406.JPG"), path))
        return cv::Mat();
    // IMREAD_COLOR turns a grey photo into three channels as well, which matches the 8-bit BGR
    // type ColourFromImage insists on.
    cv::Mat photo = cv::imread(QFile::encodeName(path).toStdString(), cv::IMREAD_COLOR);
    if (photo.empty())
        LogLine(QStringLiteral("no photo \"IMG_1406.JPG\" in the developer folder; no photo colours"));
    return photo;
}

} // namespace

void ColourDepthPointsFromCanonPhoto(const DeveloperCommandContext& context)
{
    const std::unique_ptr<RecIntelFileDevice> recording = OpenRecordingAtFrame(context);
    if (!recording)
        return;
    RecCoordinateMapper mapper(recording.get());
    int dw = 0, dh = 0;
    const std::uint16_t* depth = DepthPixels(*recording->GetDepthFrame(), dw, dh);
    if (!depth) {
        LogLine(QStringLiteral("the recording has no depth data at this frame"));
        return;
    }
    const std::shared_ptr<IRecDevice> canon = FirstCanonDevice();
    CanonCalibration* calibration = CanonCalibration::Instance();
    // Without a camera both lookups are skipped and stay null, so the next test catches a missing
    // camera and a missing record alike, and `canon` then picks the message.
    const CanonIntrinsicsRecord* intrinsics = canon ? calibration->FindIntrinsics(canon.get()) : nullptr;
    const CanonExtrinsicsRecord* extrinsics = canon ? calibration->FindExtrinsics(canon.get()) : nullptr;
    if (!intrinsics || !extrinsics) {
        LogLine(canon ? QStringLiteral("the Canon camera is not calibrated")
                      : QStringLiteral("no Canon camera is registered"));
        return;
    }

    StreamCameraParams colourRecord, depthRecord;
    mapper.GetCalibration(colourRecord, depthRecord);
    // The braces fill PinholeLens in the order fx, fy, cx, cy, so the order of these index numbers
    // matters.
    const PinholeLens depthLens{DeviceIntrinsic(*recording, 42), DeviceIntrinsic(*recording, 43),
                                DeviceIntrinsic(*recording, 44), DeviceIntrinsic(*recording, 45)};
    const PinholeLens colourLens{DeviceIntrinsic(*recording, 46), DeviceIntrinsic(*recording, 47),
                                 DeviceIntrinsic(*recording, 48), DeviceIntrinsic(*recording, 49)};
    std::vector<ObjPoint> corrected, plain;
    // The lens values come from the recording but the distortion from the live camera. With all
    // coefficients zero, `corrected` still differs from `plain` by half a pixel: at fx = 600 and 1
    // m depth, about 0.8 mm.
    DepthFramePoints(depth, dw, dh, depthLens, LiveDepthDistortion(), corrected, plain);

    const PinholeLens photoLens{float(intrinsics->fx), float(intrinsics->fy), float(intrinsics->cx),
                                float(intrinsics->cy)};
    LensDistortion photoDistortion;
    photoDistortion.k1 = float(intrinsics->k1);
    photoDistortion.k2 = float(intrinsics->k2);
    photoDistortion.k3 = float(intrinsics->k3);
    photoDistortion.p1 = float(intrinsics->p1);
    photoDistortion.p2 = float(intrinsics->p2);
    const std::vector<ObjPoint> correctedInPhoto = IntoPhotoFrame(corrected, *extrinsics);
    const std::vector<ObjPoint> plainInPhoto = IntoPhotoFrame(plain, *extrinsics);
    const std::vector<ObjPoint> correctedInColour = IntoColourFrame(corrected, depthRecord.pose);
    const std::vector<ObjPoint> plainInColour = IntoColourFrame(plain, depthRecord.pose);

    const cv::Mat photo = ReadPhoto();
    const cv::Mat colour = FrameAsBgr(*recording->GetColorFrame());
    // The colours must come from the moved copy of the very list being written, since entry i has
    // to be the same point in both.
    WriteObjPoints(QStringLiteral("TestCanon.obj"), plain,
                   ColourFromImage(plainInPhoto, photoLens, &photoDistortion, photo));
    WriteObjPoints(QStringLiteral("TestCanonCorrected.obj"), corrected,
                   ColourFromImage(correctedInPhoto, photoLens, &photoDistortion, photo));
    WriteObjPoints(QStringLiteral("TestSensorCorrected.obj"), corrected,
                   ColourFromImage(correctedInColour, colourLens, nullptr, colour));
    WriteObjPoints(QStringLiteral("TestSensor.obj"), plain, ColourFromImage(plainInColour, colourLens, nullptr, colour));
    // Same points as TestCanonCorrected.obj; only the photo lens's distortion is left out, so any
    // difference between the two files is its effect on the lookup.
    WriteObjPoints(QStringLiteral("TestCanonNoCanonDist.obj"), corrected,
                   ColourFromImage(correctedInPhoto, photoLens, nullptr, photo));
}
