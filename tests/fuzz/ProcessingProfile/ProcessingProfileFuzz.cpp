// Processing-profile texts: every stage read over a small series of photos,
// and the first processed image made.
#include "imageprocessing/vexaprocess/ComplexActionArray.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "Sources/Utils/Indexers/Indexers.h"

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Profiles may ask for images of gigabytes (a large canvas or scale); the
// build is fuzzed for those, reading an image only for modest sizes.
bool ModestImages(const std::string& text)
{
    const nlohmann::json profile = nlohmann::json::parse(text, nullptr, false);
    if (!profile.is_object())
        return true;
    try {
        const auto resize = profile.find("resize");
        if (resize != profile.end() && resize->is_object() && resize->value("scale", 1.0) > 4.0)
            return false;
        const auto output = profile.find("output");
        if (output != profile.end() && output->is_object()
            && output->value("width", 0.0) * output->value("height", 0.0) > 1e6)
            return false;
    } catch (const nlohmann::json::exception&) {
        return true;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto photos = vimage::CreateMemoryImageArray();
    auto masks = vimage::CreateMemoryImageArray();
    for (int i = 0; i < 3; ++i) {
        photos->Append(vimage::opencv::MakeImage(cv::Mat(12, 16, CV_8UC3, cv::Scalar(10 * i, 20, 30))));
        masks->Append(vimage::opencv::MakeImage(cv::Mat(12, 16, CV_8UC1, cv::Scalar(128))));
    }
    vexaprocess::ProcessingProfile profile;
    profile.profile.assign(reinterpret_cast<const char*>(data), size);
    profile.logoImage = vimage::opencv::MakeImage(cv::Mat(4, 8, CV_8UC4, cv::Scalar(0, 0, 255, 128)));
    profile.paintImage = vimage::opencv::MakeImage(cv::Mat(6, 6, CV_8UC4, cv::Scalar(0, 255, 0, 255)));
    const auto indexer = vutil::MakeIdentityIndexer(3);
    for (const auto& array : {vexaprocess::CreateComplexActionArray(photos, indexer, profile),
                              vexaprocess::CreateComplexActionArrayFromProfile(photos, masks, indexer, profile)}) {
        if (array && ModestImages(profile.profile))
            array->GetImage(size % 3);
    }
    return 0;
}
