#pragma once

#include "video/engine/IVideoInfo.h"
#include "video/exporter/PacketSink.h"

#include <memory>

struct AVBSFContext;
struct AVPacket;
struct AVStream;

namespace vvideo {

// FFmpeg's "h264_metadata" bitstream filter set up to write a colour
// description (primaries, transfer, matrix and, for full range, the
// full-range flag) into the sequence parameter sets of an H.264 stream.
// One thread uses it; configured once.
class H264MetadataFilter
{
public:
    // Takes the stream's parameters as its input and writes the filtered
    // ones (the rewritten headers included) back into the stream. Null on
    // any failure.
    static std::unique_ptr<H264MetadataFilter> Create(const ColorDescription& color, AVStream* outputStream);
    ~H264MetadataFilter();
    H264MetadataFilter(const H264MetadataFilter&) = delete;
    H264MetadataFilter& operator=(const H264MetadataFilter&) = delete;

    // Sends the packet and hands every packet the filter gives out to the
    // sink; true also when the filter keeps the packet back for now.
    bool Filter(AVPacket* packet, PacketSink sink);
    // The end of the stream: hands out what the filter still holds.
    bool Flush(PacketSink sink);

private:
    H264MetadataFilter();
    bool Configure(const ColorDescription& color, AVStream* outputStream);

    AVBSFContext* m_context = nullptr;
    AVPacket* m_packet = nullptr;
};

// A primaries or transfer code as written into the stream: 0, reserved in
// H.273, becomes 2 (unspecified).
int StreamColourCode(int code);

} // namespace vvideo
