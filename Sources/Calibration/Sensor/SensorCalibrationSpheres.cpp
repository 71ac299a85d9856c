// Colour spheres in a point cloud, and the alignment of the point sets of
// several devices.

#include "Sources/Calibration/Sensor/SensorCalibration.h"

#include "Sources/Calibration/Math/VectorOps.h"
#include "Sources/Calibration/Sensor/SphereCentreFit.h"
#include "Sources/Device/DeviceConfig.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "recorder/CalibrationDeviceEntry.h"
#include "recorder/RecPointCloud.h"

#include <QString>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <set>

using calib::Vec3;

namespace {

// Locates a coloured sphere in a point cloud, aligns the point sets of several devices and
// measures how well they agree. AlignSphereSetToBase builds a transform from two directions, while
// FindCalibration fits all points; both write it to the set's source entry, where
// SphereSetRmsDistance reads it back. Sets are compared index by index, which is why
// NormalizeChessboardCorners removes a bad corner from all sets at once. The residual functions at
// the end measure a seven-value pose against pixels or points.
constexpr float kSphereDepthBound = 0.4f;
// The known size of the target. It sets the gathering distance, the first guess of the centre's
// depth and the sphere that is fitted, so all three change with it.
constexpr float kSphereRadius = 0.005475f;

Vec3 Sub(const Vec3& a, const Vec3& b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
float Length(const Vec3& v) { return std::sqrt(calib::Dot(v, v)); }

// Row-major product a * b. The result is built in a local array, so out may be the same array as a
// or b; AlignSphereSetToBase relies on this when it multiplies into M.
void Multiply(const float a[16], const float b[16], float out[16])
{
    float r[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * i + k] * b[4 * k + j];
            r[4 * i + j] = sum;
        }
    for (int i = 0; i < 16; ++i)
        out[i] = r[i];
}

// Turns unit direction a onto b. Exactly opposite directions get half a turn
// about an axis perpendicular to both: the shortest-arc formula has no axis
// there.
void TurnOnto(const Vec3& a, const Vec3& b, float m[16])
{
    if (calib::Dot(a, b) >= -0.99999f) {
        calib::RotationFromTo(a, b, m);
        return;
    }
    // Picks a coordinate axis that is clearly not parallel to a, so the cross product cannot
    // vanish. If x and y are both at least 0.6 in size, z squared is at most 1 - 0.72 = 0.28, so
    // the z axis is a good choice.
    const Vec3 helper = std::fabs(a.x) < 0.6f ? Vec3{1, 0, 0} : (std::fabs(a.y) < 0.6f ? Vec3{0, 1, 0} : Vec3{0, 0, 1});
    const Vec3 axis = calib::UnitDirection(Vec3{}, calib::Cross(a, helper));
    calib::IdentityMatrix(m);
    calib::AxisAngleRotation(float(M_PI), axis, m);
}

// The part of v perpendicular to the unit axis, made unit.
Vec3 AcrossAxis(const Vec3& v, const Vec3& axis)
{
    const float along = calib::Dot(v, axis);
    return calib::UnitDirection(Vec3{}, Vec3{v.x - along * axis.x, v.y - along * axis.y, v.z - along * axis.z});
}

// The pose holds the rotation axis in 0 to 2, the angle in 3 and the translation in 4 to 6. Both
// residual functions read their poses through here.
void PoseMatrix(const float pose[7], float m[16])
{
    calib::AxisAngleMatrix(pose[3], pose, m);
    m[3] = pose[4];
    m[7] = pose[5];
    m[11] = pose[6];
}

} // namespace

