// Shot and video-shot files as they come from disk: header, calibration
// block, index, offset table and the frame records it points at.
#include "Sources/Calibration/DevicePair/DevicePairCalibration.h"
#include "Sources/Utils/FileStream/RecVideoFile.h"
#include "recorder/RecVideo.h"
#include "tests/fuzz/support/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = velmorafuzz::WriteInputFile(data, size, "recording");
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
