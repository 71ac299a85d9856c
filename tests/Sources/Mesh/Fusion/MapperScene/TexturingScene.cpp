/*
 * Builds the test scene, draws it in software and compares the drawings. Build assembles the mesh,
 * the camera poses and the gains. Both renderers first call Rasterise, which finds the visible
 * face and its weights for each pixel, and then differ only in where the colour comes from: a
 * formula on the surface point, or a lookup in the shots. As they share that step, the two images
 * of one view cover the same pixels when the geometry is the same, and Psnr can compare them pixel
 * by pixel.
 */
#include "tests/Sources/Mesh/Fusion/MapperScene/TexturingScene.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

using vmesh::Float2;
using vmesh::Float3;

namespace texturingscene {
namespace {

constexpr float kPi = 3.14159265f;
// Whole pixel coordinates are pixel centres, so the optical axis falls at 639.5, halfway between
// columns 639 and 640.
constexpr float kCx = (kWidth - 1) / 2.0f;
constexpr float kCy = (kHeight - 1) / 2.0f;

// Rotates and translates with a column-major matrix: the translation is in elements 12 to 14, and
// the bottom row is taken to be 0, 0, 0, 1.
Float3 Apply(const std::array<float, 16>& m, const Float3& p)
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Appends a face wound so that (b - a) x (c - a) points along outward.
void AddOutward(OrbMesh& mesh, int32_t a, int32_t b, int32_t c, const Float3& outward)
{
    const auto& p = mesh.Positions();
    const Float3 n = vmesh::Cross(p[size_t(b)] - p[size_t(a)], p[size_t(c)] - p[size_t(a)]);
    // Swapping two corners reverses the normal, so callers may pass the corners in either winding.
    if (vmesh::Dot(n, outward) < 0.0f)
        std::swap(b, c);
    // Each face gets three vertex records of its own. Faces can share positions, yet a corner's
    // texture coordinate can differ from one face to the next.
    const int32_t first = int32_t(mesh.Vertices().size());
    for (int32_t position : {a, b, c})
        mesh.AddVertexRecord(position, -1, -1, -1);
    mesh.AddFace(first, first + 1, first + 2, -1);
}

// Starts from the 12 corners and 20 faces of an icosahedron and splits each face into four per
// level, working on the unit sphere until the end. One level gives 42 points and 80 faces.
void AddIcosphere(OrbMesh& mesh, const Float3& centre, float radius, int subdivisions)
{
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Float3> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                             {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                             {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                             {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (Float3& p : points)
        p = vmesh::NormalizedOrZero(p);
    for (int level = 0; level < subdivisions; ++level) {
        // Remembers the midpoint made for each edge of this level. Without it, the two faces at an
        // edge would each add a point and the sphere would come apart there.
        std::map<std::pair<int, int>, int> middles;
        auto middle = [&](int a, int b) {
            // Two faces walk their common edge in opposite directions; ordering the ends gives (3,
            // 7) and (7, 3) the same key.
            const std::pair<int, int> key(std::min(a, b), std::max(a, b));
            auto found = middles.find(key);
            if (found != middles.end())
                return found->second;
            // Normalising lifts the midpoint from the chord onto the sphere.
            points.push_back(vmesh::NormalizedOrZero((points[size_t(a)] + points[size_t(b)]) * 0.5f));
            const int index = int(points.size() - 1);
            middles.emplace(key, index);
            return index;
        };
        std::vector<std::array<int, 3>> finer;
        for (const auto& f : faces) {
            // Three children keep one corner of the parent each, and the fourth joins the three
            // midpoints.
            const int ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
            finer.push_back({f[0], ab, ca});
            finer.push_back({f[1], bc, ab});
            finer.push_back({f[2], ca, bc});
            finer.push_back({ab, bc, ca});
        }
        faces.swap(finer);
    }
    // The mesh may already hold positions, so the local indices are offset by their number.
    const int32_t base = int32_t(mesh.Positions().size());
    for (const Float3& p : points)
        mesh.AddPosition(centre + p * radius);
    for (const auto& f : faces) {
        // The points are still relative to the sphere's centre, so a face's centroid is also its
        // outward direction.
        const Float3 mid = (points[size_t(f[0])] + points[size_t(f[1])] + points[size_t(f[2])]) * (1.0f / 3.0f);
        AddOutward(mesh, base + f[0], base + f[1], base + f[2], mid);
    }
}

// One side of the box as n x n quads: origin corner, two edge vectors.
void AddBoxSide(OrbMesh& mesh, const Float3& origin, const Float3& along, const Float3& across, const Float3& outward,
                int n)
{
    // Each side adds its own (n + 1) x (n + 1) grid, 81 positions for n = 8. Sides that meet at a
    // box edge therefore have equal coordinates there but different position indices.
    const int32_t base = int32_t(mesh.Positions().size());
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            mesh.AddPosition(origin + along * (float(i) / n) + across * (float(j) / n));
    // Rows are n + 1 positions long: with n = 8, at(1, 0) is base + 9.
    auto at = [&](int i, int j) { return base + i * (n + 1) + j; };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            AddOutward(mesh, at(i, j), at(i + 1, j), at(i + 1, j + 1), outward);
            AddOutward(mesh, at(i, j), at(i + 1, j + 1), at(i, j + 1), outward);
        }
}

void AddBox(OrbMesh& mesh, const Float3& low, const Float3& high, int n)
{
    // The three edge vectors of the box; adding one to low reaches the opposite side. Six sides of
    // 2 * n * n triangles make 768 for n = 8.
    const Float3 dx{high.x - low.x, 0, 0}, dy{0, high.y - low.y, 0}, dz{0, 0, high.z - low.z};
    AddBoxSide(mesh, low, dx, dz, {0, -1, 0}, n);
    AddBoxSide(mesh, low + dy, dx, dz, {0, 1, 0}, n);
    AddBoxSide(mesh, low, dx, dy, {0, 0, -1}, n);
    AddBoxSide(mesh, low + dz, dx, dy, {0, 0, 1}, n);
    AddBoxSide(mesh, low, dz, dy, {-1, 0, 0}, n);
    AddBoxSide(mesh, low + dx, dz, dy, {1, 0, 0}, n);
}

// Azimuth 0 puts the eye on the +z side of the target and a positive elevation raises it. Orbit(0,
// 0, 0.75) stands at (0, 0.08, 0.75).
View Orbit(float azimuthDegrees, float elevationDegrees, float distance)
{
    const float a = azimuthDegrees * kPi / 180.0f, e = elevationDegrees * kPi / 180.0f;
    const Float3 target{0, 0.08f, 0};
    return LookAt(target.x + distance * std::cos(e) * std::sin(a), target.y + distance * std::sin(e),
                  target.z + distance * std::cos(e) * std::cos(a), target.x, target.y, target.z);
}

// Per pixel: the nearest face and its perspective-correct barycentrics.
struct Raster
{
    // -1 where no face is seen; the weights are then zero.
    std::vector<int32_t> face;
    std::vector<std::array<float, 3>> weights;
};

// Draws the faces in mesh order against a depth buffer, so the result depends on their order only
// where depths tie.
Raster Rasterise(const OrbMesh& mesh, const View& view)
{
    Raster raster;
    raster.face.assign(size_t(kWidth) * kHeight, -1);
    raster.weights.assign(size_t(kWidth) * kHeight, {0, 0, 0});
    std::vector<float> depth(size_t(kWidth) * kHeight, std::numeric_limits<float>::infinity());
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        Float3 c[3];
        float px[3], py[3];
        bool front = true;
        for (int k = 0; k < 3; ++k) {
            const int32_t p = mesh.Vertices()[size_t(mesh.Faces()[f].corner[k])].position;
            c[k] = Apply(view.pose, mesh.Positions()[size_t(p)]);
            // A face with a corner at or behind 1 cm is dropped whole, not clipped. The division
            // below may then give infinities, but they are not used.
            front = front && c[k].z > 0.01f;
            px[k] = kFocal * c[k].x / c[k].z + kCx;
            py[k] = kFocal * c[k].y / c[k].z + kCy;
        }
        if (!front)
            continue;
        // Twice the signed area in pixels. Dividing by it makes the weights positive inside the
        // triangle for both windings, so back faces are drawn too and the depth test hides them.
        // Faces seen edge-on are skipped, as the division would blow up.
        const float area = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
        if (std::fabs(area) < 1e-9f)
            continue;
        // The box is cut to the image, so a face wholly outside gives an empty loop.
        const int x0 = std::max(0, int(std::floor(std::min({px[0], px[1], px[2]}))));
        const int x1 = std::min(kWidth - 1, int(std::ceil(std::max({px[0], px[1], px[2]}))));
        const int y0 = std::max(0, int(std::floor(std::min({py[0], py[1], py[2]}))));
        const int y1 = std::min(kHeight - 1, int(std::ceil(std::max({py[0], py[1], py[2]}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float b[3];
                b[0] = ((px[1] - x) * (py[2] - y) - (py[1] - y) * (px[2] - x)) / area;
                b[1] = ((px[2] - x) * (py[0] - y) - (py[2] - y) * (px[0] - x)) / area;
                b[2] = 1.0f - b[0] - b[1];
                if (b[0] < 0.0f || b[1] < 0.0f || b[2] < 0.0f)
                    continue;
                // 1/z, unlike z, is linear across the screen. Halfway between corners at depths 1
                // and 3 the inverse is 0.5 + 0.1667, so z is 1.5 rather than 2, and the weights
                // become 0.75 and 0.25.
                const float inverse = b[0] / c[0].z + b[1] / c[1].z + b[2] / c[2].z;
                const float z = 1.0f / inverse;
                const size_t at = size_t(y) * kWidth + size_t(x);
                // On equal depth the earlier face stays, which settles pixels on an edge shared by
                // two faces.
                if (z >= depth[at])
                    continue;
                depth[at] = z;
                raster.face[at] = int32_t(f);
                raster.weights[at] = {b[0] / c[0].z * z, b[1] / c[1].z * z, b[2] / c[2].z * z};
            }
    }
    return raster;
}

// Limits the value before the cast, since converting an out-of-range float to a byte is undefined.
uint8_t Clamp(float value) { return uint8_t(std::min(255.0f, std::max(0.0f, std::round(value)))); }

} // namespace

// Builds the rotation from three perpendicular axes stored as matrix rows. The view must not be
// vertical, or the cross product with the y axis vanishes. An eye on +z looking along -z gets
// right = (-1, 0, 0) and down = (0, 1, 0), so its image rows run towards larger world y.
View LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ)
{
    const Float3 eye{eyeX, eyeY, eyeZ};
    const Float3 forward = vmesh::NormalizedOrZero(Float3{targetX, targetY, targetZ} - eye);
    const Float3 right = vmesh::NormalizedOrZero(vmesh::Cross(Float3{0, 1, 0}, forward));
    const Float3 down = vmesh::Cross(forward, right);
    View view;
    const Float3 rows[3] = {right, down, forward};
    for (int r = 0; r < 3; ++r) {
        view.pose[size_t(r)] = rows[r].x;
        view.pose[size_t(4 + r)] = rows[r].y;
        view.pose[size_t(8 + r)] = rows[r].z;
        // The rotated eye, negated, so that the eye itself maps to the camera's origin.
        view.pose[size_t(12 + r)] = -vmesh::Dot(rows[r], eye);
        view.pose[size_t(4 * r + 3)] = 0.0f;
    }
    view.pose[15] = 1.0f;
    return view;
}

std::array<uint8_t, 3> TrueColour(const Float3& p)
{
    const float cell = 0.05f;
    // Floor, unlike a plain cast, keeps cells equally wide across zero. The point (0.07, -0.02,
    // 0.01) lies in cells 1, -1 and 0, whose sum is even.
    const int parity = (int(std::floor(p.x / cell)) + int(std::floor(p.y / cell)) + int(std::floor(p.z / cell))) & 1;
    // The checker sets the base and the position adds a ramp: at x = 0 an even cell gives 110 + 35
    // = 145 for blue.
    const float b = (parity ? 70.0f : 110.0f) + 70.0f * (p.x + 0.2f) / 0.4f;
    const float g = (parity ? 150.0f : 110.0f) + 20.0f * (p.z + 0.2f) / 0.4f;
    const float r = (parity ? 110.0f : 160.0f) + 60.0f * (p.y + 0.06f) / 0.36f;
    return {Clamp(b), Clamp(g), Clamp(r)};
}

Scene Build(const Options& options)
{
    Scene scene;
    AddIcosphere(scene.mesh, {0, 0.15f, 0}, 0.15f, options.subdivisions);
    // A pedestal narrower than the sphere, so that views from below see
    // its lower half.
    AddBox(scene.mesh, {-0.07f, -0.1f, -0.07f}, {0.07f, 0.0f, 0.07f}, 8);
    // The elevation changes with each step, so neighbouring views look from below, from the side
    // and from above in turn. View 4 is at azimuth 60 and elevation 15.
    const float elevations[3] = {-25.0f, 15.0f, 50.0f};
    for (int i = 0; i < 24; ++i) {
        scene.views.push_back(Orbit(15.0f * i, elevations[i % 3], 0.75f));
        scene.gains.push_back(options.perViewGains ? 1.0f + options.gainAmplitude * std::sin(float(i)) : 1.0f);
    }
    // Both azimuths lie halfway between two turntable stops, 0 and 15 or 180 and 195, so no shot
    // shows these views directly.
    scene.heldOut = {Orbit(7.5f, 30.0f, 0.7f), Orbit(187.5f, 40.0f, 0.68f)};
    return scene;
}

Image RenderTruth(const OrbMesh& mesh, const View& view, float gain)
{
    const Raster raster = Rasterise(mesh, view);
    Image image;
    image.bgra.assign(size_t(kWidth) * kHeight * 4, 0);
    image.covered.assign(size_t(kWidth) * kHeight, 0);
    for (size_t at = 0; at < raster.face.size(); ++at) {
        // Background pixels are opaque too: black with full alpha, told apart only by the mask.
        image.bgra[at * 4 + 3] = 255;
        const int32_t f = raster.face[at];
        if (f < 0)
            continue;
        Float3 p;
        for (int k = 0; k < 3; ++k) {
            const int32_t index = mesh.Vertices()[size_t(mesh.Faces()[size_t(f)].corner[k])].position;
            // The weights are corrected for perspective, so the sum is the surface point seen at
            // this pixel.
            p = p + mesh.Positions()[size_t(index)] * raster.weights[at][size_t(k)];
        }
        const std::array<uint8_t, 3> colour = TrueColour(p);
        for (int ch = 0; ch < 3; ++ch)
            image.bgra[at * 4 + size_t(ch)] = Clamp(colour[size_t(ch)] * gain);
        image.covered[at] = 1;
    }
    return image;
}

Image RenderTextured(const OrbMesh& mesh, const View& view, const std::vector<const Image*>& shots)
{
    const Raster raster = Rasterise(mesh, view);
    Image image;
    image.bgra.assign(size_t(kWidth) * kHeight * 4, 0);
    image.covered.assign(size_t(kWidth) * kHeight, 0);
    for (size_t at = 0; at < raster.face.size(); ++at) {
        image.bgra[at * 4 + 3] = 255;
        const int32_t f = raster.face[at];
        if (f < 0)
            continue;
        // Marked before the texture checks, so a visible face without a usable texture is covered
        // but black.
        image.covered[at] = 1;
        const OrbMesh::Face& face = mesh.Faces()[size_t(f)];
        if (face.tag < 0 || size_t(face.tag) >= shots.size() || !shots[size_t(face.tag)])
            continue;
        Float2 uv;
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const int32_t t = mesh.Vertices()[size_t(face.corner[k])].texCoord;
            valid = valid && t > 0 && size_t(t) < mesh.TexCoords().size();
            if (!valid)
                break;
            const Float2 corner = mesh.TexCoords()[size_t(t)];
            uv.u += corner.u * raster.weights[at][size_t(k)];
            uv.v += corner.v * raster.weights[at][size_t(k)];
        }
        if (!valid)
            continue;
        const Image& shot = *shots[size_t(face.tag)];
        // Image rows run from the top while v runs from the bottom, hence the flip. A u of 0.25 in
        // a 1280 pixel wide shot lands exactly on column 320.
        const float sx = uv.u * shot.width, sy = (1.0f - uv.v) * shot.height;
        // Stops one short of the last column so that ix + 1 exists; the shot must be at least 2 x
        // 2 pixels.
        const int ix = std::min(shot.width - 2, std::max(0, int(std::floor(sx))));
        const int iy = std::min(shot.height - 2, std::max(0, int(std::floor(sy))));
        // Limiting the fractions repeats the border outside the shot. At u = 1, sx is 1280 and ix
        // is 1278, so the fraction 2 becomes 1 and column 1279 is read.
        const float fx = std::min(1.0f, std::max(0.0f, sx - ix)), fy = std::min(1.0f, std::max(0.0f, sy - iy));
        for (int ch = 0; ch < 3; ++ch) {
            auto texel = [&](int x, int y) { return float(shot.bgra[(size_t(y) * shot.width + size_t(x)) * 4 + size_t(ch)]); };
            const float top = texel(ix, iy) * (1 - fx) + texel(ix + 1, iy) * fx;
            const float bottom = texel(ix, iy + 1) * (1 - fx) + texel(ix + 1, iy + 1) * fx;
            image.bgra[at * 4 + size_t(ch)] = Clamp(top * (1 - fy) + bottom * fy);
        }
    }
    return image;
}

// Both images must have the same size. What the render draws outside the truth's mask is ignored,
// and an empty mask scores 0.
double Psnr(const Image& truth, const Image& rendered)
{
    double sum = 0.0;
    size_t count = 0;
    for (size_t at = 0; at < truth.covered.size(); ++at) {
        if (!truth.covered[at])
            continue;
        for (int ch = 0; ch < 3; ++ch) {
            const double d = double(truth.bgra[at * 4 + size_t(ch)]) - double(rendered.bgra[at * 4 + size_t(ch)]);
            sum += d * d;
        }
        count += 3;
    }
    if (count == 0)
        return 0.0;
    const double mse = sum / double(count);
    // Identical images would divide by zero, so they score a fixed 99. An error of 5 in each
    // channel gives 10 * log10(65025 / 25), about 34.2 dB.
    return mse <= 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

bool SavePng(const Image& image, const char* path)
{
    // QImage only wraps the buffer here, so the image must outlive it. Format_ARGB32 matches the
    // B, G, R, A byte order on little-endian machines.
    const QImage view(image.bgra.data(), image.width, image.height, QImage::Format_ARGB32);
    return view.save(QString::fromUtf8(path), "PNG");
}

} // namespace texturingscene
