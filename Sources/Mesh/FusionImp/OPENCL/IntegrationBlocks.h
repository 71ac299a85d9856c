#pragma once

// Which blocks of the volume one depth frame can change. A voxel takes a
// frame's update only when it lies in front of the camera, projects into the
// image, and is no farther than its pixel's depth plus the truncation; a
// block is dropped only when no voxel centre in it can pass those tests, so
// integrating the kept blocks leaves the volume exactly as integrating all.
// Pure host arithmetic, checked without a device.
#include <cstddef>
#include <vector>

namespace integrationblocks {

// Voxels per block edge; the integration kernel's work-group is one
// kBlockEdge x kBlockEdge slab of columns.
constexpr int kBlockEdge = 16;
// Packed block coordinates: bx | by << kAxisBits | bz << 2 * kAxisBits.
constexpr int kAxisBits = 10;

struct Frame
{
    int volumeX = 0, volumeY = 0, volumeZ = 0;
    double cell[3] = {0, 0, 0};
    // Rows of the world-to-camera rotation and the camera position in the volume.
    double rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double camera[3] = {0, 0, 0};
    double fx = 0, fy = 0, cx = 0, cy = 0;
    int cols = 0, rows = 0;
    double truncation = 0;
    // The frame's ray lengths (metres, 0 where there is none), row pitch in elements.
    const float* depth = nullptr;
    size_t depthPitch = 0;
};

// Whether the volume's counts fit the packing.
bool Packable(int volumeX, int volumeY, int volumeZ);

// Flags of a block whose voxels the frame can only write free space (+1)
// into: the whole block lies nearer than each depth its footprint reads, by
// more than the truncation. kFreeEveryVoxel: also every voxel of it is
// updated (its footprint lies in the image, with depth at every pixel).
constexpr unsigned char kFreeOnly = 1;
constexpr unsigned char kFreeEveryVoxel = 3;

// What a block's footprint in the frame tells about each of its voxels, by
// the voxel's distance from the camera centre as the kernel computes it
// (four floats, as the kernel reads them): a voxel farther than beyond
// takes no update (every ray it can read ends nearer by more than the
// truncation); one nearer than freeBelow takes +1 if it takes anything.
// everyVoxel is 1 when every voxel of the block reads a pixel with depth.
struct DepthBounds
{
    float beyond = 0;
    float freeBelow = 0;
    float everyVoxel = 0;
    float unused = 0;
};

// The packed blocks the frame can change, z-major. With freeOnly, also one
// flag per returned block: 0, kFreeOnly or kFreeEveryVoxel; with bounds,
// the returned blocks' depth bounds.
std::vector<int> ActiveBlocks(const Frame& frame, std::vector<unsigned char>* freeOnly = nullptr,
                              std::vector<DepthBounds>* bounds = nullptr);

// The blocks integration has reached since the volume was last cleared, so
// extraction searches only where observed voxels can be. Unknown (every
// block counts) after the volume's content came from elsewhere.
class ReachedBlocks
{
public:
    // An empty record for a cleared volume of these counts.
    void Clear(int volumeX, int volumeY, int volumeZ);
    // Content of unknown origin: every block counts as reached.
    void SetUnknown() { unknown_ = true; }
    bool Unknown() const { return unknown_; }
    void Add(const std::vector<int>& packed);
    // The reached blocks, packed, z-major.
    std::vector<int> List() const;

private:
    int blocksX_ = 0, blocksY_ = 0, blocksZ_ = 0;
    bool unknown_ = true;
    std::vector<unsigned char> reached_;
};

} // namespace integrationblocks
