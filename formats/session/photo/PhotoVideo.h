#pragma once

#include "formats/vxm/VXMTypes.h"
#include "imageprocessing/vimage/IImage.h"
#include "Sources/Utils/vstreams/TempFolder.h"

#include <QString>

#include <memory>
#include <string>

// What a photo session asks of a stored video, read straight from its
// stream by the video engine (the folder is no longer needed for a scratch
// copy). Each call rewinds the video stream to position 0 before it returns.
namespace orbsession::video {

// The decoder's name of the video codec; empty when the video does not open.
std::string CodecName(const std::shared_ptr<vstreams::IStream>& video, const vstreams::ITempFolder& folder);

// Frame 0 through the video's colour look-up table (named by the video's
// "lut" tag, read from `lutFolder` as "<name>.lut": a uint64 length, then
// the frame converter's 256 x 256 x 256 x 3-byte Y'CbCr-to-RGB table),
// fitted into 512 x 512. Empty for a missing or malformed table, a table name that is
// not a plain file name, or a video that does not decode.
std::shared_ptr<vimage::IImage> Thumbnail(const std::shared_ptr<vstreams::IStream>& video,
                                          const vstreams::ITempFolder& folder, const QString& lutFolder);

constexpr uint64_t kLookUpTableSize = 256ull * 256ull * 256ull * 3ull;

} // namespace orbsession::video
