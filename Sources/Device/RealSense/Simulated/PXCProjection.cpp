/*
 * Converts between depth pixels, camera space and colour pixels using the two lenses and the rigid
 * transform from the depth to the colour camera. Most methods pass through DepthToColour or its
 * single steps; the way from colour back to depth has no closed form, so QueryInvUVMap builds a
 * lookup table that MapColorToDepth reads. Results without a valid answer are marked -1 for pixels
 * and minus infinity for 3D points. The methods that take point lists fill their output and then
 * return the status given at construction, so a scripted failure arrives together with computed
 * values.
 */
#include "Sources/Device/RealSense/Simulated/PXCProjection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Reads a 16-bit depth image into millimetres, row by row.
bool ReadDepth(PXCImage* depth, std::vector<uint16_t>& out, int& width, int& height)
{
    if (!depth)
        return false;
    PXCImage::ImageData data;
    if (depth->AcquireAccess(PXCImage::ACCESS_READ, &data) < PXC_STATUS_NO_ERROR)
        return false;
    const PXCImage::ImageInfo info = depth->QueryInfo();
    width = info.width;
    height = info.height;
    out.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        // The pitch counts bytes and may exceed width * 2, so the row start is found on the byte
        // pointer before the cast. The copy in out is tightly packed, and the image can be handed
        // back right after it.
        const auto* row = reinterpret_cast<const uint16_t*>(data.planes[0] + size_t(y) * size_t(data.pitches[0]));
        std::copy(row, row + width, out.begin() + ptrdiff_t(y) * width);
    }
    depth->ReleaseAccess(&data);
    return true;
}

} // namespace

PXCProjection::PXCProjection(const simscene::Intrinsics& depth, const simscene::Intrinsics& colour,
                             const simscene::Extrinsic& colourFromDepth, pxcStatus pointStatus)
    : m_depth(depth)
    , m_colour(colour)
    , m_colourFromDepth(colourFromDepth)
    , m_pointStatus(pointStatus)
{
}

// Stream 1 is colour and 2 is depth; others are refused. Either output may be null when the caller
// does not need it.
pxcStatus PXCProjection::QueryStreamProjectionParameters(int streamType, StreamCalibration* calibration,
                                                         StreamTransform* transform) const
{
    if (streamType != 1 && streamType != 2)
        return PXC_STATUS_PARAM_UNSUPPORTED;
    const simscene::Intrinsics& lens = streamType == 1 ? m_colour : m_depth;
    if (calibration) {
        *calibration = StreamCalibration();
        calibration->focalLength = PXCPointF32{float(lens.fx), float(lens.fy)};
        calibration->principalPoint = PXCPointF32{float(lens.ppx), float(lens.ppy)};
        // The lens keeps its five coefficients in one array with the two tangential ones in the
        // middle, so the third radial term comes from index 4 and the tangential pair from 2 and
        // 3.
        calibration->radialDistortion[0] = float(lens.coeffs[0]);
        calibration->radialDistortion[1] = float(lens.coeffs[1]);
        calibration->radialDistortion[2] = float(lens.coeffs[4]);
        calibration->tangentialDistortion[0] = float(lens.coeffs[2]);
        calibration->tangentialDistortion[1] = float(lens.coeffs[3]);
        calibration->model = int32_t(lens.model);
    }
    if (transform) {
        *transform = StreamTransform();
        // Only colour gets a transform, because the depth camera is the reference frame; depth
        // keeps the default record. Translation goes from metres to millimetres, so 0.025 becomes
        // 25.
        if (streamType == 1) {
            for (int i = 0; i < 3; ++i) {
                transform->translation[i] = float(m_colourFromDepth.translation[i] * 1000.0);
                for (int j = 0; j < 3; ++j)
                    transform->rotation[i][j] = float(m_colourFromDepth.rotation(i, j));
            }
        }
    }
    return PXC_STATUS_NO_ERROR;
}

