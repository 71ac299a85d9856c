#pragma once

#include <opencv2/core.hpp>

#include <vector>

class MeshRepairHost;

namespace blackfaces {

// The fusion's shots from index 1 on as BGRA images (a shot without pixels
// gives a black image of its size, a short one is copied as far as it goes),
// with alpha set to 255 when `opaque`. One empty page of the size of the
// last camera or page shot is added; synthetic shots (grey, logo) set no
// page size, which would shrink every chart to nothing.
void LoadFusionShotTextures(MeshRepairHost& fusion, bool opaque, std::vector<cv::Mat>& textures,
                            std::vector<cv::Mat>& pages);

} // namespace blackfaces
