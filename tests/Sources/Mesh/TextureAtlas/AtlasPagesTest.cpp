/*
 * Checks how charts get their places on the shelves of a bin and how atlas pages are filled,
 * named, encoded and saved. The shelf tests work in cells on bare bins, while the page tests build
 * a layout over small textures made in memory and set chart positions or pages by hand. A listener
 * gathers error lines into a list that all tests share. The list is emptied before each test, so a
 * test that takes the lines sees its own errors.
 */
#include "Sources/Mesh/TextureAtlas/TextureAtlasLayout.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/Sources/Mesh/TextureAtlas/AtlasTestSupport.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>

using namespace atlastest;

namespace {

// Guards g_shown, which the listener appends to and the tests empty.
QMutex g_logMutex;
QStringList g_shown;

void CollectShown(const QString& text, bool error)
{
    // Plain log lines are dropped, so an empty list means no error was logged, not that nothing
    // was logged.
    if (!error)
        return;
    QMutexLocker lock(&g_logMutex);
    g_shown.append(text);
}

QStringList TakeShown()
{
    // Copying and clearing happen under one lock; a line appended between the two would otherwise
    // be lost.
    QMutexLocker lock(&g_logMutex);
    QStringList lines = g_shown;
    g_shown.clear();
    return lines;
}

class AtlasPages : public ::testing::Test
{
protected:
    // Registered once for the whole suite; doing it in SetUp would add the same function again
    // before each test.
    static void SetUpTestSuite() { LogHub::AddLogListener(CollectShown); }
    // Throws away what an earlier test left behind, so checks for exactly one line hold in any
    // test order.
    void SetUp() override { TakeShown(); }
};

} // namespace

TEST_F(AtlasPages, ShelfPlacement)
{
    AtlasChart first = Rect(5, 7, 20, 30);
    // The constructor places the first chart itself: 20 rows by 30 columns at (0, 0), which puts
    // the cursor at column 30 and the shelf bottom at row 20.
    AtlasBin bin(first, false, 407);
    EXPECT_EQ(first.binRow, 0);
    EXPECT_EQ(first.binCol, 0);
    EXPECT_EQ(bin.cursor, 30);
    EXPECT_EQ(bin.shelfBottom, 20);
    EXPECT_EQ(bin.occupied.rowEnd, 20);
    EXPECT_EQ(bin.occupied.textureIndex, -1);

    // 30 + 40 = 70 columns stay within 407, so the chart joins the open shelf. It is lower than
    // the shelf, whose bottom therefore stays at 20.
    AtlasChart second = Rect(100, 100, 10, 40);
    ASSERT_TRUE(bin.PlaceOnShelf(second));
    EXPECT_EQ(second.binRow, 0);
    EXPECT_EQ(second.binCol, 30);
    EXPECT_EQ(bin.cursor, 70);
    EXPECT_EQ(bin.shelfBottom, 20);
    EXPECT_EQ(bin.occupied.CellCount(), 600u + 400u);
    // The last cell of the second chart in bin coordinates: row 0 + 9, column 30 + 39. Its source
    // position (100, 100) plays no part.
    EXPECT_TRUE(bin.occupied.cells.count({9, 69}));
}

