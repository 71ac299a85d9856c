/*
 * Tests the image arithmetic of a composition on plain QImages and hand-filled parts, with no
 * renderer or settings. TargetRegion cuts a part's region to the background, OpaqueBounds finds
 * the drawn block of a shot, and PasteShot crops a shot, scales it into a target and copies its
 * opaque colour. Expected rectangles given as two corners include both of them.
 */
#include "render/systemparts/ShotFitting.h"
#include "render/systemparts/ScreenshotComposition.h"

#include <QImage>

#include <gtest/gtest.h>

#include <climits>

using namespace shotfitting;

namespace {

ScreenshotPart Region(int x, int y, int width, int height)
{
    ScreenshotPart part;
    part.regionX = x;
    part.regionY = y;
    part.regionWidth = width;
    part.regionHeight = height;
    return part;
}

TEST(ShotFitting, RegionsAreClampedIntoTheBackgroundAndCollapsedOnesRefused)
{
    struct Case
    {
        ScreenshotPart part;
        bool ok;
        QRect target;
    };
    const QSize background(200, 100);
    // An overhanging region is cut, not moved: x -10 with width 50 covers columns -10 to 39 and
    // keeps 0 to 39. Likewise 150 with width 100 would end at 249 and stops at 199, the last
    // column.
    const Case cases[] = {
        {Region(10, 20, 50, 30), true, QRect(10, 20, 50, 30)},
        {Region(-10, -5, 50, 30), true, QRect(QPoint(0, 0), QPoint(39, 24))},
        {Region(150, 80, 100, 100), true, QRect(QPoint(150, 80), QPoint(199, 99))},
        {Region(10, 20, 1, 30), false, {}},    // a single column
        {Region(10, 20, 50, 1), false, {}},    // a single row
        {Region(250, 20, 50, 30), false, {}},  // right of the background
        {Region(10, 20, 0, 30), false, {}},
        {Region(INT_MAX - 5, 20, 100, 30), false, {}}, // no wrap round the int range
        {Region(-100, 20, INT_MAX, 30), true, QRect(QPoint(0, 20), QPoint(199, 49))},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        QRect target;
        EXPECT_EQ(TargetRegion(background, cases[i].part, target), cases[i].ok) << i;
        // The target is compared only for accepted regions; a refusal promises nothing about its
        // content.
        if (cases[i].ok) {
            EXPECT_EQ(target, cases[i].target) << i;
        }
    }
}

TEST(ShotFitting, OpaqueBoundsOrTheThreePixelsAroundTheCentre)
{
    QImage shot(64, 32, QImage::Format_RGBA8888);
    shot.fill(Qt::transparent);
    // With no opaque pixel the centre is used: (32, 16) in a 64 x 32 image, so columns 31 to 33
    // and rows 15 to 17.
    EXPECT_EQ(OpaqueBounds(shot), QRect(31, 15, 3, 3));
    shot.setPixelColor(5, 7, QColor(0, 0, 0, 1)); // any alpha above 0 counts
    shot.setPixelColor(40, 20, QColor(255, 0, 0, 255));
    EXPECT_EQ(OpaqueBounds(shot), QRect(QPoint(5, 7), QPoint(40, 20)));
}

TEST(ShotFitting, TheCropStandsOnTheBottomRowAtTheLeftEdgeAndOnlyOpaqueColourIsCopied)
{
    // A shot with a 10 x 20 block: fully opaque red except one column half
    // transparent; fitted into a 40 x 20 target it keeps 10 x 20.
    QImage shot(100, 100, QImage::Format_RGBA8888);
    shot.fill(Qt::transparent);
    for (int y = 40; y < 60; ++y)
        for (int x = 20; x < 30; ++x)
            shot.setPixelColor(x, y, x == 29 ? QColor(0, 255, 0, 128) : QColor(255, 0, 0, 255));
    QImage background(60, 40, QImage::Format_RGBA8888);
    background.fill(QColor(0, 0, 255, 100));
    const QImage before = background;

    PasteShot(background, shot, QRect(QPoint(5, 5), QPoint(44, 24)));
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x) {
            // The target starts at column 5 and the crop keeps its 10 columns, 5 to 14. Column 14
            // holds the half-transparent pixels and is not copied, hence x < 14.
            const bool pasted = x >= 5 && x < 14 && y >= 5 && y <= 24;
            const QColor expected = pasted ? QColor(255, 0, 0, 100) : before.pixelColor(x, y);
            ASSERT_EQ(background.pixelColor(x, y), expected) << x << "," << y;
        }
}

TEST(ShotFitting, AWideCropIsFittedToTheTargetWidth)
{
    QImage shot(50, 50, QImage::Format_RGBA8888);
    shot.fill(Qt::red); // all opaque: a 1:1 crop
    QImage background(100, 100, QImage::Format_RGBA8888);
    background.fill(Qt::white);
    PasteShot(background, shot, QRect(QPoint(10, 10), QPoint(29, 89))); // 20 x 80
    // 20 x 20, standing on row 89.
    EXPECT_EQ(background.pixelColor(10, 89), QColor(Qt::red));
    // Both sides of each edge are sampled: row 70 is the first pasted one (89 - 20 + 1) and row 69
    // is untouched, column 29 is the last inside and column 30 the first outside.
    EXPECT_EQ(background.pixelColor(29, 70), QColor(Qt::red));
    EXPECT_EQ(background.pixelColor(29, 69), QColor(Qt::white));
    EXPECT_EQ(background.pixelColor(30, 89), QColor(Qt::white));
}

} // namespace
