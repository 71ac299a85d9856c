/*
 * Loads a video in two passes over one stream: the first scans packets into a time-sorted frame
 * index, the second opens a reader on that index. Load runs this on the caller's thread and
 * LoadAsync on m_loadThread; both first call Reset, which waits for an earlier load. In between,
 * ScanAndDescribe trims entries at both ends that cannot be decoded and describes the stream. Info
 * and reader are published under m_mutex, and listeners get status 0 for success or 2 for failure.
 */
#include "video/ffmpeg/Video.h"

#include "Sources/Utils/vstreams/IStream.h"
#include "video/engine/IVideoInfo.h"
#include "video/ffmpeg/DecodePump.h"
#include "video/ffmpeg/DescribeStream.h"
#include "video/ffmpeg/FrameWrap.h"
#include "video/ffmpeg/MediaInput.h"
#include "video/ffmpeg/VideoReader.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace vvideo {

namespace {

constexpr int64_t kDefaultFrameEstimate = 1800;

// The index's reservation: the frame rate times the duration, bounded by the
// stream's bytes (every packet takes at least one), so a crafted duration
// cannot ask for an absurd allocation.
int64_t EstimateFrameCount(const AVFormatContext* format, const AVStream* stream, int64_t streamSize)
{
    const AVRational rate = stream->avg_frame_rate;
    int64_t estimate = kDefaultFrameEstimate;
    if (format->duration >= 1 && rate.den != 0) {
        // The duration is in microseconds: 25/1 frames per second over 10000000 gives 250 frames,
        // which a stream of 100 bytes would cut to 100. The 128-bit product cannot overflow for
        // large durations.
        const __int128 wide = __int128(rate.num) * format->duration / rate.den / 1000000;
        estimate = wide < 0 ? 0 : wide > INT64_MAX ? INT64_MAX : int64_t(wide);
    }
    return std::max<int64_t>(0, std::min(estimate, streamSize));
}

// Reads every packet of the stream into the index, decoding only until the
// first picture. Packets without a presentation time and drained pictures
// carry no real time and stay out of the index.
bool ScanPackets(DecodePump& pump, FrameWrap& firstPicture, int64_t streamSize, FrameIndex& index,
                 const std::function<void(double)>& progress)
{
    bool frameWanted = true;
    // Counts read or receive errors and draining steps that give nothing. An indexed packet sets
    // it back to 0, and packets of other streams leave it alone. Reaching the limit ends the scan
    // but keeps the entries found so far.
    int failuresInARow = 0;
    for (;;) {
        // Once a picture has arrived the pump gets null, so firstPicture is not overwritten and
        // keeps the first one for the description.
        const StepResult step = pump.Step(frameWanted ? firstPicture.Frame() : nullptr);
        if (step.code == StepSuccess || step.code == StepNeedsInput) {
            if (step.frameReady)
                frameWanted = false;
            if (step.hasTime) {
                failuresInARow = 0;
                index.push_back({step.timeUs, step.pts, step.bytePos});
                if (streamSize > 0 && step.bytePos >= 0)
                    progress(double(step.bytePos) / double(streamSize));
                continue;
            }
            // A draining step that gives nothing reads no packet either.
            if (step.frameReady || !pump.IsDraining())
                continue;
        } else if (step.code == StepSendFailed) {
            return false;
        } else if (step.code == StepEnd) {
            break;
        } else if (step.code == StepOtherStream) {
            continue;
        }
        // Read or receive errors are stepped over, but not without end.
        if (++failuresInARow >= DecodePump::kMaxSteps)
            break;
    }
    // Packets come in decoding order, which differs from display order when frames are reordered.
    // The two erasures below rely on the sort: negative times sit at the front and equal times
    // side by side. For example 80000, -40000, 0, 40000, 40000 becomes 0, 40000, 80000.
    std::sort(index.begin(), index.end(),
              [](const FrameIndexEntry& a, const FrameIndexEntry& b) { return a.timeUs < b.timeUs; });
    index.erase(index.begin(), std::find_if(index.begin(), index.end(),
                                            [](const FrameIndexEntry& entry) { return entry.timeUs >= 0; }));
    index.erase(std::unique(index.begin(), index.end(),
                            [](const FrameIndexEntry& a, const FrameIndexEntry& b) { return a.timeUs == b.timeUs; }),
                index.end());
    return true;
}

bool IsDecodable(IVideoReader& reader, int64_t i)
{
    if (!reader.SeekToFrame(i))
        return false;
    const SharedVideoFrame frame = reader.ReadFrame();
    // The index is compared because a seek may end on a neighbouring picture, which would not
    // prove that entry i itself can be reached.
    return frame && frame->GetDataSize() >= 1 && frame->GetIndex() == i;
}

} // namespace

