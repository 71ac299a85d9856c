#include "Sources/Mesh/FusionImp/OPENCL/IntegrationBlocks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace integrationblocks {

namespace {

// Pixels per side of a tile of the depth maximum map.
constexpr int kTile = 4;
// Slack for the kernel's single-precision arithmetic: an offset of 0.1 mm,
// far above float rounding in a volume of a few metres.
constexpr double kSlack = 1e-4;

int BlockCount(int voxels) { return (voxels + kBlockEdge - 1) / kBlockEdge; }

// Largest ray length in each kTile x kTile tile.
struct TileMaxima
{
    int tilesX = 0, tilesY = 0;
    std::vector<float> max;
    float overall = 0;

    explicit TileMaxima(const Frame& f)
        : tilesX((f.cols + kTile - 1) / kTile), tilesY((f.rows + kTile - 1) / kTile),
          max(size_t(tilesX) * size_t(tilesY), 0.f)
    {
        for (int y = 0; y < f.rows; ++y) {
            const float* row = f.depth + size_t(y) * f.depthPitch;
            float* tiles = max.data() + size_t(y / kTile) * size_t(tilesX);
            for (int x = 0; x < f.cols; ++x) {
                // NaN compares false and is never kept, as the kernel never integrates it.
                if (row[x] > tiles[x / kTile])
                    tiles[x / kTile] = row[x];
            }
        }
        for (float m : max)
            overall = std::max(overall, m);
    }

    // Largest over the pixels [u0, u1] x [v0, v1], already clamped to the image.
    float Over(int u0, int u1, int v0, int v1) const
    {
        float m = 0;
        for (int ty = v0 / kTile; ty <= v1 / kTile; ++ty)
            for (int tx = u0 / kTile; tx <= u1 / kTile; ++tx)
                m = std::max(m, max[size_t(ty) * size_t(tilesX) + size_t(tx)]);
        return m;
    }
};

// Pixels per side of a tile of the depth minimum map: finer than the
// maximum's, since a block is free space only when no ray of its footprint
// ends near it.
constexpr int kMinTile = 4;

// Smallest ray length with depth in each kMinTile x kMinTile tile, and
// whether the tile holds a pixel without depth (whose voxels the kernel
// leaves as they are).
struct TileMinima
{
    int tilesX = 0, tilesY = 0;
    std::vector<float> min;
    std::vector<unsigned char> hole;

    explicit TileMinima(const Frame& f)
        : tilesX((f.cols + kMinTile - 1) / kMinTile), tilesY((f.rows + kMinTile - 1) / kMinTile),
          min(size_t(tilesX) * size_t(tilesY), std::numeric_limits<float>::infinity()),
          hole(min.size(), 0)
    {
        for (int y = 0; y < f.rows; ++y) {
            const float* row = f.depth + size_t(y) * f.depthPitch;
            float* lows = min.data() + size_t(y / kMinTile) * size_t(tilesX);
            unsigned char* holes = hole.data() + size_t(y / kMinTile) * size_t(tilesX);
            for (int x = 0; x < f.cols; ++x) {
                const float d = row[x];
                if (d == 0.f)
                    holes[x / kMinTile] = 1;
                // A NaN ray would write NaN into any voxel: no block under it is free.
                else
                    lows[x / kMinTile] =
                        std::isnan(d) ? -std::numeric_limits<float>::infinity() : std::min(lows[x / kMinTile], d);
            }
        }
    }

    // Smallest over the pixels [u0, u1] x [v0, v1], already clamped to the
    // image (infinite where none has depth); anyHole whether one has none.
    float Under(int u0, int u1, int v0, int v1, bool& anyHole) const
    {
        float m = std::numeric_limits<float>::infinity();
        anyHole = false;
        for (int ty = v0 / kMinTile; ty <= v1 / kMinTile; ++ty)
            for (int tx = u0 / kMinTile; tx <= u1 / kMinTile; ++tx) {
                const size_t at = size_t(ty) * size_t(tilesX) + size_t(tx);
                m = std::min(m, min[at]);
                anyHole = anyHole || hole[at];
            }
        return m;
    }
};

struct Corners
{
    double c[8][3]; // camera coordinates
};

} // namespace

bool Packable(int volumeX, int volumeY, int volumeZ)
{
    const int limit = 1 << kAxisBits;
    return volumeX > 0 && volumeY > 0 && volumeZ > 0 && BlockCount(volumeX) <= limit &&
           BlockCount(volumeY) <= limit && BlockCount(volumeZ) <= limit;
}