// Lifts the depth pixel to a point in metres, moves it into the colour camera's frame and projects
// it there. Depth 0 means no measurement and answers false, leaving colourPixel unset.
bool PXCProjection::DepthToColour(double u, double v, double zMm, Eigen::Vector2d& colourPixel) const
{
    if (zMm <= 0.0)
        return false;
    const Eigen::Vector3d p = simscene::DeprojectPoint(m_depth, u, v, zMm / 1000.0);
    const Eigen::Vector3d c = m_colourFromDepth.rotation * p + m_colourFromDepth.translation;
    return simscene::Project(m_colour, c, colourPixel);
}

// Needs room in uvmap for one entry per depth pixel. Coordinates are fractions of the colour size,
// so column 480 of 640 is stored as 0.75.
pxcStatus PXCProjection::QueryUVMap(PXCImage* depth, PXCPointF32* uvmap) const
{
    std::vector<uint16_t> mm;
    int w = 0, h = 0;
    if (!uvmap || !ReadDepth(depth, mm, w, h))
        return PXC_STATUS_HANDLE_INVALID;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Eigen::Vector2d c;
            PXCPointF32& out = uvmap[size_t(y) * size_t(w) + size_t(x)];
            if (DepthToColour(x, y, mm[size_t(y) * size_t(w) + size_t(x)], c))
                out = PXCPointF32{float(c.x() / m_colour.width), float(c.y() / m_colour.height)};
            else
                out = PXCPointF32{-1.0f, -1.0f};
        }
    }
    return PXC_STATUS_NO_ERROR;
}

// Needs room in invUvmap for one entry per colour pixel, not per depth pixel. Entries are
// fractions of the depth size, and those no depth pixel covers stay at -1.
pxcStatus PXCProjection::QueryInvUVMap(PXCImage* depth, PXCPointF32* invUvmap) const
{
    std::vector<uint16_t> mm;
    int w = 0, h = 0;
    if (!invUvmap || !ReadDepth(depth, mm, w, h))
        return PXC_STATUS_HANDLE_INVALID;
    const size_t colourPixels = size_t(m_colour.width) * size_t(m_colour.height);
    std::fill(invUvmap, invUvmap + colourPixels, PXCPointF32{-1.0f, -1.0f});
    // Each depth pixel covers the colour pixels (centres at whole
    // coordinates) inside the box of its square's four corners; nearer
    // surfaces win where squares overlap. A corner takes the mean depth of
    // the pixels around it that lie on the same surface, so neighbouring
    // squares share their corners and tile a surface without seams.
    std::vector<uint16_t> owner(colourPixels, 0);
    auto sample = [&](int x, int y) -> double {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0 : double(mm[size_t(y) * size_t(w) + size_t(x)]);
    };
    // Averages the up to four pixels that meet at the corner (sx, sy), leaving out those more than
    // 2 % away from this pixel's own depth. For 1000 with neighbours 1010, 1500 and 0, only 1000
    // and 1010 count and the corner gets 1005. The pixel always counts itself, so count is at
    // least 1 as long as the caller skips depth 0.
    auto cornerDepth = [&](int x, int y, int sx, int sy) {
        const double own = sample(x, y);
        double sum = 0.0;
        int count = 0;
        for (const double z : {own, sample(x + sx, y), sample(x, y + sy), sample(x + sx, y + sy)})
            if (z > 0.0 && std::fabs(z - own) <= 0.02 * own) {
                sum += z;
                ++count;
            }
        return sum / count;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint16_t z = mm[size_t(y) * size_t(w) + size_t(x)];
            if (z == 0)
                continue;
            double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
            bool projected = true;
            for (const int sy : {-1, 1})
                for (const int sx : {-1, 1}) {
                    Eigen::Vector2d c;
                    if (!DepthToColour(x + 0.5 * sx, y + 0.5 * sy, cornerDepth(x, y, sx, sy), c)) {
                        projected = false;
                        continue;
                    }
                    minX = std::min(minX, c.x());
                    maxX = std::max(maxX, c.x());
                    minY = std::min(minY, c.y());
                    maxY = std::max(maxY, c.y());
                }
            // One corner that fails to project drops the whole pixel, since the box would be
            // incomplete. Boxes wholly outside the colour image are dropped too.
            if (!projected || !(maxX >= 0.0 && maxY >= 0.0 && minX < m_colour.width && minY < m_colour.height))
                continue;
            // Rounding inwards keeps only the pixel centres inside the box: 10.2 to 12.7 covers
            // columns 11 and 12. A box from 10.2 to 10.8 gives 11 to 10, and the loop does not
            // run.
            const long x0 = std::max(0L, long(std::ceil(minX)));
            const long x1 = std::min(long(m_colour.width) - 1, long(std::floor(maxX)));
            const long y0 = std::max(0L, long(std::ceil(minY)));
            const long y1 = std::min(long(m_colour.height) - 1, long(std::floor(maxY)));
            for (long cy = y0; cy <= y1; ++cy) {
                for (long cx = x0; cx <= x1; ++cx) {
                    const size_t i = size_t(cy) * size_t(m_colour.width) + size_t(cx);
                    // The nearer depth keeps the pixel: a holder at 800 refuses 1200 but yields to
                    // 700. At equal depth the first one in scan order stays.
                    if (owner[i] && owner[i] <= z)
                        continue;
                    owner[i] = z;
                    invUvmap[i] = PXCPointF32{float(double(x) / w), float(double(y) / h)};
                }
            }
        }
    }
    return PXC_STATUS_NO_ERROR;
}

