// Occluded-face removal: a raw-mesh face stays only when some captured shot
// sees all of it, unhidden and from the front.
#include "Sources/Mesh/Fusion/FusionMeshMath.h"
#include "Sources/Mesh/Fusion/OrbDepthOccluding.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Fusion/OrbFusionMeshSteps.h"

#include "Sources/Device/CoordinateMapping/ProjectionFunctions.h"
#include "Sources/Utils/Geometry/RigidTransform.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <cmath>

using vmesh::Float3;
using fusionmath::Apply;
using fusionmath::Multiply;

namespace {

// Position of corner c of a face; (0, 0, 0) for a broken reference.
Float3 CornerPosition(const OrbMesh& mesh, const OrbMesh::Face& face, int corner, int32_t* index = nullptr)
{
    // The optional index is left alone for a broken vertex reference, yet is written even when it
    // lies outside the positions. Callers therefore start it at -1 and check its range themselves.
    const int32_t v = face.corner[corner];
    if (v < 0 || static_cast<size_t>(v) >= mesh.Vertices().size())
        return {};
    const int32_t p = mesh.Vertices()[static_cast<size_t>(v)].position;
    if (index)
        *index = p;
    if (p < 0 || static_cast<size_t>(p) >= mesh.Positions().size())
        return {};
    return mesh.Positions()[static_cast<size_t>(p)];
}

void ProjectWithColour(const std::vector<float>& corners, const std::array<float, 16>& transform,
                       const StreamCameraParams& colour, std::vector<float>& out)
{
    // Both lists are flat x, y, z triples, so the output has as many floats as the input and its
    // point i starts at float 3i.
    out.assign(corners.size(), 0.0f);
    TransformAndProjectPoints(corners.data(), static_cast<int>(corners.size() / 3), out.data(), transform.data(), 2,
                              colour.width, colour.height, colour.fx, colour.fy, colour.cx, colour.cy, 0.0f, 0.0f,
                              0.0f, 0.0f, 0.0f);
}

} // namespace

// Gives the shot's pose, which takes mesh points into the depth camera's space, and the stream
// matrix that leads on from there to the colour camera.
void OrbFusion::GetShotTransforms(int shot, std::array<float, 16>& pose, std::array<float, 16>& stream) const
{
    const FusionShot& record = m_firstShots[static_cast<size_t>(shot)];
    pose = record.Pose();
    const StreamCameraParams colour = record.ColourCamera();
    std::copy(std::begin(colour.pose), std::end(colour.pose), stream.begin());
    // The texturing option decides how the stored colour pose is read: inverted as a whole, or as
    // it is with its translation, elements 12 to 14, scaled from millimetres to metres, so that 52
    // becomes 0.052.
    if (GetTexturingOption()) {
        RigidTransform::Invert(stream.data());
    } else {
        stream[12] *= 0.001f;
        stream[13] *= 0.001f;
        stream[14] *= 0.001f;
    }
}

void OrbFusion::ProjectFaceCorners(const std::array<float, 16>& pose, const std::array<float, 16>& stream, int shot,
                                   std::vector<float>& out) const
{
    ProjectFaceCorners(*m_rawMesh, pose, stream, shot, out);
}

void OrbFusion::ProjectFaceCorners(const OrbMesh& raw, const std::array<float, 16>& pose,
                                   const std::array<float, 16>& stream, int shot, std::vector<float>& out) const
{
    std::vector<float> corners;
    // Nine floats per face. Corner c of face f starts at float 9f + 3c, with shared positions
    // repeated and broken corners sent as zeros; leaving one out would shift every later face.
    corners.reserve(raw.Faces().size() * 9);
    for (const OrbMesh::Face& face : raw.Faces())
        for (int c = 0; c < 3; ++c) {
            const Float3 p = CornerPosition(raw, face, c);
            corners.insert(corners.end(), {p.x, p.y, p.z});
        }
    // The pose is applied first and the stream matrix second.
    ProjectWithColour(corners, Multiply(stream, pose), m_firstShots[static_cast<size_t>(shot)].ColourCamera(), out);
}

