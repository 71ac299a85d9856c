// The ellipse searches behind the rim detection: the conic-fit finder, the
// voting tracker of depth-band images with its edge thinning, and the
// colour detection's proposals, seeds and flood-fill outline.

#include "turntable/cylinder/CylinderDetector.h"
#include "turntable/cylinder/CylinderSetup.h"
#include "turntable/cylinder/RimEllipseFinder.h"
#include "turntable/cylinder/RimEllipseVoting.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

cv::Mat WorkImage()
{
    return cv::Mat(270, 480, CV_8UC3, cv::Scalar(40, 40, 40));
}

// Points on a circle, as many as asked, in order around it.
RimEllipseFinder::Curve CirclePoints(int count, cv::Point2f centre, float radius)
{
    RimEllipseFinder::Curve points;
    for (int i = 0; i < count; ++i) {
        const double t = 2 * CV_PI * i / count;
        points.emplace_back(int(std::lround(centre.x + radius * std::cos(t))),
                            int(std::lround(centre.y + radius * std::sin(t))));
    }
    return points;
}

// A seed source that counts how often a curve was sampled.
struct CountingSeeds
{
    int calls = 0;
    std::mt19937 twister{1};
    RimEllipseFinder::SeedSource Source()
    {
        return [this] {
            ++calls;
            return unsigned(twister());
        };
    }
};


// The point count of the largest contour the way a search finds it: of the
// image itself (an inlier mask) or of its Canny edges (a painted table).
size_t LargestContour(const cv::Mat& image, bool edges, int mode)
{
    cv::Mat input = image;
    if (edges)
        cv::Canny(image, input, 100, 150, 3, false);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(input.clone(), contours, mode, cv::CHAIN_APPROX_SIMPLE);
    size_t largest = 0;
    for (const auto& c : contours)
        largest = std::max(largest, c.size());
    return largest;
}

// A filled ellipse drawn at the centre of a 640 x 480 image, grown in
// quarter pixels (and a few shapes per size, since a symmetric outline
// gains its points in pairs) until the largest contour has exactly
// `points` points; empty when no size gives that count.
cv::Mat DiscWithContourOf(size_t points, int type, const cv::Scalar& background, const cv::Scalar& fill, bool edges,
                          int mode, cv::RotatedRect& disc)
{
    for (float width = 20.0f; width < 600.0f; width += 0.25f)
        for (float angle : {0.0f, 7.0f, 13.0f}) {
            cv::Mat image(480, 640, type, background);
            disc = cv::RotatedRect(cv::Point2f(320, 240), cv::Size2f(width, width * 0.7f), angle);
            cv::ellipse(image, disc, fill, cv::FILLED);
            const size_t found = LargestContour(image, edges, mode);
            if (found == points)
                return image;
            // Far below the count: the other shapes of this size are too.
            if (found + 20 < points)
                break;
        }
    return cv::Mat();
}

} // namespace

TEST(RimEllipseFinder, TheCircleConicAndThePlausibilityBound)
{
    const cv::Mat image = WorkImage();
    const RimEllipseFinder finder(image, 250, 300, RimEllipseParams());
    const RimEllipseFinder::Ellipse circle = finder.ConicToEllipse({{1, 0, 1, 0, 0, -100}});
    EXPECT_FLOAT_EQ(circle.centre.x, 0.0f);
    EXPECT_FLOAT_EQ(circle.centre.y, 0.0f);
    EXPECT_FLOAT_EQ(circle.major, 10.0f);
    EXPECT_FLOAT_EQ(circle.minor, 10.0f);
    EXPECT_FLOAT_EQ(circle.angle, 1.0f);
    EXPECT_TRUE(finder.IsPlausibleEllipse({{1, 0, 1, 0, 0, -100}}));

    // x² / 100² + y² / b² = 1 scaled to A = b², C = 100².
    const struct
    {
        float minor;
        bool plausible;
    } rows[] = {{8.0f, false}, {8.9f, false}, {9.1f, true}, {20.0f, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.minor);
        const float b2 = row.minor * row.minor;
        EXPECT_EQ(finder.IsPlausibleEllipse({{b2, 0, 10000, 0, 0, -b2 * 10000}}), row.plausible);
    }
    // A hyperbola has no ellipse.
    EXPECT_FALSE(finder.IsPlausibleEllipse({{1, 0, -1, 0, 0, -100}}));
}

