#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

class RecFrameData;
class RecFrameSet;
class RecPointCloud;

// Image views and board searches shared by the chessboard procedures. The
// views wrap the frame part's bytes (never copied) after checking that the
// part holds enough of them.
namespace sensorcalib {

// Flags 11 (adaptive threshold, normalise, fast check), then 12 (quad
// filter, fast check).
bool SearchBoard(const cv::Mat& image, int columns, int rows, std::vector<cv::Point2f>& corners);
// Flags 11 only.
bool SearchBoardFast(const cv::Mat& image, int columns, int rows, std::vector<cv::Point2f>& corners);
// Window 11 x 11, no zero zone, 30 iterations or epsilon 0.1.
void RefineCorners(const cv::Mat& grey, std::vector<cv::Point2f>& corners);
cv::Mat ToGrey(const cv::Mat& colour);

// W x H colour view (8 bits, 3 channels); empty when the bytes are too few.
cv::Mat ColourView(const RecFrameData& part, int width, int height);
// The 16-bit view converted to 8 bits by scale (saturated); empty when the
// bytes are too few.
cv::Mat InfraredAs8Bit(const RecFrameData& part, int width, int height, double scale);
// "IR_SCALE", 1.0 when missing.
double IrScale(const RecFrameData& part);
// Decodes a JPEG part into 3-byte pixels; false when it does not decode or
// decodes to another size or channel count than width x height colour.
bool DecodeJpeg(const RecFrameData& part, int width, int height, std::vector<std::uint8_t>& pixels);

// Truncation toward zero; -1 (outside every grid) for values no int holds,
// so sizes and offsets from a recording cannot make a cast undefined.
int TruncatePixel(float value);

// Image pixel (x, y) lies over depth pixel ((int)(s x), (int)((y - o) s)).
struct DepthMapping
{
    float scale = 0.0f;     // s = depth width / image width
    float rowOffset = 0.0f; // o = (image height - image width / depth width * depth height) / 2
};
DepthMapping MapImageToDepth(int imageWidth, int imageHeight, int depthWidth, int depthHeight);
// The 16-bit sample, 0 outside the part or its bytes.
std::uint16_t DepthSampleAt(const RecFrameData& depth, int depthWidth, int depthHeight, int column, int row);
// True when the depth under every corner is non-zero.
bool DepthUnderAllCorners(const RecFrameData& depth, int depthWidth, int depthHeight, const DepthMapping& mapping,
                          const std::vector<cv::Point2f>& corners);
// The frame set's depth as a grid cloud: normalised depth in (0, 1), the
// depth curve and the distortion map applied.
bool BuildDepthCloud(const RecFrameSet& frameSet, RecPointCloud& cloud);

} // namespace sensorcalib
