/*
 * Holds the working data of a run: emptying it, naming its devices and filling it with a Canon
 * picture or a sensor frame. Both deliveries follow one pattern: sizes and bytes are stored first,
 * then a ready flag is set with release order. A waiting thread that sees the flag through the
 * acquire load in the header can therefore read the finished copy without a lock.
 */
#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"

#include "Sources/Device/ComplexFrame.h"

#include <limits>

namespace {

// Replaces the buffer's bytes; a null source or a count that is no size
// leaves it empty.
void CopyBytes(BiString& buffer, const void* bytes, int64_t count)
{
    buffer.SetLength(0);
    // The buffer's length is an int32_t: a count of 2147483647 still passes, one more leaves it
    // empty.
    if (bytes && count > 0 && count <= std::numeric_limits<int32_t>::max())
        buffer.Append(bytes, int32_t(count));
}

} // namespace

// Leaves the devices, countdown, shot count, board and both record tables alone; the start and
// stop calls set those they need.
void CanonCalibration::Reset()
{
    m_colorWidth = m_colorHeight = m_depthWidth = m_depthHeight = 0;
    m_pictureWidth = m_pictureHeight = 0;
    m_sensorFrameReady.store(false, std::memory_order_release);
    m_pictureReady.store(false, std::memory_order_release);
    for (BiString* buffer : {&m_colorPixels, &m_depthPixels, &m_colorToDepth, &m_depthToColor, &m_picture})
        buffer->SetLength(0);
    SensorCorners3D.clear();
    CanonChessboardCorners.clear();
    ColorChessboardCorners.clear();
    SensorMarkerCorners.clear();
    SensorMarkerIds.clear();
    SensorImages.clear();
    SensorCharucoCorners.clear();
    SensorCharucoIds.clear();
    CanonMarkerCorners.clear();
    CanonMarkerIds.clear();
    CanonImages.clear();
    CanonCharucoCorners.clear();
    CanonCharucoIds.clear();
}

void CanonCalibration::SetRunDevices(IRecDevice* sensor, IRecColorDevice* camera)
{
    m_sensorDevice = sensor;
    m_canonDevice = camera;
}

void CanonCalibration::MakeCharucoBoard()
{
    m_squareLength = 0.0365f;
    m_markerLength = 0.021f;
    m_charucoBoard = cv::aruco::CharucoBoard::create(7, 5, m_squareLength, m_markerLength,
                                                     cv::aruco::getPredefinedDictionary(cv::aruco::DICT_4X4_50));
    m_board = m_charucoBoard.staticCast<cv::aruco::Board>();
}

void CanonCalibration::OnPicture(const void* bytes, int64_t count, int width, int height)
{
    m_pictureWidth = width;
    m_pictureHeight = height;
    CopyBytes(m_picture, bytes, count);
    m_pictureReady.store(true, std::memory_order_release);
}

void CanonCalibration::CopySensorFrame(const ComplexFrame& frame)
{
    m_colorWidth = frame.colourWidth;
    m_colorHeight = frame.colourHeight;
    m_depthWidth = frame.depthWidth;
    m_depthHeight = frame.depthHeight;
    // A null plane is copied as zero bytes whatever its count says, so an older frame's data never
    // stays behind.
    CopyBytes(m_colorPixels, frame.colour, frame.colour ? frame.colourBytes : 0);
    CopyBytes(m_depthPixels, frame.depth, frame.depth ? frame.depthBytes : 0);
    CopyBytes(m_colorToDepth, frame.inverseUVMap, frame.inverseUVMap ? frame.inverseUVBytes : 0);
    CopyBytes(m_depthToColor, frame.uvMap, frame.uvMap ? frame.uvBytes : 0);
    m_sensorFrameReady.store(true, std::memory_order_release);
}
