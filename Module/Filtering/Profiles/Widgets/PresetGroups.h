#pragma once

// The three parameter groups the preset screens offer: the mask a group
// saves with, and the mask that tells whether a preset carries it. The
// colour group is tested on its core items only, so a preset of levels or
// curves alone counts as without colours.
namespace presetgroups {

inline constexpr unsigned kCropSave = 0x5F000;
inline constexpr unsigned kCropTest = 0x5F000;
inline constexpr unsigned kColorSave = 0xFFF;
inline constexpr unsigned kColorTest = 0x19F;
inline constexpr unsigned kPaintbrushSave = 0x20000;
inline constexpr unsigned kPaintbrushTest = 0x20000;
inline constexpr unsigned kAll = 0x7FFFF;

} // namespace presetgroups
