#pragma once

#include "video/engine/IVideoReader.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vstreams {
class IStream;
}

namespace vvideo::win {

// An alternative reader that hands out every picture as NV12 and takes its
// frame numbers and seek points from a frame index built beforehand by the
// loading scan of the same video. A ZIP entry is read through the stream,
// anything else from the path (the stream is then only kept alive).
// Nothing in the studio creates it.
//
// Status on return: 1 when no decoder exists for the video stream, 2 when
// any other step of opening failed, 0 once the decoder is open (also when
// no first frame is found afterwards and the result is empty, as for an
// empty index). Empty on failure.
SharedVideoReader CreateHEVCWinNativeVideoReader(const std::string& path, std::shared_ptr<vstreams::IStream> stream,
                                                 int64_t width, int64_t height, FrameIndex index, int& status);

} // namespace vvideo::win
