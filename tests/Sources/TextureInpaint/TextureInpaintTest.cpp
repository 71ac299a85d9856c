// Shot cleaning on synthetic shots with known masks.
#include "Sources/TextureInpaint/TextureInpaint.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A red disc (the object) on a striped green background; the mesh mask is
// the disc, the subset mask its left half. Alpha is 77 everywhere.
struct Shot
{
    cv::Mat pixels = cv::Mat(kHeight, kWidth, CV_8UC4);
    cv::Mat mesh = cv::Mat::zeros(kHeight, kWidth, CV_8UC1);
    cv::Mat subset = cv::Mat::zeros(kHeight, kWidth, CV_8UC1);

    explicit Shot(bool withObject = true)
    {
        for (int r = 0; r < kHeight; ++r)
            for (int c = 0; c < kWidth; ++c)
                pixels.at<cv::Vec4b>(r, c) = cv::Vec4b(20, uint8_t(150 + (c / 40) % 2 * 30), 30, 77);
        if (!withObject)
            return;
        cv::circle(pixels, {960, 540}, 300, cv::Scalar(40, 40, 200, 77), -1);
        cv::circle(mesh, {960, 540}, 290, cv::Scalar(255), -1);
        subset(cv::Rect(0, 0, 960, kHeight)).setTo(255);
    }
};

// Common rules of both procedures: inside the mesh and outside the subset
// nothing changes; alpha is never written.
void ExpectKeptWhereNotAllowed(const Shot& before, const Shot& after)
{
    int changed = 0;
    for (int r = 0; r < kHeight; r += 3) {
        for (int c = 0; c < kWidth; c += 3) {
            ASSERT_EQ(after.pixels.at<cv::Vec4b>(r, c)[3], 77);
            if (before.mesh.at<uint8_t>(r, c) == 255 && before.subset.at<uint8_t>(r, c) == 0)
                changed += before.pixels.at<cv::Vec4b>(r, c) != after.pixels.at<cv::Vec4b>(r, c) ? 1 : 0;
        }
    }
    EXPECT_EQ(changed, 0);
}

TEST(TextureInpaint, SegmentationKeepsTheObjectAndBlackensFarBackground)
{
    const Shot before;
    Shot after;
    after.pixels = before.pixels.clone();
    TextureInpaint inpaint;
    inpaint.InpaintWithSegmentation(kWidth, kHeight, after.subset, after.mesh, after.pixels.data);
    EXPECT_EQ(inpaint.IterationCount(), 3);
    ExpectKeptWhereNotAllowed(before, after);
    // Far outside the rectangle around the silhouette: black.
    for (const cv::Point& p : {cv::Point(10, 10), cv::Point(1900, 1070), cv::Point(100, 540)})
        EXPECT_EQ(after.pixels.at<cv::Vec4b>(p), cv::Vec4b(0, 0, 0, 77)) << p;
    // Deep inside the object in the subset: the object's own colour.
    const cv::Vec4b centre = after.pixels.at<cv::Vec4b>(540, 900);
    EXPECT_NEAR(centre[2], 200, 3);
}

TEST(TextureInpaint, FullBodyReplacesOutsideAndKeepsForbiddenInside)
{
    const Shot before;
    Shot after;
    after.pixels = before.pixels.clone();
    TextureInpaint inpaint;
    inpaint.InpaintFullBody(kWidth, kHeight, after.subset, after.mesh, after.pixels.data);
    ExpectKeptWhereNotAllowed(before, after);
    // Deep inside the object the colour is kept.
    EXPECT_EQ(after.pixels.at<cv::Vec4b>(540, 900), before.pixels.at<cv::Vec4b>(540, 900));
}

// Without a silhouette GrabCut has no rectangle: the shot stays as it was.
TEST(TextureInpaint, EmptySilhouetteLeavesTheShot)
{
    const Shot before(false);
    Shot after(false);
    after.pixels = before.pixels.clone();
    TextureInpaint inpaint;
    inpaint.InpaintWithSegmentation(kWidth, kHeight, after.subset, after.mesh, after.pixels.data);
    EXPECT_EQ(cv::norm(before.pixels, after.pixels, cv::NORM_INF), 0.0);
    // Mismatched masks are refused the same way.
    inpaint.InpaintFullBody(kWidth, kHeight, cv::Mat(), after.mesh, after.pixels.data);
    EXPECT_EQ(cv::norm(before.pixels, after.pixels, cv::NORM_INF), 0.0);
}

// A flood-filled patch is marked as background only when small inside the
// silhouette and mostly outside it.
TEST(TextureInpaint, BackgroundRegionThresholds)
{
    struct Case
    {
        int insidePixels;
        int outsidePixels;
        bool marked;
    };
    const Case cases[] = {{10, 33, false}, {10, 34, true}, {299, 3000, false}, {298, 1000, true}};
    for (const Case& k : cases) {
        const int total = k.insidePixels + k.outsidePixels;
        cv::Mat edges = cv::Mat::zeros(3, total + 2, CV_8UC3);
        cv::Mat mesh = cv::Mat::zeros(3, total + 2, CV_8UC1);
        edges(cv::Rect(1, 1, total, 1)).setTo(cv::Scalar(100, 100, 100));
        mesh(cv::Rect(1, 1, k.insidePixels, 1)).setTo(255);
        cv::Mat fill = cv::Mat::zeros(5, total + 4, CV_8UC1);
        cv::Mat region = cv::Mat::zeros(5, total + 4, CV_8UC1);
        TextureInpaint::MarkBackgroundRegion(1, 1, edges, fill, mesh, region);
        EXPECT_EQ(cv::countNonZero(region) > 0, k.marked) << k.insidePixels << " " << k.outsidePixels;
    }
    // A seed on a black edge texel starts no fill.
    cv::Mat edges = cv::Mat::zeros(3, 3, CV_8UC3);
    cv::Mat mesh = cv::Mat::zeros(3, 3, CV_8UC1);
    cv::Mat fill = cv::Mat::zeros(5, 5, CV_8UC1);
    cv::Mat region = cv::Mat::zeros(5, 5, CV_8UC1);
    TextureInpaint::MarkBackgroundRegion(1, 1, edges, fill, mesh, region);
    EXPECT_EQ(cv::countNonZero(fill), 0);
    EXPECT_EQ(cv::countNonZero(region), 0);
}

} // namespace
