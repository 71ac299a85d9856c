/*
 * Checks the two marching cubes passes against host functions and the finished surface against
 * admesh. The first pass lists occupied voxels with their vertex counts, ComputeVertexOffsets
 * turns the counts into offsets and a total, and the second pass writes triangles using those
 * offsets. Occupied runs the first kernel directly so its counters can be read, while Extract goes
 * through the launchers for the whole chain. Device lists come in no fixed order, so they are
 * sorted or looked up before being compared with the host's.
 */
#include "Sources/Mesh/FusionImp/OPENCL/MarchingCubesTables.h"
#include "tests/Kernels/OPENCL/VolumeTestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <utility>

using namespace kerneltest;
namespace fk = fusionkernels;

namespace {

class MarchingCubesKernels : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(InitLaunchers({{"marchingcubes", {"getOccupiedVoxelsKernel", "generateTriangles"}}}));
    }
    static void TearDownTestSuite() { ReleaseLaunchers(); }

    // Uploads both lookup tables afresh for each test, which needs the device that SetUpTestSuite
    // brought up.
    void SetUp() override
    {
        const auto& counts = marchingcubes::VertexCountTable();
        const auto& triangles = marchingcubes::TriangleTable();
        countTable_ = Up(std::vector<int>(counts.begin(), counts.end()));
        triangleTable_ = Up(std::vector<int>(triangles.begin(), triangles.end()));
    }

    DeviceArray<int> countTable_, triangleTable_;
};

// Negative, so it cannot be mistaken for a voxel number, a vertex count or the w of 1 in a written
// vertex.
constexpr int kSentinel = -7;

// A volume with tsdf f(x, y, z) at voxel (x, y, z) and weight 1.
HostVolume Field(int n, const std::function<float(int, int, int)>& f)
{
    HostVolume volume(n, n, n);
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Clamped to [-1, 1] before packing, so f may return any distance.
                volume.At(x, y, z)[0] = fk::fk_pack_tsdf(std::max(-1.f, std::min(1.f, f(x, y, z))));
                volume.At(x, y, z)[1] = 1;
            }
    return volume;
}

// Occupied voxels by the twin: (voxel number, vertex count) in voxel order.
std::vector<std::pair<int, int>> OccupiedOnHost(const HostVolume& v)
{
    std::vector<std::pair<int, int>> occupied;
    const int* table = marchingcubes::VertexCountTable().data();
    for (int z = 0; z < v.Z; ++z)
        for (int y = 0; y < v.Y; ++y)
            for (int x = 0; x < v.X; ++x) {
                // The voxel number below runs x first, then y, then z: in a volume of 4 voxels a
                // side, (1, 1, 1) is 16 + 4 + 1 = 21. Visiting voxels in this order leaves the
                // list sorted, as comparing with Entries requires.
                const int count = fk::fk_voxel_vertex_count(v.data.data(), v.X, v.X, v.Y, v.Z, table, x, y, z);
                if (count > 0)
                    occupied.emplace_back((z * v.Y + y) * v.X + x, count);
            }
    return occupied;
}

struct Pass
{
    int outputCount = -1;
    std::vector<int> indices, counts, counters;
};

// The kernel's global and finished-group counters, kept across runs.
struct Counters
{
    // Both start at 0 and the host does not reset them between runs, so a second run counts
    // correctly only if the kernel put them back.
    DeviceArray<int> global = Up(std::vector<int>(1, 0)), done = Up(std::vector<int>(1, 0));
};

// The first pass straight on the kernel, with counters the test can inspect.
Pass Occupied(const DeviceArray2D<VolumeElement>& volume, int n, int capacity, int maxSize,
              const DeviceArray<int>& countTable, Counters& counters)
{
    // capacity sizes the lists, while maxSize is the limit the kernel is given. With maxSize
    // smaller, a write past the limit lands in sentinel entries and can be detected.
    DeviceArray<int> indices = Up(std::vector<int>(capacity, kSentinel)), counts = Up(std::vector<int>(capacity, kSentinel));
    DeviceArray<int> output = Up(std::vector<int>(1, -1));
    EXPECT_TRUE((Args() << volume.Buffer() << static_cast<int>(volume.ElementStep()) << n << n << n << indices << counts
                        << maxSize << countTable << counters.global << counters.done << output)
                    .Run("marchingcubes", "getOccupiedVoxelsKernel", n, n));
    Pass pass;
    pass.outputCount = Down(output)[0];
    pass.indices = Down(indices);
    pass.counts = Down(counts);
    pass.counters = {Down(counters.global)[0], Down(counters.done)[0]};
    return pass;
}

