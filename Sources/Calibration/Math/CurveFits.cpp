/*
 * Fits curves and planes to measured samples. The Ransac functions share one pattern: draw the few
 * samples that determine the model, solve it through them, sum the absolute errors over the whole
 * list and keep the model with the smallest sum, so no inlier threshold is involved. Outputs are
 * written each time a candidate improves on the last. The curve fits take their number of draws
 * from DrawCount, while the plane search runs until its own conditions are met. FitPlane draws
 * nothing and hands a copy of the points to the mesh code.
 */
#include "Sources/Calibration/Math/CalibrationMath.h"

#include "Sources/Mesh/OrbMesh/FitPlane.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace calib {

namespace {

// Exhaustive mode visits every ordered pair, count * count draws; otherwise each sample accounts
// for a fraction of the list plus one. With 10 samples and fraction 0.25 that is 10 * (2 + 1) = 30
// draws instead of 100. The product is 64-bit because count * count leaves the int range above
// 46340 samples.
int64_t DrawCount(int count, bool exhaustive, double fraction)
{
    const int64_t perSample = exhaustive ? count : static_cast<int64_t>(count * fraction) + 1;
    return static_cast<int64_t>(count) * perSample;
}

// In exhaustive mode i is read as d * count + c, so with 10 samples draw 37 gives d = 3, c = 7.
// Both modes can return d == c, which the callers have to skip.
void PickPair(int64_t i, int count, bool exhaustive, int& d, int& c)
{
    if (exhaustive) {
        d = static_cast<int>(i / count);
        c = static_cast<int>(i % count);
    } else {
        d = std::rand() % count;
        c = std::rand() % count;
    }
}

void ReportProgress(int64_t i, int64_t n, const char* label)
{
    if (i % 100 == 0)
        LogHub::Progress(static_cast<float>(static_cast<double>(i) / static_cast<double>(n)), label);
}

} // namespace

double FitExponentRansac(const BiVector<CurveSample>& samples, double& A, double& B, bool exhaustive,
                         double fraction)
{
    const int count = samples.Count();
    const int64_t n = DrawCount(count, exhaustive, fraction);
    // An empty list ends here too, before PickPair could take a remainder by zero.
    if (n <= 1)
        return -1.0;
    bool taken = false;
    double best = -1.0;
    for (int64_t i = 0; i < n; ++i) {
        ReportProgress(i, n, "RANSAC Exponent");
        int d = 0;
        int c = 0;
        PickPair(i, count, exhaustive, d, c);
        const CurveSample& sd = samples[d];
        const CurveSample& sc = samples[c];
        // Equal x values would divide by zero in the slope below, and sd.y is the divisor inside
        // its logarithm.
        if (c == d || sd.x == sc.x || sc.x == 0.0f || sd.y == 0.0f)
            continue;
        // Dividing y = A exp(B x) at the two samples cancels A and leaves B = ln|yd / yc| / (xd -
        // xc). For d = (2, 4) and c = (1, 2), b = ln 2, e = 4 and a = 1. With y values of opposite
        // sign the curve still meets d, since a takes its sign from sd.y.
        const double b = -std::log(std::fabs(static_cast<double>(sc.y) / sd.y)) / (sd.x - sc.x);
        const double e = std::exp(b * sd.x);
        // exp can underflow to zero for a strongly negative exponent, and e is the next divisor.
        if (e == 0.0)
            continue;
        const double a = sd.y / e;
        if (std::isnan(a) || std::isnan(b))
            continue;
        double sum = 0.0;
        for (int j = 0; j < count; ++j)
            sum += std::fabs(samples[j].y - a * std::exp(b * samples[j].x));
        if (!taken || sum < best) {
            taken = true;
            best = sum;
            A = a;
            B = b;
        }
    }
    return taken ? best : -1.0;
}

