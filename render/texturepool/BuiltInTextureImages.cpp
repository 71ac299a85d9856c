#include "render/texturepool/BuiltInTextureImages.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace VexaRender {

namespace {

constexpr int GradientWidth = 256;
constexpr int GradientHeight = 128;
constexpr int SmallSide = 64;

// Every row equal; `colourAt` gives the colour of a column.
template <typename ColourAt>
QImage Gradient(ColourAt colourAt)
{
    QImage image(GradientWidth, GradientHeight, QImage::Format_RGB888);
    for (int x = 0; x < GradientWidth; ++x) {
        const QRgb colour = colourAt(x);
        for (int y = 0; y < GradientHeight; ++y)
            image.setPixel(x, y, colour);
    }
    return image;
}

QImage Filled(QRgb colour)
{
    QImage image(SmallSide, SmallSide, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// 8 × 8 squares of 8 pixels, white in the top-left corner.
QImage Checkerboard()
{
    QImage image(SmallSide, SmallSide, QImage::Format_RGB888);
    for (int y = 0; y < SmallSide; ++y)
        for (int x = 0; x < SmallSide; ++x)
            image.setPixel(x, y, ((x / 8 + y / 8) % 2 == 0) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

// Weight of a soft band about 6 pixels wide centred on `centre`.
double Band(double position, double centre)
{
    const double distance = std::abs(position + 0.5 - centre);
    return std::max(0.0, 1.0 - distance / 3.0);
}

// White, a green vertical band near the left edge and a red horizontal
// band near the bottom, meeting in the bottom-left corner.
QImage UvTest()
{
    QImage image(SmallSide, SmallSide, QImage::Format_RGB888);
    const double bandCentre = 6.0;
    for (int y = 0; y < SmallSide; ++y) {
        for (int x = 0; x < SmallSide; ++x) {
            const double green = Band(x, bandCentre);
            const double red = Band(SmallSide - 1 - y, bandCentre);
            // Each band pulls white towards its colour.
            const double r = 255.0 * (1.0 - green);
            const double g = 255.0 * (1.0 - red);
            const double b = 255.0 * (1.0 - std::max(green, red));
            image.setPixel(x, y, qRgb(static_cast<int>(std::lround(r)), static_cast<int>(std::lround(g)),
                                      static_cast<int>(std::lround(b))));
        }
    }
    return image;
}

} // namespace

QString BuiltInTextureFileName(int index)
{
    static const char* const names[BuiltInTextureCount] = {
        "gradient01.bmp", "gradient02.bmp", "gradient03.bmp", "white.bmp",
        "black.bmp",      "checkerboard.bmp", "uvtest.bmp",
    };
    if (index < 0 || index >= BuiltInTextureCount)
        return QString();
    return QString::fromLatin1(names[index]);
}

QImage MakeBuiltInTextureImage(int index)
{
    switch (index) {
    case HueGradientTexture:
        // Red at the left through the hue circle to about 325 degrees.
        return Gradient([](int x) { return QColor::fromHsvF(x * (325.0 / 360.0) / (GradientWidth - 1), 1, 1).rgb(); });
    case GreyGradientTexture: return Gradient([](int x) { return qRgb(x, x, x); });
    case BlueYellowGradientTexture: return Gradient([](int x) { return qRgb(x, x, 255 - x); });
    case WhiteTexture: return Filled(qRgb(255, 255, 255));
    case BlackTexture: return Filled(qRgb(0, 0, 0));
    case CheckerboardTexture: return Checkerboard();
    case UvTestTexture: return UvTest();
    default: return QImage();
    }
}

} // namespace VexaRender
