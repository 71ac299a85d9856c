#pragma once

#include "Sources/Utils/ToneCurves/ToneCurve.h"
#include "Sources/Utils/vstreams/IStream.h"
#include "imageprocessing/VexaImgProc/engine/BrushStroke.h"
#include "imageprocessing/VexaImgProc/engine/CurveLevels.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QIODevice;

// Readers of the editing parameters older photo sessions stored as Qt data
// streams (big-endian, floats as 8-byte doubles), writers of the JSON forms
// the engine's loaders take, and the chunked copy of their image runs.
// ReadBrushStrokes and BrushStrokes::ToJson come with BrushStroke.h.
namespace VexaImgProc {

// Red, green, blue and the all-colours channel, without a saved copy.
using LevelsRecord = std::array<LevelsChannel, 4>;

// qint64 count, then x and y per point. Replaces the list on success.
// False, the list untouched, for a missing or closed device, a count beyond
// the bytes left (16 per point) or a stream that ends early.
bool ReadCurvePoints(QIODevice* device, std::vector<vfilter::CurvePoint>& points);
// Per channel gamma, then inBlack, inWhite, outBlack, outWhite as qint32.
// False, the record untouched, for a missing or closed device or fewer
// than the record's 96 bytes.
bool ReadLevelsChannels(QIODevice* device, LevelsRecord& levels);

// [[x,y],...] with the coordinates widened to double; "[]" for none.
std::string CurvePointsToJson(const std::vector<vfilter::CurvePoint>& points);
// {"gamma":g,"input":{"black":b,"white":w},"output":{"black":b,"white":w}}
// for channel 0 red, 1 green, 2 blue, any other index the rgb channel.
std::string LevelsChannelToJson(const LevelsRecord& levels, int channel);

// Called after every chunk with the fraction copied so far.
using CopyProgressCallback = std::function<void(double fraction)>;

// Copies `count` bytes from the source's position into the stream in
// chunks of at most 20 MiB, opening either end when needed. False when an
// end is missing, count < 1, an end cannot be opened, the source ends early
// or the stream takes fewer bytes than given; what was copied stays in the
// stream. The progress callable is released when the copy ends.
bool CopyDeviceToStream(QIODevice* source, const std::shared_ptr<vstreams::IStream>& stream, int64_t count,
                        CopyProgressCallback progress);

} // namespace VexaImgProc