Video::~Video()
{
    Reset();
}

void Video::AddListener(std::shared_ptr<LoadingListener> listener)
{
    m_listeners.Add(listener);
}

void Video::RemoveListener(std::shared_ptr<LoadingListener> listener)
{
    m_listeners.Remove(listener);
}

void Video::NotifyProgress(double fraction)
{
    m_listeners.Notify(&LoadingListener::ReportProgress, fraction);
}

void Video::NotifyComplete(int status)
{
    m_listeners.Notify(&LoadingListener::LoadingComplete, status);
}

SharedVideoInfo Video::GetInfo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_info;
}

SharedVideoReader Video::GetReader() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reader;
}

void Video::Reset()
{
    // The load thread uses the members cleared below, so it must end first. Reset therefore has to
    // run on another thread than the load thread, which cannot join itself.
    if (m_loadThread.joinable())
        m_loadThread.join();
    m_loaded = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_info.reset();
        m_reader.reset();
    }
    // The stream goes back to where Accept found it, which must happen before the reference is
    // dropped.
    if (m_stream && m_initialPosition >= 0)
        m_stream->Seek(m_initialPosition);
    m_initialPosition = -1;
    m_stream.reset();
    m_keepAlive.reset();
}

bool Video::Accept(std::shared_ptr<const vstreams::ITempFolder> keepAlive, std::shared_ptr<vstreams::IStream> stream,
                   int decoderThreads, bool hardware)
{
    if (!stream || !stream->IsOpen()) {
        NotifyComplete(2);
        return false;
    }
    m_keepAlive = std::move(keepAlive);
    // Read before the move on the next line leaves the parameter empty.
    m_initialPosition = stream->Position();
    m_stream = std::move(stream);
    m_decoderThreads = decoderThreads;
    m_hardware = hardware;
    return true;
}

bool Video::Load(std::shared_ptr<const vstreams::ITempFolder> keepAlive, std::shared_ptr<vstreams::IStream> stream,
                 int decoderThreads, bool hardware)
{
    Reset();
    if (!Accept(std::move(keepAlive), std::move(stream), decoderThreads, hardware))
        return false;
    RunLoad();
    // RunLoad has finished on this same thread, so the flag holds the final result.
    return m_loaded;
}

void Video::LoadAsync(std::shared_ptr<const vstreams::ITempFolder> keepAlive, std::shared_ptr<vstreams::IStream> stream,
                      int decoderThreads, bool hardware)
{
    Reset();
    if (!Accept(std::move(keepAlive), std::move(stream), decoderThreads, hardware))
        return;
    // The lambda holds a plain pointer to this object; the destructor's Reset joins the thread
    // before the members go away.
    m_loadThread = std::thread([this] { RunLoad(); });
}

