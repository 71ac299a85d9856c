// Shot and video-shot files as they come from disk: header, calibration
// block, index, offset table and the frame records it points at. Whatever
// loads must save to a file that loads again with the same content.
#include "Sources/Calibration/DevicePair/DevicePairCalibration.h"
#include "Sources/Utils/FileStream/RecVideoFile.h"
#include "recorder/RecVideo.h"
#include "tests/Sources/Utils/FileStream/SameRecording.h"
#include "tests/fuzz/support/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The loaded recording saved and loaded again.
void CheckSavedCopyReadsBack(RecVideo& video, DevicePairCalibration& calibration)
{
    const std::string saved = velmorafuzz::WriteInputFile(nullptr, 0, "resaved");
    RecVideoFile writer(video);
    if (!writer.SaveToFile(&calibration, saved.c_str()))
        return;
    RecVideo copy;
    DevicePairCalibration copyCalibration;
    RecVideoFile reader(copy);
    if (!reader.LoadFromFile(&copyCalibration, saved.c_str()))
        std::abort(); // the writer made a file its reader refuses
    if (!filestreamtest::SameRecording(video, copy))
        std::abort(); // what was read back differs from what was written
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = velmorafuzz::WriteInputFile(data, size, "recording");
    RecVideo video;
    DevicePairCalibration calibration;
    RecVideoFile file(video);
    if (file.LoadFromFile(&calibration, path.c_str()))
        CheckSavedCopyReadsBack(video, calibration);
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
