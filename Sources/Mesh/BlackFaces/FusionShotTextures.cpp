#include "Sources/Mesh/BlackFaces/FusionShotTextures.h"

#include "Sources/Mesh/MeshFiles/TexturedObjWriter.h"
#include "Sources/Mesh/RepairHost/MeshRepairHost.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <opencv2/core/utility.hpp>

namespace blackfaces {

namespace {

constexpr int32_t kCameraShotKind = 1;
constexpr int32_t kPageShotKind = 3;

// Each shot is written once, copy, black rest and alpha in one pass: a
// zeroed image overwritten by the copy, then split and merged to set alpha,
// touched each shot's bytes four times over on the caller's thread.
void CopyShot(const vmesh::ShotImage* shot, size_t stored, bool opaque, cv::Mat& image)
{
    const size_t wanted = image.total() * image.elemSize();
    if (wanted == 0)
        return;
    uint8_t* out = image.data;
    const uint8_t* in = shot != nullptr ? shot->pixels : nullptr;
    const size_t copied = in != nullptr ? std::min(wanted, stored) : 0;
    // A shot without pixels copies nothing: memcpy must not see its null
    // source, even for no bytes.
    if (copied > 0 && !opaque) {
        std::memcpy(out, in, copied);
    } else if (copied > 0) {
        const size_t whole = copied / 4 * 4;
        for (size_t k = 0; k < whole; k += 4) {
            out[k] = in[k];
            out[k + 1] = in[k + 1];
            out[k + 2] = in[k + 2];
            out[k + 3] = 255;
        }
        std::memcpy(out + whole, in + whole, copied - whole);
    }
    std::memset(out + copied, 0, wanted - copied);
    if (opaque)
        for (size_t k = copied / 4 * 4 + 3; k < wanted; k += 4)
            out[k] = 255;
}

} // namespace

void LoadFusionShotTextures(MeshRepairHost& fusion, bool opaque, std::vector<cv::Mat>& textures,
                            std::vector<cv::Mat>& pages, KeptShotTextures* kept)
{
    textures.clear();
    pages.clear();
    int pageRows = 0;
    int pageColumns = 0;
    std::vector<const vmesh::ShotImage*> shots;
    std::vector<size_t> stored;
    std::vector<KeptShotTextures::Source> sources;
    std::vector<int> toCopy;
    const bool reuse = kept != nullptr && kept->opaque == opaque;
    for (int i = 1; i < fusion.GetShotCount(); ++i) {
        const vmesh::ShotImage* shot = fusion.GetShot(i);
        const int rows = shot != nullptr ? static_cast<int>(std::max<int64_t>(shot->height, 0)) : 0;
        const int columns = shot != nullptr ? static_cast<int>(std::max<int64_t>(shot->width, 0)) : 0;
        const size_t bytes = static_cast<size_t>(std::max<int64_t>(fusion.GetShotByteCount(i), 0));
        KeptShotTextures::Source source;
        if (shot != nullptr)
            source = {shot->pixels, shot->width, shot->height, static_cast<int64_t>(bytes)};
        const size_t k = textures.size();
        if (reuse && k < kept->sources.size() && kept->sources[k] == source && source.pixels != nullptr) {
            textures.push_back(kept->textures[k]);
        } else {
            // Left unwritten here: CopyShot writes every byte.
            textures.emplace_back(rows, columns, CV_8UC4);
            toCopy.push_back(static_cast<int>(k));
        }
        shots.push_back(shot);
        stored.push_back(bytes);
        sources.push_back(source);
        const int32_t kind = fusion.GetShotKind(i);
        if (kind == kCameraShotKind || kind == kPageShotKind) {
            pageRows = rows;
            pageColumns = columns;
        }
    }
    // Each shot writes only its own image.
    cv::parallel_for_(cv::Range(0, static_cast<int>(toCopy.size())), [&](const cv::Range& range) {
        for (int j = range.start; j < range.end; ++j) {
            const size_t k = static_cast<size_t>(toCopy[static_cast<size_t>(j)]);
            CopyShot(shots[k], stored[k], opaque, textures[k]);
        }
    });
    if (kept != nullptr) {
        kept->sources = std::move(sources);
        kept->textures = textures;
        kept->opaque = opaque;
    }
    if (pageRows > 0 && pageColumns > 0)
        pages.push_back(cv::Mat(pageRows, pageColumns, CV_8UC4, cv::Scalar(0, 0, 0, 0)));
}

} // namespace blackfaces
