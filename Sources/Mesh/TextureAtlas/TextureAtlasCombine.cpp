/*
 * Packs the used parts of the source textures into square atlas pages and points the faces and the
 * mesh at them. BuildForMesh drives it: Combine marks used cells, cuts them into charts, places
 * these in bins, copies the texels and gives each face a page index and atlas UVs. When space runs
 * out, Combine returns before changing a face, so BuildForMesh can shrink the textures and try
 * again. After a success textureIndex means a page, so Combine must not run again on those faces.
 */
#include "Sources/Mesh/TextureAtlas/TextureAtlas.h"

#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/Threads/Stopwatch.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr const char* kProgressText = "Combining an atlas";
// A chart of more cells is placed by the collision search, not on shelves.
constexpr size_t kLargeChartCells = 100;
// Pixels kept free on every side of a page.
constexpr int32_t kPageMargin = 5;
// Retries beyond this many halvings are not worth the wait.
constexpr int kMaxDoublings = 16;
// UVs no further apart than this in both parts are merged. Floats between 0.5 and 1 lie half this
// far apart, so two steps still count as equal.
constexpr float kUvEpsilon = 1.1920929e-7f;

bool Downscalable(int32_t kind) { return kind == 1 || kind == 3 || kind == 4; }

// Texel (row, column) of (u, v) in an image of rows x cols, inside the
// image: v above 1 or u below 0 would otherwise land before it.
std::array<int32_t, 2> TexelOf(float u, float v, int32_t rows, int32_t cols)
{
    // v runs upward and rows run downward, hence 1 - v. With 100 rows, v = 0.75 gives row 25, and
    // v = 0 gives 100, which is pulled back to 99.
    const float row = std::min(float(rows - 1), (1.0f - v) * float(rows));
    const float col = std::min(float(cols - 1), u * float(cols));
    return {std::max(0, static_cast<int32_t>(row)), std::max(0, static_cast<int32_t>(col))};
}

} // namespace

// Fills the usedCells sets. A face counts only if all three corners have a valid, non-negative UV;
// Combine later drops the faces that fail the same tests.
void TextureAtlas::MarkUsedCells(TextureAtlasLayout& layout)
{
    Stopwatch stopwatch;
    const size_t count = faces.size();
    for (size_t i = 0; i < count; ++i) {
        const AtlasFace& face = faces[i];
        const int32_t label = face.textureIndex;
        // Label 0 is "no texture": those faces are dropped, not packed.
        if (label > 0 && static_cast<size_t>(label) < layout.sourceTextures.size()) {
            const cv::Mat& image = layout.sourceTextures[static_cast<size_t>(label)].image;
            std::array<std::array<int32_t, 2>, 3> corners;
            int collected = 0;
            for (; collected < 3 && !image.empty(); ++collected) {
                const int32_t t = face.texCoords[collected];
                if (t < 0 || static_cast<size_t>(t) >= texCoords.size())
                    break;
                const auto& uv = texCoords[static_cast<size_t>(t)];
                if (uv.first < 0.0f || uv.second < 0.0f)
                    break;
                corners[static_cast<size_t>(collected)] = TexelOf(uv.first, uv.second, image.rows, image.cols);
            }
            if (collected == 3)
                layout.MarkUsedTriangle(label, corners);
        }
        if (stopwatch.ElapsedSeconds() >= 1.0) {
            stopwatch.Start();
            const float fraction = float(i) / float(count);
            LogHub::Progress(fraction, kProgressText);
            if (progress_)
                progress_(fraction);
        }
    }
}