double FitLogarithmRansac(const BiVector<CurveSample>& samples, double& A, double& C, bool exhaustive,
                          double fraction)
{
    const int count = samples.Count();
    const int64_t n = DrawCount(count, exhaustive, fraction);
    if (n <= 1)
        return -1.0;
    bool taken = false;
    double best = -1.0;
    for (int64_t i = 0; i < n; ++i) {
        ReportProgress(i, n, "RANSAC Logarithm");
        int d = 0;
        int c = 0;
        PickPair(i, count, exhaustive, d, c);
        const double ld = std::log(static_cast<double>(samples[d].x));
        const double lc = std::log(static_cast<double>(samples[c].x));
        // ld divides in the formula for a, so a first sample at x = 1 is skipped. In exhaustive
        // mode the same two samples also come up in the opposite order.
        if (c == d || ld == lc || ld == 0.0)
            continue;
        // Solves yd = A ld + C and yc = A lc + C for C, then gets A from the first. With ld = 1,
        // yd = 5, lc = 0, yc = 3 this gives cc = 3 and a = 2.
        const double cc = (samples[c].y * ld - lc * samples[d].y) / (ld - lc);
        const double a = (samples[d].y - cc) / ld;
        // A pair with a sample at x <= 0 ends here, because its logarithm is -inf or NaN.
        if (std::isnan(a) || std::isnan(cc) || std::isinf(a) || std::isinf(cc))
            continue;
        double sum = 0.0;
        for (int j = 0; j < count; ++j)
            sum += std::fabs(samples[j].y - (a * std::log(samples[j].x) + cc));
        if (!taken || sum < best) {
            taken = true;
            best = sum;
            A = a;
            C = cc;
        }
    }
    return taken ? best : -1.0;
}

bool FitEvenPolynomialRansac(const BiVector<CurveSample>& samples, double& c2, double& c4, double& c6,
                             double fraction)
{
    const int count = samples.Count();
    const int64_t n = DrawCount(count, false, fraction);
    if (n < 3)
        return false;
    bool taken = false;
    double best = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        if (i % 100 == 0)
            LogHub::Progress(static_cast<float>(static_cast<double>(i) / n), nullptr);
        const int k0 = std::rand() % count;
        const int k1 = std::rand() % count;
        const int k2 = std::rand() % count;
        if (k0 == k1 || k0 == k2 || k1 == k2)
            continue;
        const int k[3] = {k0, k1, k2};
        double M[3][4];
        bool bad = false;
        for (int r = 0; r < 3; ++r) {
            const double X = static_cast<double>(samples[k[r]].x) * samples[k[r]].x;
            if (std::isnan(X))
                bad = true;
            // With X = x^2 the model is linear in its coefficients, so each sample gives one row
            // X, X^2, X^3 | y. A sample at x = 2 gives 4, 16, 64 | y.
            M[r][0] = X;
            M[r][1] = X * X;
            M[r][2] = X * X * X;
            M[r][3] = samples[k[r]].y;
        }
        if (bad)
            continue;
        // Gaussian elimination without pivoting; a zero pivot shows as NaN/inf.
        for (int p = 0; p < 3; ++p) {
            for (int r = p + 1; r < 3; ++r) {
                const double f = M[r][p] / M[p][p];
                for (int col = p; col < 4; ++col)
                    M[r][col] -= f * M[p][col];
            }
        }
        double x[3];
        for (int r = 2; r >= 0; --r) {
            double s = M[r][3];
            for (int col = r + 1; col < 3; ++col)
                s -= M[r][col] * x[col];
            x[r] = s / M[r][r];
        }
        // Samples at x = 2 and x = -2 produce equal left-hand sides, hence a zero pivot and a
        // non-finite solution, which is dropped here.
        if (!std::isfinite(x[0]) || !std::isfinite(x[1]) || !std::isfinite(x[2]))
            continue;
        double sum = 0.0;
        for (int j = 0; j < count; ++j) {
            const double X = static_cast<double>(samples[j].x) * samples[j].x;
            sum += std::fabs(samples[j].y - (x[0] * X + x[1] * X * X + x[2] * X * X * X));
        }
        if (!taken || sum < best) {
            taken = true;
            best = sum;
            c2 = x[0];
            c4 = x[1];
            c6 = x[2];
        }
    }
    // True even if no draw was usable; the coefficients then keep the caller's values.
    return true;
}

