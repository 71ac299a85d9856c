// A textured sphere, its charts packed on shelves across several pages by a
// small driver that walks the layout through its steps in order.
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/TextureAtlas/TextureAtlas.h"
#include "Sources/Mesh/TextureAtlas/TextureAtlasLayout.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kShotWidth = 800;
constexpr int kShotHeight = 600;
constexpr int kViews = 8;

struct Vec3
{
    double x, y, z;
};
double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(const Vec3& a, const Vec3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 Unit(const Vec3& a)
{
    const double n = std::sqrt(Dot(a, a));
    return {a.x / n, a.y / n, a.z / n};
}

struct View
{
    Vec3 direction, right, up;
};

std::vector<View> Views()
{
    const Vec3 directions[kViews] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0.1}, {0, -1, 0.1},
                                     {0, 0, 1}, {0, 0, -1}, {1, 1, 1},   {-1, -1, -1}};
    std::vector<View> views;
    for (const Vec3& d : directions) {
        View view;
        view.direction = Unit(d);
        // The helper axis must not be parallel to the direction, or the cross product vanishes and
        // can't be normalised. For (0, 1, 0.1) the unit y is about 0.995, so the x axis is taken.
        const Vec3 helper = std::fabs(view.direction.y) < 0.9 ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
        view.right = Unit(Cross(helper, view.direction));
        view.up = Cross(view.direction, view.right);
        views.push_back(view);
    }
    return views;
}

// Colours of shot k: never dark, and different from texel to texel.
std::vector<uint8_t> ShotPixels(int k)
{
    std::vector<uint8_t> pixels(size_t(kShotWidth) * kShotHeight * 4);
    for (int y = 0; y < kShotHeight; ++y)
        for (int x = 0; x < kShotWidth; ++x) {
            uint8_t* p = pixels.data() + 4 * (size_t(y) * kShotWidth + x);
            // Bytes range from 40 to 239, so none wraps. A step of one column changes the first
            // channel and a step of one row the second, so a copy shifted by one texel fails an
            // exact comparison.
            p[0] = uint8_t(40 + (x * 7 + k * 31) % 200);
            p[1] = uint8_t(40 + (y * 5 + k * 17) % 200);
            p[2] = uint8_t(40 + ((x + y) * 3 + k * 13) % 200);
            p[3] = 0;
        }
    return pixels;
}

// A UV sphere of about 20k faces whose faces are tagged with the view that
// faces them best and textured by that view's orthographic projection.
void BuildTexturedSphere(OrbFusion& fusion)
{
    // A failing ASSERT_TRUE leaves only this function, not the test that called it; the face count
    // checked there catches a sphere that was never built. The black shot takes texture slot 0, so
    // view k is texture k + 1.
    ASSERT_TRUE(fusion.AddShot(64, 64, std::vector<uint8_t>(64 * 64 * 4, 0)));
    for (int k = 0; k < kViews; ++k)
        ASSERT_TRUE(fusion.AddShot(kShotWidth, kShotHeight, ShotPixels(k)));
    OrbMesh& mesh = *fusion.GetMesh();
    // There are 71 bands of 142 quads with two triangles each, less one triangle per slice at
    // either pole: 71 * 284 - 2 * 142 = 19880 faces.
    const int stacks = 71;
    const int slices = 142;
    std::vector<Vec3> points;
    for (int i = 0; i <= stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            const double theta = M_PI * i / stacks;
            const double phi = 2 * M_PI * j / slices;
            points.push_back({std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)});
        }
    const std::vector<View> views = Views();
    const auto addFace = [&](int a, int b, int c) {
        const Vec3 centre = Unit({points[a].x + points[b].x + points[c].x, points[a].y + points[b].y + points[c].y,
                                  points[a].z + points[b].z + points[c].z});
        int best = 0;
        for (int k = 1; k < kViews; ++k)
            if (Dot(centre, views[k].direction) > Dot(centre, views[best].direction))
                best = k;
        // Each face gets vertices of its own, since a point on the border between two views needs
        // a different (u, v) in each.
        const int32_t first = static_cast<int32_t>(mesh.Vertices().size());
        for (int corner : {a, b, c}) {
            const Vec3& p = points[corner];
            // Points lie on the unit sphere, so the product is between -1 and 1 and u stays
            // between 0.05 and 0.95, clear of the image edges.
            const float u = float(0.5 + 0.45 * Dot(p, views[best].right));
            const float v = float(0.5 + 0.45 * Dot(p, views[best].up));
            mesh.AddVertex({float(p.x), float(p.y), float(p.z)}, {float(p.x), float(p.y), float(p.z)}, {u, v}, -1);
        }
        mesh.AddFace(first, first + 1, first + 2, best);
    };
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            const int a = i * slices + j;
            const int b = i * slices + (j + 1) % slices;
            const int c = a + slices;
            const int d = b + slices;
            // In the first band a and b are both the pole, which would give a triangle without
            // area; in the last band the same holds for c and d.
            if (i != 0)
                addFace(a, b, c);
            if (i != stacks - 1)
                addFace(b, d, c);
        }
}