std::unique_ptr<TextureAtlasLayout> TextureAtlas::Combine(int32_t pageSize, bool multiplePages, int32_t cellSize)
{
    auto layout = std::make_unique<TextureAtlasLayout>(textures, textureScale, pageSize, cellSize);
    // The layout turns a cell size of zero or less into 1, so the divisions below must use its
    // value and not the parameter.
    const int32_t c = layout->cellSize;
    // The order matters: the fill colour is averaged over the marked cells, the pages are painted
    // with it, and the labels, where 0 has meant "used", go back to -1 before they are read as
    // chart numbers.
    MarkUsedCells(*layout);
    layout->ComputeFillColor();
    layout->FillPages();
    layout->ResetLabels();
    layout->ExtractCharts(multiplePages, kPageMargin);
    if (layout->status == NoPixels || layout->status == NoSpace)
        return layout;

    std::vector<AtlasChart>& charts = layout->charts;
    // Side of a bin in cells, margins taken off: a page of 1024 pixels with cells of 4 gives (1024
    // - 10) / 4 = 253.
    const int32_t limit = (pageSize - 2 * kPageMargin) / c;
    std::vector<AtlasBin> bins;
    bins.emplace_back(charts[0], charts[0].CellCount() > kLargeChartCells, limit);
    charts[0].pageIndex = 0;
    const size_t largeCount = static_cast<size_t>(std::count_if(
        charts.begin(), charts.end(), [](const AtlasChart& chart) { return chart.CellCount() > kLargeChartCells; }));
    for (size_t j = 1; j < charts.size(); ++j) {
        AtlasChart& chart = charts[j];
        const bool large = chart.CellCount() > kLargeChartCells;
        bool placed = false;
        if (large) {
            const float fraction = float(j) / float(largeCount);
            LogHub::Progress(fraction, kProgressText);
            if (progress_)
                progress_(fraction);
            // Only the newest bin is tried; gaps left in earlier pages are not revisited.
            placed = bins.back().PlaceLargeChart(chart);
        } else {
            placed = bins.back().PlaceOnShelf(chart);
        }
        if (!placed) {
            if (!multiplePages) {
                LogHub::Log("Failed to place all components.", false);
                layout->status = NoSpace;
                return layout;
            }
            bins.emplace_back(chart, large, limit);
        }
        chart.pageIndex = static_cast<int32_t>(bins.size()) - 1;
    }

    // Done after the last placement, so that all charts of a bin are shifted by the same final
    // bounds. With cells of 4, binRow 12 and rowMin 10 give page row 12 - 10 + 5 / 4 = 3.
    for (AtlasChart& chart : charts) {
        const AtlasChart& occupied = bins[static_cast<size_t>(chart.pageIndex)].occupied;
        chart.pageRow = chart.binRow - occupied.rowMin + kPageMargin / c;
        chart.pageCol = chart.binCol - occupied.colMin + kPageMargin / c;
    }
    layout->CopyChartTexels(charts);

    for (size_t f = 0; f < faces.size(); ++f) {
        AtlasFace& face = faces[f];
        // A dropped face stays in the list with zeroed indices. Erasing it would shift the later
        // faces against those of the mesh, which ApplyToMesh pairs by position.
        const auto drop = [&face]() {
            face.textureIndex = 0;
            face.texCoords[0] = face.texCoords[1] = face.texCoords[2] = 0;
        };
        bool valid = face.textureIndex > 0 && static_cast<size_t>(face.textureIndex) < layout->sourceTextures.size();
        for (int k = 0; k < 3 && valid; ++k) {
            const int32_t t = face.texCoords[k];
            valid = t >= 0 && static_cast<size_t>(t) < texCoords.size() && texCoords[static_cast<size_t>(t)].first >= 0
                    && texCoords[static_cast<size_t>(t)].second >= 0;
        }
        if (!valid) {
            drop();
            continue;
        }
        const cv::Mat& image = layout->sourceTextures[static_cast<size_t>(face.textureIndex)].image;
        // Corners may lie in cells of different charts or of none (-1). The lowest chart number
        // wins, whatever the corner order: 7, -1 and 3 give 3.
        int32_t best = -1;
        for (int k = 0; k < 3 && !image.empty(); ++k) {
            const auto& uv = texCoords[static_cast<size_t>(face.texCoords[k])];
            const std::array<int32_t, 2> texel = TexelOf(uv.first, uv.second, image.rows, image.cols);
            // Pixels past the last whole cell count as part of it: with 103 rows and cells of 8,
            // texel row 100 falls in cell 12 and is moved to 11.
            const AtlasCell cell{std::max(0, std::min(image.rows / c - 1, texel[0] / c)),
                                 std::max(0, std::min(image.cols / c - 1, texel[1] / c))};
            const int32_t chart = layout->GetChartAt(cell, face.textureIndex);
            if (chart != -1 && (best == -1 || chart < best))
                best = chart;
        }
        if (best < 0 || static_cast<size_t>(best) >= charts.size()) {
            LogHub::Log("Error. Failed to place a face to the atlas", false);
            drop();
            continue;
        }
        const AtlasChart& chart = charts[static_cast<size_t>(best)];
        face.textureIndex = chart.pageIndex;
        MapFaceToAtlas(f, chart, pageSize, image.cols, image.rows, c);
    }
    layout->FillEmptyTexels();
    // Comes after the loop because it renumbers the UVs that MapFaceToAtlas appends there.
    MergeTexCoords();
    return layout;
}

