/*
 * Runs the raycast and image shading kernels on the OpenCL device and checks the results against
 * plain geometry, pinned pixel values and the fk_ functions run on the host. For the raycast, a
 * synthetic volume goes through OnDevice and OnHost with the same pose, and ExpectSameCast
 * compares the two results. Shade does both sides of the shading in one call. The fixture's tests
 * depend on the launchers set up once for the suite, while the trilinear test needs no device.
 * Comparing two sides cannot show a mistake they share, which is why the sphere test works out its
 * expected values separately.
 */
#include "tests/Kernels/OPENCL/VolumeTestSupport.h"

#include <cstring>
#include <functional>
#include <limits>
#include <random>

using namespace kerneltest;
namespace fk = fusionkernels;
using Map = std::vector<float>;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

class RaycastKernels : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(InitLaunchers({{"raycast",
                                    {"raycastKernel", "raycastKernel_distortions", "raycastWithColorKernel",
                                     "raycastWithColorKernel_distortions", "summariseSuperBlocks"}},
                                   {"imagegen",
                                    {"generateImage", "generateImageWithColoringDist",
                                     "generateImageWithColoringDistAndLevels"}}}));
    }
    static void TearDownTestSuite() { ReleaseLaunchers(); }
};

// 24 cells of 0.05 m make up the 1.2 m edge, so these three constants must change together. The
// image is wider than it is high, so swapped rows and columns show up.
constexpr int kN = 24, kCols = 37, kRows = 21;
const FusionVec3 kSize{1.2f, 1.2f, 1.2f};
const float kCell = 0.05f, kTranc = 0.12f;

// A volume observed everywhere whose tsdf is f(voxel centre), clamped to -1..1.
HostVolume Field(const std::function<float(float, float, float)>& f)
{
    HostVolume volume(kN, kN, kN);
    for (int z = 0; z < kN; ++z)
        for (int y = 0; y < kN; ++y)
            for (int x = 0; x < kN; ++x) {
                // Sampled at voxel centres: voxel 0 lies at 0.025 m and voxel 23 at 1.175 m. A
                // distance of 0.06 m is half the truncation and is stored as 16383.
                const float v = f((x + 0.5f) * kCell, (y + 0.5f) * kCell, (z + 0.5f) * kCell);
                volume.At(x, y, z)[0] = fk::fk_pack_tsdf(std::max(-1.f, std::min(1.f, v / kTranc)));
                volume.At(x, y, z)[1] = 1;
            }
    return volume;
}

// A plane across z at depth `at`: positive in front (small z).
HostVolume Plane(float at) { return Field([at](float, float, float z) { return at - z; }); }

// Both maps hold three kRows x kCols planes one after the other, x then y then z, so component c
// of pixel i is at i + c * kCols * kRows. The colour has 4 bytes a pixel and stays empty when no
// colour volume is cast.
struct Cast
{
    Map vmap, nmap;
    std::vector<std::uint8_t> color;
};

// The principal point is the middle pixel of the 37 x 21 image, so with an identity pose pixel
// (18, 10) looks straight along +z.
const FusionIntr kIntr{30.f, 30.f, 18.f, 10.f};

// Uploads the volume, casts once and reads the maps back. A null colour volume selects the plain
// raycast, otherwise the coloured one runs. Failures are recorded with EXPECT because gtest's
// ASSERT macros cannot be used in a function that returns a value.
Cast OnDevice(const HostVolume& volume, const FusionMat33& R, const FusionVec3& t, bool distorted,
              const DistortionCoeffs& k, const std::vector<std::uint8_t>* colorVolume)
{
    DeviceArray2D<VolumeElement> deviceVolume = volume.Upload();
    DeviceArray2D<float> vmap(3 * kRows, kCols), nmap(3 * kRows, kCols);
    Cast cast;
    if (colorVolume) {
        // The colour volume is a 2D array with its z slices stacked, kN rows to a slice.
        DeviceArray2D<ColorElement> color(kN * kN, kN), image(kRows, kCols);
        color.Upload(reinterpret_cast<const ColorElement*>(colorVolume->data()), kN * 4u, kN * kN, kN);
        EXPECT_TRUE(LaunchRaycastWithColor(kIntr, R, t, kTranc, kSize, kN, kN, kN, deviceVolume.View(), vmap, nmap,
                                           color.View(), image.View(), distorted, k));
        cast.color.resize(static_cast<size_t>(4 * kCols * kRows));
        image.Download(reinterpret_cast<ColorElement*>(cast.color.data()), kCols * 4u);
    } else {
        EXPECT_TRUE(LaunchRaycast(kIntr, R, t, kTranc, kSize, kN, kN, kN, deviceVolume.View(), vmap, nmap, distorted, k));
    }
    cast.vmap = Down2D(vmap);
    cast.nmap = Down2D(nmap);
    return cast;
}

