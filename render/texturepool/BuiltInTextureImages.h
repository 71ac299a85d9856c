#pragma once

#include <QImage>
#include <QString>

namespace VexaRender {

enum BuiltInTexture
{
    HueGradientTexture = 0,
    GreyGradientTexture = 1,
    BlueYellowGradientTexture = 2,
    WhiteTexture = 3,
    BlackTexture = 4,
    CheckerboardTexture = 5,
    UvTestTexture = 6,
    BuiltInTextureCount = 7,
};

// The file name of a built-in texture ("gradient01.bmp", ...); empty
// outside 0 to 6.
QString BuiltInTextureFileName(int index);
// The picture of a built-in texture, 24-bit RGB (the gradients 256 × 128,
// the others 64 × 64); null outside 0 to 6. tools/texgen writes these as
// the stored resources.
QImage MakeBuiltInTextureImage(int index);

} // namespace VexaRender