// Moves each corner from its place in the chart to the chart's place on the page. The face must
// still hold source UV indices on entry.
void TextureAtlas::MapFaceToAtlas(size_t f, const AtlasChart& chart, int32_t pageSize, int32_t width, int32_t height,
                                  int32_t cellSize)
{
    AtlasFace& face = faces[f];
    const float a = float(pageSize);
    const auto clamp01 = [](float x) { return std::min(1.0f, std::max(0.0f, x)); };
    for (int k = 0; k < 3; ++k) {
        const auto uv = texCoords[static_cast<size_t>(face.texCoords[k])];
        const float x = std::min(float(width - 1), uv.first * float(width));
        const float y = std::min(float(height - 1), uv.second * float(height));
        // The cast drops the fraction of a texel. Width 200, u 0.5, cells of 8, colMin 10 and
        // pageCol 2 give 100 - 80 + 16 = 36, so u is 36 / 1024 on a page of 1024.
        const float u = (float(static_cast<int64_t>(x - float(cellSize * chart.colMin)))
                         + float(cellSize) * float(chart.pageCol))
                        / a;
        // Distances from the top are taken off the page height. Height 100, v 0.75, rowMin 2 and
        // pageRow 3 give 100 - 16 - 75 = 9, then (1024 - 9 - 24) / 1024, about 0.968.
        const float v = (a - float(static_cast<int64_t>(float(height) - float(cellSize * chart.rowMin) - y))
                         - float(cellSize) * float(chart.pageRow))
                        / a;
        face.texCoords[k] = static_cast<int32_t>(atlasTexCoords.size());
        atlasTexCoords.emplace_back(clamp01(u), clamp01(v));
    }
}

void TextureAtlas::MergeTexCoords()
{
    if (atlasTexCoords.empty())
        return;
    std::vector<size_t> order(atlasTexCoords.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // The order treats nearly equal u as equal, which is not transitive:
    // a merge sort stays within the range whatever the comparisons say.
    const UvsByCoordinate less;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t p, size_t q) { return less(atlasTexCoords[p], atlasTexCoords[q]); });
    std::vector<std::pair<float, float>> merged;
    std::vector<int32_t> map(atlasTexCoords.size(), 0);
    for (size_t index : order) {
        const auto& uv = atlasTexCoords[index];
        // The comparison is with the last kept UV, not the last one seen, so a long chain of tiny
        // steps cannot collapse into one entry.
        if (merged.empty() || std::fabs(uv.first - merged.back().first) > kUvEpsilon
            || std::fabs(uv.second - merged.back().second) > kUvEpsilon)
            merged.push_back(uv);
        map[index] = static_cast<int32_t>(merged.size()) - 1;
    }
    atlasTexCoords.swap(merged);
    for (AtlasFace& face : faces)
        for (int32_t& t : face.texCoords)
            if (t >= 0 && static_cast<size_t>(t) < map.size())
                t = map[static_cast<size_t>(t)];
}