bool FitPlaneRansac(const BiVector<Vec3>& points, float plane[4])
{
    const int count = points.Count();
    if (count < 3)
        return false;
    // A draw can only be tried when three points lie apart: with fewer than
    // three distinct points the search would never end.
    std::vector<Vec3> distinct;
    for (int i = 0; i < count && distinct.size() < 3; ++i) {
        bool apart = true;
        for (const Vec3& q : distinct) {
            const float dx = points[i].x - q.x, dy = points[i].y - q.y, dz = points[i].z - q.z;
            if (dx * dx + dy * dy + dz * dz < 1e-12f)
                apart = false;
        }
        if (apart)
            distinct.push_back(points[i]);
    }
    if (distinct.size() < 3)
        return false;

    // Must use the same squared limit (1e-12, a distance of 1e-6) as the distinct-point check
    // above, or the loop below could wait for a triple that does not exist.
    auto far = [&](int a, int b) {
        const float dx = points[a].x - points[b].x, dy = points[a].y - points[b].y,
                    dz = points[a].z - points[b].z;
        return dx * dx + dy * dy + dz * dz >= 1e-12f;
    };
    bool taken = false;
    float best = -1.0f;
    int64_t draws = 0;
    bool tried = false;
    // Makes at least two draws per point and goes on until one has three separate points. With 3
    // points only 6 of 27 index triples qualify, so the minimum of 6 draws can pass without one.
    while (draws < 2LL * count || !tried) {
        ++draws;
        const int d = std::rand() % count;
        const int e = std::rand() % count;
        const int f = std::rand() % count;
        if (d == e || d == f || e == f || !far(d, e) || !far(d, f) || !far(e, f))
            continue;
        // Set before the length test, so that points on one line also end the loop.
        tried = true;
        const Vec3 u{points[f].x - points[d].x, points[f].y - points[d].y, points[f].z - points[d].z};
        const Vec3 v{points[e].x - points[d].x, points[e].y - points[d].y, points[e].z - points[d].z};
        Vec3 n = Cross(u, v);
        const float length = std::sqrt(Dot(n, n));
        if (length > 0.0f)
            n = Vec3{n.x / length, n.y / length, n.z / length};
        // Three points on a line give a zero cross product, which stays zero and defines no plane.
        if (std::sqrt(Dot(n, n)) <= 0.99f)
            continue;
        // n has unit length, so the differences summed below are distances to the plane.
        const float h = Dot(n, points[d]);
        float sum = 0.0f;
        for (int k = 0; k < count; ++k)
            sum += std::fabs(Dot(n, points[k]) - h);
        if (!taken || sum < best) {
            taken = true;
            best = sum;
            plane[0] = h;
            plane[1] = n.x;
            plane[2] = n.y;
            plane[3] = n.z;
        }
    }
    return true;
}

void FitPlane(BiVector<Vec3>& points, float plane[4])
{
    std::vector<vmesh::Float3> copy;
    copy.reserve(static_cast<size_t>(points.Count()));
    for (const Vec3& p : points)
        copy.push_back(vmesh::Float3{p.x, p.y, p.z});
    points.Clear();
    // The leading :: selects the mesh function; the plain name would find this one in calib.
    const FittedPlane fitted = ::FitPlane(copy);
    plane[0] = fitted.normal.x;
    plane[1] = fitted.normal.y;
    plane[2] = fitted.normal.z;
    plane[3] = fitted.offset;
    // Negating all four numbers describes the same plane: (0, 0, 1, -2) becomes (0, 0, -1, 2).
    if (plane[3] < 0.0f) {
        for (int i = 0; i < 4; ++i)
            plane[i] = -plane[i];
    }
}

} // namespace calib
