#pragma once

#include <QString>

class DeveloperCommandContext;

// The image family of the console: OpenCV resizing with every
// interpolation ("testCV"), a grey-level difference ("fcompare"), two JPEG
// streams in one file and back ("jpegtest", "jpegtest2"), the cache's
// quality grade ("sapquality") and images ("saveuncompressedimages"), the ChArUco
// board ("printCharucoBoard") and the white-balance playground ("wb").
// False for a word this file does not build.
bool RunImageCommand(const QString& word, const DeveloperCommandContext& context);

// The mean absolute grey-level difference of two images of equal size,
// 0 to 1; false (nothing to compare) for images of different sizes.
bool MeanGreyDifference(const QString& first, const QString& second, double& difference);

// The "wb" channel gains for a colour temperature and tint, blue, green,
// red; each at least 1, so the factor 255 / gain stays finite.
struct WhiteBalanceGains
{
    float blue;
    float green;
    float red;
};
WhiteBalanceGains ComputeWhiteBalanceGains(float temperature, float tint);
