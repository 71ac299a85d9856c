#pragma once

#include <opencv2/core.hpp>

#include <array>
#include <functional>
#include <vector>

// What the colour detection hands the ellipse finder, in this order.
struct RimEllipseParams
{
    int iterations = 25;
    int minCurveSize = 150;
    float inlierDistance = 1.0f;
    int sampleSize = 5;
};

// Finds the most strongly supported ellipse among the long edge curves of an
// image: a random sample consensus over each curve built on the direct
// least-squares conic fit, kept only when the conic is a plausible ellipse.
// Only its centre is used by the colour detection.
class RimEllipseFinder
{
public:
    using Conic = std::array<float, 6>; // A x² + B xy + C y² + D x + E y + F = 0
    using Curve = std::vector<cv::Point>;
    // Seeds one shuffle of a curve's points.
    using SeedSource = std::function<unsigned()>;

    struct Ellipse
    {
        cv::Point2f centre{0, 0};
        float major = 0, minor = 0;
        float angle = 0;
        std::vector<cv::Point> polygon{cv::Point(0, 0)};
    };

    // Keeps the image (its pixels are shared) and its edge curves longer
    // than 50 pixels. Without a seed source every shuffle is seeded from
    // std::random_device.
    RimEllipseFinder(const cv::Mat& image, int lowThreshold, int highThreshold, const RimEllipseParams& params,
                     SeedSource seeds = {});

    void Find();
    cv::Point2f GetCenter() const { return m_centre; }
    const Conic& GetConic() const { return m_conic; }
    float GetMajor() const { return m_major; }
    float GetMinor() const { return m_minor; }
    const std::vector<Curve>& GetCurves() const { return m_curves; }
    // Replaces the kept curves (the edge search stays the constructor's).
    void SetCurves(std::vector<Curve> curves) { m_curves = std::move(curves); }

    // Direct least-squares ellipse fit (Fitzgibbon, Pilu, Fisher).
    static Conic FitConic(const Curve& points);
    Ellipse ConicToEllipse(const Conic& conic) const;
    // Signed distance of each point to the conic's polygon: positive inside.
    std::vector<float> Residuals(const Conic& conic, const Curve& points) const;
    bool IsPlausibleEllipse(const Conic& conic) const;
    void SplitRandomly(const Curve& points, Curve& sample, Curve& rest) const;

private:
    cv::Mat m_image;
    std::vector<Curve> m_curves;
    Conic m_conic{{1, 0, 0, 0, 0, 0}};
    int m_iterations;
    int m_minCurveSize;
    int m_sampleSize;
    float m_inlierDistance;
    float m_major = 0, m_minor = 0;
    cv::Point2f m_centre{0, 0};
    SeedSource m_seeds;
};
