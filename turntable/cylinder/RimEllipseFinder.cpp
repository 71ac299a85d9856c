/*
 * Searches the edge curves of an image for the ellipse that the most curve points agree on. The
 * constructor extracts the curves once; Find then repeatedly splits each long enough curve into a
 * small random sample and the rest, fits a conic to the sample, and gathers the remaining points
 * that lie close to it. The conic is refitted to that consensus, and the best one of each curve
 * competes with those of the other curves if it passes as an ellipse. After construction the image
 * serves only for its size.
 */
#include "turntable/cylinder/RimEllipseFinder.h"

#include <Eigen/Eigenvalues>
#include <Eigen/LU>
#include <Eigen/SVD>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Marks "no conic found" in every coefficient.
constexpr float kNoConic = 777.0f;

// Semi-axes of a conic as the quotients under their roots; false when the
// conic has no centre.
bool SquaredSemiAxes(const RimEllipseFinder::Conic& q, float& first, float& second, float& h)
{
    const float A = q[0], C = q[2], F = q[5];
    const float b = q[1] / 2, d = q[3] / 2, f = q[4] / 2;
    // h is negative for an ellipse and zero for a parabola, which has no centre. The circle x² +
    // y² - 4 = 0 gives h = -1, n = 4 and l = 0, so both quotients are 4 and both semi-axes 2.
    h = b * b - A * C;
    if (h == 0.0f)
        return false;
    const float n = C * d * d + A * f * f + F * b * b - 2 * b * d * f - A * C * F;
    const float l = std::sqrt(4 * b * b + (A - C) * (A - C));
    first = 2 * n / ((l - (A + C)) * h);
    second = 2 * n / ((-l - (A + C)) * h);
    return true;
}

} // namespace

