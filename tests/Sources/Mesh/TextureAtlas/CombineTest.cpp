/*
 * Runs small synthetic meshes through TextureAtlas::Combine, MergeTexCoords and BuildForMesh, and
 * builds AtlasSourceTexture directly, to pin down statuses, chart positions, image sizes and log
 * lines. MeshOf turns triangles given in texels into a mesh, and Job supplies the textures, with a
 * placeholder put in slot 0 because a face tagged t reads texture t + 1. Logged text reaches the
 * tests through one global list that Collect fills and CountLines reads, so the fixture empties it
 * before each test.
 */
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/TextureAtlas/TextureAtlas.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/Sources/Mesh/TextureAtlas/AtlasTestSupport.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <QMutex>
#include <QStringList>

using namespace atlastest;

namespace {

QMutex g_mutex;
QStringList g_lines;

void Collect(const QString& text, bool)
{
    QMutexLocker lock(&g_mutex);
    g_lines.append(text);
}

// Counts the collected lines that equal the text exactly, then drops all lines, not just the
// matches. A count therefore covers only what was logged since the previous call.
int CountLines(const QString& text)
{
    QMutexLocker lock(&g_mutex);
    const int n = g_lines.count(text);
    g_lines.clear();
    return n;
}

// A mesh of triangles given in texel space of textures of the given size:
// each triangle is (tag, three (row, column) texels).
struct TexelTriangle
{
    int32_t tag;
    float corners[3][2];
};

OrbMesh MeshOf(const std::vector<TexelTriangle>& triangles, float width, float height)
{
    OrbMesh mesh;
    for (const TexelTriangle& t : triangles) {
        const int32_t first = static_cast<int32_t>(mesh.Vertices().size());
        for (int k = 0; k < 3; ++k) {
            // Aims at the texel centre, with v running upwards while rows run downwards. Texel
            // (10, 10) of a 400 x 400 texture gets u = 10.5 / 400 = 0.02625 and v = 0.97375, half
            // a texel away from any rounding border.
            const float u = (t.corners[k][1] + 0.5f) / width;
            const float v = 1.0f - (t.corners[k][0] + 0.5f) / height;
            mesh.AddVertex({float(first + k), float(k), 0.0f}, {0, 0, 1}, {u, v}, -1);
        }
        mesh.AddFace(first, first + 1, first + 2, t.tag);
    }
    return mesh;
}

// Placeholder texture 0 and one or more shots.
struct Job
{
    std::vector<std::shared_ptr<OwnedTexture>> owned;
    std::vector<TextureBitmap> textures;
    void Add(std::shared_ptr<OwnedTexture> texture)
    {
        // The bitmap is read before the move, which leaves the pointer null.
        textures.push_back(texture->bitmap);
        owned.push_back(std::move(texture));
    }
};

class AtlasCombine : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { LogHub::AddLogListener(Collect); }
    void SetUp() override { CountLines(QString()); }
};

} // namespace

