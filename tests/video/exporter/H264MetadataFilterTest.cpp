/*
 * Encodes a few small frames to get real H.264 packets, then sends them through the metadata
 * filter and watches what reaches the sink. The muxer is there for its stream, from which the
 * filter is created; its output goes to a memory stream that no test reads. Filter empties the
 * packet it is given, so whatever a test wants to compare or send again has to be copied
 * beforehand.
 */
#include "ExportFixtures.h"

#include "Sources/Utils/vstreams/QtStreams.h"
#include "video/exporter/EncoderFrameSource.h"
#include "video/exporter/H264Encoder.h"
#include "video/exporter/H264MetadataFilter.h"
#include "video/exporter/Mp4Muxer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

using namespace vvideo;

namespace {

struct PacketFree
{
    // av_packet_free takes the pointer's address and sets it to null; here that is the by-value
    // parameter.
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using OwnedPacket = std::unique_ptr<AVPacket, PacketFree>;

// The packets of a few encoded frames, kept, and a stream of the encoder's
// parameters for the filter to take.
struct Encoded
{
    // Members are destroyed in reverse order: the packets, the muxer, and last the encoder whose
    // context the muxer was created from.
    std::unique_ptr<H264Encoder> encoder;
    std::unique_ptr<Mp4Muxer> muxer;
    std::vector<OwnedPacket> packets;
};

Encoded EncodeFrames(int count)
{
    Encoded encoded;
    encoded.encoder = H264Encoder::Create(64, 48, 1000000, 25);
    if (!encoded.encoder)
        return encoded;
    encoded.muxer = Mp4Muxer::Create(vstreams::MakeMemoryStream(), encoded.encoder->Context(), 25);
    auto source = EncoderFrameSource::Create(exportfixtures::Clip(count, 64, 48), exportfixtures::CopyTable());
    const PacketSink keep = [&encoded](AVPacket* packet) {
        // The clone holds its own reference to the data, so it outlasts the encoder's packet.
        encoded.packets.emplace_back(av_packet_clone(packet));
        return true;
    };
    for (int i = 0; i < count; ++i) {
        AVFrame* frame = source->GetFrame(size_t(i));
        frame->pts = i;
        EXPECT_TRUE(encoded.encoder->Encode(frame, keep));
    }
    // Packets the encoder still holds come out here, so the count is complete only after the
    // flush.
    EXPECT_TRUE(encoded.encoder->Flush(keep));
    return encoded;
}

} // namespace

// The filter gives each packet out at once and then answers "again", which
// ends the call with true; timing and key flags pass unchanged. Filter takes
// the packet's contents.
TEST(H264MetadataFilter, PassesPacketsThroughAndFlushesWhatIsLeft)
{
    Encoded encoded = EncodeFrames(6);
    ASSERT_TRUE(encoded.muxer);
    ASSERT_EQ(encoded.packets.size(), 6u);
    // Cloned before the loop, which leaves packets[0] empty; the last check needs a packet with
    // contents to show that the filter refuses it after Flush.
    OwnedPacket late(av_packet_clone(encoded.packets[0].get()));
    auto filter = H264MetadataFilter::Create(ColorDescription{1, 1, 1, 2, 0}, encoded.muxer->Stream());
    ASSERT_TRUE(filter);

    struct Seen
    {
        int64_t pts, dts;
        int flags;
    };
    std::vector<Seen> out;
    const PacketSink collect = [&out](AVPacket* packet) {
        EXPECT_GT(packet->size, 0);
        out.push_back({packet->pts, packet->dts, packet->flags});
        return true;
    };
    for (const OwnedPacket& packet : encoded.packets) {
        // The values are copied now because the packet no longer has them once Filter returns.
        const Seen sent{packet->pts, packet->dts, packet->flags};
        const size_t before = out.size();
        EXPECT_TRUE(filter->Filter(packet.get(), collect));
        // An assertion, not an expectation: out.back() below needs an element.
        ASSERT_EQ(out.size(), before + 1);
        EXPECT_EQ(out.back().pts, sent.pts);
        EXPECT_EQ(out.back().dts, sent.dts);
        EXPECT_EQ(out.back().flags, sent.flags);
    }
    EXPECT_TRUE(filter->Flush(collect));
    EXPECT_EQ(out.size(), 6u) << "nothing is held back at the end";
    EXPECT_FALSE(filter->Filter(late.get(), collect)) << "the stream has ended";
}

TEST(H264MetadataFilter, FlushOfAnEmptyFilterCallsNoSink)
{
    Encoded encoded = EncodeFrames(1);
    ASSERT_TRUE(encoded.muxer);
    auto filter = H264MetadataFilter::Create(ColorDescription{}, encoded.muxer->Stream());
    ASSERT_TRUE(filter);
    int calls = 0;
    // The comma expression counts the call and returns true, so a stray call would show in the
    // count and not as a failed Flush.
    EXPECT_TRUE(filter->Flush([&calls](AVPacket*) { return ++calls, true; }));
    EXPECT_EQ(calls, 0);
}

TEST(H264MetadataFilter, RefusingSinkFailsTheCall)
{
    Encoded encoded = EncodeFrames(2);
    ASSERT_TRUE(encoded.muxer);
    auto filter = H264MetadataFilter::Create(ColorDescription{1, 1, 1, 1, 0}, encoded.muxer->Stream());
    ASSERT_TRUE(filter);
    EXPECT_FALSE(filter->Filter(encoded.packets[0].get(), [](AVPacket*) { return false; }));
    // A refusing sink fails its own call but does not end the filter: the next packet still
    // passes.
    EXPECT_TRUE(filter->Filter(encoded.packets[1].get(), [](AVPacket*) { return true; }));
}

// The filter takes its colour codes as H.273 code points (-1..255 are all
// FFmpeg accepts; -1 would mean "leave as it is", which no caller asks for).
TEST(H264MetadataFilter, RefusesCodesOutsideTheStreamsRange)
{
    Encoded encoded = EncodeFrames(1);
    ASSERT_TRUE(encoded.muxer);
    // 256 is the first value above the accepted range; the other codes are valid, so the refusal
    // is due to the primaries.
    EXPECT_FALSE(H264MetadataFilter::Create(ColorDescription{256, 1, 1, 1, 0}, encoded.muxer->Stream()));
    EXPECT_FALSE(H264MetadataFilter::Create(ColorDescription{1, 1, 1, 1, 0}, nullptr));
}