// Pairs up the filled part of the lists and sorts it, because the order in which work items append
// is not fixed. A negative outputCount gives an empty list.
std::vector<std::pair<int, int>> Entries(const Pass& pass)
{
    std::vector<std::pair<int, int>> entries;
    for (int i = 0; i < pass.outputCount; ++i)
        entries.emplace_back(pass.indices[i], pass.counts[i]);
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A wavy surface crossing a cube of n voxels, with some unobserved voxels.
HostVolume Wavy(int n)
{
    // The surface lies near z = n / 2, shifted by up to 2 voxels; dividing by 3 makes the value
    // reach 1 three voxels away from it.
    HostVolume v = Field(n, [n](int x, int y, int z) {
        return (z - n / 2.f - 2.f * std::sin(x * 0.5f) * std::cos(y * 0.3f)) / 3.f;
    });
    // Each voxel holds two values, tsdf then weight, so 2 * i + 1 is a weight. For n = 8 this
    // clears voxels 0, 97, 194, 291, 388 and 485.
    for (int i = 0; i < n * n * n; i += 97)
        v.data[2 * i + 1] = 0;
    return v;
}

} // namespace

TEST_F(MarchingCubesKernels, OccupiedVoxelsMatchTheTwinAndCountersReArm)
{
    // Against groups of 32 x 8, 8 is narrower than one group, 33 fits neither dimension and 40
    // fits just the second.
    for (int n : {8, 33, 40}) {
        const HostVolume host = Wavy(n);
        DeviceArray2D<VolumeElement> volume = host.Upload();
        Counters counters;
        const auto expected = OccupiedOnHost(host);
        ASSERT_FALSE(expected.empty());
        // The second run takes the counters as the first left them; stale values would spoil its
        // count.
        for (int run = 0; run < 2; ++run) {
            const Pass pass = Occupied(volume, n, n * n * n, n * n * n, countTable_, counters);
            EXPECT_EQ(pass.outputCount, static_cast<int>(expected.size())) << n << " run " << run;
            EXPECT_EQ(Entries(pass), expected) << n;
            EXPECT_EQ(pass.counters, (std::vector<int>{0, 0})) << "counters are ready for the next run";
            EXPECT_EQ(pass.indices[expected.size()], kSentinel);
        }
        // The launcher agrees.
        DeviceArray<int> indices(n * n * n), counts(n * n * n);
        EXPECT_EQ(LaunchGetOccupiedVoxels(volume.View(), indices, counts, n, n, n, countTable_),
                  static_cast<int>(expected.size()));
    }
}

TEST_F(MarchingCubesKernels, CubesThatProduceNothing)
{
    const int n = 4;
    // Each case edits a volume that starts wholly outside (0.5, weight 1), and occupied is the
    // count expected from both device and host. A single inside voxel is a corner of the 2 x 2 x 2
    // cubes around it, hence 8. The lambdas use n without capturing it, which works because n is a
    // constant with a constant initialiser.
    struct Case
    {
        const char* what;
        std::function<void(HostVolume&)> edit;
        int occupied;
    } cases[] = {
        {"cleared volume", [](HostVolume& v) { std::fill(v.data.begin(), v.data.end(), 0); }, 0},
        {"all outside", [](HostVolume&) {}, 0},
        {"one corner inside", [](HostVolume& v) { v.At(1, 1, 1)[0] = -16000; }, 8},
        {"sign change with one unobserved corner",
         [](HostVolume& v) {
             // The sign changes between x = 1 and x = 2, so each crossing cube has corners at x =
             // 1. Clearing the weights of that layer rules all of them out.
             for (int z = 0; z < n; ++z)
                 for (int y = 0; y < n; ++y)
                     for (int x = 0; x < n; ++x)
                         v.At(x, y, z)[0] = x < 2 ? -16000 : 16000;
             for (int z = 0; z < n; ++z)
                 for (int y = 0; y < n; ++y)
                     v.At(1, y, z)[1] = 0;
         },
         0},
        {"a corner at exactly 0 is outside", [](HostVolume& v) { v.At(1, 1, 1)[0] = 0; }, 0},
    };
    for (const Case& c : cases) {
        HostVolume host = Field(n, [](int, int, int) { return 0.5f; });
        c.edit(host);
        DeviceArray2D<VolumeElement> volume = host.Upload();
        Counters counters;
        const Pass pass = Occupied(volume, n, 64, 64, countTable_, counters);
        EXPECT_EQ(pass.outputCount, c.occupied) << c.what;
        EXPECT_EQ(static_cast<int>(OccupiedOnHost(host).size()), c.occupied) << c.what;
        EXPECT_EQ(pass.counters, (std::vector<int>{0, 0})) << c.what;
    }
}

