#pragma once

#include "turntable/cylinder/RimEllipseFinder.h"

#include <QVector3D>
#include <QVector4D>

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CylinderSetup;
class IRecDevice;
class RecCoordinateMapper;
struct ComplexFrame;

// The search for the turntable's rim in the frames of an Intel camera, run
// on the device's sensor thread while the set-up is in detection mode. The
// depth image of an F200 or SR300 is searched either for a flat patch whose
// outline is an ellipse (setting AutomaticTable/TableType 2) or, over a run
// of frames, for a steady ellipse in the band within 0.8 m; the colour image
// of an R200 is searched by conic fits whose centres are voted on every ten
// frames. All end with the set-up's table plane, centre and radius.
class CylinderDetector
{
public:
    struct Proposal
    {
        double x = 0, y = 0, votes = 0;
    };
    static constexpr int kRingSize = 10;

    explicit CylinderDetector(CylinderSetup& setup);
    ~CylinderDetector();

    void Bind(IRecDevice* device, RecCoordinateMapper* mapper);
    void SetColourSize(int width, int height);
    void SetDepthSize(int width, int height);

    void DetectInDepthFrame(const ComplexFrame& frame);
    void DetectInColourFrame(const ComplexFrame& frame);

    // The plane of the masked depth points (block intrinsics); unchanged
    // when none has depth.
    void FitBlockPlane(const std::uint16_t* depth, const cv::Mat& blockMask, QVector4D& plane) const;

    // The colour proposal of one frame: stored when 20 < x < 480 and
    // 20 < y < 270; true when the ring was full and has just been voted on,
    // with the winner.
    bool Propose(const cv::Point2f& centre, Proposal& winner);
    const std::array<Proposal, kRingSize>& Ring() const { return m_ring; }
    int RingIndex() const { return m_ringIndex; }

    // Makes the colour ellipse finder seed its shuffles from this source
    // (tests); empty: std::random_device.
    void SetSeedSource(std::function<unsigned()> seeds) { m_seeds = std::move(seeds); }

    // Block intrinsics: the device's depth intrinsics; a plain sensor (kind
    // 1) always the fixed Kinect-like ones.
    void BlockIntrinsics(float& fx, float& fy, float& cx, float& cy) const;

    // The row where the blurred picture's column crosses half-way from the
    // table top's colour to its surroundings, searched outwards (direction
    // -1 up, +1 down) from a rim row found on a flood fill's outline: the
    // fill stops short of the edge the blur spreads. The row itself when the
    // column shows no clear edge there.
    static float EdgeRowAlongColumn(const cv::Mat& blurred, int column, int row, int direction);

private:
    void DetectByPlanePatches(const ComplexFrame& frame);
    void DetectByDepthBand(const ComplexFrame& frame);
    // Sets the detected flag and the centre and radius from two depth
    // pixels on the rim.
    void RimStep(float upperX, float upperY, float lowerX, float lowerY, bool integer);
    // All depth pixels as points with the block intrinsics (or the mapper
    // where the device uses its distortion model); (0, 0, 0) without depth.
    std::vector<QVector3D> BlockPoints(const std::uint16_t* depth, int width, int height) const;

    IRecDevice* m_device = nullptr;
    RecCoordinateMapper* m_mapper = nullptr;
    int m_colourWidth = 0, m_colourHeight = 0;
    int m_depthWidth = 0, m_depthHeight = 0;
    std::unique_ptr<RimEllipseParams> m_params;
    std::unique_ptr<RimEllipseFinder> m_finder;
    std::array<Proposal, kRingSize> m_ring{};
    int m_ringIndex = 0;
    CylinderSetup& m_setup;
    std::function<unsigned()> m_seeds;
};

// The rim of the red-painted table top: the first edge contour of more than
// 200 points whose ellipse lies within 20 pixels of the given one replaces
// it, and the points where its outline crosses its centre column are added
// (on a canvas 1.4 times the image's height).
bool FindRimInPaintedTable(const cv::Mat& tableImage, cv::RotatedRect& ellipse, std::vector<cv::Point>& rimPoints);

// Whether an ellipse drawn over the inlier mask encloses inliers almost only:
// rows are walked from the first outline pixel to the next; the outside
// pixels must stay under 5 % of the inside ones. `inside` gets their total.
bool EllipseEnclosesInliers(const cv::Mat& inlierMask, const cv::RotatedRect& ellipse, long long& inside);

// The patch of one block's inlier mask: the first contour of more than 100
// and fewer than 600 points whose ellipse encloses inliers almost only; false
// when none does. `inside` gets that ellipse's inside total.
bool FindPlanePatchEllipse(const cv::Mat& inlierMask, cv::RotatedRect& ellipse, long long& inside);

// The flood-fill outline of the turntable top around a seed in the blurred
// working image (480 x 270): the ellipse of every pixel five fills from the
// seed and four neighbours reached, grown to the outline's edge. Zero size
// when it cannot be found or touches the image's border.
void OutlineByFloodFill(cv::Mat& image, cv::Point seed, cv::RotatedRect& ellipse);

// The five fill seeds around a winner, each clamped to the working image.
std::array<cv::Point, 5> FloodSeeds(cv::Point seed);

// The factor from the 480 x 270 working image to a 16:9 colour frame of
// this height (4 for 1080 rows).
float ColourScale(int colourHeight);