void OrbFusion::ProjectFaceCornersWithDistortion(const std::array<float, 16>& pose,
                                                 const std::array<float, 16>& stream, int shot,
                                                 std::vector<float>& out) const
{
    ProjectFaceCornersWithDistortion(*m_rawMesh, pose, stream, shot, out);
}

// Gives the same layout as ProjectFaceCorners, but moves each corner into depth camera space here,
// projects it to a depth pixel and unprojects it with the lens coefficients before the colour
// projection.
void OrbFusion::ProjectFaceCornersWithDistortion(const OrbMesh& raw, const std::array<float, 16>& pose,
                                                 const std::array<float, 16>& stream, int shot,
                                                 std::vector<float>& out) const
{
    const StreamCameraParams depth = m_firstShots[static_cast<size_t>(shot)].DepthCamera();
    std::vector<float> corners;
    corners.reserve(raw.Faces().size() * 9);
    for (const OrbMesh::Face& face : raw.Faces())
        for (int c = 0; c < 3; ++c) {
            const Float3 p = CornerPosition(raw, face, c);
            // The matrices are stored column by column, with the translation in elements 12 to 14.
            // Depth comes first because x and y are divided by it.
            const float z = pose[2] * p.x + pose[6] * p.y + pose[10] * p.z + pose[14];
            const float x = (pose[0] * p.x + pose[4] * p.y + pose[8] * p.z + pose[12]) / z;
            const float y = (pose[1] * p.x + pose[5] * p.y + pose[9] * p.z + pose[13]) / z;
            // With fx 500 and cx 320, a point at x 0.2 and depth 2 has the ratio 0.1 and lands on
            // pixel column 370.
            const float pixel[3] = {x * depth.fx + depth.cx, y * depth.fy + depth.cy, z};
            float undistorted[3] = {0.0f, 0.0f, 0.0f};
            UnprojectPixelIterative(pixel, depth.fx, depth.fy, depth.cx, depth.cy, 100, depth.k1, depth.k2, depth.p1,
                                    depth.p2, depth.k3, undistorted);
            corners.insert(corners.end(), {undistorted[0], undistorted[1], undistorted[2]});
        }
    // Just the stream matrix, as the pose has already been applied to each corner above.
    ProjectWithColour(corners, stream, m_firstShots[static_cast<size_t>(shot)].ColourCamera(), out);
}

std::vector<std::vector<bool>> OrbFusion::ComputeOcclusionVisibility()
{
    return m_rawMesh ? ComputeOcclusionVisibility(*m_rawMesh) : std::vector<std::vector<bool>>{};
}

// The result is indexed by shot and then by mesh position, true meaning hidden. For each shot the
// projected faces are rendered, and every face corner is then classified against that rendering.
std::vector<std::vector<bool>> OrbFusion::ComputeOcclusionVisibility(const OrbMesh& raw)
{
    const size_t positions = raw.Positions().size();
    const size_t shots = m_firstShots.size();
    std::vector<std::vector<bool>> hidden(shots, std::vector<bool>(positions, false));
    if (shots == 0)
        return hidden;
    // The distortion-removing projection serves the lenses that distort;
    // for the others it equals the plain one.
    const bool distortion = GetKind() == kLive && HasDepthDistortion();
    // A worker's task hands its GL jobs to the render thread.
    OrbDepthOccluding task(m_worker);
    const StreamCameraParams first = m_firstShots.front().ColourCamera();
    // One target, sized by the first shot's colour image, serves all the shots.
    task.AllocateTarget(first.width, first.height);
    const int faces = static_cast<int>(raw.Faces().size());
    std::vector<float> projected;
    std::vector<uint8_t> codes;
    for (size_t i = 0; i < shots; ++i) {
        std::array<float, 16> pose{}, stream{};
        GetShotTransforms(static_cast<int>(i), pose, stream);
        if (distortion)
            ProjectFaceCornersWithDistortion(raw, pose, stream, static_cast<int>(i), projected);
        else
            ProjectFaceCorners(raw, pose, stream, static_cast<int>(i), projected);
        // Relies on Float3 being three packed floats, so that the flat list can be read as points.
        const Float3* points = reinterpret_cast<const Float3*>(projected.data());
        task.SetInput(points, faces);
        task.Render();
        // Zeroed for each shot, so no code from the shot before can hide a corner in this one.
        codes.assign(static_cast<size_t>(faces) * 3, 0);
        task.Classify(points, faces * 3, codes.data());
        for (int f = 0; f < faces; ++f)
            for (int c = 0; c < 3; ++c) {
                // Only the low two bits count: code 4 leaves the corner visible, code 5 hides it.
                if ((codes[static_cast<size_t>(3 * f + c)] & 3) == 0)
                    continue;
                int32_t index = -1;
                CornerPosition(raw, raw.Faces()[static_cast<size_t>(f)], c, &index);
                // Hiding is recorded per position, so one flagged corner hides that point for all
                // the faces that share it.
                if (index >= 0 && static_cast<size_t>(index) < positions)
                    hidden[i][static_cast<size_t>(index)] = true;
            }
        if (i > shots / 2)
            LogHub::ProgressPercent(50, "Removing occluded faces");
    }
    task.Release();
    return hidden;
}

