#pragma once

#include <string>

namespace vexaformat {

// The decoder name of the file's best video stream ("h264", "mpeg4", ...);
// empty when the file does not open as a video.
std::string ProbeVideoCodecName(const std::string& path);

} // namespace vexaformat
