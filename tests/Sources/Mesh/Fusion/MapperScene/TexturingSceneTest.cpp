// The whole single-resolution texturing of a rendered scene: every face's
// view against an outside ray caster (Embree), and held-out renders of the
// textured mesh against the truth.
#include "tests/Sources/Mesh/Fusion/MapperScene/TexturingScene.h"

#include "Sources/Mesh/Fusion/TextureMapper.h"
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"

#include <embree3/rtcore.h>
#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <limits>

using vmesh::Float3;

namespace {

using namespace texturingscene;

// Holds one triangle mesh as an Embree scene for the whole life of the object. The constructor
// copies positions and indices into buffers that Embree allocates, so the source mesh is not
// needed afterwards.
class EmbreeMesh
{
public:
    explicit EmbreeMesh(const OrbMesh& mesh)
    {
        m_device = rtcNewDevice(nullptr);
        m_scene = rtcNewScene(m_device);
        RTCGeometry geometry = rtcNewGeometry(m_device, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                              3 * sizeof(float), mesh.Positions().size()));
        for (size_t i = 0; i < mesh.Positions().size(); ++i) {
            v[3 * i] = mesh.Positions()[i].x;
            v[3 * i + 1] = mesh.Positions()[i].y;
            v[3 * i + 2] = mesh.Positions()[i].z;
        }
        auto* t = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                                                 3 * sizeof(uint32_t), mesh.Faces().size()));
        for (size_t f = 0; f < mesh.Faces().size(); ++f)
            for (int k = 0; k < 3; ++k)
                t[3 * f + size_t(k)] = uint32_t(mesh.Vertices()[size_t(mesh.Faces()[f].corner[k])].position);
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(m_scene, geometry);
        // The scene keeps its own reference once the geometry is attached, so the local one is
        // dropped here. Rays may be cast only after the scene commit that follows.
        rtcReleaseGeometry(geometry);
        rtcCommitScene(m_scene);
    }
    ~EmbreeMesh()
    {
        rtcReleaseScene(m_scene);
        rtcReleaseDevice(m_device);
    }
    // Distance to the first hit along a unit direction; infinity for none.
    float Cast(const Float3& origin, const Float3& direction) const
    {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        RTCRayHit rh{};
        rh.ray.org_x = origin.x, rh.ray.org_y = origin.y, rh.ray.org_z = origin.z;
        rh.ray.dir_x = direction.x, rh.ray.dir_y = direction.y, rh.ray.dir_z = direction.z;
        rh.ray.tnear = 0.0f;
        rh.ray.tfar = std::numeric_limits<float>::infinity();
        rh.ray.mask = 0xFFFFFFFFu;
        // The zeroed struct would read as a hit on geometry 0, so a miss shows only if the id
        // starts out invalid.
        rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rh.hit.primID = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(m_scene, &context, &rh);
        // On a hit Embree shortens tfar to the hit's ray parameter, which is a distance because
        // the direction has unit length.
        return rh.hit.geomID == RTC_INVALID_GEOMETRY_ID ? std::numeric_limits<float>::infinity() : rh.ray.tfar;
    }

private:
    RTCDevice m_device = nullptr;
    RTCScene m_scene = nullptr;
};

// The matrix is column-major with the translation in elements 12 to 14. It takes world points to
// camera space, and the bottom row is not used.
Float3 Apply(const std::array<float, 16>& m, const Float3& p)
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// The world point that the pose maps to the camera's origin. Using the transpose as the inverse
// needs a pure rotation: with no rotation and t = (0, 0, 2) the eye is at (0, 0, -2).
Float3 Eye(const View& view)
{
    const auto& m = view.pose;
    // -R^T t
    return {-(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]), -(m[4] * m[12] + m[5] * m[13] + m[6] * m[14]),
            -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14])};
}

// Per face, the most frontal view (the later of equal ones) in which every
// corner is inside the image and the first thing its ray meets; -1 none.
std::vector<int32_t> RayCastBestViews(const OrbMesh& mesh, const std::vector<View>& views)
{
    const EmbreeMesh caster(mesh);
    const size_t positions = mesh.Positions().size();
    // Visibility is kept per view and position, so faces that share a corner share its one ray.
    std::vector<std::vector<uint8_t>> seen(views.size(), std::vector<uint8_t>(positions, 0));
    for (size_t v = 0; v < views.size(); ++v) {
        const Float3 eye = Eye(views[v]);
        for (size_t p = 0; p < positions; ++p) {
            const Float3 c = Apply(views[v].pose, mesh.Positions()[p]);
            // Written as a negation so that a NaN depth is skipped too. It also keeps the division
            // below away from zero.
            if (!(c.z > 0.0f))
                continue;
            const float px = kFocal * c.x / c.z + (kWidth - 1) / 2.0f, py = kFocal * c.y / c.z + (kHeight - 1) / 2.0f;
            if (px < 0.0f || py < 0.0f || px > kWidth - 1 || py > kHeight - 1)
                continue;
            // The length cannot be zero: a point at the eye would have c.z = 0 and was skipped
            // above.
            const Float3 toPoint = mesh.Positions()[p] - eye;
            const float distance = vmesh::Length(toPoint);
            // The ray also meets the point's own faces, at roughly this distance, hence the 0.001
            // slack. At distance 0.5 a first hit at 0.4995 counts as seen and one at 0.498 as
            // hidden. A ray that slips past an edge returns infinity and counts as seen.
            seen[v][p] = caster.Cast(eye, toPoint * (1.0f / distance)) >= distance - 1e-3f;
        }
    }
    std::vector<int32_t> best(mesh.Faces().size(), -1);
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        float quality = -100.0f;
        for (size_t v = 0; v < views.size(); ++v) {
            int32_t p[3];
            bool visible = true;
            for (int k = 0; k < 3; ++k) {
                p[k] = mesh.Vertices()[size_t(mesh.Faces()[f].corner[k])].position;
                visible = visible && seen[v][size_t(p[k])];
            }
            if (!visible)
                continue;
            const Float3 c0 = Apply(views[v].pose, mesh.Positions()[size_t(p[0])]);
            const Float3 c1 = Apply(views[v].pose, mesh.Positions()[size_t(p[1])]);
            const Float3 c2 = Apply(views[v].pose, mesh.Positions()[size_t(p[2])]);
            const Float3 n = vmesh::NormalizedOrZero(vmesh::Cross(c1 - c0, c2 - c0));
            // The camera looks along +z, so a face turned towards it has a negative n.z, and -n.z
            // reaches 1 when it is square to the view axis. Back faces and edge-on ones fail the
            // first test.
            if (-n.z > 0.0f && -n.z >= quality) {
                quality = -n.z;
                best[f] = int32_t(v);
            }
        }
    }
    return best;
}

