#pragma once

#include "imageprocessing/VexaImgProc/legacy/LegacyParameterConversion.h"

#include <QColor>
#include <QRect>
#include <QRectF>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QIODevice;

namespace vexaformat::legacy {

class PhotoSessionFile;

// The colour adjustments, transform and brush strokes of a legacy photo
// session, as read from either of its two layouts.
struct LegacyPhotoParameters
{
    int32_t mirror = 0;
    int32_t upsideDown = 0;
    int32_t rotation = 0;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    double shiftX = 0.0;
    double shiftY = 0.0;
    QRectF crop{0.0, 0.0, 0.0, 0.0}; // fractions of the photo
    // 0 brightness, 1 contrast, 2 saturation, 3 vibrance, 4 sharpness,
    // 5..7 white point, 8..10 black point, 11..13 background, 14 temperature, 15 tint.
    std::array<float, 16> colour{};
    std::vector<vfilter::CurvePoint> curve;
    VexaImgProc::LevelsRecord levels;
    VexaImgProc::BrushStrokes strokes;
};

// The old layout's chunk-21 header up to and including the image count.
struct OldParameterHeader
{
    int32_t rotation = 0;
    QRect crop; // pixels of the photos
    QColor whitePoint{Qt::white};
    QColor blackPoint{Qt::black};
    float brightness = 0, contrast = 0, saturation = 0;
    std::vector<vfilter::CurvePoint> curve;
    int64_t imageCount = 0;
};

// Reads the header from the device's position; counts are bounded by the
// bytes left.
bool ReadOldParameterHeader(QIODevice* device, OldParameterHeader& header);
// Positions the devices of chunks 22..24 (those present) and then chunk 21;
// returns chunk 21's device, or null.
QIODevice* SeekOldLayout(PhotoSessionFile& file);

// False when neither layout is present or a read fails; what was read before
// the failure stays in the record.
bool ReadLegacyParameters(PhotoSessionFile& file, LegacyPhotoParameters& parameters);

std::string BuildFilterJson(const LegacyPhotoParameters& parameters);
std::string BuildTransformJson(const LegacyPhotoParameters& parameters);
// CBOR of the base document merged with "filter" and "transform"; empty when
// the base does not parse.
std::vector<uint8_t> BuildParameterDocument(const LegacyPhotoParameters& parameters, const std::string& base);
// The brush strokes as CBOR of the stroke array.
std::vector<uint8_t> BuildCanvas(const LegacyPhotoParameters& parameters);
// Compact JSON text of canvas bytes; empty for empty or non-CBOR bytes.
std::string CanvasText(const std::vector<uint8_t>& bytes);

} // namespace vexaformat::legacy