std::vector<int> ActiveBlocks(const Frame& f, std::vector<unsigned char>* freeOnly, std::vector<DepthBounds>* bounds)
{
    std::vector<int> blocks;
    if (freeOnly)
        freeOnly->clear();
    if (bounds)
        bounds->clear();
    if (!Packable(f.volumeX, f.volumeY, f.volumeZ) || f.cols <= 0 || f.rows <= 0 || !f.depth)
        return blocks;
    const TileMaxima tiles(f);
    std::optional<TileMinima> lows;
    if (freeOnly || bounds)
        lows.emplace(f);
    if (!(tiles.overall > 0.f))
        return blocks;

    // Planes through the camera centre just outside the image's columns and
    // rows: a voxel the kernel keeps rounds to a pixel in [0, cols) x [0,
    // rows), so its projection lies within half a pixel of the image; one
    // more pixel and the absolute slack keep rounding on the kept side.
    const double marginU = kSlack * (std::fabs(f.fx) + std::fabs(f.cx) + f.cols + 2.0);
    const double marginV = kSlack * (std::fabs(f.fy) + std::fabs(f.cy) + f.rows + 2.0);
    const int bx = BlockCount(f.volumeX), by = BlockCount(f.volumeY), bz = BlockCount(f.volumeZ);
    blocks.reserve(size_t(bx) * size_t(by) * size_t(bz) / 4);

    for (int k = 0; k < bz; ++k)
        for (int j = 0; j < by; ++j)
            for (int i = 0; i < bx; ++i) {
                const int first[3] = {i * kBlockEdge, j * kBlockEdge, k * kBlockEdge};
                const int count[3] = {f.volumeX, f.volumeY, f.volumeZ};
                double lo[3], hi[3];
                for (int a = 0; a < 3; ++a) {
                    const int last = std::min(first[a] + kBlockEdge, count[a]) - 1;
                    lo[a] = (first[a] + 0.5) * f.cell[a];
                    hi[a] = (last + 0.5) * f.cell[a];
                }
                Corners box;
                double maxZ = -1e300, minZ = 1e300;
                bool left = true, right = true, top = true, bottom = true;
                for (int n = 0; n < 8; ++n) {
                    const double g[3] = {((n & 1) ? hi[0] : lo[0]) - f.camera[0],
                                         ((n & 2) ? hi[1] : lo[1]) - f.camera[1],
                                         ((n & 4) ? hi[2] : lo[2]) - f.camera[2]};
                    double* c = box.c[n];
                    for (int r = 0; r < 3; ++r)
                        c[r] = f.rotation[r][0] * g[0] + f.rotation[r][1] * g[1] + f.rotation[r][2] * g[2];
                    maxZ = std::max(maxZ, c[2]);
                    minZ = std::min(minZ, c[2]);
                    left = left && f.fx * c[0] + (f.cx + 1.5) * c[2] < -marginU;
                    right = right && f.fx * c[0] + (f.cx - f.cols - 0.5) * c[2] > marginU;
                    top = top && f.fy * c[1] + (f.cy + 1.5) * c[2] < -marginV;
                    bottom = bottom && f.fy * c[1] + (f.cy - f.rows - 0.5) * c[2] > marginV;
                }
                if (maxZ < -kSlack || left || right || top || bottom)
                    continue;

                // The deepest ray the block's footprint can read; the whole
                // image when part of the block lies beside or behind the camera.
                float deepest = tiles.overall;
                float shallowest = -std::numeric_limits<float>::infinity();
                bool everyVoxel = false;
                if (minZ > 1e-3) {
                    double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
                    for (const auto& c : box.c) {
                        const double u = f.fx * c[0] / c[2] + f.cx, v = f.fy * c[1] / c[2] + f.cy;
                        u0 = std::min(u0, u), u1 = std::max(u1, u);
                        v0 = std::min(v0, v), v1 = std::max(v1, v);
                    }
                    const int pu0 = int(std::clamp(std::floor(u0) - 2.0, 0.0, double(f.cols - 1)));
                    const int pu1 = int(std::clamp(std::ceil(u1) + 2.0, 0.0, double(f.cols - 1)));
                    const int pv0 = int(std::clamp(std::floor(v0) - 2.0, 0.0, double(f.rows - 1)));
                    const int pv1 = int(std::clamp(std::ceil(v1) + 2.0, 0.0, double(f.rows - 1)));
                    deepest = tiles.Over(pu0, pu1, pv0, pv1);
                    if (lows) {
                        bool anyHole = false;
                        shallowest = lows->Under(pu0, pu1, pv0, pv1, anyHole);
                        // Every voxel rounds to a pixel of the footprint, and
                        // each of those lies in the image and has depth.
                        everyVoxel = !anyHole && std::floor(u0) - 2.0 >= 0.0 && std::ceil(u1) + 2.0 <= f.cols - 1 &&
                                     std::floor(v0) - 2.0 >= 0.0 && std::ceil(v1) + 2.0 <= f.rows - 1;
                    }
                }
                if (!(deepest > 0.f))
                    continue;
                // The nearest voxel centre of the block from the camera.
                double nearest = 0;
                for (int a = 0; a < 3; ++a) {
                    const double d = std::clamp(f.camera[a], lo[a], hi[a]) - f.camera[a];
                    nearest += d * d;
                }
                if (std::sqrt(nearest) > double(deepest) + f.truncation + kSlack * (1.0 + double(deepest)))
                    continue;
                blocks.push_back(i | j << kAxisBits | k << 2 * kAxisBits);
                const double slack = kSlack * (1.0 + double(deepest));
                if (bounds) {
                    // Rounded outward, so that a float compared with them
                    // keeps the verdict the exact bound gives.
                    constexpr float kInf = std::numeric_limits<float>::infinity();
                    DepthBounds b;
                    b.beyond = std::nextafter(float(double(deepest) + f.truncation + slack), kInf);
                    b.freeBelow = std::isfinite(shallowest)
                                      ? std::nextafter(float(double(shallowest) - f.truncation - slack), -kInf)
                                      : -kInf;
                    b.everyVoxel = everyVoxel ? 1.f : 0.f;
                    bounds->push_back(b);
                }
                if (freeOnly) {
                    // The farthest voxel centre is a corner; each voxel's
                    // ray then ends beyond it by more than the truncation,
                    // so its distance is clamped to +1.
                    double farthest = 0;
                    for (int n = 0; n < 8; ++n) {
                        double d2 = 0;
                        for (int a = 0; a < 3; ++a) {
                            const double d = ((n >> a) & 1 ? hi[a] : lo[a]) - f.camera[a];
                            d2 += d * d;
                        }
                        farthest = std::max(farthest, d2);
                    }
                    const double reach = std::sqrt(farthest) + f.truncation + slack;
                    const bool free = std::isfinite(shallowest) && reach < double(shallowest);
                    freeOnly->push_back(!free ? 0 : everyVoxel ? kFreeEveryVoxel : kFreeOnly);
                }
            }
    return blocks;
}

