// Corner detection of one shot: the chessboard or the ChArUco board on the
// Canon picture and on the sensor's colour image, and the sensor corners
// lifted to 3D on the board plane the depth image measures.

#include "Sources/Calibration/CanonCalibration/CanonBoardLifting.h"
#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"
#include "Sources/Calibration/CanonCalibration/CanonCvHelpers.h"

#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/IRecColorDevice.h"
#include "Sources/Device/RecFrame.h"
#include "imageprocessing/vimagejpegrows/JpegRowDecoder.h"

#include <QString>

#include <opencv2/imgproc.hpp>

using canoncv::Log;

namespace {

// FindCanonCharucoMarkers and FindColorCharucoCorners3D require exactly this many markers, so a
// board of another layout needs both constants changed together.
constexpr int kCharucoMarkers = 17;
constexpr int kCharucoCorners = 24;

// The first factor is widened before multiplying: 30000 x 30000 x 3 is 2,700,000,000, which a
// 32-bit int can't hold.
int64_t RgbBytes(int width, int height) { return int64_t(width) * int64_t(height) * 3; }

// The picture or colour image wrapped as 3-byte pixels and turned blue-first.
cv::Mat Converted(const BiString& pixels, int width, int height)
{
    // This header only borrows the bytes, and the caller must have checked that they cover width x
    // height x 3. The const_cast is there because cv::Mat takes a plain pointer; cvtColor writes
    // to a Mat of its own, so the source stays unchanged and the result outlives it.
    const cv::Mat wrapped(height, width, CV_8UC3, const_cast<char*>(pixels.Data()));
    cv::Mat converted;
    cv::cvtColor(wrapped, converted, cv::COLOR_BGR2RGB);
    return converted;
}

} // namespace

// Gives the shot's picture as raw 3-byte pixels in `out`, either decoded from JPEG or copied. Both
// paths check the result against m_pictureWidth and m_pictureHeight, because the callers wrap the
// bytes with exactly that size.
unsigned CanonCalibration::DecodeCanonPicture(BiString& out)
{
    int32_t pixelType = 0;
    if (m_canonDevice)
        pixelType = m_canonDevice->GetColorFrame()->Info().PixelType();
    // Both paths below compare against this size, so a zero or negative one has to stop here.
    if (m_pictureWidth <= 0 || m_pictureHeight <= 0) {
        Log("Canon picture has no size");
        return CanonFailed;
    }
    // The decoder reads m_picture while it fills `out`, so the two must be different buffers on
    // this path.
    if (pixelType == RecFrameInfo::Encoded) {
        vimage::libjpeg::JpegRowDecoder decoder;
        if (&out == &m_picture || !decoder.Decompress(m_picture, out)) {
            Log("Can't decompress jpeg");
            return CanonFailed;
        }
        if (decoder.OutputWidth() != m_pictureWidth || decoder.OutputHeight() != m_pictureHeight
            || decoder.OutputComponents() != 3) {
            Log(QString::asprintf("Canon picture of %d x %d is not the delivered %d x %d colour picture",
                                  decoder.OutputWidth(), decoder.OutputHeight(), m_pictureWidth, m_pictureHeight));
            // Emptied so that no caller is left holding pixels whose layout differs from the
            // recorded size.
            out.SetLength(0);
            return CanonFailed;
        }
        return ShotStored;
    }
    // Only a short buffer is refused; surplus bytes are accepted and copied along. A 6000 x 4000
    // picture needs at least 72,000,000 bytes.
    if (m_picture.Length() < RgbBytes(m_pictureWidth, m_pictureHeight)) {
        Log(QString::asprintf("Canon picture of %d bytes is shorter than %d x %d pixels", m_picture.Length(),
                              m_pictureWidth, m_pictureHeight));
        return CanonFailed;
    }
    // When `out` is m_picture itself the pixels are already in place, and clearing it first would
    // wipe the source.
    if (&out != &m_picture) {
        out.SetLength(0);
        out.Append(m_picture.Data(), m_picture.Length());
    }
    return ShotStored;
}