RimEllipseFinder::RimEllipseFinder(const cv::Mat& image, int lowThreshold, int highThreshold,
                                   const RimEllipseParams& params, SeedSource seeds)
    : m_image(image)
    , m_iterations(params.iterations)
    , m_minCurveSize(params.minCurveSize)
    , m_sampleSize(params.sampleSize)
    , m_inlierDistance(params.inlierDistance)
    , m_seeds(std::move(seeds))
{
    if (m_image.empty())
        return;
    cv::Mat edges;
    cv::Canny(m_image, edges, lowThreshold, highThreshold, 3, false);
    std::vector<Curve> contours;
    cv::findContours(edges, contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    for (Curve& contour : contours) {
        // Contour points are integers, so 0.5 accepts only identical end points. For other
        // contours the gap between the last and first point is left out of the length.
        const bool closed = cv::norm(contour.front() - contour.back()) <= 0.5;
        if (cv::arcLength(contour, closed) > 50)
            m_curves.push_back(std::move(contour));
    }
}

void RimEllipseFinder::Find()
{
    Conic best;
    best.fill(kNoConic);
    size_t bestCount = 0;
    const Curve* bestCurve = nullptr;
    for (const Curve& curve : m_curves) {
        if (static_cast<int>(curve.size()) < m_minCurveSize)
            continue;
        size_t localCount = 0;
        Conic local{};
        bool hasLocal = false;
        for (int i = 0; i < m_iterations; ++i) {
            Curve sample, rest;
            SplitRandomly(curve, sample, rest);
            const Conic conic = FitConic(sample);
            // The sample counts towards its own consensus. With a sample of 5 and 180 close points
            // among the rest, the support is 185.
            Curve consensus = sample;
            const std::vector<float> residuals = Residuals(conic, rest);
            for (size_t k = 0; k < rest.size(); ++k)
                if (std::fabs(residuals[k]) < m_inlierDistance)
                    consensus.push_back(rest[k]);
            // The support must exceed the minimum curve size and beat the earlier iterations on
            // this curve; on a tie the earlier fit stays. The refit uses the whole consensus, but
            // its support is not counted again.
            if (consensus.size() > static_cast<size_t>(m_minCurveSize) && consensus.size() > localCount) {
                local = FitConic(consensus);
                localCount = consensus.size();
                hasLocal = true;
            }
        }
        if (hasLocal && bestCount < localCount && IsPlausibleEllipse(local)) {
            best = local;
            bestCount = localCount;
            bestCurve = &curve;
            // Negating all six coefficients describes the same curve. In SquaredSemiAxes it merely
            // swaps the two quotients, so the centre and the larger and smaller axis taken from
            // the conic below are unaffected.
            if (best[5] < 0)
                for (float& coefficient : best)
                    coefficient = -coefficient;
        }
    }
    m_conic = best;
    if (bestCurve) {
        const Ellipse ellipse = ConicToEllipse(best);
        m_centre = ellipse.centre;
        m_major = ellipse.major;
        m_minor = ellipse.minor;
    } else {
        m_centre = cv::Point2f(0, 0);
    }
}

RimEllipseFinder::Conic RimEllipseFinder::FitConic(const Curve& points)
{
    Conic result{};
    // An all-zero conic stands for a failed fit. SquaredSemiAxes finds h = 0 for it, so it yields
    // no ellipse and is never plausible.
    if (points.size() < 5)
        return result;
    // Pixel coordinates to the fourth power leave the scatter matrix far
    // too ill-conditioned for any inverse; the fit runs on points centred
    // on their mean and scaled to unit spread, and the conic is taken back.
    double mx = 0, my = 0;
    for (const cv::Point& p : points) {
        mx += p.x;
        my += p.y;
    }
    mx /= double(points.size());
    my /= double(points.size());
    double spread = 0;
    for (const cv::Point& p : points)
        spread += (p.x - mx) * (p.x - mx) + (p.y - my) * (p.y - my);
    spread = std::sqrt(spread / double(points.size()));
    // Coinciding points have no spread, and the scale below would divide by zero.
    if (spread <= 0)
        return result;
    const double k = 1.0 / spread;
    Eigen::MatrixXd D(static_cast<Eigen::Index>(points.size()), 6);
    for (Eigen::Index i = 0; i < D.rows(); ++i) {
        const double x = (points[static_cast<size_t>(i)].x - mx) * k;
        const double y = (points[static_cast<size_t>(i)].y - my) * k;
        D.row(i) << x * x, x * y, y * y, x, y, 1;
    }
    const Eigen::Matrix<double, 6, 6> S = D.transpose() * D;
    Eigen::Matrix<double, 6, 1> a;
    const Eigen::FullPivLU<Eigen::Matrix<double, 6, 6>> lu(S);
    if (!lu.isInvertible()) {
        // Five points (or fewer distinct ones) fix a conic exactly: the one
        // the design matrix sends to zero.
        const Eigen::JacobiSVD<Eigen::MatrixXd> svd(D, Eigen::ComputeFullV);
        // Singular values come in descending order, so the last column of V belongs to the
        // smallest. The full V is needed because five rows would otherwise give only five columns.
        a = svd.matrixV().col(5);
    } else {
        Eigen::Matrix<double, 6, 6> C = Eigen::Matrix<double, 6, 6>::Zero();
        // With this matrix a' C a equals 4AC - B², which is positive exactly for ellipses. The
        // wanted solution is the eigenvector of the only positive eigenvalue of inverse(S) C,
        // hence the search for the largest one.
        C(0, 2) = C(2, 0) = 2;
        C(1, 1) = -1;
        const Eigen::EigenSolver<Eigen::Matrix<double, 6, 6>> solver(lu.inverse() * C);
        if (solver.info() != Eigen::Success)
            return result;
        int largest = 0;
        for (int i = 1; i < 6; ++i)
            if (solver.eigenvalues()[i].real() > solver.eigenvalues()[largest].real())
                largest = i;
        a = solver.eigenvectors().col(largest).real();
    }
    // Back to pixels: Q = T' Q_n T for the normalising transform T.
    Eigen::Matrix3d Qn;
    Qn << a[0], a[1] / 2, a[3] / 2, a[1] / 2, a[2], a[4] / 2, a[3] / 2, a[4] / 2, a[5];
    Eigen::Matrix3d T;
    T << k, 0, -k * mx, 0, k, -k * my, 0, 0, 1;
    Eigen::Matrix3d Q = T.transpose() * Qn * T;
    Eigen::Matrix<double, 6, 1> q;
    // The symmetric matrix holds half of each mixed and linear coefficient, so these are doubled
    // on the way out.
    q << Q(0, 0), 2 * Q(0, 1), Q(1, 1), 2 * Q(0, 2), 2 * Q(1, 2), Q(2, 2);
    const double norm = q.norm();
    // Written as a negation so that a NaN norm is also turned into the all-zero conic.
    if (!(norm > 0))
        return result;
    q /= norm;
    for (int i = 0; i < 6; ++i)
        result[static_cast<size_t>(i)] = static_cast<float>(q[i]);
    return result;
}

RimEllipseFinder::Ellipse RimEllipseFinder::ConicToEllipse(const Conic& q) const
{
    Ellipse e;
    const float A = q[0], C = q[2];
    const float b = q[1] / 2, d = q[3] / 2, f = q[4] / 2;
    float first = 0, second = 0, h = 0;
    if (!SquaredSemiAxes(q, first, second, h))
        return e;
    // For the circle x² + y² - 6x + 5 = 0, d is -3 and h is -1, which puts the centre at (3, 0).
    e.centre = cv::Point2f((C * d - f * b) / h, (A * f - d * b) / h);
    const float a1 = std::sqrt(first), a2 = std::sqrt(second);
    e.major = std::max(a1, a2);
    e.minor = std::min(a1, a2);
    if (b == 0)
        e.angle = A != C ? 0.0f : 1.0f;
    else if (A > C)
        e.angle = std::atan2(2 * b, A - C) / 2;
    else if (A < C)
        e.angle = 1.570796325f - std::atan2(2 * b, A - C) / 2;
    else
        e.angle = 0;
    e.polygon.clear();
    const float cosPhi = std::cos(e.angle), sinPhi = std::sin(e.angle);
    float t = 0;
    // 200 steps of pi / 100 make one full turn. Points past the right or bottom edge of the image
    // are dropped, while negative coordinates are kept.
    for (int k = 0; k < 200; ++k, t += 0.0314159265f) {
        const float x = std::cos(t) * e.major * cosPhi + e.centre.x + std::sin(t) * e.minor * sinPhi;
        const float y = e.centre.y - std::cos(t) * e.major * sinPhi + std::sin(t) * e.minor * cosPhi;
        // NaN semi-axes fail both tests and add nothing.
        if (x < static_cast<float>(m_image.cols) && y < static_cast<float>(m_image.rows))
            e.polygon.emplace_back(static_cast<int>(x), static_cast<int>(y));
    }
    // Keeps the polygon from being empty, so that Residuals has at least one point to measure
    // against.
    if (e.polygon.empty())
        e.polygon.emplace_back(0, 0);
    return e;
}

std::vector<float> RimEllipseFinder::Residuals(const Conic& conic, const Curve& points) const
{
    const Ellipse e = ConicToEllipse(conic);
    std::vector<float> out;
    out.reserve(points.size());
    for (const cv::Point& p : points)
        out.push_back(static_cast<float>(cv::pointPolygonTest(e.polygon, cv::Point2f(p), true)));
    return out;
}

bool RimEllipseFinder::IsPlausibleEllipse(const Conic& conic) const
{
    float first = 0, second = 0, h = 0;
    if (!SquaredSemiAxes(conic, first, second, h))
        return false;
    // The negated comparisons reject NaN as well as negative quotients, which have no real
    // semi-axis.
    if (!(first >= 0) || !(second >= 0))
        return false;
    const float major = std::sqrt(std::max(first, second));
    const float minor = std::sqrt(std::min(first, second));
    // Rejects slivers and oversized fits: a major semi-axis of 200 needs a minor one of at least
    // 18, and in a 640 x 480 image the major one may not exceed 640.
    return minor >= 0.09f * major && major <= static_cast<float>(std::max(m_image.rows, m_image.cols));
}

void RimEllipseFinder::SplitRandomly(const Curve& points, Curve& sample, Curve& rest) const
{
    unsigned seed = 0;
    if (m_seeds) {
        // One seed is drawn per call, so Find uses one for each iteration on each curve it
        // examines. Repeating the seeds repeats the splits.
        seed = m_seeds();
    } else {
        std::random_device device;
        seed = device();
    }
    std::mt19937 twister(seed);
    Curve shuffled = points;
    std::shuffle(shuffled.begin(), shuffled.end(), twister);
    // A negative sample size counts as 0, and one larger than the curve takes all points and
    // leaves the rest empty.
    const size_t count = std::min(shuffled.size(), static_cast<size_t>(std::max(m_sampleSize, 0)));
    sample.assign(shuffled.begin(), shuffled.begin() + static_cast<std::ptrdiff_t>(count));
    rest.assign(shuffled.begin() + static_cast<std::ptrdiff_t>(count), shuffled.end());
}