TEST_F(MarchingCubesKernels, MaxSizeBoundsTheList)
{
    const int n = 33;
    const HostVolume host = Wavy(n);
    DeviceArray2D<VolumeElement> volume = host.Upload();
    Counters counters;
    const auto expected = OccupiedOnHost(host);
    // A third of the real count, so the limit is sure to be hit.
    const int maxSize = static_cast<int>(expected.size()) / 3;
    const Pass pass = Occupied(volume, n, n * n * n, maxSize, countTable_, counters);
    EXPECT_EQ(pass.outputCount, maxSize);
    // The lists have room for every voxel, so entries past maxSize exist and must still hold the
    // sentinel.
    for (size_t i = maxSize; i < pass.indices.size(); ++i) {
        ASSERT_EQ(pass.indices[i], kSentinel) << i;
        ASSERT_EQ(pass.counts[i], kSentinel) << i;
    }
    // Which voxels make the cut depends on the order of the work items, so membership is tested
    // rather than an exact list.
    const std::set<std::pair<int, int>> all(expected.begin(), expected.end());
    for (const auto& entry : Entries(pass))
        EXPECT_TRUE(all.count(entry)) << entry.first;
    EXPECT_EQ(pass.counters, (std::vector<int>{0, 0}));
}

namespace {

struct Soup
{
    // Vertices counted by the offsets step, even when a capacity limit lets fewer be written.
    int total = 0;
    std::vector<float> points; // x, y, z, w per vertex
};

// Runs the whole chain: occupied voxels, vertex offsets, triangles. capacityLimit caps the
// vertices offered to the last step, and a negative value means the full total. It must not exceed
// the total, because the bounded array shares a buffer of that size.
Soup Extract(const DeviceArray2D<VolumeElement>& volume, int n, const FusionVec3& size, const DeviceArray<int>& counts,
             const DeviceArray<int>& triangles, int capacityLimit = -1)
{
    DeviceArray<int> indices(n * n * n), vertexCounts(n * n * n);
    const int occupied = LaunchGetOccupiedVoxels(volume.View(), indices, vertexCounts, n, n, n, counts);
    Soup soup;
    // With nothing to triangulate the soup stays empty with total 0, and no zero-sized arrays are
    // made.
    if (occupied <= 0)
        return soup;
    // The tracker then works on exactly the occupied entries.
    DeviceArray<int> occupiedIndices(indices.Buffer(), occupied), occupiedCounts(vertexCounts.Buffer(), occupied);
    DeviceArray<int> offsets(occupied);
    soup.total = ComputeVertexOffsets(occupiedCounts, offsets);
    const int capacity = capacityLimit >= 0 ? capacityLimit : soup.total;
    // Sentinels in the output let callers recognise a written vertex by its w of 1.
    soup.points.assign(static_cast<size_t>(4 * soup.total), static_cast<float>(kSentinel));
    DeviceArray<cl_float4> output(soup.total);
    output.Upload(reinterpret_cast<const cl_float4*>(soup.points.data()), soup.total);
    // Same buffer, shorter length: the launcher sees room for capacity vertices, while the
    // download through output covers the full total and would reveal writes beyond the limit.
    DeviceArray<cl_float4> bounded(output.Buffer(), capacity);
    LaunchGenerateTriangles(volume.View(), occupiedIndices, offsets, size, bounded, n, n, n, triangles, counts);
    output.Download(reinterpret_cast<cl_float4*>(soup.points.data()));
    return soup;
}

// Binary STL is an 80-byte header, a 32-bit facet count, then 50 bytes per facet. Fields are
// written one by one, since a struct of twelve floats and a 16-bit integer would normally be
// padded to 52 bytes. Numbers go out in host byte order, and the format expects little-endian.
void WriteBinaryStl(const std::string& path, const std::vector<float>& points, float scale)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    char header[80] = "marching cubes soup";
    std::fwrite(header, 1, 80, file);
    const std::uint32_t triangles = static_cast<std::uint32_t>(points.size() / 12);
    std::fwrite(&triangles, 4, 1, file);
    for (std::uint32_t t = 0; t < triangles; ++t) {
        // The first three floats are the normal, left at zero; the w of each vertex is dropped.
        float facet[12] = {0, 0, 0};
        for (int v = 0; v < 3; ++v)
            for (int c = 0; c < 3; ++c)
                facet[3 + v * 3 + c] = points[(t * 3 + v) * 4 + c] * scale;
        const std::uint16_t attributes = 0;
        std::fwrite(facet, 4, 12, file);
        std::fwrite(&attributes, 2, 1, file);
    }
    std::fclose(file);
}