// Searches a quarter-size picture to keep the pattern search cheap, scales the hits back up and
// refines them on the full-size grey picture. CanonChessboardCorners grows by one entry on success
// and is left alone on each failure return.
unsigned CanonCalibration::FindCanonChessboardCorners()
{
    BiString pixels;
    if (DecodeCanonPicture(pixels) != ShotStored)
        return CanonFailed;
    try {
        const cv::Mat converted = Converted(pixels, m_pictureWidth, m_pictureHeight);
        canoncv::ShowWindow("Canon", converted);
        cv::Mat quarter;
        // The empty target size makes resize derive it from the two factors: 6000 x 4000 becomes
        // 1500 x 1000.
        cv::resize(converted, quarter, cv::Size(0, 0), 0.25, 0.25, cv::INTER_LINEAR);
        Log("Finding corners on Canon");
        std::vector<cv::Point2f> corners;
        if (!canoncv::SearchChessboard(quarter, cv::Size(ChessboardWidth, ChessboardHeight), corners)) {
            Log("CV not found corners on canon frame");
            return CanonFailed;
        }
        // Back to full-size coordinates, so a hit at (100.5, 60.25) becomes (402, 241). This has
        // to come before the refinement, which works on the full-size picture.
        for (cv::Point2f& c : corners)
            c *= 4.0f;
        cv::Mat grey;
        cv::cvtColor(converted, grey, cv::COLOR_BGR2GRAY);
        canoncv::RefineCorners(grey, corners);
        if (int64_t(corners.size()) != int64_t(ChessboardWidth) * ChessboardHeight) {
            Log("CV not found corners on canon frame");
            return CanonFailed;
        }
        CanonChessboardCorners.push_back(corners);
    } catch (const cv::Exception& e) {
        Log(QStringLiteral("OpenCV error on the Canon picture: %1").arg(QString::fromStdString(e.msg)));
        return CanonFailed;
    }
    return ShotStored;
}

// Accepts a picture only when the complete ChArUco board is seen. It keeps the markers, their ids
// and the converted picture; the interpolated chessboard corners serve here as a check and are
// then dropped.
unsigned CanonCalibration::FindCanonCharucoMarkers()
{
    BiString pixels;
    if (DecodeCanonPicture(pixels) != ShotStored)
        return CanonFailed;
    if (!m_charucoBoard)
        MakeCharucoBoard();
    try {
        const cv::Mat converted = Converted(pixels, m_pictureWidth, m_pictureHeight);
        Log("Finding corners on Canon");
        std::vector<std::vector<cv::Point2f>> markers, rejected;
        std::vector<int> ids;
        cv::aruco::detectMarkers(converted, m_charucoBoard->dictionary, markers, ids,
                                 canoncv::MakeDetectorParameters(canoncv::DetectorKind::CanonPicture), rejected);
        // Uses the board layout to win back markers from the rejected candidates, changing
        // `markers` and `ids` in place. With no camera matrix passed, it works from the image
        // positions alone. The marker count is therefore checked only afterwards.
        cv::aruco::refineDetectedMarkers(converted, m_board, markers, ids, rejected, cv::noArray(), cv::noArray(),
                                         10.0f, 3.0f, true, cv::noArray(),
                                         cv::aruco::DetectorParameters::create());
        if (markers.size() != size_t(kCharucoMarkers) || ids.size() != markers.size()) {
            Log("Bad CharUco board detection. Retake this picture please");
            return CanonFailed;
        }
        cv::Mat corners, cornerIds;
        // No camera matrix is given, so corners are interpolated from nearby markers by
        // homography. The final 2 keeps a corner only if both markers next to it were detected.
        cv::aruco::interpolateCornersCharuco(markers, ids, converted, m_charucoBoard, corners, cornerIds,
                                             cv::noArray(), cv::noArray(), 2);
        if (corners.total() != size_t(kCharucoCorners)) {
            Log("CV can't find all 24 chessboard corners");
            return CanonFailed;
        }
        // The three lists grow together and only after all checks, so one index means the same
        // shot in each of them.
        CanonMarkerCorners.push_back(markers);
        CanonMarkerIds.push_back(ids);
        CanonImages.push_back(converted);
        Log(QString::asprintf("Detected markers Canon %d", int(markers.size())));
    } catch (const cv::Exception& e) {
        Log(QStringLiteral("OpenCV error on the Canon picture: %1").arg(QString::fromStdString(e.msg)));
        return CanonFailed;
    }
    return ShotStored;
}