TEST_F(AtlasPages, NewShelvesFromAFullShelf)
{
    struct Case
    {
        const char* name;
        int firstWidth; // of the first chart, which sets occW
        int firstHeight;
        int shelfTop, shelfBottom; // before placing
        // The expected bottom is the row plus 5, the height of the placed chart.
        int expectedRow, expectedCol, expectedBottom;
    };
    // The cursor is 400 in every case: a 10-wide chart opens a new shelf.
    const Case cases[] = {
        // occW + 10 <= 407, new top 30 still above occH 50: beside the box.
        {"beside", 300, 50, 0, 30, 30, 300, 35},
        // occW + 10 <= 407, new top 60 at or below occH 50: column 0.
        {"below beside", 300, 50, 20, 60, 60, 0, 65},
        // occW + 10 > 407: below everything, top max(bottom, occH).
        {"below all", 400, 80, 0, 30, 80, 0, 85},
    };
    for (const Case& c : cases) {
        // Rect takes rows before columns, so the height comes first here although the table lists
        // the width first.
        AtlasChart first = Rect(0, 0, c.firstHeight, c.firstWidth);
        AtlasBin bin(first, false, 407);
        // The shelf state is overwritten after construction while the occupied box keeps the size
        // of the first chart. That reaches each branch without filling a shelf chart by chart.
        bin.cursor = 400;
        bin.shelfTop = c.shelfTop;
        bin.shelfBottom = c.shelfBottom;
        AtlasChart chart = Rect(0, 0, 5, 10);
        ASSERT_TRUE(bin.PlaceOnShelf(chart)) << c.name;
        EXPECT_EQ(chart.binRow, c.expectedRow) << c.name;
        EXPECT_EQ(chart.binCol, c.expectedCol) << c.name;
        EXPECT_EQ(bin.shelfBottom, c.expectedBottom) << c.name;
        // The cursor restarts at the new shelf's own column: 310 beside the box, 10 in the two
        // cases at column 0.
        EXPECT_EQ(bin.cursor, c.expectedCol + 10) << c.name;
    }

    // A shelf bottom of 408 on a bin of 407 is refused; nothing is added.
    AtlasChart first = Rect(0, 0, 400, 30);
    AtlasBin bin(first, false, 407);
    AtlasChart tall = Rect(0, 0, 8, 10);
    bin.cursor = 400;
    bin.shelfBottom = 400;
    EXPECT_FALSE(bin.PlaceOnShelf(tall));
    // The refused call has already moved the shelf bottom, 400 + 8, though no cell was added. A
    // bin that refused a chart is thus not in its earlier state.
    EXPECT_EQ(bin.shelfBottom, 408);
    EXPECT_EQ(bin.occupied.CellCount(), 400u * 30u);
    AtlasChart fits = Rect(0, 0, 7, 10);
    // A fresh bin is needed because the refusal changed the first one. Here 400 + 7 = 407 meets
    // the limit exactly and is accepted.
    AtlasBin other(first, false, 407);
    other.cursor = 400;
    other.shelfBottom = 400;
    EXPECT_TRUE(other.PlaceOnShelf(fits));
}

TEST_F(AtlasPages, CentredBinsCountFromTheirMinima)
{
    AtlasChart large = Rect(3, 4, 101, 60);
    AtlasBin bin(large, true, 409);
    // A centred bin puts the first chart's middle at the origin by whole-number halves: 101 / 2 =
    // 50 rows up and 60 / 2 = 30 columns left.
    EXPECT_EQ(large.binRow, -50);
    EXPECT_EQ(large.binCol, -30);
    EXPECT_EQ(bin.occupied.rowMin, -50);
    EXPECT_EQ(bin.occupied.colEnd, 30);
    // The cursor is a distance from the box's smallest column, not a column: 60 stands for column
    // -30 + 60 = 30, where the next chart lands.
    EXPECT_EQ(bin.cursor, 60);
    EXPECT_EQ(bin.shelfBottom, 1);
    // The first shelf begins at the box's top, to the right of its width.
    AtlasChart small = Rect(0, 0, 4, 5);
    ASSERT_TRUE(bin.PlaceOnShelf(small));
    EXPECT_EQ(small.binRow, -50);
    EXPECT_EQ(small.binCol, 30);
}

