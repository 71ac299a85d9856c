#include "Sources/Mesh/BlackFaces/FusionShotTextures.h"

#include "Sources/Mesh/MeshFiles/TexturedObjWriter.h"
#include "Sources/Mesh/RepairHost/MeshRepairHost.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace blackfaces {

namespace {

constexpr int32_t kCameraShotKind = 1;
constexpr int32_t kPageShotKind = 3;

} // namespace

void LoadFusionShotTextures(MeshRepairHost& fusion, bool opaque, std::vector<cv::Mat>& textures,
                            std::vector<cv::Mat>& pages)
{
    textures.clear();
    pages.clear();
    int pageRows = 0;
    int pageColumns = 0;
    for (int i = 1; i < fusion.GetShotCount(); ++i) {
        const vmesh::ShotImage* shot = fusion.GetShot(i);
        const int rows = shot != nullptr ? static_cast<int>(std::max<int64_t>(shot->height, 0)) : 0;
        const int columns = shot != nullptr ? static_cast<int>(std::max<int64_t>(shot->width, 0)) : 0;
        cv::Mat image(rows, columns, CV_8UC4, cv::Scalar(0, 0, 0, 0));
        const size_t wanted = static_cast<size_t>(rows) * static_cast<size_t>(columns) * 4;
        const size_t stored = static_cast<size_t>(std::max<int64_t>(fusion.GetShotByteCount(i), 0));
        if (shot != nullptr && shot->pixels != nullptr && wanted > 0)
            std::memcpy(image.data, shot->pixels, std::min(wanted, stored));
        if (opaque && !image.empty()) {
            std::vector<cv::Mat> channels;
            cv::split(image, channels);
            channels[3].setTo(255);
            cv::merge(channels, image);
        }
        textures.push_back(image);
        const int32_t kind = fusion.GetShotKind(i);
        if (kind == kCameraShotKind || kind == kPageShotKind) {
            pageRows = rows;
            pageColumns = columns;
        }
    }
    if (pageRows > 0 && pageColumns > 0)
        pages.push_back(cv::Mat(pageRows, pageColumns, CV_8UC4, cv::Scalar(0, 0, 0, 0)));
}

} // namespace blackfaces