// Compares each buffer's byte count with the frame sizes. Later code indexes these buffers with no
// checks of its own on their length, so a method that reads the depth image or the maps must pass
// true.
bool CanonCalibration::SensorFrameIsWhole(bool withDepth) const
{
    const int64_t colourPixels = int64_t(m_colorWidth) * m_colorHeight;
    const int64_t depthPixels = int64_t(m_depthWidth) * m_depthHeight;
    // The sizes are tested as positive too, since two negative ones would multiply to a plausible
    // count. Colour takes 3 bytes a pixel, depth 2, and each map 8 for a pair of floats: 1920 x
    // 1080 colour needs 6,220,800 bytes and a colour-to-depth map of 16,588,800.
    bool whole = m_colorWidth > 0 && m_colorHeight > 0 && m_colorPixels.Length() == colourPixels * 3;
    if (withDepth)
        whole = whole && m_depthWidth > 0 && m_depthHeight > 0 && m_depthPixels.Length() == depthPixels * 2
                && m_colorToDepth.Length() == colourPixels * 8 && m_depthToColor.Length() == depthPixels * 8;
    if (!whole)
        Log(QString::asprintf("Sensor frame of %d x %d colour and %d x %d depth pixels does not match its bytes",
                              m_colorWidth, m_colorHeight, m_depthWidth, m_depthHeight));
    return whole;
}

// Call this only after SensorFrameIsWhole has returned true, because the bytes are wrapped
// unchecked. The returned image has its own memory and may be stored.
cv::Mat CanonCalibration::ConvertedSensorColour() const
{
    return Converted(m_colorPixels, m_colorWidth, m_colorHeight);
}

// Like the Canon search but at full size, so no scaling back is needed. Only the colour buffer is
// checked, as no depth is read.
unsigned CanonCalibration::FindColorChessboardCorners()
{
    if (!SensorFrameIsWhole(false))
        return SensorFailed;
    try {
        const cv::Mat converted = ConvertedSensorColour();
        Log("Finding corners on Color Sensor");
        std::vector<cv::Point2f> corners;
        if (!canoncv::SearchChessboard(converted, cv::Size(ChessboardWidth, ChessboardHeight), corners)) {
            Log("CV Can't find corners");
            return SensorFailed;
        }
        cv::Mat grey;
        cv::cvtColor(converted, grey, cv::COLOR_BGR2GRAY);
        canoncv::RefineCorners(grey, corners);
        if (int64_t(corners.size()) != int64_t(ChessboardWidth) * ChessboardHeight) {
            Log("CV not enough corners found");
            return SensorFailed;
        }
        ColorChessboardCorners.push_back(corners);
    } catch (const cv::Exception& e) {
        Log(QStringLiteral("OpenCV error on the sensor image: %1").arg(QString::fromStdString(e.msg)));
        return SensorFailed;
    }
    return ShotStored;
}

// Looser than the Canon side: 8 markers and 5 corners are enough, so a partly hidden board still
// counts. Stored entries can thus hold different numbers of markers, and the ids tell which ones
// were seen.
unsigned CanonCalibration::FindColorCharucoMarkers()
{
    if (!SensorFrameIsWhole(false))
        return SensorFailed;
    if (!m_charucoBoard)
        MakeCharucoBoard();
    try {
        const cv::Mat converted = ConvertedSensorColour();
        Log("Finding corners on Color Sensor");
        std::vector<std::vector<cv::Point2f>> markers, rejected;
        std::vector<int> ids;
        cv::aruco::detectMarkers(converted, m_charucoBoard->dictionary, markers, ids,
                                 canoncv::MakeDetectorParameters(canoncv::DetectorKind::SensorMarkers), rejected);
        if (ids.size() != markers.size() || markers.size() < 8) {
            Log("Bad CharUco board detection. Retake this picture please");
            return SensorFailed;
        }
        cv::Mat corners, cornerIds;
        cv::aruco::interpolateCornersCharuco(markers, ids, converted, m_charucoBoard, corners, cornerIds,
                                             cv::noArray(), cv::noArray(), 2);
        // The log line names 5, and so does the check.
        if (corners.total() < 5) {
            Log("CV Can't find at least 5 chessboard corners");
            return SensorFailed;
        }
        SensorMarkerCorners.push_back(markers);
        SensorMarkerIds.push_back(ids);
        SensorImages.push_back(converted);
        Log(QString::asprintf("Detected markers sensor %d", int(markers.size())));
    } catch (const cv::Exception& e) {
        Log(QStringLiteral("OpenCV error on the sensor image: %1").arg(QString::fromStdString(e.msg)));
        return SensorFailed;
    }
    return ShotStored;
}