TEST_F(AtlasPages, CopyAddsPagesAndStopsAtTheEdges)
{
    // A 20 x 20 texture whose pixel (r, c) is (r, c, 7, 9).
    auto texture = Solid(20, 20, 1, 0, 0, 0);
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c) {
            // Rows follow each other without padding at 4 bytes a pixel, so pixel (1, 2) starts at
            // byte 4 * 22 = 88.
            uint8_t* p = texture->pixels.data() + 4 * (20 * r + c);
            p[0] = uint8_t(r), p[1] = uint8_t(c), p[2] = 7, p[3] = 9;
        }
    // Pages of 16 pixels are no multiple of the 5-pixel cells, so a chart can be cut in the middle
    // of a cell.
    TextureAtlasLayout layout({texture->bitmap}, 1, 16, 5);
    AtlasChart chart = Rect(1, 1, 2, 3); // texels rows 5..14, columns 5..19
    chart.textureIndex = 0;
    chart.pageIndex = 3;
    chart.pageRow = 2; // page rows 10..19: cut at 16
    chart.pageCol = 1; // page columns 5..19: cut at 16
    layout.CopyChartTexels({chart});
    // The layout starts with one page; page index 3 makes the copy append pages 1 to 3, and the
    // ones in between stay zero.
    ASSERT_EQ(layout.pages.size(), 4u);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(layout.pages[p].rows, 16);
        // countNonZero accepts a single channel, so reshape(1) lays the four channels out as plain
        // bytes first.
        EXPECT_EQ(cv::countNonZero(layout.pages[p].reshape(1)), 0) << p;
    }
    const cv::Mat& page = layout.pages[3];
    // Page cell (2, 1) receives source cell (1, 1): page row 10 reads source row 5, and the
    // columns coincide. Alpha becomes 255 although the source holds 9.
    EXPECT_EQ(page.at<cv::Vec4b>(10, 5), cv::Vec4b(5, 5, 7, 255));
    EXPECT_EQ(page.at<cv::Vec4b>(15, 15), cv::Vec4b(10, 15, 7, 255));
    EXPECT_EQ(page.at<cv::Vec4b>(9, 5), cv::Vec4b(0, 0, 0, 0));
    int copied = 0;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            copied += page.at<cv::Vec4b>(r, c)[3] == 255;
    // Page rows 10 to 15 and columns 5 to 15 remain of the chart's 10 x 15 pixels. Counting by
    // alpha works because untouched pixels keep alpha 0.
    EXPECT_EQ(copied, 6 * 11);

    // Cells past the source image end there too; a chart without a page is
    // skipped.
    AtlasChart edge = Rect(3, 3, 2, 2); // rows 15..24 of a 20-row image
    edge.textureIndex = 0;
    edge.pageIndex = 0;
    AtlasChart unplaced = Rect(0, 0, 1, 1);
    unplaced.textureIndex = 0;
    layout.CopyChartTexels({edge, unplaced});
    // Source cell (3, 3) starts at pixel 15, so page pixel (4, 4) reads the last source pixel (19,
    // 19), and (5, 5) would need row 20.
    EXPECT_EQ(layout.pages[0].at<cv::Vec4b>(4, 4), cv::Vec4b(19, 19, 7, 255));
    EXPECT_EQ(layout.pages[0].at<cv::Vec4b>(5, 5), cv::Vec4b(0, 0, 0, 0));
    EXPECT_EQ(layout.pages.size(), 4u);
}