// The combine step's use of the layout, with shelves only: marking,
// fill colour, pages, labels, charts, packing and copying.
struct PackedAtlas
{
    std::unique_ptr<TextureAtlasLayout> layout;
    std::vector<AtlasChart> charts;
};

PackedAtlas PackOnShelves(const TextureAtlas& job, int pageSize, int cellSize)
{
    PackedAtlas result;
    result.layout = std::make_unique<TextureAtlasLayout>(job.textures, job.textureScale, pageSize, cellSize);
    TextureAtlasLayout& layout = *result.layout;
    for (const AtlasFace& face : job.faces) {
        if (face.textureIndex <= 0)
            continue;
        const cv::Mat& image = layout.sourceTextures[size_t(face.textureIndex)].image;
        std::array<std::array<int32_t, 2>, 3> corners;
        for (int k = 0; k < 3; ++k) {
            const auto& uv = job.texCoords[size_t(face.texCoords[k])];
            // Corners are (row, column), with v turned over and the last texel as the limit: v = 0
            // on 600 rows gives 600, held at 599.
            corners[k] = {std::min(image.rows - 1, int((1 - uv.second) * image.rows)),
                          std::min(image.cols - 1, int(uv.first * image.cols))};
        }
        layout.MarkUsedTriangle(face.textureIndex, corners);
    }
    layout.ComputeFillColor();
    layout.FillPages();
    layout.ResetLabels();
    result.charts = layout.ExtractCharts(true, 5);
    if (result.charts.empty())
        return result;
    // Five texels stay free on each side of the page: (512 - 10) / 5 = 100 cells.
    const int32_t binSize = (pageSize - 10) / cellSize;
    std::vector<AtlasBin> bins;
    bins.emplace_back(result.charts[0], false, binSize);
    result.charts[0].pageIndex = 0;
    for (size_t k = 1; k < result.charts.size(); ++k) {
        AtlasChart& chart = result.charts[k];
        // Only the newest bin is tried, and earlier ones are not revisited. A chart that doesn't
        // fit opens the next bin, so in both cases its page is the last one.
        if (!bins.back().PlaceOnShelf(chart))
            bins.emplace_back(chart, false, binSize);
        chart.pageIndex = int32_t(bins.size() - 1);
    }
    // This is a second pass because occupied is settled only once a bin has taken its last chart.
    // With cells of 5, a chart at the lowest occupied row gets pageRow 5 / 5 + 0 = 1, so its
    // texels start at row 5.
    for (AtlasChart& chart : result.charts) {
        const AtlasBin& bin = bins[size_t(chart.pageIndex)];
        chart.pageRow = 5 / cellSize + chart.binRow - bin.occupied.rowMin;
        chart.pageCol = 5 / cellSize + chart.binCol - bin.occupied.colMin;
    }
    layout.CopyChartTexels(result.charts);
    return result;
}

