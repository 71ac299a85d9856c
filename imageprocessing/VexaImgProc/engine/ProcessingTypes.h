#pragma once

namespace VexaImgProc {

// The items of an editing state, as bits: masks choose which of them a
// profile stores or applies and which ones a change check looks at.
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
    ProcessingWhiteBalance = 0x80,
    ProcessingTint = 0x100,
    ProcessingLevels = 0x200,
    ProcessingCurves = 0x400,
    ProcessingBackground = 0x800,
    ProcessingCropRect = 0x1000,
    ProcessingHorFlip = 0x2000,
    ProcessingVerFlip = 0x4000,
    ProcessingRotation = 0x8000,
    ProcessingFitToSquare = 0x10000,
    ProcessingPaintBrush = 0x20000,
    ProcessingShift = 0x40000,
    // Every item a profile can hold.
    ProcessingAllProfileItems = 0x3FFFF,
};

} // namespace VexaImgProc
