// Shot and video-shot files as they come from disk: header, calibration
// block, index, offset table and the frame records it points at.
#include "Sources/Calibration/DevicePair/DevicePairCalibration.h"
#include "Sources/Utils/FileStream/RecVideoFile.h"
#include "recorder/RecVideo.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const std::string& ScratchPath()
{
    static const std::string path = [] {
        char name[] = "/tmp/recording-fuzz-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        return std::string(name);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = ScratchPath();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    RecVideo video;
    DevicePairCalibration calibration;
    RecVideoFile file(video);
    file.LoadFromFile(&calibration, path.c_str());
    RecVideo shot;
    RecVideoFile reader(shot);
    if (reader.OpenVideoShot(&calibration, path.c_str())) {
        reader.ReadFrame(0);
        for (const RecDeviceInfo& info : shot.mDeviceInfos)
            reader.ReadDeviceFrame(info.Identifier().c_str(), 0);
    }
    reader.ReleaseStream();
    return 0;
}