// Calls the per-pixel function for each pixel with the arguments worked out by hand. It is given
// 0.8 * kTranc, 0.096 m, where the launchers are given kTranc, so the two casts agree only while
// the device path arrives at the same value.
Cast OnHost(const HostVolume& volume, const FusionMat33& R, const FusionVec3& t, bool distorted,
            const DistortionCoeffs& k, const std::vector<std::uint8_t>* colorVolume)
{
    // The fill of 7 is not NaN, so a pixel whose x plane was never written would count as a hit
    // and show up in the comparison.
    Cast cast{Map(3 * kCols * kRows, 7.f), Map(3 * kCols * kRows, 7.f), {}};
    if (colorVolume)
        cast.color.assign(static_cast<size_t>(4 * kCols * kRows), 7);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x)
            fk::fk_raycast_pixel(volume.data.data(), kN, fk::fk_vec(kSize.x, kSize.y, kSize.z), kN, kN, kN,
                                 fk::fk_vec(kCell, kCell, kCell), kCols, kRows, cast.vmap.data(), cast.nmap.data(),
                                 0.8f * kTranc, kIntr.fx, kIntr.fy, kIntr.cx, kIntr.cy, Row(R, 0), Row(R, 1),
                                 Row(R, 2), Vec(t), colorVolume ? colorVolume->data() : nullptr, kN,
                                 colorVolume ? cast.color.data() : nullptr, kCols, distorted, k[0], k[1], k[2], k[3],
                                 k[4], x, y);
    return cast;
}

// The x planes only: the kernel writes the rest at hits alone.
int Valid(const Map& map, Map* xs = nullptr)
{
    int valid = 0;
    for (int i = 0; i < kCols * kRows; ++i) {
        // NaN in the x plane marks a miss.
        valid += !std::isnan(map[i]);
        if (xs)
            xs->push_back(map[i]);
    }
    return valid;
}

// Compares hits in full and the validity of the x planes everywhere.
void ExpectSameCast(const Cast& gpu, const Cast& cpu)
{
    const int plane = kCols * kRows;
    for (int i = 0; i < plane; ++i) {
        for (const auto& maps : {std::make_pair(&gpu.vmap, &cpu.vmap), std::make_pair(&gpu.nmap, &cpu.nmap)}) {
            // Validity has to agree before any values are compared, since EXPECT_NEAR fails
            // whenever either side is NaN. At a miss the y and z planes are skipped because they
            // hold nothing defined.
            ASSERT_EQ(std::isnan((*maps.first)[i]), std::isnan((*maps.second)[i])) << i;
            if (std::isnan((*maps.second)[i]))
                continue;
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR((*maps.first)[i + c * plane], (*maps.second)[i + c * plane], 1e-5f) << i;
        }
    }
    // Without a colour volume both vectors are empty and this holds trivially.
    EXPECT_EQ(gpu.color, cpu.color);
}

// Half a metre before the z = 0 face, centred on the volume in x and y.
const FusionVec3 kFront{0.6f, 0.6f, -0.5f};
const DistortionCoeffs kNone{};

} // namespace