void Video::RunLoad()
{
    // MediaInput::Open refuses a stream that is not at position 0, wherever the owner had left it.
    m_stream->Seek(0);
    FrameIndex index;
    const bool described = ScanAndDescribe(index);
    m_stream->Seek(0);
    if (!described) {
        NotifyComplete(2);
        return;
    }
    SharedVideoReader reader = MakeReader(GetInfo(), std::move(index));
    if (!reader) {
        m_stream->Seek(0);
        NotifyComplete(2);
        return;
    }
    // The owner gets its stream back at the start; the reader's I/O puts it
    // back where it needs it before every read.
    m_stream->Seek(0);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reader = std::move(reader);
    }
    // The reader is stored before the flag and the notifications, so a listener told of completion
    // can already fetch it.
    m_loaded = true;
    NotifyProgress(1.0);
    NotifyComplete(0);
}

bool Video::ScanAndDescribe(FrameIndex& index)
{
    MediaInput input;
    if (!input.Open(m_stream, m_decoderThreads, m_hardware))
        return false;
    AVStream* stream = input.Stream();
    // Declared after the input, so the pump is destroyed before the container and decoder it was
    // given.
    DecodePump pump(input.Format(), input.Codec(), stream, m_hardware);
    FrameWrap firstPicture(stream->time_base);
    if (!firstPicture.Frame())
        return false;
    const int64_t streamSize = m_stream->Size();
    const int64_t estimate = EstimateFrameCount(input.Format(), stream, streamSize);
    if (int64_t(index.capacity()) < estimate)
        index.reserve(size_t(estimate));
    if (!ScanPackets(pump, firstPicture, streamSize, index, [this](double f) { NotifyProgress(f); }))
        return false;
    // The first picture is checked for a size: without one nothing decoded.
    if (index.empty() || firstPicture.GetWidth() <= 0 || firstPicture.GetHeight() <= 0)
        return false;

    // Trim the ends so the first and last entries can be sought to and decoded.
    m_stream->Seek(0);
    // The empty info asks for a reader without a converter. The index is passed as a copy, because
    // the original is trimmed below. The probe and the input share m_stream, each with its own I/O
    // position.
    SharedVideoReader probe = MakeReader({}, index);
    if (!probe || probe->GetFrameCount() != int64_t(index.size()))
        return false;
    int64_t first = 0;
    int64_t last = int64_t(index.size()) - 1;
    bool firstOk = false;
    bool lastOk = false;
    // Each pass moves every end that has not yet decoded, so the loop must finish. With five
    // entries where 0 and 4 fail, the first pass moves to 1 and 3; if those decode, entries 1 to 3
    // stay. An end that has decoded is not tested again.
    do {
        if (!firstOk)
            firstOk = IsDecodable(*probe, first);
        if (!lastOk)
            lastOk = IsDecodable(*probe, last);
        if (firstOk && lastOk)
            break;
        if (!lastOk)
            --last;
        if (!firstOk)
            ++first;
    } while (last >= first);
    probe.reset();
    // The ends crossed before both had decoded, so no usable range is left.
    if (!firstOk || !lastOk)
        return false;
    // The tail goes first: erasing the front would shift the entries and make last point too far.
    index.erase(index.begin() + last + 1, index.end());
    index.erase(index.begin(), index.begin() + first);

    StreamDescription description = DescribeStream(int64_t(index.size()), input.Format(), input.Codec(), stream,
                                                   firstPicture);
    // Stored before RunLoad calls MakeReader, which hands it to the final reader.
    m_converter = std::move(description.converter);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_info = description.info;
    }
    return description.info->IsValid();
}

SharedVideoReader Video::MakeReader(const SharedVideoInfo& info, FrameIndex index)
{
    // Without info this only tests that the input opens at all. The probe closes at the end of the
    // block, before the stream is rewound for the reader.
    if (!info) {
        MediaInput probe;
        if (!probe.Open(m_stream, m_decoderThreads, m_hardware))
            return {};
    }
    m_stream->Seek(0);
    return OpenVideoReader(m_stream, m_decoderThreads, m_hardware, info ? m_converter : nullptr, std::move(index));
}

} // namespace vvideo
