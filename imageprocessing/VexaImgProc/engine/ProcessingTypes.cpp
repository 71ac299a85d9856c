/*
 * Maps one processing value to its name by comparing the whole number, without taking masks apart.
 */
#include "imageprocessing/VexaImgProc/engine/ProcessingTypes.h"

namespace VexaImgProc {

// A combination without a case of its own gives an empty string: 0x3, brightness with contrast,
// has no name although both bits do. Zero does have one, so an empty result means an unnamed value
// and not "none".
QString ProcessingTypesName(unsigned type)
{
    switch (type) {
    case ProcessingNone: return QStringLiteral("noprocessing");
    case ProcessingBrightness: return QStringLiteral("brightness");
    case ProcessingContrast: return QStringLiteral("contrast");
    case ProcessingSaturation: return QStringLiteral("saturation");
    case ProcessingVibrance: return QStringLiteral("vibrance");
    case ProcessingSharpness: return QStringLiteral("sharpness");
    case ProcessingWhitePoint: return QStringLiteral("whitepoint");
    case ProcessingBlackPoint: return QStringLiteral("blackpoint");
    // 0x60 is 0x20 | 0x40; the pair has its own name, and the two parts are not listed.
    case ProcessingWhiteBlackPointGroup: return QStringLiteral("whiteblackpointgroup");
    case ProcessingWhiteBalance: return QStringLiteral("whitebalance");
    case ProcessingTint: return QStringLiteral("tint");
    // 0x19F joins 0x1F, 0x80 and 0x100, so it leaves out the two point bits of 0x60.
    case ProcessingColorGroup: return QStringLiteral("colorgroup");
    case ProcessingLevels: return QStringLiteral("levels");
    case ProcessingCurves: return QStringLiteral("curves");
    case ProcessingBackground: return QStringLiteral("background");
    case ProcessingCropRect: return QStringLiteral("croprect");
    case ProcessingHorFlip: return QStringLiteral("horflip");
    case ProcessingVerFlip: return QStringLiteral("verflip");
    case ProcessingFlipGroup: return QStringLiteral("flipgroup");
    case ProcessingRotation: return QStringLiteral("rotation");
    case ProcessingFitToSquare: return QStringLiteral("fittosquare");
    case ProcessingPaintBrush: return QStringLiteral("paintbrush");
    case ProcessingAll: return QStringLiteral("all");
    default: return QString();
    }
}

} // namespace VexaImgProc