// Hits on a sphere's distance field, checked against the sphere itself
// rather than a second copy of the kernel: every ray that meets the sphere
// clear of its silhouette hits, on the ray, on the sphere to well within a
// voxel, with the sphere's normal. Rays grazing the silhouette see
// single-voxel signs flip beside a surface they only pass by; they may hit
// or not, but any vertex they give lies on the sphere too (ICP pairs with
// every vertex).
TEST_F(RaycastKernels, SphereHitsLieOnTheSphere)
{
    const float cx = 0.6f, cy = 0.6f, cz = 0.6f, radius = 0.3f;
    HostVolume volume(kN, kN, kN);
    for (int z = 0; z < kN; ++z)
        for (int y = 0; y < kN; ++y)
            for (int x = 0; x < kN; ++x) {
                const double dx = (x + 0.5) * kCell - cx, dy = (y + 0.5) * kCell - cy, dz = (z + 0.5) * kCell - cz;
                const double distance = std::sqrt(dx * dx + dy * dy + dz * dz) - radius; // positive outside
                // The packing is spelled out here instead of calling fk_pack_tsdf, so that this
                // test does not lean on the code it checks.
                volume.At(x, y, z)[0] = short(std::trunc(std::max(-1.0, std::min(1.0, distance / kTranc)) * 32767));
                volume.At(x, y, z)[1] = 1;
            }
    const Cast cast = OnDevice(volume, FusionMat33(), kFront, false, kNone, nullptr);
    const int plane = kCols * kRows;
    int clear = 0;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x) {
            // The pixel's ray and how close it passes the centre.
            double d[3] = {(x - kIntr.cx) / kIntr.fx, (y - kIntr.cy) / kIntr.fy, 1.0};
            const double norm = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            for (double& c : d)
                c /= norm;
            // From the camera to the sphere's centre, (0, 0, 1.1).
            const double o[3] = {cx - kFront.x, cy - kFront.y, cz - kFront.z};
            const double along = o[0] * d[0] + o[1] * d[1] + o[2] * d[2];
            // By Pythagoras, the squared distance from centre to ray is the squared length of o
            // less the squared projection. The middle pixel gives 1.1 along and a miss of 0.
            const double miss = std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2] - along * along);
            const int i = y * kCols + x;
            // The limit is 0.3 - 0.1 = 0.2 m. On the middle row pixel 23 passes at 0.181 m and
            // counts as clear, while pixel 24 passes at 0.216 m and counts as grazing.
            if (miss > radius - 2 * kCell) {
                if (!std::isnan(cast.vmap[i])) {
                    const double r[3] = {cast.vmap[i] - cx, cast.vmap[i + plane] - cy, cast.vmap[i + 2 * plane] - cz};
                    EXPECT_NEAR(std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]), radius, 0.5 * kCell)
                        << "grazing " << x << " " << y;
                }
                continue;
            }
            ++clear;
            ASSERT_FALSE(std::isnan(cast.vmap[i])) << x << " " << y;
            const double v[3] = {cast.vmap[i], cast.vmap[i + plane], cast.vmap[i + 2 * plane]};
            const double n[3] = {cast.nmap[i], cast.nmap[i + plane], cast.nmap[i + 2 * plane]};
            const double r[3] = {v[0] - cx, v[1] - cy, v[2] - cz};
            const double length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
            EXPECT_NEAR(length, radius, 0.1 * kCell) << x << " " << y;
            const double ray[3] = {v[0] - kFront.x, v[1] - kFront.y, v[2] - kFront.z};
            // Projecting the vertex back must land on the pixel it came from, which shows that it
            // lies on that pixel's ray and not merely somewhere on the sphere.
            EXPECT_NEAR(ray[0] / ray[2] * kIntr.fx + kIntr.cx, x, 1e-3) << x << " " << y;
            EXPECT_NEAR(ray[1] / ray[2] * kIntr.fy + kIntr.cy, y, 1e-3) << x << " " << y;
            // Only the direction is checked, not which way the normal points. The division covers
            // the length of r alone, so the normal must be of unit length; a NaN normal fails the
            // comparison below.
            const double cosine = std::fabs(n[0] * r[0] + n[1] * r[1] + n[2] * r[2]) / length;
            EXPECT_GT(cosine, std::cos(3.0 * 3.14159265 / 180)) << x << " " << y;
        }
    // With this pose 97 of the 777 pixels are clear. The bound keeps the test from passing with
    // hardly any ray checked.
    EXPECT_GT(clear, 80);
}

