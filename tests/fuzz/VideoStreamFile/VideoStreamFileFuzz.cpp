// Sized-record video files and their companion index as they come from
// disk. The first input byte picks the trailer width (the path kind); the
// rest is the video file, whose last 64 bytes double as the companion index.
#include "Sources/Utils/FileStream/RecVideoStream.h"
#include "recorder/RecVideo.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string ScratchFolder()
{
    static const std::string folder = [] {
        char name[] = "/tmp/video-fuzz-XXXXXX";
        return std::string(mkdtemp(name) ? name : "/tmp");
    }();
    return folder;
}

void Store(const std::string& path, const uint8_t* data, size_t size)
{
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool video = (data[0] & 1) != 0;
    const std::string path = ScratchFolder() + (video ? "/input.3dvideo" : "/input.rbv");
    Store(path, data + 1, size - 1);
    const size_t tail = size - 1 > 64 ? 64 : size - 1;
    Store(path + "_additional", data + size - tail, tail);

    RecVideo recording;
    recording.SetFilePath(path.c_str());
    RecVideoStream stream;
    if (!stream.OpenRead(path, recording) || !stream.ReadHeader(recording, nullptr) || !stream.ReadIndex(recording))
        return 0;
    for (int step = 0; step < 4 && stream.ReadNextStep(recording) > 0; ++step) {
    }
    stream.MoveCursorTo(recording, 1);
    stream.StepBack(recording);
    RecFrameSet set;
    for (int device = 0; device < recording.GetTimelineCount() && device < 4; ++device) {
        stream.ScanForFrame(recording, device, 0, set);
        stream.ReadFrameAt(recording, device, 0, set);
    }
    stream.ReadNextFrame(recording, true);
    return 0;
}