// Takes colour positions in pixels and returns depth positions in pixels. The full inverse map is
// rebuilt on each call, so pass many points at once rather than one at a time.
pxcStatus PXCProjection::MapColorToDepth(PXCImage* depth, int count, const PXCPointF32* colour,
                                         PXCPointF32* depthPixels) const
{
    if (count < 0 || !colour || !depthPixels)
        return PXC_STATUS_HANDLE_INVALID;
    std::vector<PXCPointF32> inv(size_t(m_colour.width) * size_t(m_colour.height));
    const pxcStatus status = QueryInvUVMap(depth, inv.data());
    if (status < PXC_STATUS_NO_ERROR)
        return status;
    const PXCImage::ImageInfo info = depth->QueryInfo();
    for (int i = 0; i < count; ++i) {
        const long cx = std::lround(colour[i].x);
        const long cy = std::lround(colour[i].y);
        depthPixels[i] = PXCPointF32{-1.0f, -1.0f};
        if (cx < 0 || cy < 0 || cx >= m_colour.width || cy >= m_colour.height)
            continue;
        const PXCPointF32 n = inv[size_t(cy) * size_t(m_colour.width) + size_t(cx)];
        // The map holds fractions, so they are scaled back: 0.25 on a 640 wide depth image is
        // column 160. A negative entry means no depth pixel covers this place, and the -1 pair
        // stays.
        if (n.x >= 0.0f)
            depthPixels[i] = PXCPointF32{n.x * info.width, n.y * info.height};
    }
    return m_pointStatus;
}

pxcStatus PXCProjection::ProjectDepthToCamera(int count, const PXCPoint3DF32* uvz, PXCPoint3DF32* camera) const
{
    if (count < 0 || !uvz || !camera)
        return PXC_STATUS_HANDLE_INVALID;
    const float minusInf = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        if (uvz[i].z <= 0.0f) {
            camera[i] = PXCPoint3DF32{minusInf, minusInf, minusInf};
            continue;
        }
        // The depth goes in unscaled and the point comes out unscaled, unlike in the neighbouring
        // methods, which convert between millimetres and metres.
        const Eigen::Vector3d p = simscene::DeprojectPoint(m_depth, uvz[i].x, uvz[i].y, uvz[i].z);
        camera[i] = PXCPoint3DF32{float(p.x()), float(p.y()), float(p.z())};
    }
    return m_pointStatus;
}

// Here x and y are depth pixels and z is in millimetres; the results are colour pixels, not the
// fractions that QueryUVMap gives.
pxcStatus PXCProjection::MapDepthToColor(int count, const PXCPoint3DF32* uvz, PXCPointF32* colour) const
{
    if (count < 0 || !uvz || !colour)
        return PXC_STATUS_HANDLE_INVALID;
    for (int i = 0; i < count; ++i) {
        Eigen::Vector2d c;
        colour[i] = DepthToColour(uvz[i].x, uvz[i].y, uvz[i].z, c) ? PXCPointF32{float(c.x()), float(c.y())}
                                                                      : PXCPointF32{-1.0f, -1.0f};
    }
    return m_pointStatus;
}

