#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

class MeshRepairHost;

namespace blackfaces {

// The fusion's shots from index 1 on as BGRA images (a shot without pixels
// gives a black image of its size, a short one is copied as far as it goes),
// with alpha set to 255 when `opaque`. A shot that holds its whole image
// and already has the alpha asked for is viewed, not copied, so the images
// must not outlive the fusion's shots. One empty page of the size of the
// last camera or page shot is added; synthetic shots (grey, logo) set no
// page size, which would shrink every chart to nothing.
//
// With `kept`, a shot whose pixels, size and byte count are those it had
// when `kept` was last filled takes the image made then (its data shared,
// not copied), and `kept` is filled anew: passes that load the same shots
// one after another convert each once. The images are read, never written.
struct KeptShotTextures
{
    struct Source
    {
        const uint8_t* pixels = nullptr;
        int64_t width = 0, height = 0, bytes = 0;
        bool operator==(const Source& other) const
        {
            return pixels == other.pixels && width == other.width && height == other.height && bytes == other.bytes;
        }
    };
    std::vector<Source> sources;
    std::vector<cv::Mat> textures;
    bool opaque = false;
};
void LoadFusionShotTextures(MeshRepairHost& fusion, bool opaque, std::vector<cv::Mat>& textures,
                            std::vector<cv::Mat>& pages, KeptShotTextures* kept = nullptr);

} // namespace blackfaces