TEST_F(RaycastKernels, SurfacesMatchTheHostTwin)
{
    const HostVolume sphere = Field([](float x, float y, float z) {
        return std::sqrt((x - 0.6f) * (x - 0.6f) + (y - 0.6f) * (y - 0.6f) + (z - 0.6f) * (z - 0.6f)) - 0.35f;
    });
    std::vector<std::uint8_t> colors(static_cast<size_t>(4 * kN * kN * kN));
    // A pattern in which neighbouring bytes differ, so a colour fetched from the wrong voxel or
    // channel changes the image.
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = static_cast<std::uint8_t>((i * 37) % 251);
    // All five coefficients are non-zero, so no distortion term drops out of the comparison.
    const DistortionCoeffs k{0.04f, -0.01f, 0.002f, 0.001f, 0.003f};
    const FusionMat33 R = RotationY(0.1f);
    for (int distorted : {0, 1})
        for (int withColor : {0, 1}) {
            const auto* colorVolume = withColor ? &colors : nullptr;
            const Cast gpu = OnDevice(sphere, R, kFront, distorted, k, colorVolume);
            // Two casts that both miss everything would also match, so enough hits are required
            // first.
            EXPECT_GT(Valid(gpu.nmap), 100) << "the camera must see the sphere";
            ExpectSameCast(gpu, OnHost(sphere, R, kFront, distorted, k, colorVolume));
        }
}

TEST_F(RaycastKernels, FrontFacesAloneGiveVertices)
{
    // A half turn about x: y and z change sign together, which keeps it a proper rotation and
    // points the view along -z.
    const FusionMat33 lookAway = Rotation(1, 0, 0, 0, -1, 0, 0, 0, -1);
    // Planes are placed by where the sign flips between layer centres. Plane(kCell) is +0.21 at
    // layer 0 (0.025 m) and -0.21 at layer 1 (0.075 m); Plane(2 * kCell) does the same between
    // layers 1 and 2. The back face runs from negative to positive along the view and must give no
    // vertex.
    struct Case
    {
        const char* what;
        HostVolume volume;
        FusionMat33 R;
        bool vertices, normals;
    } cases[] = {
        {"front face inside", Plane(0.6f), FusionMat33(), true, true},
        {"camera looking away", Plane(0.6f), lookAway, false, false},
        {"back face only", Field([](float, float, float z) { return z - 0.6f; }), FusionMat33(), false, false},
        // The crossing between the outermost layer and the next: its interpolation is NaN.
        {"crossing in the outer layer", Plane(kCell), FusionMat33(), false, false},
        // Crossing between layers 1 and 2: found from layer 1, too near the face for a normal.
        {"one voxel from a face", Plane(2 * kCell), FusionMat33(), true, false},
    };
    for (const Case& c : cases) {
        const Cast gpu = OnDevice(c.volume, c.R, kFront, false, kNone, nullptr);
        const Cast cpu = OnHost(c.volume, c.R, kFront, false, kNone, nullptr);
        ExpectSameCast(gpu, cpu);
        // The flags say whether any pixel has a vertex or a normal. The comparison with the host
        // above covers which pixels those are.
        EXPECT_EQ(Valid(gpu.vmap) > 0, c.vertices) << c.what;
        EXPECT_EQ(Valid(gpu.nmap) > 0, c.normals) << c.what;
    }
}