QString Identify(const QString& file)
{
    QProcess identify;
    identify.start("identify", {"-format", "%Q", file});
    // A failure comes back as text, so the comparison with the expected quality fails and shows
    // the reason.
    if (!identify.waitForFinished(60000) || identify.exitCode() != 0)
        return QString("failed: ") + identify.readAllStandardError();
    return QString::fromLatin1(identify.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(SphereAtlas, ChartsOnShelvesKeepEveryTexel)
{
    OrbFusion fusion;
    BuildTexturedSphere(fusion);
    ASSERT_GE(fusion.GetMesh()->Faces().size(), 19000u);
    const TextureAtlas job(*fusion.GetMesh(), FusionShotTextures(fusion));
    const int pageSize = 512;
    const int cs = 5;
    PackedAtlas packed = PackOnShelves(job, pageSize, cs);
    TextureAtlasLayout& layout = *packed.layout;
    ASSERT_EQ(layout.status, Complete);
    ASSERT_GT(layout.pages.size(), 2u) << "several pages";
    // More charts than views means that at least one view's texels were split into several charts.
    ASSERT_GT(layout.charts.size(), size_t(kViews));
    EXPECT_GT(layout.fillColor[0], 40.0);
    EXPECT_EQ(layout.fillColor[3], 0.0);

    // Where every chart's texels should have gone, and from where.
    std::vector<cv::Mat> copied;
    // Each mask is constructed on its own, as copies of one cv::Mat would share their pixels.
    for (size_t p = 0; p < layout.pages.size(); ++p)
        copied.emplace_back(pageSize, pageSize, CV_8U, cv::Scalar(0));
    size_t checked = 0;
    for (const AtlasChart& chart : packed.charts) {
        const cv::Mat& source = layout.sourceTextures[size_t(chart.textureIndex)].image;
        const cv::Mat& page = layout.pages[size_t(chart.pageIndex)];
        for (const AtlasCell& cell : chart.cells)
            for (int i = 0; i < cs; ++i)
                for (int j = 0; j < cs; ++j) {
                    const int sr = cs * cell.first + i, sc = cs * cell.second + j;
                    // Cells keep their places relative to the chart's corner: with pageRow 1, cell
                    // row rowMin + 2 goes to texel rows 15 to 19.
                    const int dr = cs * (chart.pageRow + cell.first - chart.rowMin) + i;
                    const int dc = cs * (chart.pageCol + cell.second - chart.colMin) + j;
                    // Cells at the border can reach past the image: 600 rows make a grid of 600 /
                    // 5 + 1 = 121 cell rows, the last of which has no texels to compare.
                    if (sr >= source.rows || sc >= source.cols || dr >= pageSize || dc >= pageSize)
                        continue;
                    // All four channels are compared, so the source image has to carry alpha 255
                    // here too, although the shots were written with alpha 0.
                    ASSERT_EQ(page.at<cv::Vec4b>(dr, dc), source.at<cv::Vec4b>(sr, sc))
                        << "chart " << chart.chartId << " cell " << cell.first << "," << cell.second;
                    ASSERT_EQ(page.at<cv::Vec4b>(dr, dc)[3], 255);
                    copied[size_t(chart.pageIndex)].at<uint8_t>(dr, dc) = 1;
                    ++checked;
                }
    }
    EXPECT_GT(checked, 100000u);
    for (size_t p = 0; p < layout.pages.size(); ++p)
        for (int r = 0; r < pageSize; ++r)
            for (int c = 0; c < pageSize; ++c)
                ASSERT_EQ(layout.pages[p].at<cv::Vec4b>(r, c)[3] == 255, copied[p].at<uint8_t>(r, c) == 1)
                    << "page " << p << " at " << r << "," << c;

    const std::vector<cv::Mat> before(layout.pages.begin(), layout.pages.end());
    std::vector<cv::Mat> kept;
    // The images in before share their pixels with the pages, so only a clone taken ahead of the
    // fill keeps the old values.
    for (const cv::Mat& page : before)
        kept.push_back(page.clone());
    layout.FillEmptyTexels();
    for (size_t p = 0; p < layout.pages.size(); ++p) {
        ASSERT_EQ(layout.pages[p].rows, pageSize);
        for (int r = 0; r < pageSize; ++r)
            for (int c = 0; c < pageSize; ++c) {
                const cv::Vec4b texel = layout.pages[p].at<cv::Vec4b>(r, c);
                if (copied[p].at<uint8_t>(r, c)) {
                    ASSERT_EQ(texel, kept[p].at<cv::Vec4b>(r, c));
                    continue;
                }
                const bool besideChart = (r > 0 && copied[p].at<uint8_t>(r - 1, c))
                                         || (c > 0 && copied[p].at<uint8_t>(r, c - 1))
                                         || (r + 1 < pageSize && copied[p].at<uint8_t>(r + 1, c))
                                         || (c + 1 < pageSize && copied[p].at<uint8_t>(r, c + 1));
                if (besideChart) {
                    // Every shot byte is at least 40, so a chart texel sums to 120 or more; an
                    // empty texel next to one must end up above half of that.
                    ASSERT_GT(int(texel[0]) + texel[1] + texel[2], 60) << "page " << p << " at " << r << "," << c;
                }
            }
    }

    // JPEG quality: 95 for buffers, 100 for files.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_FALSE(QStandardPaths::findExecutable("identify").isEmpty()) << "imagemagick is on the install list";
    std::vector<QByteArray> buffers;
    QStringList names;
    ASSERT_TRUE(layout.EncodePages(&buffers, names, dir.filePath("buffer_")));
    ASSERT_EQ(buffers.size(), layout.pages.size());
    QFile encoded(names[0]);
    ASSERT_TRUE(encoded.open(QIODevice::WriteOnly));
    encoded.write(buffers[0]);
    // Closed first, so that the other program finds the whole image on disk.
    encoded.close();
    EXPECT_EQ(Identify(names[0]), "95");
    layout.baseName = dir.filePath("sphere_atlas_");
    layout.SavePages();
    for (size_t p = 0; p < layout.pages.size(); ++p)
        EXPECT_EQ(Identify(layout.GetPageName(p)), "100") << p;
}
