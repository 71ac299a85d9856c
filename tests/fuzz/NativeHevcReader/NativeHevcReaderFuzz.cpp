// The NV12 reader opened over arbitrary bytes in a file, with a made-up
// index: it opens or fails with a status, and an open one reads and seeks,
// never crashes or hangs.
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "video/engine/IVideoFrame.h"
#include "video/engine/IVideoReader.h"
#include "video/nativehevc/HEVCWinNativeVideoReader.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    av_log_set_level(AV_LOG_QUIET);
    const std::string path = "/tmp/velmora-fuzz-nv12-" + std::to_string(getpid()) + ".bin";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        return 0;
    }
    vvideo::FrameIndex index;
    for (int i = 0; i < 12; ++i) {
        vvideo::FrameIndexEntry entry;
        entry.timeUs = int64_t(i) * 40000;
        index.push_back(entry);
    }
    int status = -1;
    const auto stream = vstreams::OpenFileStream(path, vstreams::OpenMode::Read);
    if (const vvideo::SharedVideoReader reader
        = vvideo::win::CreateHEVCWinNativeVideoReader(path, stream, 16, 16, index, status)) {
        for (int i = 0; i < 3; ++i)
            if (const vvideo::SharedVideoFrame frame = reader->ReadFrame())
                frame->GetDataSize();
        reader->SeekToFrame(reader->GetFrameCount() - 1);
        reader->ReadFrame();
        reader->SeekToSeconds(1e300);
        reader->SeekToTime(10000000);
        reader->SeekToStart();
        reader->ReadFrame();
    }
    std::remove(path.c_str());
    return 0;
}