// The "Final" column of an admesh status line (the last number on it).
double ReportValue(const QString& report, const QString& label)
{
    // The lazy run and the end-of-line anchor pick the last number: a line ending in ": 12 10"
    // yields 10.
    const QRegularExpressionMatch match =
        QRegularExpression(QRegularExpression::escape(label) + QStringLiteral("\\s*:[^\\n]*?(-?[0-9.]+)\\s*$"),
                           QRegularExpression::MultilineOption)
            .match(report);
    // A missing label gives a value that no check here accepts, so it cannot pass as a genuine 0.
    return match.hasMatch() ? match.captured(1).toDouble() : -1e30;
}

} // namespace

TEST_F(MarchingCubesKernels, SphereSoupIsAClosedSolidForAdmesh)
{
    // Radius 20 voxels in a 64^3 volume of 0.64 m (cells of 1 cm), weight 1.
    const int n = 64;
    const float cell = 0.01f, radius = 20.f, trunc = 3.f;
    const HostVolume host = Field(n, [&](int x, int y, int z) {
        // Voxel centres sit half a cell in, which puts the sphere's centre at 32 cells, the middle
        // of the volume.
        const float dx = x + 0.5f - 32.f, dy = y + 0.5f - 32.f, dz = z + 0.5f - 32.f;
        return (std::sqrt(dx * dx + dy * dy + dz * dz) - radius) / trunc;
    });
    DeviceArray2D<VolumeElement> volume = host.Upload();
    const Soup soup = Extract(volume, n, {n * cell, n * cell, n * cell}, countTable_, triangleTable_);
    ASSERT_GT(soup.total, 1000);
    ASSERT_EQ(soup.total % 3, 0);
    for (int v = 0; v < soup.total; ++v) {
        const float* p = &soup.points[4 * v];
        // A sentinel w here would mean that a counted vertex was not written.
        ASSERT_EQ(p[3], 1.f) << v;
        const float dx = p[0] / cell - 32.f, dy = p[1] / cell - 32.f, dz = p[2] / cell - 32.f;
        ASSERT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), radius, 0.5f) << v;
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string stl = dir.filePath(QStringLiteral("sphere.stl")).toStdString();
    WriteBinaryStl(stl, soup.points, 1.f / cell); // in voxel units
    QProcess admesh;
    admesh.start(QStringLiteral("admesh"), {QString::fromStdString(stl)});
    // Also false when admesh cannot be started, so the program must be installed and on the search
    // path.
    ASSERT_TRUE(admesh.waitForFinished(120000));
    ASSERT_EQ(admesh.exitCode(), 0);
    const QString report = QString::fromLocal8Bit(admesh.readAllStandardOutput());
    EXPECT_EQ(ReportValue(report, QStringLiteral("Number of facets")), soup.total / 3) << report.toStdString();
    // Number of parts and the volume share a line: parse those directly.
    const QRegularExpressionMatch parts =
        QRegularExpression(QStringLiteral("Number of parts\\s*:\\s*([0-9]+)")).match(report);
    ASSERT_TRUE(parts.hasMatch()) << report.toStdString();
    EXPECT_EQ(parts.captured(1).toInt(), 1) << report.toStdString();
    // With no disconnected edges each triangle meets a neighbour along all its sides, which is
    // what makes the surface closed.
    EXPECT_EQ(ReportValue(report, QStringLiteral("Facets with 1 disconnected edge")), 0) << report.toStdString();
    EXPECT_EQ(ReportValue(report, QStringLiteral("Facets with 2 disconnected edges")), 0) << report.toStdString();
    EXPECT_EQ(ReportValue(report, QStringLiteral("Facets with 3 disconnected edges")), 0) << report.toStdString();
    // Radius 20 in voxel units gives about 33510, so the 2 % tolerance is about 670. The absolute
    // value ignores the facets' orientation.
    const double volumeExpected = 4.0 / 3.0 * 3.14159265358979 * radius * radius * radius;
    EXPECT_NEAR(std::fabs(ReportValue(report, QStringLiteral("Volume"))), volumeExpected, 0.02 * volumeExpected)
        << report.toStdString();
}