TEST(TexturingScene, FacesTakeTheMostFrontalUnoccludedViewAndHeldOutViewsMatchTheTruth)
{
    const Scene scene = Build();
    ASSERT_GT(scene.mesh.Faces().size(), 20000u);

    fusiontest::SoupFusion fusion;
    auto preset = fusiontest::PlainPreset();
    preset->TextureMesh = 1;
    // The expected views judge each face on its own, without regard to its neighbours, so the
    // comparison runs with the energy optimisation off.
    preset->EnableEnergyOptimization = 0;
    preset->EnablePoissonBlending = false;
    fusion.SetPreset(preset);
    *fusion.GetMesh() = scene.mesh;
    StreamCameraParams camera;
    camera.width = kWidth;
    camera.height = kHeight;
    camera.fx = camera.fy = kFocal;
    // Must match the projection in RayCastBestViews, where pixel centres run from 0 to kWidth - 1.
    camera.cx = (kWidth - 1) / 2.0f;
    camera.cy = (kHeight - 1) / 2.0f;
    std::vector<Image> shots;
    // Shots go in with the same order as the views, so a shot's index is its view's index. The tag
    // comparison and the held-out renders rely on that.
    for (size_t v = 0; v < scene.views.size(); ++v) {
        shots.push_back(RenderTruth(scene.mesh, scene.views[v], scene.gains[v]));
        FusionShot shot = FusionShot::Default();
        shot.SetSize(kWidth, kHeight);
        shot.SetColourCamera(camera);
        shot.SetDepthCamera(camera);
        shot.SetPose(scene.views[v].pose);
        shot.SetData(shots.back().bgra); // raw 4-byte pixels
        fusion.FirstShots().push_back(std::move(shot));
    }
    // With false the outcome is the return value, so the mesh can be read straight away.
    ASSERT_TRUE(fusion.StartTexturing(false, nullptr));
    const OrbMesh& textured = *fusion.GetMesh();
    // Faces are compared by index below, which needs equal counts.
    ASSERT_EQ(textured.Faces().size(), scene.mesh.Faces().size());

    const std::vector<int32_t> expected = RayCastBestViews(scene.mesh, scene.views);
    size_t agree = 0, seenByNone = 0;
    for (size_t f = 0; f < expected.size(); ++f) {
        agree += textured.Faces()[f].tag == expected[f];
        seenByNone += expected[f] < 0;
    }
    const double share = double(agree) / double(expected.size());
    // One face in a hundred may differ, for instance where a corner lies right at the occlusion
    // tolerance: 200 of 20001.
    EXPECT_GE(share, 0.99) << agree << " of " << expected.size() << " faces (" << seenByNone << " seen by none)";

    QDir().mkpath(QStringLiteral("texturing_scene"));
    // These point into shots, which must not grow from here on.
    std::vector<const Image*> shotImages;
    for (const Image& image : shots)
        shotImages.push_back(&image);
    for (size_t h = 0; h < scene.heldOut.size(); ++h) {
        const Image truth = RenderTruth(scene.mesh, scene.heldOut[h]);
        const Image rendered = RenderTextured(textured, scene.heldOut[h], shotImages);
        const double psnr = Psnr(truth, rendered);
        // For a peak of 255, 30 dB is a root mean square error of about 8 levels. A failure here
        // does not stop the test, so both images are still written for comparison.
        EXPECT_GE(psnr, 30.0) << "held-out view " << h;
        const std::string stem = "texturing_scene/held_out_" + std::to_string(h);
        EXPECT_TRUE(SavePng(truth, (stem + "_truth.png").c_str()));
        EXPECT_TRUE(SavePng(rendered, (stem + "_textured.png").c_str()));
        std::printf("held-out view %zu: PSNR %.2f dB\n", h, psnr);
    }
}

} // namespace
