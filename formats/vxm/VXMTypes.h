#pragma once

#include "imageprocessing/vimage/IImage.h"
#include "imageprocessing/vimage/IImageContainer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vexaformat {

// The frame data of one stored video; -1 stands for an unknown index.
struct VideoFrameInfo
{
    int64_t firstFrameIndex = -1;
    int64_t lastFrameIndex = -1;
    std::vector<int64_t> framesOrder;
    bool clockwise = true;
};

// Everything a photo session rewrites in an opened container in one commit.
struct VXMContainerContent
{
    std::shared_ptr<vimage::IImage> thumbnail;
    std::vector<VideoFrameInfo> videoFrameInfos;
    std::string parameters;
    std::string canvas;
    std::string sku;
    std::vector<uint8_t> arModelAttributes;
    std::shared_ptr<vimage::IImageContainer> userMasks;
    std::shared_ptr<vimage::IImageContainer> sourceMasks;
    int32_t startViewFrame = 0;
    bool reverse = false;
    std::shared_ptr<vimage::IImageContainer> preview;
    std::shared_ptr<vimage::IImageContainer> compressed;
};

} // namespace vexaformat