bool ProjectToShot(const OrbFusion& fusion, Float3& point, int width, int height, const StreamCameraParams& colour,
                   const StreamCameraParams& depth)
{
    // The negated test also rejects a NaN depth, and it guards the divisions below.
    if (!(point.z > 0.0f))
        return false;
    const float depthPixel[3] = {point.x / point.z * depth.fx + depth.cx, point.y / point.z * depth.fy + depth.cy,
                                 point.z};
    // Starts outside the image, so a pixel that the mapping leaves unwritten fails the range test.
    float pixel[2] = {-1.0f, -1.0f};
    if (fusion.GetTexturingOption()) {
        if (colour.fx == 0.0f)
            return false;
        MapDepthPixelsToColorInverse(depthPixel, 1, pixel, colour, depth);
    } else {
        // This mapping takes its depth in millimetres: 1.2 metres goes in as 1200.
        const float millimetres[3] = {depthPixel[0], depthPixel[1], depthPixel[2] * 1000.0f};
        MapDepthPixelsToColorLinear(millimetres, 1, pixel, colour, depth);
    }
    const float px = pixel[0], py = pixel[1];
    // The far borders count as inside, so px equal to width passes. NaN fails the first
    // comparison.
    if (!(px >= 0.0f && py >= 0.0f) || width <= 0 || height <= 0 || px / width > 1.0f || py / height > 1.0f)
        return false;
    // The point is overwritten on success alone; after false it still holds the camera-space
    // position.
    point = {px, py, point.z};
    return true;
}

std::vector<std::vector<bool>> OrbFusion::ComputeFrustumVisibility(std::vector<std::vector<Float3>>& cameraPositions)
{
    if (!m_rawMesh) {
        cameraPositions.clear();
        return {};
    }
    return ComputeFrustumVisibility(*m_rawMesh, cameraPositions);
}

// Fills two tables indexed by shot and position: whether the point falls inside the shot's colour
// image, and its camera-space position, which FaceFacesCamera needs later.
std::vector<std::vector<bool>> OrbFusion::ComputeFrustumVisibility(const OrbMesh& mesh,
                                                                   std::vector<std::vector<Float3>>& cameraPositions)
{
    const std::vector<Float3>& positions = mesh.Positions();
    const size_t shots = m_firstShots.size();
    std::vector<std::vector<bool>> inside(shots, std::vector<bool>(positions.size(), false));
    cameraPositions.assign(shots, std::vector<Float3>(positions.size()));
    for (size_t i = 0; i < shots; ++i) {
        const FusionShot& shot = m_firstShots[i];
        const std::array<float, 16> pose = shot.Pose();
        const StreamCameraParams colour = shot.ColourCamera(), depth = shot.DepthCamera();
        for (size_t p = 0; p < positions.size(); ++p) {
            Float3 c = Apply(pose, positions[p]);
            // Stored before ProjectToShot turns c into a pixel and depth.
            cameraPositions[i][p] = c;
            inside[i][p] = ProjectToShot(*this, c, colour.width, colour.height, colour, depth);
        }
    }
    return inside;
}

