#pragma once

#include <QMetaType>
#include <QString>

namespace VexaImgProc {

// The items of an editing state, as bits: masks choose which of them a
// profile stores or applies and which ones a change check looks at. The
// names are the keys of the filter profile document.
enum ProcessingTypes : unsigned
{
    ProcessingNone = 0x0,
    ProcessingBrightness = 0x1,
    ProcessingContrast = 0x2,
    ProcessingSaturation = 0x4,
    ProcessingVibrance = 0x8,
    ProcessingSharpness = 0x10,
    ProcessingWhitePoint = 0x20,
    ProcessingBlackPoint = 0x40,
    ProcessingWhiteBlackPointGroup = 0x60,
    ProcessingWhiteBalance = 0x80,
    ProcessingTint = 0x100,
    ProcessingColorGroup = 0x19F,
    ProcessingLevels = 0x200,
    ProcessingCurves = 0x400,
    ProcessingBackground = 0x800,
    ProcessingCropRect = 0x1000,
    ProcessingHorFlip = 0x2000,
    ProcessingVerFlip = 0x4000,
    ProcessingFlipGroup = 0x6000,
    ProcessingRotation = 0x8000,
    ProcessingFitToSquare = 0x10000,
    ProcessingPaintBrush = 0x20000,
    ProcessingShift = 0x40000,
    // Every item a profile can hold.
    ProcessingAllProfileItems = 0x3FFFF,
    ProcessingAll = 0x7FFFF,
    // What the session code asks before saving the transform: every
    // transform item, without the masks.
    ProcessingTransformItems = 0x5F000,
};

// The name string of exactly one of the values above ("whiteblackpointgroup"
// for 0x60, "all" for 0x7FFFF); empty for the shift and any other value.
QString ProcessingTypesName(unsigned type);

} // namespace VexaImgProc

Q_DECLARE_METATYPE(VexaImgProc::ProcessingTypes)
