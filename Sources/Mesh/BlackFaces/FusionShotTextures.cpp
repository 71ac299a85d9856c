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

// Whether every pixel of the first `bytes` bytes (whole pixels) already
// has alpha 255. One AND over the words reads each byte once, where a
// branch per pixel would stop the loop from vectorising.
bool AlphaAllOpaque(const uint8_t* pixels, size_t bytes)
{
    uint32_t all = ~0u;
    for (size_t k = 0; k + 4 <= bytes; k += 4) {
        uint32_t word;
        std::memcpy(&word, pixels + k, 4);
        all &= word;
    }
    uint8_t lanes[4];
    std::memcpy(lanes, &all, 4);
    return lanes[3] == 255;
}

// A shot that holds every byte of its image, with the alpha asked for
// already in it, is its own texture: the images are only read, and the
// fusion keeps each shot's pixels in place while it holds the shot, so a
// view of them spares a copy of every camera shot on each load.
bool ShotIsItsOwnTexture(const vmesh::ShotImage* shot, size_t stored, bool opaque, cv::Size size)
{
    const size_t wanted = static_cast<size_t>(size.area()) * 4;
    if (shot == nullptr || shot->pixels == nullptr || wanted == 0 || stored < wanted)
        return false;
    return !opaque || AlphaAllOpaque(shot->pixels, wanted);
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
    std::vector<cv::Size> sizes;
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
            // Made in the loop below, which either views the shot's own
            // pixels or gives the image a buffer and writes every byte.
            textures.emplace_back();
            toCopy.push_back(static_cast<int>(k));
        }
        shots.push_back(shot);
        sizes.emplace_back(columns, rows);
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
            cv::Mat& image = textures[k];
            if (ShotIsItsOwnTexture(shots[k], stored[k], opaque, sizes[k])) {
                image = cv::Mat(sizes[k], CV_8UC4, const_cast<uint8_t*>(shots[k]->pixels));
            } else {
                image.create(sizes[k], CV_8UC4);
                CopyShot(shots[k], stored[k], opaque, image);
            }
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