bool FaceFacesCamera(const OrbMesh& mesh, const std::vector<Float3>& cameraPositions, size_t face)
{
    Float3 corners[3];
    for (int c = 0; c < 3; ++c) {
        int32_t index = -1;
        CornerPosition(mesh, mesh.Faces()[face], c, &index);
        if (index < 0 || static_cast<size_t>(index) >= cameraPositions.size())
            return false;
        corners[c] = cameraPositions[static_cast<size_t>(index)];
    }
    // For A (0,0,1), B (0,1,1), C (1,0,1) the product has z = -1, so the face is seen from the
    // front; with B and C swapped, z is 1 and it is not.
    Float3 n = vmesh::Cross(corners[0] - corners[1], corners[1] - corners[2]);
    const float length = vmesh::Length(n);
    // A face without area keeps a zero normal instead of dividing by zero, and so counts as not
    // facing the camera.
    if (length > 0.0f)
        n = n * (1.0f / length);
    return n.z < 0.0f;
}

// Works out for each shot which positions are hidden and which lie inside the image, marks the
// faces that no shot sees whole, and then compacts the raw mesh.
void OrbFusion::RemoveOccludedFaces()
{
    if (!m_rawMesh)
        return;
    // Without shots no face could be seen and all would be deleted, so the mesh is left as it is.
    if (m_firstShots.empty()) {
        LogHub::Log(QStringLiteral("Failed to remove occluded faces: no shots data"), false);
        return;
    }
    OrbMesh& raw = *m_rawMesh;
    LogHub::ProgressPercent(5, "Removing occluded faces");
    // Both tables refer to positions of the mesh as it is now. The loop below merely marks faces,
    // so the indexes hold until CleanMesh compacts the mesh.
    const std::vector<std::vector<bool>> hidden = ComputeOcclusionVisibility();
    LogHub::ProgressPercent(75, "Removing occluded faces");
    std::vector<std::vector<Float3>> cameraPositions;
    const std::vector<std::vector<bool>> inside = ComputeFrustumVisibility(cameraPositions);
    const size_t before = raw.Faces().size();
    for (size_t f = 0; f < before; ++f) {
        if (raw.IsFaceDeleted(f))
            continue;
        int32_t index[3] = {-1, -1, -1};
        bool valid = true;
        for (int c = 0; c < 3; ++c) {
            CornerPosition(raw, raw.Faces()[f], c, &index[c]);
            valid = valid && index[c] >= 0 && static_cast<size_t>(index[c]) < raw.Positions().size();
        }
        bool kept = false;
        for (size_t i = 0; valid && !kept && i < m_firstShots.size(); ++i) {
            bool seen = true;
            for (int c = 0; c < 3 && seen; ++c) {
                const size_t p = static_cast<size_t>(index[c]);
                // All three corners must be seen by the same shot. If shot 0 sees two corners and
                // shot 1 just the third, the face goes.
                seen = inside[i][p] && !hidden[i][p];
            }
            kept = seen && FaceFacesCamera(raw, cameraPositions[i], f);
        }
        // Faces with a broken corner reference never enter the shot loop and are removed here as
        // well.
        if (!kept)
            raw.MarkFaceDeleted(f);
    }
    // Small components are dropped for head scans alone; other objects pass 0, which keeps every
    // component.
    CleanMesh(raw, IsHeadScan() && m_preset ? m_preset->SmallConnectedComponentSizeBeforePoisson : 0);
    raw.ComputeVertexNormals();
    raw.UpdateTopology();
    ResetMeshTags(raw);
    LogHub::ProgressPercent(100, "Removing occluded faces");
    // The difference is taken after cleaning, so it also counts faces that CleanMesh dropped. The
    // signed casts keep the subtraction out of unsigned arithmetic.
    LogHub::Log(QStringLiteral("Removed %1 occluded faces").arg(static_cast<qint64>(before) - static_cast<qint64>(raw.Faces().size())),
                false);
}
