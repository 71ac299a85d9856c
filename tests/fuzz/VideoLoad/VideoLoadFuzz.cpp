// A video loaded from arbitrary bytes in memory: it loads or fails, and a
// loaded one reads and seeks, never crashes or hangs.
#include "Sources/Utils/vstreams/QtStreams.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoFrame.h"
#include "video/engine/IVideoInfo.h"
#include "video/engine/IVideoReader.h"
#include "video/ffmpeg/VideoLoading.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The level is global to the process; without it libav would log messages about damaged input
    // on run after run.
    av_log_set_level(AV_LOG_QUIET);
    auto bytes = std::make_shared<QByteArray>(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const auto stream = vstreams::MakeMemoryStream(bytes);
    const vvideo::SharedVideo video = vvideo::CreateVideo();
    // The result is not looked at: the null checks on GetInfo and GetReader below decide what can
    // be used after a failed load.
    video->Load(nullptr, stream, 1, false);
    if (const vvideo::SharedVideoInfo info = video->GetInfo()) {
        info->GetColorDescriptionString();
        info->GetMetadata();
    }
    if (const vvideo::SharedVideoReader reader = video->GetReader()) {
        const int64_t count = reader->GetFrameCount();
        for (int i = 0; i < 3; ++i)
            if (const vvideo::SharedVideoFrame frame = reader->ReadFrame())
                frame->GetDataSize();
        // The count is whatever the reader reports for the damaged file. With 0 frames this seeks
        // to -1, and the seek below to 0.
        reader->SeekToFrame(count - 1);
        reader->ReadFrame();
        reader->SeekToFrame(count / 2);
        reader->ReadFrame();
        // Far beyond what a 64-bit timestamp can hold, so the reader has to cope with a time it
        // cannot convert directly.
        reader->SeekToSeconds(1e300);
        reader->SeekToStart();
    }
    return 0;
}