namespace {

struct Shaded
{
    std::vector<std::uint8_t> gpu, cpu;
};

// One pixel per vertex, all with normal n.
Shaded Shade(int mode, const std::vector<FusionVec3>& vertices, FusionVec3 n, FusionVec3 light, FusionVec3 cam,
             std::array<float, 4> distances, std::array<float, 4> levels)
{
    // An image one row high, so each map is just three rows: all x, all y, all z.
    const int cols = static_cast<int>(vertices.size()), rows = 1;
    Map vmap(3 * cols), nmap(3 * cols);
    for (int i = 0; i < cols; ++i) {
        vmap[i] = vertices[i].x, vmap[i + cols] = vertices[i].y, vmap[i + 2 * cols] = vertices[i].z;
        nmap[i] = n.x, nmap[i + cols] = n.y, nmap[i + 2 * cols] = n.z;
    }
    DeviceArray2D<float> dv = Up2D(vmap, 3, cols), dn = Up2D(nmap, 3, cols);
    // The fill is no colour the tests expect, so pixels the kernel leaves unwritten differ from
    // the host's.
    DeviceArray2D<ColorElement> image = Up2D(std::vector<ColorElement>(cols, 0x01020304u), rows, cols);
    if (mode == 0)
        LaunchGenerateImage(dv, dn, light, image.View());
    else if (mode == 1)
        LaunchGenerateImageColoringDist(dv, dn, light, cam, distances, image.View());
    else
        LaunchGenerateImageColoringDistAndLevels(dv, dn, light, cam, distances, levels, image.View());
    Shaded shaded;
    shaded.gpu.resize(4 * cols);
    image.Download(reinterpret_cast<ColorElement*>(shaded.gpu.data()), cols * 4u);
    shaded.cpu.resize(4 * cols);
    // The mode picks the same variant as the launchers above. A band of -1 turns the height tint
    // off for modes 0 and 1.
    for (int x = 0; x < cols; ++x)
        fk::fk_generate_image(cols, rows, vmap.data(), nmap.data(), &shaded.cpu[4 * x], Vec(light), mode, Vec(cam),
                              distances[0], distances[1], distances[2], distances[3], levels[0], levels[1], levels[2],
                              mode == 2 ? levels[3] : -1.f, x, 0);
    return shaded;
}

// Widened to int so that a failing comparison prints numbers instead of characters.
std::vector<int> Pixel(const Shaded& s, int x)
{
    return {s.gpu[4 * x], s.gpu[4 * x + 1], s.gpu[4 * x + 2], s.gpu[4 * x + 3]};
}

} // namespace

