// Views rendered from the volume, the triangle soup and the volume read-back.
#include "Sources/Mesh/FusionImp/FusionTracker.h"

#include "Sources/Mesh/FusionImp/FusionTrackerHold.h"
#include "Sources/Mesh/FusionImp/FusionTrackerMath.h"
#include "Sources/Mesh/FusionImp/OPENCL/MarchingCubesTables.h"

#include <algorithm>

// Copies out an image that is already stored and renders nothing. The caller's buffer needs width_
// * 4 bytes for each row. Asking for colour while colour is disabled gives the plain image. A null
// pointer or an empty source copies nothing, and the result is still true.
bool FusionTracker::GetViewImage(std::uint8_t* image, bool colour)
{
    FusionTrackerHold view(viewLock_);
    const auto& source = colour && colorEnabled_ ? colorViewImage_ : viewImage_;
    if (image && !source.Empty())
        source.Download(reinterpret_cast<ColorElement*>(image), size_t(width_) * 4);
    return true;
}

// Raycasts the volume from the given pose and overwrites viewVmap_ and viewNmap_ on the way. The
// stored images that GetViewImage returns are not touched: the colour path draws into
// colorRenderImage_ and the plain path into a local image. A null image still runs the raycast but
// skips the copy.
bool FusionTracker::RenderView(std::uint8_t* image, const Mat4& pose, bool colour)
{
    const FusionMat33 r =
        fusiontracker::ToKernelRotation(fusionpose::NearestRotation(fusiontracker::RotationBlock(pose)));
    const FusionVec3 t = fusiontracker::ToKernelVector(fusiontracker::TranslationColumn(pose));
    const FusionIntr intr = Intrinsics(0);
    const FusionVec3 size{volumeSize_[0], volumeSize_[1], volumeSize_[2]};
    const auto [x, y, z] = voxelCounts_;
    const DistortionCoeffs none{};
    // The view lock is taken first and the volume lock inside it. Code that needs both must keep
    // this order, or two threads can block each other. The inner scopes end the volume lock after
    // the raycast, so shading and download hold only the view lock.
    FusionTrackerHold view(viewLock_);
    if (colour && colorEnabled_) {
        {
            FusionTrackerHold volume(volumeLock_);
            LaunchRaycastWithColor(intr, r, t, truncationDistance_, size, x, y, z, volume_.View(), viewVmap_, viewNmap_,
                                   colorVolume_.View(), colorRenderImage_.View(), false, none, Summary());
        }
        if (image && !colorRenderImage_.Empty())
            colorRenderImage_.Download(reinterpret_cast<ColorElement*>(image), size_t(width_) * 4);
        return true;
    }
    {
        FusionTrackerHold volume(volumeLock_);
        LaunchRaycast(intr, r, t, truncationDistance_, size, x, y, z, volume_.View(), viewVmap_, viewNmap_, false,
                      none, Summary());
    }
    DeviceArray2D<ColorElement> shaded(height_, width_);
    LaunchGenerateImage(viewVmap_, viewNmap_, t, shaded.View());
    if (image && !shaded.Empty())
        shaded.Download(reinterpret_cast<ColorElement*>(image), size_t(width_) * 4);
    return true;
}

// Works in three passes: list the occupied voxels with their vertex counts, turn the counts into
// write offsets, then generate the triangles at those offsets. The result is false for an empty
// volume or when no voxel is listed, and vertices then keeps its old content.
bool FusionTracker::ExtractTriangles(std::vector<Float4>& vertices)
{
    FusionTrackerHold engine(engineLock_);
    if (volume_.Empty())
        return false;
    const auto& countTable = marchingcubes::VertexCountTable();
    const auto& triangleTable = marchingcubes::TriangleTable();
    DeviceArray<int> vertexCounts(countTable.size()), triangles(triangleTable.size());
    vertexCounts.Upload(countTable.data(), countTable.size());
    triangles.Upload(triangleTable.data(), triangleTable.size());
    DeviceArray<cl_float4> output(kMaxTriangleVertices);
    DeviceArray<int> occupied(kMaxOccupiedVoxels), counts(kMaxOccupiedVoxels), offsets(kMaxOccupiedVoxels);
    const auto [x, y, z] = voxelCounts_;
    // Only blocks integration reached can hold observed voxels.
    const std::vector<int> reached = reachedBlocks_.Unknown() ? std::vector<int>() : reachedBlocks_.List();
    // A null list means the reached blocks are unknown, which differs from an empty list, where no
    // block was reached.
    const int n = LaunchGetOccupiedVoxelsInBlocks(volume_.View(), occupied, counts, x, y, z, vertexCounts,
                                                  reachedBlocks_.Unknown() ? nullptr : &reached);
    if (n <= 0)
        return false;
    // The launchers read the lists' sizes: hand them the first n entries.
    const DeviceArray<int> occupiedN(occupied.Buffer(), size_t(n)), countsN(counts.Buffer(), size_t(n));
    DeviceArray<int> offsetsN(offsets.Buffer(), size_t(n));
    const int total = ComputeVertexOffsets(countsN, offsetsN);
    const FusionVec3 size{volumeSize_[0], volumeSize_[1], volumeSize_[2]};
    LaunchGenerateTriangles(volume_.View(), occupiedN, offsetsN, size, output, x, y, z, triangles, vertexCounts);
    // The kernel writes nothing at or past the buffer's end; only the
    // written head comes back.
    const size_t kept = static_cast<size_t>(std::clamp(total, 0, kMaxTriangleVertices));
    std::vector<cl_float4> soup(kept);
    if (kept > 0)
        DeviceArray<cl_float4>(output.Buffer(), kept).Download(soup.data());
    vertices.resize(kept);
    for (size_t i = 0; i < kept; ++i)
        vertices[i] = {soup[i].s[0], soup[i].s[1], soup[i].s[2], soup[i].s[3]};
    return true;
}

// An empty volume leaves values as the caller passed it, not cleared.
void FusionTracker::DownloadVolume(std::vector<std::int32_t>& values) const
{
    if (volume_.Empty())
        return;
    volume_.Download(values);
}