void ReachedBlocks::Clear(int volumeX, int volumeY, int volumeZ)
{
    unknown_ = !Packable(volumeX, volumeY, volumeZ);
    blocksX_ = unknown_ ? 0 : BlockCount(volumeX);
    blocksY_ = unknown_ ? 0 : BlockCount(volumeY);
    blocksZ_ = unknown_ ? 0 : BlockCount(volumeZ);
    reached_.assign(size_t(blocksX_) * size_t(blocksY_) * size_t(blocksZ_), 0);
}

void ReachedBlocks::Add(const std::vector<int>& packed)
{
    const int mask = (1 << kAxisBits) - 1;
    for (int p : packed) {
        const int i = p & mask, j = (p >> kAxisBits) & mask, k = (p >> 2 * kAxisBits) & mask;
        // A block outside the grid means the record no longer matches the volume.
        if (i >= blocksX_ || j >= blocksY_ || k >= blocksZ_) {
            unknown_ = true;
            continue;
        }
        reached_[(size_t(k) * size_t(blocksY_) + size_t(j)) * size_t(blocksX_) + size_t(i)] = 1;
    }
}

std::vector<int> ReachedBlocks::List() const
{
    std::vector<int> out;
    size_t n = 0;
    for (int k = 0; k < blocksZ_; ++k)
        for (int j = 0; j < blocksY_; ++j)
            for (int i = 0; i < blocksX_; ++i)
                if (reached_[n++])
                    out.push_back(i | j << kAxisBits | k << 2 * kAxisBits);
    return out;
}

} // namespace integrationblocks
