/*
 * Turns recorded frame parts into OpenCV images, searches them for chessboard corners and looks up
 * the depth beneath those corners. Sizes come from the caller and are checked against the bytes
 * present before a view or a sample is made. MapImageToDepth supplies the mapping that
 * DepthUnderAllCorners applies to each corner before it reads the depth sample.
 */
#include "Sources/Calibration/Sensor/ChessboardImages.h"

#include "imageprocessing/vimagejpegrows/JpegRowDecoder.h"
#include "recorder/PointConversion.h"
#include "recorder/RecFrameData.h"
#include "recorder/RecPointCloud.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <cstring>

namespace sensorcalib {

namespace {

bool HasBytes(const RecFrameData& part, int width, int height, int bytesPerPixel)
{
    // The signs are tested first because a negative size would become huge as size_t, and the
    // product is formed in size_t so that it does not overflow int. 640 x 480 at 2 bytes needs
    // 614400.
    return width > 0 && height > 0 &&
           part.bytes.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                    static_cast<std::size_t>(bytesPerPixel);
}

} // namespace

bool SearchBoard(const cv::Mat& image, int columns, int rows, std::vector<cv::Point2f>& corners)
{
    if (image.empty() || columns < 2 || rows < 2)
        return false;
    const cv::Size pattern(columns, rows);
    // The second pass runs only when the first finds no full board. Rely on the return value, not
    // on corners being empty, since a failed search may leave some corners behind.
    if (cv::findChessboardCorners(image, pattern, corners, 11))
        return true;
    return cv::findChessboardCorners(image, pattern, corners, 12);
}

bool SearchBoardFast(const cv::Mat& image, int columns, int rows, std::vector<cv::Point2f>& corners)
{
    if (image.empty() || columns < 2 || rows < 2)
        return false;
    return cv::findChessboardCorners(image, cv::Size(columns, rows), corners, 11);
}

void RefineCorners(const cv::Mat& grey, std::vector<cv::Point2f>& corners)
{
    if (corners.empty())
        return;
    // OpenCV takes half the window's side, so 23 x 23 pixels round each corner are used. grey must
    // be the single-channel picture the corners were found in; they are refined in place.
    cv::cornerSubPix(grey, corners, cv::Size(11, 11), cv::Size(-1, -1),
                     cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 30, 0.1));
}

cv::Mat ToGrey(const cv::Mat& colour)
{
    cv::Mat grey;
    cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
    return grey;
}

cv::Mat ColourView(const RecFrameData& part, int width, int height)
{
    if (!HasBytes(part, width, height, 3))
        return cv::Mat();
    // The view has no storage of its own and is valid only while part keeps its bytes. The
    // const_cast is there because cv::Mat takes a mutable pointer; treat the pixels as read-only.
    return cv::Mat(height, width, CV_8UC3, const_cast<std::uint8_t*>(part.bytes.data()));
}

cv::Mat InfraredAs8Bit(const RecFrameData& part, int width, int height, double scale)
{
    if (!HasBytes(part, width, height, 2))
        return cv::Mat();
    const cv::Mat view(height, width, CV_16UC1, const_cast<std::uint8_t*>(part.bytes.data()));
    cv::Mat out;
    // With scale 0.25 a sample of 800 becomes 200, and 2000 gives 500, which is held at 255. The
    // result owns its pixels, unlike the view.
    view.convertTo(out, CV_8U, scale, 0.0);
    return out;
}

double IrScale(const RecFrameData& part)
{
    double scale = 1.0;
    if (!part.info.GetAttribute("IR_SCALE", &scale))
        scale = 1.0;
    return scale;
}

bool DecodeJpeg(const RecFrameData& part, int width, int height, std::vector<std::uint8_t>& pixels)
{
    if (!part.HasData())
        return false;
    BiString jpeg;
    if (!jpeg.Append(part.bytes.data(), static_cast<int32_t>(part.bytes.size())))
        return false;
    BiString decoded;
    vimage::libjpeg::JpegRowDecoder decoder;
    if (!decoder.Decompress(jpeg, decoded))
        return false;
    // The views take their size from the frame info: a picture of another
    // shape would be read past its end or skewed.
    if (decoder.OutputWidth() != width || decoder.OutputHeight() != height || decoder.OutputComponents() != 3)
        return false;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    if (static_cast<std::size_t>(decoded.Length()) < size)
        return false;
    // pixels is first touched here, after every check, so a failed decode leaves the caller's
    // buffer unchanged.
    pixels.resize(size);
    std::memcpy(pixels.data(), decoded.Data(), size);
    return true;
}

int TruncatePixel(float value)
{
    // Written as a negated range test so that NaN, which fails both comparisons, also gives -1.
    // Truncation takes -0.5 to 0, so values just below zero still land on the first pixel.
    if (!(value > -2147483520.0f && value < 2147483520.0f))
        return -1;
    return static_cast<int>(value);
}

DepthMapping MapImageToDepth(int imageWidth, int imageHeight, int depthWidth, int depthHeight)
{
    DepthMapping mapping;
    // Without a width the default mapping is returned, whose scale 0 sends each corner to depth
    // pixel (0, 0).
    if (imageWidth <= 0 || depthWidth <= 0)
        return mapping;
    const float ratio = static_cast<float>(imageWidth) / static_cast<float>(depthWidth);
    mapping.scale = 1.0f / ratio;
    // A 1920 x 1080 image over 512 x 424 depth has ratio 3.75 and offset (1080 - 1590) / 2 = -255:
    // the depth image reaches beyond the picture at top and bottom, and image row 0 lies over
    // depth row 68.
    mapping.rowOffset = (static_cast<float>(imageHeight) - ratio * static_cast<float>(depthHeight)) * 0.5f;
    return mapping;
}

std::uint16_t DepthSampleAt(const RecFrameData& depth, int depthWidth, int depthHeight, int column, int row)
{
    if (column < 0 || row < 0 || column >= depthWidth || row >= depthHeight)
        return 0;
    const std::size_t index = static_cast<std::size_t>(row) * static_cast<std::size_t>(depthWidth) +
                              static_cast<std::size_t>(column);
    if ((index + 1) * 2 > depth.bytes.size())
        return 0;
    std::uint16_t sample = 0;
    // memcpy reads the sample without requiring the byte buffer to be aligned for 16-bit access.
    std::memcpy(&sample, depth.bytes.data() + index * 2, 2);
    return sample;
}

bool DepthUnderAllCorners(const RecFrameData& depth, int depthWidth, int depthHeight, const DepthMapping& mapping,
                          const std::vector<cv::Point2f>& corners)
{
    for (const cv::Point2f& c : corners) {
        const int column = TruncatePixel(mapping.scale * c.x);
        const int row = TruncatePixel((c.y - mapping.rowOffset) * mapping.scale);
        // A corner outside the depth image reads as 0 and fails just like a hole. An empty corner
        // list passes.
        if (DepthSampleAt(depth, depthWidth, depthHeight, column, row) == 0)
            return false;
    }
    return true;
}

bool BuildDepthCloud(const RecFrameSet& frameSet, RecPointCloud& cloud)
{
    cloud.Init();
    return DepthFrameToPointCloud(cloud, frameSet, 0.0f, 1.0f, true, true);
}

} // namespace sensorcalib