pxcStatus PXCProjection::ProjectCameraToColor(int count, const PXCPoint3DF32* camera, PXCPointF32* colour) const
{
    if (count < 0 || !camera || !colour)
        return PXC_STATUS_HANDLE_INVALID;
    for (int i = 0; i < count; ++i) {
        const Eigen::Vector3d p(camera[i].x / 1000.0, camera[i].y / 1000.0, camera[i].z / 1000.0);
        const Eigen::Vector3d c = m_colourFromDepth.rotation * p + m_colourFromDepth.translation;
        Eigen::Vector2d pixel;
        // Points that ProjectDepthToCamera marked with minus infinity are caught by the finite
        // check, and points behind the colour camera by the depth check after the transform; both
        // come out as -1.
        colour[i] = std::isfinite(p.z()) && c.z() > 0.0 && simscene::Project(m_colour, c, pixel)
                        ? PXCPointF32{float(pixel.x()), float(pixel.y())}
                        : PXCPointF32{-1.0f, -1.0f};
    }
    return m_pointStatus;
}

pxcStatus PXCProjection::ProjectColorToCamera(int count, const PXCPoint3DF32* colourUvz, PXCPoint3DF32* camera) const
{
    if (count < 0 || !colourUvz || !camera)
        return PXC_STATUS_HANDLE_INVALID;
    const float minusInf = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        // Written as a negated comparison so that NaN is turned away along with zero and negative
        // depths.
        if (!(colourUvz[i].z > 0.0f)) {
            camera[i] = PXCPoint3DF32{minusInf, minusInf, minusInf};
            continue;
        }
        // The colour ray at that depth, carried back into the depth camera.
        const Eigen::Vector3d c = simscene::DeprojectPoint(m_colour, colourUvz[i].x, colourUvz[i].y,
                                                           colourUvz[i].z / 1000.0);
        // The transpose undoes the rotation without a matrix inversion, which holds only while the
        // matrix is a pure rotation. The translation must come off first, as it was added last.
        const Eigen::Vector3d p = m_colourFromDepth.rotation.transpose() * (c - m_colourFromDepth.translation);
        camera[i] = PXCPoint3DF32{float(p.x() * 1000.0), float(p.y() * 1000.0), float(p.z() * 1000.0)};
    }
    return m_pointStatus;
}

// Builds a picture of the depth image's size in which each pixel shows the colour seen at its
// surface point. The caller releases the result; null means one of the images could not be read.
PXCImage* PXCProjection::CreateColorImageMappedToDepth(PXCImage* depth, PXCImage* colour) const
{
    std::vector<uint16_t> mm;
    int w = 0, h = 0;
    if (!colour || !ReadDepth(depth, mm, w, h))
        return nullptr;
    PXCImage::ImageData data;
    if (colour->AcquireAccess(PXCImage::ACCESS_READ, &data) < PXC_STATUS_NO_ERROR)
        return nullptr;
    const PXCImage::ImageInfo ci = colour->QueryInfo();
    // Starting from zeros leaves pixels without depth, or whose point falls outside the colour
    // image, as black with alpha 0.
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Eigen::Vector2d c;
            if (!DepthToColour(x, y, mm[size_t(y) * size_t(w) + size_t(x)], c))
                continue;
            // Takes the nearest colour pixel without blending. There is no visibility test, so a
            // background pixel hidden from the colour camera takes the colour of whatever stands
            // in front of it.
            const long cx = std::lround(c.x());
            const long cy = std::lround(c.y());
            if (cx < 0 || cy < 0 || cx >= ci.width || cy >= ci.height)
                continue;
            const uint8_t* src = data.planes[0] + size_t(cy) * size_t(data.pitches[0]) + size_t(cx) * 4;
            std::copy(src, src + 4, out.begin() + ptrdiff_t(4 * (size_t(y) * size_t(w) + size_t(x))));
        }
    }
    colour->ReleaseAccess(&data);
    PXCImage::ImageInfo info;
    info.width = w;
    info.height = h;
    info.format = PXCImage::PIXEL_FORMAT_RGB32;
    return new PXCImage(info, depth->QueryTimeStamp(), std::move(out));
}