TEST_F(RaycastKernels, PreviewShadingAndDistanceColouring)
{
    // A near range of 0.3 to 0.5 m and a far range of 1.0 to 1.2 m. The vertices at 0.4 and 1.1 m
    // fall inside them, the one at 0.75 m in neither.
    const std::array<float, 4> distances{0.3f, 0.5f, 1.0f, 1.2f}, noLevels{0, 0, 0, -1};
    // Invalid vertex, facing the light, at 0.4 m and at 1.1 m along z.
    const std::vector<FusionVec3> vertices{{kNaN, 0, 1}, {0, 0, 0.75f}, {0, 0, 0.4f}, {0, 0, 1.1f}};
    const FusionVec3 n{0, 0, -1}, origin{0, 0, 0};
    const Shaded grey = Shade(0, vertices, n, origin, origin, distances, noLevels);
    EXPECT_EQ(grey.gpu, grey.cpu);
    EXPECT_EQ(Pixel(grey, 0), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(Pixel(grey, 1), (std::vector<int>{168, 168, 168, 255}));

    const Shaded tinted = Shade(1, vertices, n, origin, origin, distances, noLevels);
    EXPECT_EQ(tinted.gpu, tinted.cpu);
    EXPECT_EQ(Pixel(tinted, 0), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(Pixel(tinted, 1), (std::vector<int>{168, 168, 168, 255})); // between the ranges
    const std::vector<int> nearPixel = Pixel(tinted, 2), farPixel = Pixel(tinted, 3);
    // In the near range the first two channels are halved, 168 to 84, and the third keeps its
    // value; in the far range the first is kept and the other two are halved. The tolerance of 1
    // allows for rounding.
    for (int c : {0, 1})
        EXPECT_NEAR(nearPixel[c], 84, 1);
    EXPECT_EQ(nearPixel[2], 168);
    EXPECT_EQ(farPixel[0], 168);
    for (int c : {1, 2})
        EXPECT_NEAR(farPixel[c], 84, 1);
}

TEST_F(RaycastKernels, HeightBandsTintTheSelectedBand)
{
    // No distance is negative, and the farthest vertex is about 3.2 m away, so neither range can
    // apply.
    const std::array<float, 4> distances{-2.f, -1.f, 50.f, 60.f}; // no distance colouring
    const std::vector<FusionVec3> vertices{{0, -1.f, 1}, {0, 0.5f, 1}, {0, 1.5f, 1}, {0, 3.f, 1}};
    const FusionVec3 n{0, 0, -1}, light{0, 0, 0};
    // Bands by y: below l0, l0..l1, l1..l2, above l2; a negative band tints nothing.
    struct Case
    {
        // A tinted pixel of -1 matches none of the four. Band 7 expects the same pixel as band 3:
        // anything past the top level selects the uppermost band.
        float band;
        int tintedPixel;
    } cases[] = {{-1.f, -1}, {0.f, 0}, {1.f, 1}, {2.f, 2}, {3.f, 3}, {7.f, 3}};
    for (const Case& c : cases) {
        const Shaded s = Shade(2, vertices, n, light, light, distances, {0.f, 1.f, 2.f, c.band});
        EXPECT_EQ(s.gpu, s.cpu) << c.band;
        for (int x = 0; x < 4; ++x) {
            const std::vector<int> p = Pixel(s, x);
            // The second channel is never tinted, so it gives the brightness the other two are
            // measured against. A brightness of 168 would make the tinted channels 50, as 50.4 is
            // truncated.
            const int br = p[1];
            const int tint = x == c.tintedPixel ? static_cast<int>(0.3f * br) : br;
            EXPECT_EQ(p, (std::vector<int>{tint, br, tint, 255})) << c.band << " " << x;
        }
    }
}

namespace {

// The trilinear read as the weighted sum over corners k = dx + 2 dy + 4 dz,
// each weight and offset picked per corner.
float CornerLoopRead(const HostVolume& volume, fk::fvec3 cell, fk::fvec3 p)
{
    int g[3];
    fk::fvec3 w;
    // Yields the lowest corner g and the fractions w inside the cell, or reports that the point
    // has no full set of eight corners, which reads as NaN.
    if (!fk::fk_trilinear_cell(p, cell, volume.X, volume.Y, volume.Z, g, &w))
        return kNaN;
    float sum = 0.0f;
    // Corner 5 is binary 101: dx = 1, dy = 0, dz = 1, weighted w.x * (1 - w.y) * w.z. The order is
    // part of the result, because float addition rounds at every step.
    for (int k = 0; k < 8; ++k) {
        const int dx = k & 1, dy = (k >> 1) & 1, dz = (k >> 2) & 1;
        const float weight = (dx ? w.x : 1.0f - w.x) * (dy ? w.y : 1.0f - w.y) * (dz ? w.z : 1.0f - w.z);
        sum += weight * fk::fk_unpack_tsdf(volume.At(g[0] + dx, g[1] + dy, g[2] + dz)[0]);
    }
    return sum;
}

} // namespace

// Every surface read of the raycast (crossing, refinement, gradient) goes
// through this read, so the maps stay the same only while it sums the same
// corners with the same weights in the same order, to the bit. The edges
// differ so that a corner taken one row or one slice off shows.
TEST(TrilinearReads, SumTheCornersInTheirOrderToTheBit)
{
    HostVolume volume(13, 11, 9);
    // A fixed seed, so that a failing index can be reproduced.
    std::mt19937 random(209);
    std::uniform_int_distribution<int> packed(-32767, 32767);
    for (size_t i = 0; i < volume.data.size(); i += 2) {
        volume.data[i] = static_cast<short>(packed(random));
        volume.data[i + 1] = 1;
    }
    const fk::fvec3 cell = fk::fk_vec(0.031f, 0.027f, 0.043f);
    // Reaches 5 % past both ends of each axis, so reads outside the volume are tested along with
    // those inside.
    std::uniform_real_distribution<float> fraction(-0.05f, 1.05f);
    int inside = 0;
    for (int i = 0; i < 4000; ++i) {
        const fk::fvec3 p = fk::fk_vec(fraction(random) * 13 * cell.x, fraction(random) * 11 * cell.y,
                                       fraction(random) * 9 * cell.z);
        const float read = fk::fk_interpolate_tsdf(volume.data.data(), volume.X, volume.X, volume.Y, volume.Z, cell, p);
        const float expected = CornerLoopRead(volume, cell, p);
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(read)) << i;
            continue;
        }
        ++inside;
        std::uint32_t a = 0, b = 0;
        // Copying the bits out compares them exactly, with no tolerance and with +0 and -0 told
        // apart.
        std::memcpy(&a, &read, sizeof a);
        std::memcpy(&b, &expected, sizeof b);
        EXPECT_EQ(a, b) << i << ": " << read << " against " << expected;
    }
    // Keeps the test from passing on NaN reads alone.
    EXPECT_GT(inside, 1000);
}
