#pragma once

#include "Sources/Utils/vstreams/IStream.h"
#include "Sources/Utils/vzip/IZipArchive.h"

#include <string>
#include <vector>

namespace ziptest {

// An open stream over a copy of the text.
std::shared_ptr<vstreams::IStream> TextStream(const std::string& text);
// Everything the stream delivers from its current position.
std::string ReadRest(vstreams::IStream& stream);
std::string ReadEntry(vzip::IZipArchive& archive, const std::string& name, const std::string& password = {});
std::string FileBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// Runs a command through the shell and returns its exit code.
int RunShell(const std::string& command);
// A deterministic, poorly compressible text of the given size.
std::string Noise(size_t size, unsigned seed = 1);

} // namespace ziptest
