#pragma once

#include "Sources/Utils/vstreams/IStream.h"

namespace vzip {

// The type of streams over ZIP entries (and of the patch streams that wrap
// them). It lives with the stream interface so that the stream library can
// wrap entry streams without depending on the ZIP layer.
class IZipFileStream : public vstreams::IFileStream
{
};

} // namespace vzip
