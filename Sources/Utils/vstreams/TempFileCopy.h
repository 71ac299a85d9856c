#pragma once

#include "Sources/Utils/vstreams/TempFolder.h"

#include <memory>
#include <string>

namespace vstreams {
// A new scratch file of the folder ("<n>.<extension>") holding a copy of
// the whole source stream, positioned at 0; the source is left at its end.
// Empty when the source is empty or cannot be opened or read, or the copy
// fails.
std::shared_ptr<IFileStream> CopyToTempFile(const ITempFolder& folder, const std::shared_ptr<IStream>& source,
                                            const std::string& extension);

} // namespace vstreams
