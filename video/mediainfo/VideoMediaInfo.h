#pragma once

#include <QString>

namespace vvideo {

// A video file's first video stream as MediaInfo describes it; every field
// stays 0 when MediaInfo gives none (or is not built in).
struct VideoMediaInfo
{
    int width = 0;
    int height = 0;
    int originalWidth = 0;
    int originalHeight = 0;
    // Degrees, as stored in the file.
    int rotation = 0;
    // The display aspect ratio as numerator : denominator.
    double aspectNumerator = 0;
    double aspectDenominator = 0;
    // height x numerator / denominator and height; both 0 without a ratio.
    int displayWidth = 0;
    int displayHeight = 0;
    float frameRate = 0;
};

VideoMediaInfo ReadVideoMediaInfo(const QString& path);

// The ratio of a MediaInfo text ("16:9", "1.85:1" or a plain "1.778");
// false for anything else or a zero part.
bool ParseAspectRatio(const QString& text, double& numerator, double& denominator);

} // namespace vvideo