// Works in two passes: colour and depth give a rough seed, then all points close to the seed,
// whatever their colour, form the cap whose centre is estimated. The pixel returned belongs to a
// real cloud point near that centre. On failure centre may already have been written, so only the
// return value tells whether it counts.
bool SensorCalibration::FindSphere(const RecPointCloud& cloud, const std::uint8_t colour[4], float tolerance,
                                   float centre[3], calib::PixelSample& pixel)
{
    const float limit = tolerance * 255.0f;
    double sumX = 0.0, sumY = 0.0;
    // Starts above the depth bound of 0.4, so the first accepted candidate replaces it.
    float nearest = 1.0f;
    int candidates = 0;
    for (int i = 0; i < cloud.GetPointCount(); ++i) {
        const RecPoint& p = cloud.GetPoint(i);
        if (p.z > kSphereDepthBound)
            continue;
        // The three colour channels are compared one by one; the fourth byte of the wanted colour
        // plays no part.
        if (std::abs(int(p.r) - int(colour[0])) > limit || std::abs(int(p.g) - int(colour[1])) > limit ||
            std::abs(int(p.b) - int(colour[2])) > limit)
            continue;
        sumX += p.x;
        sumY += p.y;
        if (p.z < nearest)
            nearest = p.z;
        ++candidates;
    }
    if (candidates == 0)
        return false;
    // Mean x and y with the smallest depth: a point near the front of the sphere, not its centre.
    const Vec3 seed{float(sumX / candidates), float(sumY / candidates), nearest};
    // A squared distance of one sphere diameter, 0.01095 * 0.01095 or about 0.00012, compared with
    // the squared length below to avoid a root for each point.
    const float reach = (2.0f * kSphereRadius) * (2.0f * kSphereRadius);
    // The box starts inside out, so the first gathered point sets both of its corners.
    Vec3 lo{10000.0f, 10000.0f, 10000.0f}, hi{-10000.0f, -10000.0f, -10000.0f};
    std::vector<int> gathered;
    std::vector<Vec3> cap;
    for (int i = 0; i < cloud.GetPointCount(); ++i) {
        const RecPoint& p = cloud.GetPoint(i);
        const Vec3 d{p.x - seed.x, p.y - seed.y, p.z - seed.z};
        if (calib::Dot(d, d) >= reach)
            continue;
        gathered.push_back(i);
        cap.push_back(Vec3{p.x, p.y, p.z});
        lo = Vec3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = Vec3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // The seed is a mixture of averages and a minimum, not a cloud point, so candidates scattered
    // widely can leave nothing within reach of it.
    if (gathered.empty()) {
        centre[0] = 0.0f;
        centre[1] = 0.0f;
    } else {
        centre[0] = lo.x + (hi.x - lo.x) / 2.0f;
        centre[1] = lo.y + (hi.y - lo.y) / 2.0f;
    }
    // The nearest sample is taken as the front of the sphere, and the centre lies one radius
    // behind it: 0.3 gives 0.305475.
    centre[2] = kSphereRadius + nearest;
    if (gathered.empty())
        return false;
    // The box of the visible cap is no centre for a sphere off the axis: its
    // far side is hidden, so the box shrinks on that side and its middle
    // moves toward the axis by a millimetre or two at the target's distance.
    // A fit of the known sphere to the cap's surface has no such lean, and
    // its depth does not hang on the one nearest sample.
    Vec3 fitted{centre[0], centre[1], centre[2]};
    // If the fit fails, the box middle and the depth computed above stay as the result.
    if (sensorcal::FitSphereCentre(cap, kSphereRadius, fitted)) {
        centre[0] = fitted.x;
        centre[1] = fitted.y;
        centre[2] = fitted.z;
    }
    float best = FLT_MAX;
    int bestIndex = -1;
    for (int i : gathered) {
        // Depth is left out of this comparison: the centre lies behind the visible surface, and
        // wanted is the sample whose x and y are closest to it.
        const RecPoint& p = cloud.GetPoint(i);
        const float dx = p.x - centre[0], dy = p.y - centre[1];
        const float d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    const RecPoint& p = cloud.GetPoint(bestIndex);
    pixel = calib::PixelSample(p.column, p.row, p.depth);
    return true;
}

void SensorCalibration::DumpSphereSets() const
{
    for (int i = 0; i < GetSphereSetCount(); ++i) {
        LogHub::Log(QString::asprintf("Dump sphere set %d", i), false);
        m_sets[static_cast<std::size_t>(i)].Dump(true);
    }
}

// Set 0 is the base, and its transform is not touched. A failure stops the loop, but sets aligned
// before it keep their new transforms.
bool SensorCalibration::CalibrateSphereSets()
{
    if (m_sets.size() < 2) {
        LogTranslatedError(QStringLiteral("Should be >= 2 sphere sets"));
        return false;
    }
    for (std::size_t i = 1; i < m_sets.size(); ++i) {
        float error = 0.0f;
        if (!AlignSphereSetToBase(m_sets[i], m_sets[0], error))
            return false;
    }
    return true;
}

// Turns the target's first edge onto the base's, then turns about that edge until the second edges
// agree. The first points coincide exactly, the first three fix the pose, and the fourth only adds
// to the error. No scale is estimated. The transform is stored only if the set has a source entry.
bool SensorCalibration::AlignSphereSetToBase(SphereSet& target, const SphereSet& base, float& error)
{
    error = 0.0f;
    if (target.points.size() < 4 || base.points.size() < 4) {
        LogTranslatedError(QStringLiteral("Should be 4 or more constoll points"));
        return false;
    }
    const std::vector<Vec3>& B = base.points;
    const std::vector<Vec3>& T = target.points;
    const Vec3 b01 = calib::UnitDirection(B[0], B[1]);
    const Vec3 b12 = calib::UnitDirection(B[1], B[2]);
    const Vec3 t01 = calib::UnitDirection(T[0], T[1]);
    const Vec3 t12 = calib::UnitDirection(T[1], T[2]);
    float R1[16];
    TurnOnto(t01, b01, R1);
    const Vec3 turned = calib::TransformPoint(R1, t12);
    // Only the parts across the axis turn about it: the angle between the
    // whole directions is larger whenever they lean along the axis.
    float R2[16];
    calib::IdentityMatrix(R2);
    // Skipped when the second edges already point the same way, leaving R2 as the identity.
    if (calib::Dot(turned, b12) <= 0.99999f)
        calib::RotationAboutAxisToward(b01, AcrossAxis(turned, b01), AcrossAxis(b12, b01), R2);
    float toOrigin[16], toBase[16], M[16];
    calib::TranslationMatrix(-T[0].x, -T[0].y, -T[0].z, toOrigin);
    calib::TranslationMatrix(B[0], toBase);
    // The product is read from right to left: move T[0] to the origin, turn by R1, turn by R2,
    // move to B[0]. Turning before the shift to the origin would swing T[0] away from its place.
    Multiply(R1, toOrigin, M);
    Multiply(R2, M, M);
    Multiply(toBase, M, M);
    // The error is a sum of three distances, not a mean. Point 0 is left out because the
    // construction places it on B[0].
    for (int k = 1; k <= 3; ++k)
        error += Length(Sub(calib::TransformPoint(M, T[static_cast<std::size_t>(k)]), B[static_cast<std::size_t>(k)]));
    if (target.source != nullptr) {
        for (int i = 0; i < 16; ++i)
            target.source->transform[i] = M[i];
    }
    return true;
}

// Fits all points of one set to those of another and stores the result for the moving set. Sets of
// unequal size, or empty ones, are logged and leave the transform as it was, yet the result is
// still true.
bool SensorCalibration::FindCalibration(int index, int reference)
{
    LogHub::LogCString("FindCalibration", false);
    SphereSet& moving = GetSphereSet(index);
    const SphereSet& fixed = GetSphereSet(reference);
    if (moving.points.size() != fixed.points.size() || moving.points.empty()) {
        LogHub::Log(QString::asprintf("FindCalibration: sets %d and %d hold %d and %d points", index, reference,
                                      int(moving.points.size()), int(fixed.points.size())),
                    false);
        return true;
    }
    BiVector<Vec3> A, B;
    for (const Vec3& p : fixed.points)
        A.PushBack(p);
    for (const Vec3& p : moving.points)
        B.PushBack(p);
    float T[16];
    // The fixed set comes first as the target, so T carries the moving points onto it.
    calib::EstimatePointSetTransform(A, B, T);
    if (moving.source != nullptr) {
        for (int i = 0; i < 16; ++i)
            moving.source->transform[i] = T[i];
    }
    return true;
}

// Measures the stored transform of the moving set without changing it. The fixed set's points are
// taken as they are, without its own transform. Surplus points of the longer set are ignored, and
// two sets without a common index give 0.
float SensorCalibration::SphereSetRmsDistance(int index, int reference) const
{
    const SphereSet& moving = GetSphereSet(index);
    const SphereSet& fixed = GetSphereSet(reference);
    const std::size_t n = std::min(moving.points.size(), fixed.points.size());
    if (n == 0)
        return 0.0f;
    float identity[16];
    calib::IdentityMatrix(identity);
    // A set without a source entry is measured untransformed.
    const float* M = moving.source != nullptr ? moving.source->transform : identity;
    double sum = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const Vec3 d = Sub(calib::TransformPoint(M, moving.points[k]), fixed.points[k]);
        sum += calib::Dot(d, d) / double(n);
    }
    return float(std::sqrt(sum));
}

// Removes a corner from every set as soon as one set has no depth for it. If set 0 lacks depth at
// corner 2 and set 1 at corner 5, both sets lose corners 2 and 5, so the remaining indices still
// match across devices.
void SensorCalibration::NormalizeChessboardCorners()
{
    // The indices are gathered over all sets before anything is removed; removing during the
    // search would renumber the corners of the sets still to be read.
    std::set<std::size_t> zero;
    for (const SphereSet& set : m_sets) {
        for (std::size_t j = 0; j < set.points.size() && j < set.pixels.size(); ++j) {
            if (set.pixels[j].depth < 0.0001f)
                zero.insert(j);
        }
    }
    LogHub::Log(QString::asprintf("Normalized chessboard corners and removed %d zero corners", int(zero.size())),
                false);
    for (SphereSet& set : m_sets) {
        std::vector<Vec3> points;
        std::vector<calib::PixelSample> pixels;
        for (std::size_t j = 0; j < set.points.size(); ++j) {
            if (zero.count(j) != 0)
                continue;
            points.push_back(set.points[j]);
            // The pixel list may be shorter than the point list, so pixels are copied only where
            // they exist.
            if (j < set.pixels.size())
                pixels.push_back(set.pixels[j]);
        }
        set.points = std::move(points);
        set.pixels = std::move(pixels);
    }
}

// Writes two values per point, the projected pixel minus the observed one: point 3 fills entries 6
// and 7. The buffer must hold twice the shorter list's count. If an input pointer is null, nothing
// is written and the buffer keeps its old contents.
void PosePixelResiduals(const float pose[7], float* residuals, const PosePixelData* data)
{
    if (data == nullptr || data->observed == nullptr || data->model == nullptr || data->camera == nullptr)
        return;
    float M[16];
    PoseMatrix(pose, M);
    const int n = std::min(data->observed->Count(), data->model->Count());
    for (int k = 0; k < n; ++k) {
        const Vec3 p = calib::TransformPoint(M, (*data->model)[k]);
        const DeviceConfig::Point2 uv = data->camera->ProjectPoint(p.x, p.y, p.z);
        residuals[2 * k] = uv.u - (*data->observed)[k].x;
        residuals[2 * k + 1] = uv.v - (*data->observed)[k].y;
    }
}

// Writes three values per match, the posed second point minus the first. The index runs on across
// the pairs, so pairs with 4 and 5 matches fill 27 entries, and the buffer must be sized for their
// total. With null data it is left untouched.
void PosePointResiduals(const float pose[7], float* residuals, const BiVector<PointListPair>* data)
{
    if (data == nullptr)
        return;
    float M[16];
    PoseMatrix(pose, M);
    int r = 0;
    for (const PointListPair& pair : *data) {
        const int n = std::min(pair.first.Count(), pair.second.Count());
        for (int k = 0; k < n; ++k) {
            const Vec3 p = calib::TransformPoint(M, pair.second[k]);
            residuals[r++] = p.x - pair.first[k].x;
            residuals[r++] = p.y - pair.first[k].y;
            residuals[r++] = p.z - pair.first[k].z;
        }
    }
}

float Vec3Length(const float v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}