TEST_F(AtlasCombine, Cases)
{
    struct Case
    {
        const char* name;
        std::vector<TexelTriangle> triangles;
        int32_t pageSize;
        bool multiplePages;
        int32_t cellSize;
        AtlasStatus status;
        size_t pages;
        int failedLines;
    };
    // Shots of 400 x 400 texels; a triangle of 200 texels a side covers
    // far more than 100 cells of 5.
    const TexelTriangle big{0, {{10, 10}, {10, 210}, {210, 10}}};
    const TexelTriangle big2{0, {{220, 220}, {220, 390}, {390, 220}}};
    const TexelTriangle small{0, {{300, 20}, {300, 30}, {310, 20}}};
    // The large triangle spans texels 10 to 210, which are cells 2 to 42, so it is 41 cells a
    // side. A page of 150 texels has only 30 cells a side, and one of 230 has 46, too few to take
    // the 35 cells of the second triangle beside it.
    const Case cases[] = {
        {"all faces untextured", {{-1, {{10, 10}, {10, 20}, {20, 10}}}}, 512, true, 5, NoPixels, 1, 0},
        {"one large chart", {big}, 512, false, 5, Complete, 1, 0},
        {"one small chart", {small}, 512, false, 5, Complete, 1, 0},
        {"offset is 0 cells for cell size 6", {small}, 512, false, 6, Complete, 1, 0},
        {"two charts overflow one page", {big, big2}, 230, false, 5, NoSpace, 1, 1},
        {"two charts on two pages", {big, big2}, 230, true, 5, Complete, 2, 0},
        {"a triangle larger than the page", {big}, 150, true, 5, NoSpace, 1, 0},
    };
    for (const Case& c : cases) {
        Job job;
        job.Add(Solid(4, 4, 1, 0, 0, 0));
        job.Add(Solid(400, 400, 1, 10, 120, 230));
        TextureAtlas atlas(MeshOf(c.triangles, 400, 400), job.textures);
        const std::unique_ptr<TextureAtlasLayout> layout = atlas.Combine(c.pageSize, c.multiplePages, c.cellSize);
        ASSERT_TRUE(layout) << c.name;
        EXPECT_EQ(layout->status, c.status) << c.name;
        EXPECT_EQ(layout->pages.size(), c.pages) << c.name;
        EXPECT_EQ(CountLines("Failed to place all components."), c.failedLines) << c.name;
        if (c.status != Complete) {
            // Faces untouched, no texel written.
            EXPECT_EQ(atlas.faces[0].textureIndex, c.triangles[0].tag + 1) << c.name;
            EXPECT_EQ(atlas.atlasTexCoords.size(), 1u) << c.name;
            if (c.status == NoPixels) {
                // countNonZero accepts one channel only, so the four channels are laid out as one.
                EXPECT_EQ(cv::countNonZero(layout->pages[0].reshape(1)), 0) << c.name;
            }
            continue;
        }
        const AtlasChart& first = layout->charts[0];
        // The page margin of 5 texels in whole cells, rounded down: 1 for cells of 5, 0 for cells
        // of 6.
        const int32_t margin = 5 / c.cellSize;
        if (c.pages == 1) {
            EXPECT_EQ(first.pageRow, margin) << c.name;
            EXPECT_EQ(first.pageCol, margin) << c.name;
            const bool large = first.CellCount() > 100;
            // A chart of more than 100 cells is centred on row 0 of its bin, so an extent of 41
            // rows gives -20; a small one starts at row 0. The page position is the margin either
            // way.
            EXPECT_EQ(first.binRow, large ? -(first.RowExtent() / 2) : 0) << c.name;
        }
        // Every page is covered: chart texels and the fill have alpha
        // 255 or come from pull-push.
        for (const cv::Mat& page : layout->pages) {
            // On the 512-texel pages the centre lies beyond the charts, which start at the margin
            // and reach only some 210 texels, so there this reads the fill.
            const cv::Vec4b centre = page.at<cv::Vec4b>(page.rows / 2, page.cols / 2);
            EXPECT_NEAR(centre[2], 230, 2) << c.name;
        }
        EXPECT_EQ(atlas.atlasTexCoords[0], std::make_pair(-1.0f, -1.0f)) << c.name;
        for (const AtlasFace& face : atlas.faces) {
            EXPECT_GE(face.textureIndex, 0) << c.name;
            EXPECT_LT(face.textureIndex, static_cast<int32_t>(c.pages)) << c.name;
            EXPECT_GT(face.texCoords[0], 0) << c.name;
        }
    }
}

