#pragma once

#include "Sources/Utils/vstreams/BinaryReader.h"
#include "Sources/Utils/vstreams/BinaryWriter.h"

namespace vres {

// One key or value of a pack: the Base64 length L, the compressed length C,
// then the LZO1X-1 block of the Base64 text as a byte block.
bool WritePackString(vstreams::BinaryWriter& writer, const std::string& text);
bool ReadPackString(vstreams::BinaryReader& reader, std::string& text);

} // namespace vres