TEST(RimEllipseFinder, ShortCurvesAreNotSampledAndAConsensusOf150DoesNotCount)
{
    const cv::Mat image = WorkImage();
    const struct
    {
        int points;
        int expectedSamples;
    } rows[] = {{149, 0}, {150, 25}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.points);
        CountingSeeds seeds;
        RimEllipseFinder finder(image, 250, 300, RimEllipseParams(), seeds.Source());
        finder.SetCurves({CirclePoints(row.points, cv::Point2f(240, 135), 80)});
        finder.Find();
        EXPECT_EQ(seeds.calls, row.expectedSamples);
        // Neither gives a result: the marker stays in every coefficient.
        EXPECT_EQ(finder.GetCenter(), cv::Point2f(0, 0));
        for (float coefficient : finder.GetConic())
            EXPECT_EQ(coefficient, 777.0f);
    }
}

TEST(RimEllipseFinder, FindsTheCentreOfADrawnEllipse)
{
    cv::Mat image = WorkImage();
    cv::ellipse(image, cv::RotatedRect(cv::Point2f(250, 140), cv::Size2f(200, 120), 10), cv::Scalar(230, 230, 230),
                cv::FILLED);
    CountingSeeds seeds;
    RimEllipseFinder finder(image, 250, 300, RimEllipseParams(), seeds.Source());
    ASSERT_FALSE(finder.GetCurves().empty());
    finder.Find();
    EXPECT_NEAR(finder.GetCenter().x, 250.0f, 2.0f);
    EXPECT_NEAR(finder.GetCenter().y, 140.0f, 2.0f);
    EXPECT_NEAR(finder.GetMajor(), 100.0f, 3.0f);
    EXPECT_NEAR(finder.GetMinor(), 60.0f, 3.0f);
}

TEST(RimEllipseVoting, SizesAndPositionsAgreeOnlyInsideTheirStrictBounds)
{
    const struct
    {
        int size;
        bool near;
    } sizes[] = {{85, false}, {86, true}, {100, true}, {114, true}, {115, false}};
    for (const auto& row : sizes)
        EXPECT_EQ(RimSizeNear(row.size, 100), row.near) << row.size;
    EXPECT_FALSE(RimPositionsNear(100, 50, 120, 50));
    EXPECT_FALSE(RimPositionsNear(100, 50, 100, 30));
    EXPECT_TRUE(RimPositionsNear(100, 50, 119.5f, 69.5f));
}

TEST(RimEllipseVoting, ASteadyDiscIsReportedOnTheTwelfthFrameWithItsTwoRimPoints)
{
    RimEllipseTracker tracker;
    cv::RotatedRect ellipse;
    std::vector<cv::Point> rim;
    int firstReport = 0;
    for (int frame = 1; frame <= 14 && !firstReport; ++frame) {
        cv::Mat band(480, 640, CV_8UC3, cv::Scalar(0, 0, 255));
        cv::ellipse(band, cv::RotatedRect(cv::Point2f(320, 260), cv::Size2f(300, 220), 0), cv::Scalar(0, 255, 0),
                    cv::FILLED);
        rim.clear();
        const bool reported = tracker.Track(band, ellipse, rim);
        // Three quarters of 640 x 480.
        EXPECT_EQ(band.size(), cv::Size(480, 360));
        if (reported)
            firstReport = frame;
    }
    EXPECT_EQ(firstReport, 12);
    ASSERT_EQ(rim.size(), 2u);
    EXPECT_NEAR(ellipse.center.x, 240.0f, 2.0f);
    EXPECT_NEAR(ellipse.center.y, 195.0f, 2.0f);
    EXPECT_NEAR(std::min(rim[0].y, rim[1].y), 195 - 82, 4);
    EXPECT_NEAR(std::max(rim[0].y, rim[1].y), 195 + 82, 4);
    EXPECT_GT(tracker.GetReference().size, 200);
}