// Finds the full board in the colour image and lifts its corners to 3D with rays cast from the
// colour camera. All 17 markers and 24 corners are required, with no recovery of rejected markers.
unsigned CanonCalibration::FindColorCharucoCorners3D()
{
    if (!SensorFrameIsWhole(true))
        return SensorFailed;
    if (!m_charucoBoard)
        MakeCharucoBoard();
    try {
        const cv::Mat converted = ConvertedSensorColour();
        Log("Finding corners on Color Sensor");
        std::vector<std::vector<cv::Point2f>> markers, rejected;
        std::vector<int> ids;
        cv::aruco::detectMarkers(converted, m_charucoBoard->dictionary, markers, ids,
                                 canoncv::MakeDetectorParameters(canoncv::DetectorKind::SensorCorners), rejected);
        if (markers.size() != size_t(kCharucoMarkers) || ids.size() != markers.size()) {
            Log("Bad CharUco board detection. Retake this picture please");
            return SensorFailed;
        }
        std::vector<cv::Point2f> corners;
        std::vector<int> cornerIds;
        cv::aruco::interpolateCornersCharuco(markers, ids, converted, m_charucoBoard, corners, cornerIds,
                                             cv::noArray(), cv::noArray(), 2);
        if (corners.size() != size_t(kCharucoCorners)) {
            Log("CV Can't find all 24 chessboard corners");
            return SensorFailed;
        }
        Log(QString::asprintf("Detected markers sensor %d", int(markers.size())));
        RecCoordinateMapper mapper(m_sensorDevice);
        StreamCameraParams colour, depth;
        // With zero sizes, a record that GetCalibration leaves unfilled fails the size comparison
        // in LiftCornersOntoBoard instead of being used.
        colour.width = colour.height = depth.width = depth.height = 0;
        mapper.GetCalibration(colour, depth);
        std::vector<cv::Point3f> lifted;
        // Passing true casts the rays through the colour camera's own intrinsics, and the lifted
        // points then come back in metres.
        if (LiftCornersOntoBoard(mapper, colour, depth, SensorFrame(), corners, true,
                                 int64_t(ChessboardWidth) * ChessboardHeight, lifted) != ShotStored)
            return SensorFailed;
        // Nothing is stored until the lifting has succeeded, so the six lists gain an entry
        // together or not at all.
        SensorMarkerCorners.push_back(markers);
        SensorMarkerIds.push_back(ids);
        SensorImages.push_back(converted);
        SensorCharucoCorners.push_back(corners);
        SensorCharucoIds.push_back(cornerIds);
        SensorCorners3D.push_back(lifted);
    } catch (const cv::Exception& e) {
        Log(QStringLiteral("OpenCV error on the sensor image: %1").arg(QString::fromStdString(e.msg)));
        return SensorFailed;
    }
    return ShotStored;
}

// Chessboard counterpart of the 3D search. Its rays come from the colour-to-depth map, so the
// lifted points keep the depth image's millimetres. Only SensorCorners3D is extended; the 2D
// corners go no further than the diagnostics.
unsigned CanonCalibration::FindSensorChessboardCorners3D()
{
    if (!SensorFrameIsWhole(true))
        return SensorFailed;
    try {
        RecCoordinateMapper mapper(m_sensorDevice);
        StreamCameraParams colour, depth;
        colour.width = colour.height = depth.width = depth.height = 0;
        mapper.GetCalibration(colour, depth);
        const cv::Mat converted = ConvertedSensorColour();
        canoncv::ShowWindow("Sensor", converted);
        Log("Finding corners on Sensor");
        std::vector<cv::Point2f> corners;
        if (!canoncv::SearchChessboard(converted, cv::Size(ChessboardWidth, ChessboardHeight), corners)) {
            Log("CV Can't find corners");
            return SensorFailed;
        }
        cv::Mat grey;
        cv::cvtColor(converted, grey, cv::COLOR_BGR2GRAY);
        canoncv::RefineCorners(grey, corners);
        std::vector<cv::Point3f> lifted;
        // The corner count isn't tested here after refinement, because the lifting refuses a
        // number other than the expected one.
        if (LiftCornersOntoBoard(mapper, colour, depth, SensorFrame(), corners, false,
                                 int64_t(ChessboardWidth) * ChessboardHeight, lifted) != ShotStored)
            return SensorFailed;
        // Stored before the diagnostics are written, because those take their shot number from the
        // length of this list; the first shot is number 1.
        SensorCorners3D.push_back(lifted);
        WriteSensorDiagnostics(colour, depth, mapper, converted, corners, lifted);
    } catch (const cv::Exception& e) {
        Log(QStringLiteral("OpenCV error on the sensor image: %1").arg(QString::fromStdString(e.msg)));
        return SensorFailed;
    }
    return ShotStored;
}
