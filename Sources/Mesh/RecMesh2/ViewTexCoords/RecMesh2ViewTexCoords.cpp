// Texture coordinates of a component mesh from one colour view: points are
// projected into the image, the mesh's own depth image hides what lies
// behind it, and every face that faces the camera with all corners visible
// gets three coordinates of its own and tag 0; every other face gets the
// coordinate 0 and tag -1.

#include "Sources/Mesh/RecMesh2/ViewTexCoords/RecMesh2ViewTexCoords.h"

#include "Sources/Device/CoordinateMapping/ProjectionFunctions.h"
#include "Sources/Mesh/Fusion/OrbDepthOccluding.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <vector>

using vmesh::Float2;
using vmesh::Float3;

// The mapping functions take packed float arrays.
static_assert(sizeof(Float3) == 3 * sizeof(float) && sizeof(Float2) == 2 * sizeof(float), "packed vectors");

namespace {

// Coordinates in the conventions of the device projection (0.1 mm, x
// mirrored) and of the depth task (tenths of the device units).
constexpr float kDeviceScale = 10000.0f;
// Applied on top of kDeviceScale, so a depth of 1.5 in sensor space is 15000 for the coordinate
// mapper and 15 for the depth task.
constexpr float kTaskScale = 0.001f;

// One record per mesh point, at the same index. The defaults describe a point that cannot be
// textured, which PointOf relies on for corners without a valid point.
struct TexProjectionPoint
{
    bool inside = false;
    bool occluded = false;
    // Sensor-space position before scaling and mirroring; the facing test needs this one, since
    // mirroring x would reverse the winding.
    Float3 transformed;
    float u = -1.0f;
    float v = -1.0f;
};

// One record per face, in face order.
struct TexProjectionFace
{
    bool allInside = false;
    bool anyOccluded = false;
    // The z of the unit normal, above 0 when the face looks at the camera; it stays -1 for faces
    // rejected before the normal is computed.
    float facing = -1.0f;
};

// Column-major, with the translation in m[12] to m[14]. The bottom row is ignored, so the matrix
// has to be affine.
Float3 Transform(const float m[16], const Float3& p)
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Triangles and test points both go through here with the same pose and intrinsics; otherwise
// their depths could not be compared.
void ProjectForTask(const std::vector<Float3>& points, std::vector<Float3>& out, const float pose[16],
                    const ColourView& view)
{
    out.resize(points.size());
    if (points.empty())
        return;
    TransformAndProjectPoints(&points.data()->x, static_cast<int>(points.size()), &out.data()->x, pose, 2, view.width,
                              view.height, view.fx, view.fy, view.cx, view.cy, view.k1, view.k2, view.p1, view.p2,
                              view.k3);
}

std::vector<TexProjectionPoint> ProjectPointsToView(IRecDevice* device, const RecMesh2& mesh,
                                                    const ColourView& view)
{
    const int32_t pointCount = mesh.PointCount();
    std::vector<TexProjectionPoint> projected(static_cast<size_t>(pointCount));
    std::vector<Float3> scaled(static_cast<size_t>(pointCount));
    for (int32_t i = 0; i < pointCount; ++i) {
        const Float3 t = Transform(view.meshToSensor, mesh.GetPoint(i).position);
        projected[i].transformed = t;
        scaled[i] = {-t.x * kDeviceScale, t.y * kDeviceScale, t.z * kDeviceScale};
    }

    std::vector<Float2> pixels(static_cast<size_t>(pointCount));
    RecCoordinateMapper mapper(device);
    if (pointCount > 0)
        mapper.ProjectPointsToColor(&scaled.data()->x, pointCount, &pixels.data()->u); // a failed batch keeps (0, 0)
    for (int32_t i = 0; i < pointCount; ++i) {
        // Pixel (960, 270) in a 1920x1080 image gives u = 0.5 and v = 0.25, stored as 0.75 because
        // the stored v runs upwards. The borders count as inside, and a NaN fails the range test.
        const float u = pixels[i].u / float(view.width);
        const float v = pixels[i].v / float(view.height);
        projected[i].inside = u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
        projected[i].u = u;
        projected[i].v = 1.0f - v;
    }

    // Three entries per face, in face order. A corner with an invalid point index still adds a
    // placeholder, because the task is given FaceCount() triangles and a skipped entry would shift
    // all later ones.
    std::vector<Float3> triangles;
    triangles.reserve(static_cast<size_t>(mesh.FaceCount()) * 3);
    for (int32_t f = 0; f < mesh.FaceCount(); ++f) {
        for (const RecMesh2::Corner& corner : mesh.GetFace(f).corners) {
            const bool known = corner.point >= 0 && corner.point < pointCount;
            triangles.push_back(known ? scaled[corner.point] * kTaskScale : Float3{});
        }
    }
    float pose[16];
    for (int k = 0; k < 16; ++k)
        pose[k] = view.pose[k];
    // Only the translation column is scaled; the rotation part has no unit.
    pose[12] *= kTaskScale;
    pose[13] *= kTaskScale;
    pose[14] *= kTaskScale;

    std::vector<Float3> projectedTriangles;
    ProjectForTask(triangles, projectedTriangles, pose, view);
    // The mesh's depth has to be rendered before any point is tested against it. The task gets a
    // raw pointer to projectedTriangles, so that vector stays alive until Release.
    OrbDepthOccluding task;
    task.AllocateTarget(view.width, view.height);
    task.SetInput(projectedTriangles.data(), mesh.FaceCount());
    task.Render();

    std::vector<Float3> taskPoints(scaled.size());
    for (size_t i = 0; i < scaled.size(); ++i)
        taskPoints[i] = scaled[i] * kTaskScale;
    std::vector<Float3> projectedPoints;
    ProjectForTask(taskPoints, projectedPoints, pose, view);
    std::vector<uint8_t> flags(projectedPoints.size(), 0);
    if (!projectedPoints.empty())
        task.ProjectToBuffer(projectedPoints.data(), static_cast<int>(projectedPoints.size()), flags.data());
    for (size_t i = 0; i < projected.size(); ++i) {
        // Either of the two low bits hides the point: a flag of 2 does, a flag of 4 does not.
        // Points outside the image keep occluded = false, as inside already rules them out.
        if (projected[i].inside)
            projected[i].occluded = (flags[i] & 0x3) != 0;
    }
    task.Release();
    return projected;
}

// A corner whose index is negative or too large gets a shared record that is not inside, so its
// face ends up untextured. The result otherwise refers into points, which must outlive it.
const TexProjectionPoint& PointOf(const std::vector<TexProjectionPoint>& points, const RecMesh2::Corner& corner)
{
    static const TexProjectionPoint none;
    return corner.point >= 0 && static_cast<size_t>(corner.point) < points.size() ? points[corner.point] : none;
}

// Besides returning the records, this overwrites each face's tag, which AssignViewTexCoords reads
// afterwards.
std::vector<TexProjectionFace> ClassifyFacesForView(RecMesh2& mesh, const std::vector<TexProjectionPoint>& points)
{
    std::vector<TexProjectionFace> faces(static_cast<size_t>(mesh.FaceCount()));
    for (int32_t f = 0; f < mesh.FaceCount(); ++f) {
        RecMesh2::Face& face = mesh.GetFace(f);
        const TexProjectionPoint& a = PointOf(points, face.corners[0]);
        const TexProjectionPoint& b = PointOf(points, face.corners[1]);
        const TexProjectionPoint& c = PointOf(points, face.corners[2]);
        TexProjectionFace& record = faces[f];
        record.allInside = a.inside && b.inside && c.inside;
        record.anyOccluded = a.occluded || b.occluded || c.occluded;
        bool facesCamera = false;
        if (record.allInside && !record.anyOccluded) {
            // This is the reverse of the usual (b - a) x (c - a), so a positive z means that the
            // usual normal points back towards the camera. For a = (0,0,1), b = (0,1,1), c =
            // (1,0,1) it gives z = 1, and the face counts as facing.
            const Float3 n = vmesh::Cross(b.transformed - c.transformed, a.transformed - b.transformed);
            const float length = vmesh::Length(n);
            // A face without area has a zero normal; skipping the division leaves 0, which is not
            // above 0, so its tag becomes -1.
            record.facing = length > 0.0f ? n.z / length : n.z;
            facesCamera = record.facing > 0.0f;
        }
        face.tag = facesCamera ? 0 : -1;
    }
    return faces;
}

// Coordinates are not shared between faces: with only the placeholder present, the first textured
// face gets 1 to 3 and the next 4 to 6.
void AssignViewTexCoords(RecMesh2& mesh, const std::vector<TexProjectionPoint>& points,
                         const std::vector<TexProjectionFace>& faces)
{
    for (int32_t f = 0; f < mesh.FaceCount(); ++f) {
        const bool textured = mesh.GetFace(f).tag >= 0 && faces[f].allInside;
        for (int32_t corner = 0; corner < 3; ++corner) {
            if (!textured) {
                mesh.SetCornerTexCoord(f, corner, 0);
                continue;
            }
            const TexProjectionPoint& point = PointOf(points, mesh.GetFace(f).corners[corner]);
            mesh.AddTexCoord(Float2{point.u, point.v});
            // The index is that of the coordinate just appended, so nothing may be added between
            // the two calls.
            mesh.SetCornerTexCoord(f, corner, mesh.TexCoordCount() - 1);
        }
    }
}

} // namespace

bool RecMesh2::GenerateTexCoords(IRecDevice* device, RecMesh2& mesh, const ColourView& view)
{
    // Goes in first, so that in a mesh without earlier coordinates it takes index 0, the one
    // untextured corners are pointed at.
    mesh.AddTexCoord(Float2{-1.0f, -1.0f});
    LogHub::Progress(0.45f, "Generate texturing info");
    const std::vector<TexProjectionPoint> points = ProjectPointsToView(device, mesh, view);
    const std::vector<TexProjectionFace> faces = ClassifyFacesForView(mesh, points);
    LogHub::Progress(0.75f, "Generate texture coordinates");
    AssignViewTexCoords(mesh, points, faces);
    return true;
}