TEST(RimEllipseVoting, FramesWithoutContoursDoNotFlipTheKind)
{
    RimEllipseTracker tracker;
    cv::RotatedRect ellipse;
    std::vector<cv::Point> rim;
    cv::Mat empty(480, 640, CV_8UC3, cv::Scalar(0, 0, 255));
    EXPECT_FALSE(tracker.Track(empty, ellipse, rim));
    EXPECT_TRUE(tracker.IsCollecting());
    EXPECT_TRUE(rim.empty());
}

TEST(RimEllipseVoting, CleanEdgesThinsClumpsDropsDotsMarksEndsAndCutsJunctions)
{
    cv::Mat edges = cv::Mat::zeros(20, 20, CV_8UC1);
    edges.at<uchar>(2, 2) = 255;                              // a lone dot
    cv::line(edges, cv::Point(5, 5), cv::Point(15, 5), 255); // a line with two ends
    // A T: the stem meets the bar at (12, 10).
    cv::line(edges, cv::Point(8, 12), cv::Point(16, 12), 255);
    cv::line(edges, cv::Point(12, 13), cv::Point(12, 18), 255);
    CleanEdges(edges);
    EXPECT_EQ(edges.at<uchar>(2, 2), 0);
    EXPECT_EQ(edges.at<uchar>(5, 5), 200);
    EXPECT_EQ(edges.at<uchar>(5, 10), 255);
    // The line's last pixel is an end too.
    EXPECT_EQ(edges.at<uchar>(5, 15), 200);

    // A 2 x 2 clump loses its lower pixels.
    cv::Mat clump = cv::Mat::zeros(6, 6, CV_8UC1);
    clump(cv::Rect(2, 2, 2, 2)).setTo(255);
    CleanEdges(clump);
    EXPECT_EQ(clump.at<uchar>(3, 2), 0);
    EXPECT_EQ(clump.at<uchar>(3, 3), 0);
}

TEST(ColourDetection, ScalesProposalsAndSeeds)
{
    EXPECT_FLOAT_EQ(ColourScale(1080), 4.0f);
    EXPECT_FLOAT_EQ(ColourScale(720), 8.0f / 3.0f);
    EXPECT_EQ(int(100 * ColourScale(720)), 266);

    const std::array<cv::Point, 5> seeds = FloodSeeds(cv::Point(int(475.5), 100));
    const int columns[5] = {475, 465, 479, 465, 479};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(seeds[size_t(i)].x, columns[i]) << i;
}

TEST(ColourDetection, TheRingVotesOnTenProposalsAndTheEarliestOfTheCloseOnesWins)
{
    CylinderSetup setup;
    CylinderDetector& detector = setup.Detector();
    CylinderDetector::Proposal winner;
    // Proposals on the bounds are not stored.
    EXPECT_FALSE(detector.Propose(cv::Point2f(20, 100), winner));
    EXPECT_FALSE(detector.Propose(cv::Point2f(100, 270), winner));
    EXPECT_EQ(detector.RingIndex(), 0);

    // Four far apart, then six within a 9-pixel square.
    const cv::Point2f proposals[10] = {{50, 50},   {400, 60},  {300, 200}, {200, 250}, {100, 100},
                                       {108, 104}, {103, 108}, {101, 101}, {107, 107}, {104, 100}};
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(detector.Propose(proposals[i], winner));
    ASSERT_TRUE(detector.Propose(proposals[9], winner));
    EXPECT_DOUBLE_EQ(winner.votes, 6);
    EXPECT_DOUBLE_EQ(winner.x, 100.5);
    EXPECT_DOUBLE_EQ(winner.y, 100.5);
    EXPECT_EQ(detector.RingIndex(), 0);
}