bool TextureAtlas::BuildForMesh(OrbMesh& mesh, std::vector<TextureBitmap>& pages, int32_t pageSize,
                                bool multiplePages, int32_t cellSize)
{
    std::vector<std::pair<int, int>> lastSizes;
    for (int attempt = 0;; ++attempt) {
        const std::unique_ptr<TextureAtlasLayout> layout = Combine(pageSize, multiplePages, cellSize);
        if (layout->status == NoPixels) {
            LogTranslatedError("No pixels from shots are used. Export failed.");
            return false;
        }
        if (layout->status == Complete) {
            layout->GetPagesAsTextures(pages);
            ApplyToMesh(mesh);
            return true;
        }
        std::vector<std::pair<int, int>> sizes;
        for (const AtlasSourceTexture& source : layout->sourceTextures)
            if (Downscalable(source.kind))
                sizes.emplace_back(source.image.rows, source.image.cols);
        // Equal sizes after a downscale mean that another round would change nothing. Without any
        // downscalable texture both lists are empty and the loop ends after one retry. At most 17
        // attempts are made, with 16 downscales between them.
        if (attempt >= kMaxDoublings || (attempt > 0 && sizes == lastSizes)) {
            LogTranslatedError("Error. Failed to create an atlas");
            return false;
        }
        lastSizes = std::move(sizes);
        LogHub::Log(multiplePages ? "Impossible to create atlas without resizing. Resizing textures and trying again."
                                  : "Lack of atlas space... Resizing textures and trying again.",
                    false);
        DoubleDownscale();
    }
}

void TextureAtlas::ApplyToMesh(OrbMesh& mesh) const
{
    const OrbMesh source(mesh);
    mesh.Clear();
    for (const vmesh::Float3& p : source.Positions())
        mesh.AddPosition(p);
    for (const vmesh::Float3& n : source.Normals())
        mesh.AddNormal(n);
    for (const auto& uv : atlasTexCoords)
        mesh.AddTexCoord(uv.first, uv.second);
    const auto& records = source.Vertices();
    // The old records go back first and in their old order, so that the deleted marks and the
    // corners of faces beyond the atlas still fit. They carry no UV (-1).
    for (size_t v = 0; v < records.size(); ++v) {
        mesh.AddVertexRecord(records[v].position, records[v].normal, -1, records[v].extra);
        if (source.IsVertexDeleted(v))
            mesh.MarkVertexDeleted(v);
    }
    for (size_t f = 0; f < source.Faces().size(); ++f) {
        const OrbMesh::Face& old = source.Faces()[f];
        if (f >= faces.size()) {
            mesh.AddFace(old.corner[0], old.corner[1], old.corner[2], old.tag);
        } else {
            // Each corner gets its own record, since a vertex on a chart border needs a different
            // UV in each face. Four vertices and two faces give 10 records before the clean-up at
            // the end.
            int32_t corners[3];
            for (int k = 0; k < 3; ++k) {
                const int32_t v = old.corner[k];
                const bool known = v >= 0 && static_cast<size_t>(v) < records.size();
                corners[k] = static_cast<int32_t>(mesh.Vertices().size());
                mesh.AddVertexRecord(known ? records[static_cast<size_t>(v)].position : -1,
                                     known ? records[static_cast<size_t>(v)].normal : -1, faces[f].texCoords[k], -1);
            }
            mesh.AddFace(corners[0], corners[1], corners[2], faces[f].textureIndex);
        }
        if (source.IsFaceDeleted(f))
            mesh.MarkFaceDeleted(f);
    }
    mesh.RemoveUnreferencedVertices();
    mesh.MergeDuplicateVertices();
}