TEST_F(AtlasCombine, CornersAtTheTextureEdgesAndSharedCharts)
{
    Job job;
    job.Add(Solid(4, 4, 1, 0, 0, 0));
    job.Add(Solid(100, 80, 1, 50, 60, 70));
    OrbMesh mesh;
    // u = 1 and v = 0 land in the last column and row.
    mesh.AddVertex({0, 0, 0}, {0, 0, 1}, {1.0f, 0.0f}, -1);
    mesh.AddVertex({1, 0, 0}, {0, 0, 1}, {0.95f, 0.0f}, -1);
    mesh.AddVertex({0, 1, 0}, {0, 0, 1}, {1.0f, 0.05f}, -1);
    mesh.AddFace(0, 1, 2, 0);
    // v above 1 and u below 0 (invalid) are dropped quietly.
    mesh.AddVertex({0, 0, 1}, {0, 0, 1}, {0.5f, 1.5f}, -1);
    mesh.AddFace(3, 1, 2, 0);
    mesh.AddVertex({0, 0, 2}, {0, 0, 1}, {-0.1f, 0.5f}, -1);
    mesh.AddFace(4, 1, 2, 0);
    TextureAtlas atlas(mesh, job.textures);
    const std::unique_ptr<TextureAtlasLayout> layout = atlas.Combine(256, false, 5);
    ASSERT_EQ(layout->status, Complete);
    const AtlasSourceTexture& source = layout->sourceTextures[1];
    // Cells are (row, column) pairs. On this texture of 100 columns and 80 rows, u = 1 gives
    // column 100, clamped to 99, and v = 0 gives row 80, clamped to 79: cell (15, 19).
    EXPECT_TRUE(source.usedCells.count({79 / 5, 99 / 5}));
    // The second face is a sliver from row 0, column 50, down to this corner. It crosses row 72 at
    // about columns 91 to 96, so it uses cell (14, 18), which joins the corner cell in chart 0.
    EXPECT_EQ(layout->GetChartAt({79 / 5 - 1, 99 / 5 - 1}, 1), 0);
    EXPECT_EQ(atlas.faces[0].textureIndex, 0);
    EXPECT_NE(atlas.faces[0].texCoords[0], 0);
    // The face reaching v = 1.5 reads row 0 (clamped) and is placed.
    EXPECT_EQ(atlas.faces[1].textureIndex, 0);
    EXPECT_NE(atlas.faces[1].texCoords[0], 0);
    EXPECT_EQ(atlas.faces[2].texCoords[0], 0);
    EXPECT_EQ(atlas.faces[2].texCoords[1], 0);
}

TEST_F(AtlasCombine, MergeKeepsNearlyEqualCoordinatesOnce)
{
    Job job;
    TextureAtlas atlas(OrbMesh(), job.textures);
    atlas.faces.resize(2);
    // Entry 2 is within about 1.5e-8 of entry 1 and merges with it, entry 6 repeats entry 4
    // exactly, and entry 5 is 2e-7 away from entry 1, far enough to stay. Seven entries become
    // five.
    atlas.atlasTexCoords = {{-1, -1}, {0.5f, 0.25f}, {0.5f + 1e-8f, 0.25f - 1e-8f}, {0.5f, 0.75f},
                            {0.1f, 0.9f}, {0.5f, 0.25f + 2e-7f}, {0.1f, 0.9f}};
    atlas.faces[0].texCoords[0] = 1;
    atlas.faces[0].texCoords[1] = 2;
    atlas.faces[0].texCoords[2] = 3;
    atlas.faces[1].texCoords[0] = 4;
    atlas.faces[1].texCoords[1] = 5;
    atlas.faces[1].texCoords[2] = 6;
    atlas.MergeTexCoords();
    ASSERT_EQ(atlas.atlasTexCoords.size(), 5u);
    EXPECT_EQ(atlas.atlasTexCoords[0], std::make_pair(-1.0f, -1.0f));
    EXPECT_EQ(atlas.faces[0].texCoords[0], atlas.faces[0].texCoords[1]);
    EXPECT_NE(atlas.faces[0].texCoords[0], atlas.faces[1].texCoords[1]);
    EXPECT_EQ(atlas.faces[1].texCoords[0], atlas.faces[1].texCoords[2]);
    EXPECT_EQ(atlas.atlasTexCoords[static_cast<size_t>(atlas.faces[0].texCoords[2])], std::make_pair(0.5f, 0.75f));
}