TEST_F(AtlasPages, NamesTexturesAndBuffers)
{
    const auto texture = Solid(8, 8, 1, 0, 0, 0);
    TextureAtlasLayout layout({texture->bitmap}, 1, 32, 5);
    layout.pages.emplace_back(32, 32, CV_8UC4, cv::Scalar(10, 120, 230, 0));
    layout.baseName = "/out/model_atlas_";
    EXPECT_EQ(layout.GetPageName(1), "/out/model_atlas_1.jpg");
    EXPECT_TRUE(TakeShown().isEmpty());
    // Pages 0 and 1 exist, so 2 is the first index past the end: an empty name and one error line.
    EXPECT_EQ(layout.GetPageName(2), QString());
    const QStringList shown = TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].endsWith(": No atlas with index 2")) << shown[0].toStdString();

    std::vector<TextureBitmap> textures(1);
    layout.GetPagesAsTextures(textures);
    ASSERT_EQ(textures.size(), 2u);
    EXPECT_EQ(textures[1].kind, 1);
    EXPECT_EQ(textures[1].byteCount, 32 * 32 * 4);
    // The record must own a copy of the bytes, not point into the page.
    EXPECT_NE(textures[1].pixels, layout.pages[1].data);
    EXPECT_EQ(textures[1].pixels[2], 230);
    const TextureBitmap kept = textures[1];
    // Destroys the record that kept was copied from; the copy must hold a share of the bytes, or
    // its pointer would dangle.
    textures.clear();
    EXPECT_EQ(kept.pixels[1], 120) << "a copied record keeps its bytes";

    // Three buffers on entry, to see the list cut to the two pages.
    std::vector<QByteArray> buffers(3);
    QStringList names;
    EXPECT_FALSE(layout.EncodePages(nullptr, names, "x_"));
    EXPECT_TRUE(names.isEmpty());
    ASSERT_TRUE(layout.EncodePages(&buffers, names, "x_"));
    // Encoded names use the prefix passed in, not baseName.
    EXPECT_EQ(names, (QStringList{"x_0.jpg", "x_1.jpg"}));
    ASSERT_EQ(buffers.size(), 2u);
    // JPEG is lossy, so the colours are compared with a tolerance. Channel 0 is blue and channel 2
    // red.
    const cv::Mat decoded = cv::imdecode(std::vector<uchar>(buffers[1].begin(), buffers[1].end()), cv::IMREAD_COLOR);
    ASSERT_EQ(decoded.cols, 32);
    EXPECT_NEAR(decoded.at<cv::Vec3b>(16, 16)[0], 10, 3);
    EXPECT_NEAR(decoded.at<cv::Vec3b>(16, 16)[2], 230, 3);
    // A names list that held an entry already: every page encoded, false.
    QStringList held{"earlier.jpg"};
    EXPECT_FALSE(layout.EncodePages(&buffers, held, "x_"));
    EXPECT_EQ(held.size(), 3);
    EXPECT_EQ(buffers.size(), 2u);
    EXPECT_FALSE(buffers[1].isEmpty());
}

TEST_F(AtlasPages, SavePagesWritesEveryPageOrKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto texture = Solid(8, 8, 1, 0, 0, 0);
    TextureAtlasLayout layout({texture->bitmap}, 1, 24, 5);
    layout.pages[0].setTo(cv::Scalar(200, 40, 10, 255));
    layout.pages.emplace_back(24, 24, CV_8UC4, cv::Scalar(0, 0, 250, 0));
    layout.baseName = dir.filePath("model_atlas_");
    layout.SavePages();
    EXPECT_TRUE(TakeShown().isEmpty());
    // entryList sorts by name, and a leftover temporary file would show up as an extra entry.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"model_atlas_0.jpg", "model_atlas_1.jpg"}));
    const cv::Mat first = cv::imread(dir.filePath("model_atlas_0.jpg").toStdString(), cv::IMREAD_COLOR);
    ASSERT_EQ(first.cols, 24);
    EXPECT_NEAR(first.at<cv::Vec3b>(3, 3)[0], 200, 2);
    EXPECT_NEAR(first.at<cv::Vec3b>(3, 3)[2], 10, 2);
    const cv::Mat second = cv::imread(dir.filePath("model_atlas_1.jpg").toStdString(), cv::IMREAD_COLOR);
    EXPECT_NEAR(second.at<cv::Vec3b>(3, 3)[2], 250, 2) << "alpha 0 is not blended away";

    // A page that cannot be written: the user sees why, the next page is
    // still written, and no temporary file is left behind.
    QFile::remove(dir.filePath("model_atlas_0.jpg"));
    // A directory with the page's file name blocks the write. The old file has to go first, or
    // mkdir would fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir("model_atlas_0.jpg"));
    // Removed so that its presence afterwards proves the second save wrote it.
    QFile::remove(dir.filePath("model_atlas_1.jpg"));
    layout.SavePages();
    const QStringList shown = TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].endsWith(": Error. Failed to create an atlas")) << shown[0].toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("model_atlas_1.jpg")));
    // The Files filter leaves out the directory made above, so page 1 must be the single entry.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"model_atlas_1.jpg"}));
}
