// Whole runs on this machine's OpenCL device (PoCL in CI): a volume holding
// an analytic sphere, and the test scene's orbit fused from PNG depth
// files, each turned into a mesh and saved, the files read back by admesh
// and tinyobjloader.
#include "Sources/Mesh/Fusion/OrbImageSeqFusion.h"
#include "Sources/Mesh/FusionImp/FusionStateStream.h"
#include "Sources/Utils/PngFiles/PngFile.h"
#include "tests/Sources/Mesh/FusionImp/StateFixture.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiny_obj_loader.h>

#include <cmath>
#include <cstring>
#include <fstream>

namespace {

using trackertest::FusionLayer;
using vmesh::Float3;

// Collects the event codes in order of arrival. It has neither lock nor wait, so it suits only
// calls whose events are in by the time the codes are read.
struct Events : IOrbFusionListener
{
    void OnFusionEvent(int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

// admesh's report on an STL file.
QString Admesh(const QString& path)
{
    QProcess admesh;
    admesh.start("admesh", {path});
    // Waits up to two minutes. A program that cannot be started or does not finish in time gives
    // an empty report, which the callers assert against.
    if (!admesh.waitForFinished(120000))
        return {};
    return QString::fromUtf8(admesh.readAllStandardOutput());
}

// Finds the first number after the label, whether a colon or an equals sign stands between:
// "Number of parts : 1" gives 1. A missing label gives NaN, which fails both EXPECT_EQ and
// EXPECT_NEAR, so a changed report cannot pass unnoticed.
double ReportValue(const QString& report, const QString& label)
{
    const QRegularExpression pattern(QRegularExpression::escape(label) + "\\s*[:=]\\s*([-+0-9.eE]+)");
    const QRegularExpressionMatch match = pattern.match(report);
    return match.hasMatch() ? match.captured(1).toDouble() : std::nan("");
}

// Positions of a binary STL, three per facet.
std::vector<Float3> StlCorners(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    uint32_t count = 0;
    // A binary STL has an 80-byte header, then the facet count as a 32-bit little-endian number,
    // then the facets from byte 84 on.
    std::memcpy(&count, bytes.constData() + 80, 4);
    std::vector<Float3> corners;
    // The size check ends the loop at the last whole facet if the file is shorter than its count
    // says.
    for (uint32_t f = 0; f < count && 84 + 50 * (f + 1) <= uint32_t(bytes.size()); ++f)
        for (int c = 0; c < 3; ++c) {
            Float3 p;
            // A facet takes 50 bytes: a 12-byte normal, three corners of 12 bytes and 2 bytes of
            // attributes. Corner 1 of facet 0 therefore starts at 84 + 12 + 12 = 108. The copy
            // relies on Float3 being three packed floats.
            std::memcpy(&p, bytes.constData() + 84 + 50 * f + 12 + 12 * c, 12);
            corners.push_back(p);
        }
    return corners;
}

// Starts inside out, so the first point added sets both ends. With no points Size is hugely
// negative, and a lower bound on it fails as it should.
struct Extent
{
    Float3 min{1e30f, 1e30f, 1e30f};
    Float3 max{-1e30f, -1e30f, -1e30f};
    void Add(const Float3& p)
    {
        for (int a = 0; a < 3; ++a) {
            min[a] = std::min(min[a], p[a]);
            max[a] = std::max(max[a], p[a]);
        }
    }
    float Size(int axis) const { return max[axis] - min[axis]; }
};

// Goes from face corner to vertex record to position, so positions used only by deleted faces do
// not widen the box.
Extent LiveExtent(const OrbMesh& mesh)
{
    Extent e;
    for (size_t f = 0; f < mesh.Faces().size(); ++f)
        if (!mesh.IsFaceDeleted(f))
            for (int c = 0; c < 3; ++c)
                e.Add(mesh.Positions()[static_cast<size_t>(
                    mesh.Vertices()[static_cast<size_t>(mesh.Faces()[f].corner[c])].position)]);
    return e;
}

class FusionEndToEnd : public FusionLayer
{
};

// A 64³ volume of 0.5 m holding the signed distance of a 0.15 m sphere.
TEST_F(FusionEndToEnd, AnalyticSphereSavesAsOneOutwardClosedPart)
{
    constexpr int kRes = 64;
    constexpr float kEdge = 0.5f, kRadius = 0.15f, kTruncation = 0.02f;
    // The image size and resolution given here are repeated in the tracker's Init below; keep the
    // two in step.
    fusionstate::State state = statefixture::MakeState(false, 16, 12, kRes);
    state.header.volumeSize = {kEdge, kEdge, kEdge};
    state.header.truncationDistance = kTruncation;
    fusionstate::ImageRecord& volume = state.buffers.volume;
    // A voxel is two 16-bit numbers, 4 bytes, so this is the row length in voxels, including any
    // padding at the row's end.
    const int stride = volume.step / 4;
    const float cell = kEdge / kRes;
    int16_t* voxels = reinterpret_cast<int16_t*>(volume.data.data());
    for (int z = 0; z < kRes; ++z)
        for (int y = 0; y < kRes; ++y)
            for (int x = 0; x < kRes; ++x) {
                // Samples at the voxel's centre with the origin in the middle of the volume: with
                // cells of 7.8 mm, x = 0 lies at -0.246 m.
                const float px = (x + 0.5f) * cell - kEdge / 2, py = (y + 0.5f) * cell - kEdge / 2,
                            pz = (z + 0.5f) * cell - kEdge / 2;
                const float distance = std::sqrt(px * px + py * py + pz * pz) - kRadius;
                // Positive outside the sphere, negative inside, and cut off at one truncation
                // distance. A voxel 0.01 m outside gets 0.5, stored as 16383; the clamp keeps the
                // product within 16 bits.
                const float tsdf = std::max(-1.0f, std::min(1.0f, distance / kTruncation));
                const size_t element = static_cast<size_t>((z * kRes + y) * stride + x);
                voxels[2 * element] = static_cast<int16_t>(tsdf * 32767.0f);
                voxels[2 * element + 1] = 1;
            }
    // The volume reaches the tracker through the state stream, so the test needs no camera frames.
    // ReadState answers 0 on success.
    QByteArray stream;
    QBuffer out(&stream);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(fusionstate::WriteState(&out, state));
    out.close();
    auto tracker = std::make_unique<FusionTracker>();
    ASSERT_TRUE(tracker->Init(nullptr, 16, 12, kRes, kRes, kRes, {kEdge, kEdge, kEdge}));
    QBuffer in(&stream);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    ASSERT_EQ(tracker->ReadState(&in), 0);

    OrbFusion fusion;
    auto preset = std::make_shared<Preset>();
    fusion.SetPreset(preset);
    // The fusion owns the tracker from here on; the local pointer is empty afterwards.
    fusion.SetTracker(std::move(tracker));
    ASSERT_TRUE(fusion.CreateMesh());
    const Extent extent = LiveExtent(*fusion.GetMesh());
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(extent.Size(axis), 2 * kRadius, 2 * cell) << axis;

    QTemporaryDir dir;
    ASSERT_TRUE(fusion.SaveModel(dir.filePath("sphere.stl"), 2048, false, true));
    const QString report = Admesh(dir.filePath("sphere.stl"));
    ASSERT_FALSE(report.isEmpty());
    EXPECT_EQ(ReportValue(report, "Number of parts"), 1.0) << report.toStdString();
    EXPECT_EQ(ReportValue(report, "Facets reversed"), 0.0) << report.toStdString();
    EXPECT_EQ(ReportValue(report, "Backwards edges"), 0.0) << report.toStdString();
    // The file is in millimetres, so the radius is 150 and the volume about 14.14 million cubic
    // millimetres; 2 percent allows for the flat facets and the voxel grid.
    const double expected = 4.0 / 3.0 * M_PI * std::pow(kRadius * 1000.0, 3);
    EXPECT_NEAR(ReportValue(report, "Volume"), expected, 0.02 * expected) << report.toStdString();
    // Outward winding: the enclosed volume of the saved facets is positive.
    const std::vector<Float3> corners = StlCorners(dir.filePath("sphere.stl"));
    // Each facet adds six times the signed volume of the tetrahedron it forms with the origin.
    // Inward facets would turn the sum negative, which the comparison with the positive volume
    // catches.
    double signed6 = 0.0;
    for (size_t i = 0; i + 2 < corners.size(); i += 3)
        signed6 += vmesh::Dot(corners[i], vmesh::Cross(corners[i + 1], corners[i + 2]));
    EXPECT_NEAR(signed6 / 6.0, expected, 0.02 * expected);
}

// Writes one depth PNG per pose and a list that pairs each with its time in seconds: pose 12 gives
// "0.396000 depth/0012.png". A failed ASSERT leaves only this function, not the calling test, and
// it needs the void return type.
void WriteOrbitFiles(const QTemporaryDir& dir, const std::vector<simscene::Pose>& orbit, int width)
{
    const simscene::Scene scene = fusionscene::Scene();
    const simscene::Intrinsics lens = fusionscene::Lens(width);
    std::string list = "# orbit\n";
    QDir().mkpath(dir.filePath("depth"));
    for (size_t i = 0; i < orbit.size(); ++i) {
        const QString name = QString("depth/%1.png").arg(i, 4, 10, QChar('0'));
        const std::vector<uint16_t> depth = fusionscene::Depth(scene, orbit[i], width);
        ASSERT_TRUE(PngFile::Save(dir.filePath(name).toStdString().c_str(), lens.width, lens.height, true,
                                  depth.data()));
        list += std::to_string(i * 0.033) + " " + name.toStdString() + "\n";
    }
    // The temporary stream is closed at the end of the statement, so the list is complete on disk
    // when the function returns.
    std::ofstream(dir.filePath("list.txt").toStdString()) << list;
}

TEST_F(FusionEndToEnd, OrbitMeshSavesInMillimetresOnMappedAxes)
{
    const std::vector<simscene::Pose> orbit = fusionscene::Orbit();
    const simscene::Intrinsics lens = fusionscene::Lens(320);
    QTemporaryDir dir;
    WriteOrbitFiles(dir, orbit, 320);

    auto preset = std::make_shared<Preset>();
    static_cast<FusionPreset&>(*preset) = trackertest::DefaultPreset();
    preset->MaxGPUVoxels = 512;
    // With a box of 0.64 m this makes 128 voxels an edge.
    preset->VoxelsPerMeter = 200;
    preset->VolumeBoxMinX = preset->VolumeBoxMinY = -0.32f;
    preset->VolumeBoxMaxX = preset->VolumeBoxMaxY = 0.32f;
    preset->VolumeBoxMinZ = 0.38f;
    preset->VolumeBoxMaxZ = 1.02f;
    preset->SmallConnectedComponentSizeBeforePoisson = 50;
    preset->SmallConnectedComponentSize = 50;
    OrbImageSeqFusion fusion;
    // The test writes no none.xml, so Init has to succeed without that file.
    ASSERT_TRUE(fusion.Init(preset, dir.filePath("none.xml")));
    // The depth size and lens have to be those the PNG files were drawn with, or the depth would
    // unproject to a different shape.
    fusion.SetParameters(640, 480, lens.width, lens.height, float(lens.fx), float(lens.fy), float(lens.ppx),
                         float(lens.ppy));
    ASSERT_TRUE(fusion.LoadList(dir.filePath("list.txt").toStdString(), 1.0f, false));
    ASSERT_TRUE(fusion.PrepareFrames());
    ASSERT_TRUE(fusion.CreateVolume());
    // Frames are processed one by one on this thread, so the volume is complete when the loop
    // ends.
    for (int i = 0; i < fusion.GetFrameCount(); ++i)
        fusion.ProcessNext();

    // Added after the frames so that the list holds the events of the mesh step alone.
    Events events;
    fusion.AddListener(&events);
    ASSERT_TRUE(fusion.CreateMeshAsync(false));
    EXPECT_EQ(events.codes, std::vector<int>{MeshCreated});
    fusion.RemoveListener(&events);
    // A copy taken before saving: it is the reference for both files and for the check that saving
    // leaves the mesh as it was.
    const OrbMesh metres(*fusion.GetMesh());
    const Extent extent = LiveExtent(metres);
    // The scene's box stands 0.2 m tall (y) over the table: the fused
    // surface spans at least that.
    ASSERT_GT(extent.Size(1), 0.19f);

    ASSERT_TRUE(fusion.SaveModel(dir.filePath("scene.stl"), 2048, false, true));
    // Saved from the same mesh as the STL, so a first save that left it in millimetres would also
    // show here as a scale wrong by 1000.
    ASSERT_TRUE(fusion.SaveModel(dir.filePath("scene.obj"), 2048, false, true));
    EXPECT_EQ(fusion.GetMesh()->Positions(), metres.Positions()) << "the mesh is back in metres";

    const QString report = Admesh(dir.filePath("scene.stl"));
    ASSERT_FALSE(report.isEmpty());
    // STL axes (-x, -z, -y) in millimetres.
    EXPECT_NEAR(ReportValue(report, "Min X"), -extent.max.x * 1000.0, 0.01);
    // Negating an axis swaps its ends: an x range of -0.1 to 0.3 m is saved as -300 to 100 mm, so
    // the largest value comes from the mesh's smallest.
    EXPECT_NEAR(ReportValue(report, "Max X"), -extent.min.x * 1000.0, 0.01);
    EXPECT_NEAR(ReportValue(report, "Min Y"), -extent.max.z * 1000.0, 0.01);
    EXPECT_NEAR(ReportValue(report, "Max Y"), -extent.min.z * 1000.0, 0.01);
    EXPECT_NEAR(ReportValue(report, "Min Z"), -extent.max.y * 1000.0, 0.01);
    EXPECT_NEAR(ReportValue(report, "Max Z"), -extent.min.y * 1000.0, 0.01);
    // The counts agree only if deleted faces stay out of the file and no live face is dropped.
    EXPECT_EQ(ReportValue(report, "Number of facets"), static_cast<double>(metres.LiveFaceCount()));

    // OBJ: millimetres with y and z turned over.
    tinyobj::ObjReader reader;
    ASSERT_TRUE(reader.ParseFromFile(dir.filePath("scene.obj").toStdString())) << reader.Error();
    Extent obj;
    // A flat array of floats, three to a vertex.
    const auto& v = reader.GetAttrib().vertices;
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        obj.Add(Float3{v[i], v[i + 1], v[i + 2]});
    EXPECT_NEAR(obj.min.x, extent.min.x * 1000.0f, 0.01f);
    EXPECT_NEAR(obj.max.x, extent.max.x * 1000.0f, 0.01f);
    EXPECT_NEAR(obj.min.y, -extent.max.y * 1000.0f, 0.01f);
    EXPECT_NEAR(obj.max.z, -extent.min.z * 1000.0f, 0.01f);
    // Faces are summed over the shapes, so the check holds however the file groups them.
    size_t objFaces = 0;
    for (const auto& shape : reader.GetShapes())
        objFaces += shape.mesh.num_face_vertices.size();
    EXPECT_EQ(objFaces, metres.LiveFaceCount());
}

} // namespace