TEST(ColourDetection, TheOutlineOfAFlatTopAndOneTouchingTheBorder)
{
    cv::Mat image = WorkImage();
    cv::ellipse(image, cv::RotatedRect(cv::Point2f(240, 140), cv::Size2f(180, 110), 0), cv::Scalar(60, 160, 200),
                cv::FILLED);
    cv::RotatedRect outline;
    OutlineByFloodFill(image, cv::Point(240, 140), outline);
    EXPECT_NEAR(outline.center.x, 240.0f, 2.0f);
    EXPECT_NEAR(outline.center.y, 140.0f, 2.0f);
    EXPECT_NEAR(std::max(outline.size.width, outline.size.height), 180.0f, 8.0f);

    cv::Mat border = WorkImage();
    cv::ellipse(border, cv::RotatedRect(cv::Point2f(40, 140), cv::Size2f(200, 110), 0), cv::Scalar(60, 160, 200),
                cv::FILLED);
    OutlineByFloodFill(border, cv::Point(40, 140), outline);
    EXPECT_EQ(outline.size.width, 0.0f);
    EXPECT_EQ(outline.size.height, 0.0f);
}

// A patch counts only when its contour has more than 100 and fewer than 600
// points; an inlier disc of each size is taken whole by its ellipse.
TEST(PlanePatch, OnlyContoursOfMoreThan100AndFewerThan600PointsArePatches)
{
    const struct
    {
        size_t points;
        bool patch;
    } cases[] = {{100, false}, {101, true}, {599, true}, {600, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        cv::RotatedRect disc;
        const cv::Mat mask = DiscWithContourOf(c.points, CV_8UC1, cv::Scalar(0), cv::Scalar(255), false, cv::RETR_TREE, disc);
        ASSERT_FALSE(mask.empty());
        cv::RotatedRect found;
        long long inside = 0;
        EXPECT_EQ(FindPlanePatchEllipse(mask, found, inside), c.patch);
        if (c.patch) {
            EXPECT_NEAR(found.center.x, disc.center.x, 1.0f);
            EXPECT_NEAR(found.center.y, disc.center.y, 1.0f);
            EXPECT_GT(inside, 0);
        }
    }
}

// The painted table's rim needs an edge contour of more than 200 points.
TEST(PaintedTableRim, AnEdgeContourOf200PointsIsIgnoredAndOneOf201Found)
{
    for (size_t points : {size_t(200), size_t(201)}) {
        SCOPED_TRACE(points);
        cv::RotatedRect disc;
        const cv::Mat table =
            DiscWithContourOf(points, CV_8UC3, cv::Scalar(255, 255, 255), cv::Scalar(0, 0, 255), true, cv::RETR_LIST, disc);
        ASSERT_FALSE(table.empty());
        // The tracker's guess lies 15 pixels off, within the 20 allowed.
        cv::RotatedRect ellipse(disc.center + cv::Point2f(15, -15), disc.size, disc.angle);
        std::vector<cv::Point> rim;
        const bool found = FindRimInPaintedTable(table, ellipse, rim);
        EXPECT_EQ(found, points > 200);
        if (!found) {
            EXPECT_TRUE(rim.empty());
            continue;
        }
        EXPECT_NEAR(ellipse.center.x, disc.center.x, 1.0f);
        EXPECT_NEAR(ellipse.center.y, disc.center.y, 1.0f);
        ASSERT_GE(rim.size(), 2u);
        EXPECT_NEAR(rim.front().y, disc.center.y - disc.size.height / 2, 2.0f);
        EXPECT_NEAR(rim.back().y, disc.center.y + disc.size.height / 2, 2.0f);
    }
}