TEST_F(MarchingCubesKernels, TrianglesMatchTheTwinAndStopAtTheCapacity)
{
    const int n = 20;
    const HostVolume host = Wavy(n);
    DeviceArray2D<VolumeElement> volume = host.Upload();
    // Three different sizes give cells of 0.02, 0.025 and 0.03, so swapped axes would show.
    const FusionVec3 size{0.4f, 0.5f, 0.6f};
    const Soup full = Extract(volume, n, size, countTable_, triangleTable_);
    ASSERT_GT(full.total, 30);

    // The twin, per voxel in the order the device listed them: compare as a set of triangles.
    const fk::fvec3 cell = fk::fk_vec(size.x / n, size.y / n, size.z / n);
    std::vector<float> cpu;
    for (const auto& entry : OccupiedOnHost(host)) {
        std::vector<float> points(static_cast<size_t>(4 * entry.second));
        // Each voxel gets its own array, so the offset is 0 and the capacity is that voxel's
        // count.
        fk::fk_generate_voxel_triangles(host.data.data(), n, n, n, entry.first, 0, cell,
                                        marchingcubes::VertexCountTable().data(), marchingcubes::TriangleTable().data(),
                                        points.data(), entry.second);
        cpu.insert(cpu.end(), points.begin(), points.end());
    }
    // Cuts the vertices into triangles of 12 floats and sorts those; the order of vertices within
    // a triangle still counts.
    const auto triangles = [](const std::vector<float>& points) {
        std::vector<std::vector<float>> list;
        for (size_t t = 0; t + 12 <= points.size(); t += 12)
            list.emplace_back(points.begin() + t, points.begin() + t + 12);
        std::sort(list.begin(), list.end());
        return list;
    };
    const auto gpuTriangles = triangles(full.points), cpuTriangles = triangles(cpu);
    ASSERT_EQ(gpuTriangles.size(), cpuTriangles.size());
    for (size_t t = 0; t < gpuTriangles.size(); ++t)
        for (int c = 0; c < 12; ++c)
            ASSERT_NEAR(gpuTriangles[t][c], cpuTriangles[t][c], 1e-5f) << t;

    // Room for 10 whole triangles and one vertex more: the eleventh is not started.
    const Soup bounded = Extract(volume, n, size, countTable_, triangleTable_, 31);
    int written = 0;
    for (int v = 0; v < bounded.total; ++v) {
        const bool isWritten = bounded.points[4 * v + 3] == 1.f;
        if (v >= 31) {
            ASSERT_FALSE(isWritten) << v;
        }
        written += isWritten;
    }
    // A multiple of 3 fits whole triangles and would expose one cut off midway.
    EXPECT_EQ(written % 3, 0);
    EXPECT_GT(written, 0);
}
