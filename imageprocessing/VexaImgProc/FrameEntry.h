#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vstreams {
class IFileStream;
}

namespace VexaImgProc {

// One frame of an image container as the frame caches exchange it: where its
// bytes lie (offset relative to the frame data's start) and what they hold.
struct FrameEntry
{
    int64_t offset = 0;
    int64_t length = 0;
    int32_t width = 0;  // stored width
    int32_t height = 0; // stored height
    int32_t kind = 0;
    std::string format; // "jpg", "raw", ...
    QByteArray bytes;   // empty unless read
};

// A container entry that holds a run of frames: its frame list and the
// stream the frames' bytes are read from (offsets are positions in it).
class IFrameSource
{
public:
    virtual ~IFrameSource() = default;
    virtual std::vector<FrameEntry> Entries() const = 0;
    virtual std::shared_ptr<vstreams::IFileStream> Stream() const = 0;
};

} // namespace VexaImgProc