TEST_F(AtlasCombine, DownscaleFollowsTheKind)
{
    struct Case
    {
        int64_t width, height;
        int32_t kind, factor;
        int rows, cols;
    };
    const Case cases[] = {
        {40, 20, 2, 4, 20, 40}, // kind 2: full size
        {40, 20, 1, 4, 5, 10},  {40, 20, 3, 2, 10, 20}, {40, 20, 4, 2, 10, 20},
        {40, 3, 1, 4, 1, 20}, // smaller side 3: the factor halves to 2
    };
    for (const Case& c : cases) {
        auto texture = Solid(c.width, c.height, c.kind, 1, 2, 3);
        const AtlasSourceTexture source(texture->bitmap, 0, 5, c.factor);
        EXPECT_EQ(source.image.rows, c.rows) << c.kind << " " << c.factor;
        EXPECT_EQ(source.image.cols, c.cols) << c.kind << " " << c.factor;
        // The grid follows the bitmap's own height, not the reduced image: 20 rows give 20 / 5 + 1
        // = 5 cell rows, even where factor 4 leaves only 5 texel rows.
        EXPECT_EQ(source.gridRows, c.height / 5 + 1);
    }
}

TEST_F(AtlasCombine, BuildForMeshRetriesAtHalfSizeOrGivesUp)
{
    Job job;
    job.Add(Solid(4, 4, 1, 0, 0, 0));
    job.Add(Solid(400, 400, 1, 10, 120, 230));
    const OrbMesh mesh = MeshOf({{0, {{10, 10}, {10, 210}, {210, 10}}}}, 400, 400);

    // The chart is twice the page: one halving makes it fit.
    OrbMesh target(mesh);
    TextureAtlas atlas(mesh, job.textures);
    std::vector<TextureBitmap> pages;
    ASSERT_TRUE(atlas.BuildForMesh(target, pages, 150, false, 5));
    // At half size the 41 cells a side shrink to about 21, below the 30 of the page, so the scale
    // stops at 2 and the page keeps its 150 texels.
    EXPECT_EQ(atlas.textureScale, 2);
    EXPECT_EQ(CountLines("Lack of atlas space... Resizing textures and trying again."), 1);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].width, 150);
    EXPECT_EQ(pages[0].kind, 1);
    EXPECT_EQ(pages[0].pixels[2], 230);
    EXPECT_EQ(target.Faces()[0].tag, 0);
    EXPECT_EQ(target.Vertices().size(), 3u);
    for (const OrbMesh::Vertex& v : target.Vertices())
        EXPECT_GT(v.texCoord, 0);

    // A kind that is never downscaled: no retry helps.
    Job fixed;
    fixed.Add(Solid(4, 4, 2, 0, 0, 0));
    fixed.Add(Solid(400, 400, 2, 10, 120, 230));
    OrbMesh untouched(mesh);
    TextureAtlas stubborn(mesh, fixed.textures);
    pages.clear();
    EXPECT_FALSE(stubborn.BuildForMesh(untouched, pages, 150, true, 5));
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(untouched.TexCoords().size(), mesh.TexCoords().size());
    // With several pages allowed the message differs from the single-page one above. It is logged
    // once, so the atlas gives up instead of halving again and again.
    EXPECT_EQ(CountLines("Impossible to create atlas without resizing. Resizing textures and trying again."), 1);

    // No used texel, one page or several.
    for (const bool multiple : {false, true}) {
        TextureAtlas empty(MeshOf({{-1, {{1, 1}, {1, 5}, {5, 1}}}}, 400, 400), job.textures);
        EXPECT_FALSE(empty.BuildForMesh(target, pages, 256, multiple, 5));
    }
}
