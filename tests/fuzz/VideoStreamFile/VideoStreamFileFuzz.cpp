// Sized-record video files and their companion index as they come from
// disk. The first input byte picks the trailer width (the path kind); the
// rest is the video file, whose last 64 bytes double as the companion index.
#include "Sources/Utils/FileStream/RecVideoStream.h"
#include "recorder/RecVideo.h"

#include "tests/fuzz/support/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool video = (data[0] & 1) != 0;
    // The companion index sits beside the video under the video's name with
    // "_additional" appended; both files go when the process ends.
    const char* name = video ? "input.3dvideo" : "input.rbv";
    const std::string path = velmorafuzz::WriteInputFile(data + 1, size - 1, name);
    const size_t tail = size - 1 > 64 ? 64 : size - 1;
    velmorafuzz::WriteInputFile(data + size - tail, tail, (std::string(name) + "_additional").c_str());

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
