// Arbitrary bytes arriving from the camera as a live-view image and as a
// picture taken into memory: the camera device drops what is no readable
// JPEG, and a picture it keeps has a size.
#include "Sources/Device/Canon/Controller/CameraController.h"
#include "Sources/Device/Canon/Events/EventProcessing.h"
#include "Sources/Device/Canon/RecCanonDevice.h"
#include "Sources/Device/Canon/Sdk/SimEds.h"
#include "Sources/Device/IColorDeviceObservable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class SizeCheck : public IColorDeviceObservable
{
public:
    void OnPictureTaken(const uint8_t*, int size, int width, int height, double, double) override
    {
        if (size <= 0 || width <= 0 || height <= 0)
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    canon::sdk::SimEds eds;
    canon::sdk::EdsRef list = nullptr;
    canon::sdk::EdsRef camera = nullptr;
    eds.InitializeSdk();
    eds.GetCameraList(&list);
    eds.GetChildAtIndex(list, 0, &camera);
    eds.Release(list);
    canon::CameraController controller(eds, camera);
    {
        auto device = std::make_shared<RecCanonDevice>(&controller);
        auto check = std::make_shared<SizeCheck>();
        device->AddObserver(check);

        controller.Model().SetLiveViewBuffer(data, size);
        controller.Events().Dispatch(canon::EventProcessing::kLiveViewImageReady);
        const RecFrame& frame = *device->GetColorFrame();
        if (!frame.Data().empty() && (GetResolutionX(frame.Info()) <= 0 || GetResolutionY(frame.Info()) <= 0))
            std::abort();

        controller.Model().SetPictureBuffer(data, size);
        controller.Events().Dispatch(canon::EventProcessing::kPictureBytesReady);
    }
    return 0;
}
