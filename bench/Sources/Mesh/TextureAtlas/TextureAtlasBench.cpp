// Chart extraction, shelf packing and texel copying for 36 full-HD shots on
// 4096-pixel pages, with stb_rect_pack packing the same charts' boxes as
// the yardstick for time and page fill.
#include "Sources/Mesh/TextureAtlas/TextureAtlasLayout.h"

#include <benchmark/benchmark.h>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {

constexpr int kShots = 36;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPageSize = 4096;
constexpr int kCellSize = 5;

using Corners = std::array<std::array<int32_t, 2>, 3>;

// Shots of noise and, per shot, patches of small triangles (a fused scan
// labels faces in connected islands of this kind).
struct Workload
{
    Workload()
    {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int s = 0; s < kShots; ++s) {
            pixels.emplace_back(size_t(kWidth) * kHeight * 4);
            for (uint8_t& b : pixels.back())
                b = uint8_t(byte(random));
            textures.push_back({kWidth, kHeight, 1, pixels.back().data(), int64_t(kWidth) * kHeight * 4, nullptr});
            std::uniform_int_distribution<int> patches(15, 40);
            std::uniform_int_distribution<int> side(20, 260);
            const int count = patches(random);
            for (int p = 0; p < count; ++p) {
                const int w = side(random), h = side(random);
                const int top = std::uniform_int_distribution<int>(0, kHeight - h - 1)(random);
                const int left = std::uniform_int_distribution<int>(0, kWidth - w - 1)(random);
                for (int r = top; r + 8 <= top + h; r += 8)
                    for (int c = left; c + 8 <= left + w; c += 8) {
                        triangles.push_back({s, Corners{{{r, c}, {r, c + 8}, {r + 8, c}}}});
                        triangles.push_back({s, Corners{{{r, c + 8}, {r + 8, c + 8}, {r + 8, c}}}});
                    }
            }
        }
    }

    std::unique_ptr<TextureAtlasLayout> Extract(std::vector<AtlasChart>& charts) const
    {
        auto layout = std::make_unique<TextureAtlasLayout>(textures, 1, kPageSize, kCellSize);
        for (const auto& triangle : triangles)
            layout->MarkUsedTriangle(triangle.first, triangle.second);
        layout->ComputeFillColor();
        layout->FillPages();
        layout->ResetLabels();
        charts = layout->ExtractCharts(true, 5);
        return layout;
    }

    std::vector<std::vector<uint8_t>> pixels;
    std::vector<TextureBitmap> textures;
    std::vector<std::pair<int, Corners>> triangles;
};

const Workload& Shared()
{
    static const Workload workload;
    return workload;
}

// The charts the combine step hands to the shelf placement: every chart of
// at most 100 cells (larger ones go to the large-chart placement), in the
// extracted order, largest first.
std::vector<AtlasChart> ShelfCharts(const std::vector<AtlasChart>& extracted)
{
    std::vector<AtlasChart> shelf;
    for (const AtlasChart& chart : extracted)
        if (chart.CellCount() <= 100)
            shelf.push_back(chart);
    return shelf;
}

int PackOnShelves(std::vector<AtlasChart>& charts)
{
    const int32_t binSize = (kPageSize - 10) / kCellSize;
    std::vector<AtlasBin> bins;
    bins.emplace_back(charts[0], false, binSize);
    charts[0].pageIndex = 0;
    for (size_t k = 1; k < charts.size(); ++k) {
        if (!bins.back().PlaceOnShelf(charts[k]))
            bins.emplace_back(charts[k], false, binSize);
        charts[k].pageIndex = int32_t(bins.size() - 1);
    }
    for (AtlasChart& chart : charts) {
        const AtlasBin& bin = bins[size_t(chart.pageIndex)];
        chart.pageRow = 1 + chart.binRow - bin.occupied.rowMin;
        chart.pageCol = 1 + chart.binCol - bin.occupied.colMin;
    }
    return int(bins.size());
}

// The combine step's packing: charts of more than 100 cells through the
// large-chart placement, the others on shelves; a refused chart starts a
// bin (a large one centred, 409 cells wide).
int PackLikeCombine(std::vector<AtlasChart>& charts)
{
    const int32_t binSize = (kPageSize - 10) / kCellSize;
    std::vector<AtlasBin> bins;
    bins.emplace_back(charts[0], charts[0].CellCount() > 100, binSize);
    for (size_t k = 1; k < charts.size(); ++k) {
        const bool small = charts[k].CellCount() <= 100;
        const bool placed = small ? bins.back().PlaceOnShelf(charts[k]) : bins.back().PlaceLargeChart(charts[k]);
        if (!placed)
            bins.emplace_back(charts[k], !small, small ? binSize : 409);
    }
    return int(bins.size());
}

int PackWithStb(const std::vector<AtlasChart>& charts)
{
    const int side = (kPageSize - 10) / kCellSize;
    std::vector<stbrp_rect> left;
    for (size_t k = 0; k < charts.size(); ++k) {
        stbrp_rect rect{};
        rect.id = int(k);
        rect.w = charts[k].ColExtent();
        rect.h = charts[k].RowExtent();
        left.push_back(rect);
    }
    std::vector<stbrp_node> nodes(static_cast<size_t>(side));
    int pages = 0;
    while (!left.empty() && pages < 1000) {
        stbrp_context context;
        stbrp_init_target(&context, side, side, nodes.data(), side);
        stbrp_pack_rects(&context, left.data(), int(left.size()));
        left.erase(std::remove_if(left.begin(), left.end(), [](const stbrp_rect& r) { return r.was_packed; }),
                   left.end());
        ++pages;
    }
    return pages;
}

double UsedCells(const std::vector<AtlasChart>& charts)
{
    double cells = 0;
    for (const AtlasChart& chart : charts)
        cells += double(chart.CellCount());
    return cells;
}

void BM_AtlasChartExtraction(benchmark::State& state)
{
    const Workload& workload = Shared();
    std::vector<AtlasChart> charts;
    for (auto _ : state) {
        auto layout = workload.Extract(charts);
        benchmark::DoNotOptimize(layout.get());
    }
    state.counters["charts"] = double(charts.size());
}
BENCHMARK(BM_AtlasChartExtraction)->Unit(benchmark::kMillisecond);

// Our placement and stb_rect_pack on the same boxes, each side starting
// pages of its own, both on one thread, timed in turn each round:
//   range(0) 0: the charts the combine step sends to the shelf (every chart
//               of at most 100 cells), through the shelf placement;
//   range(0) 1: the whole atlas, every chart of the scene, through the
//               combine step's packing (large charts by the large-chart
//               placement, the rest on shelves).
void BM_AtlasShelfPacking(benchmark::State& state)
{
    const bool wholeAtlas = state.range(0) == 1;
    std::vector<AtlasChart> extracted;
    const auto layout = Shared().Extract(extracted);
    const std::vector<AtlasChart> packed = wholeAtlas ? extracted : ShelfCharts(extracted);
    int (*pack)(std::vector<AtlasChart>&) = wholeAtlas ? PackLikeCombine : PackOnShelves;
    int pages = 0;
    std::vector<AtlasChart> charts;
    double ours = 0, theirs = 0;
    int stbPages = 0;
    for (auto _ : state) {
        // Fresh charts each round; copying (and freeing) their cell sets is
        // not packing, so the clock stops for it as stb's boxes are made
        // outside its clock too.
        state.PauseTiming();
        charts = packed;
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        pages = pack(charts);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(charts.data());
        start = std::chrono::steady_clock::now();
        stbPages = PackWithStb(packed);
        theirs += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double pageCells = double((kPageSize - 10) / kCellSize) * ((kPageSize - 10) / kCellSize);
    const double iterations = double(state.iterations());
    size_t largest = 0;
    for (const AtlasChart& chart : packed)
        largest = std::max(largest, size_t(chart.CellCount()));
    state.SetLabel(wholeAtlas ? "whole atlas: every chart, as the combine step packs them"
                              : "shelf: the charts of at most 100 cells");
    state.counters["charts"] = double(packed.size());
    state.counters["charts_extracted"] = double(extracted.size());
    state.counters["largest_chart_cells"] = double(largest);
    state.counters["ours_threads"] = 1;
    state.counters["stb_threads"] = 1;
    state.counters["pages"] = pages;
    state.counters["fill"] = UsedCells(packed) / (pages * pageCells);
    state.counters["stb_pages"] = stbPages;
    state.counters["stb_fill"] = UsedCells(packed) / (stbPages * pageCells);
    state.counters["ours_ms"] = 1e3 * ours / iterations;
    state.counters["stb_ms"] = 1e3 * theirs / iterations;
    state.counters["time_ratio"] = theirs > 0 ? ours / theirs : 0.0;
}
BENCHMARK(BM_AtlasShelfPacking)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Packs fresh copies of the charts each round; copying their cell sets is
// not packing, so the clock stops for it. Gives the last round's pages.
int PackEachRound(benchmark::State& state, const std::vector<AtlasChart>& extracted,
                  int (*pack)(std::vector<AtlasChart>&))
{
    int pages = 0;
    std::vector<AtlasChart> charts;
    for (auto _ : state) {
        state.PauseTiming();
        charts = extracted;
        state.ResumeTiming();
        pages = pack(charts);
        benchmark::DoNotOptimize(charts.data());
    }
    return pages;
}

// Every extracted chart through the shelf, as the bench did before the
// combine step's split was followed: charts of up to ~2,700 cells that the
// combine step would place with the large-chart placement.
void BM_AtlasShelfPackingAllCharts(benchmark::State& state)
{
    std::vector<AtlasChart> extracted;
    const auto layout = Shared().Extract(extracted);
    const int pages = PackEachRound(state, extracted, PackOnShelves);
    const double pageCells = double((kPageSize - 10) / kCellSize) * ((kPageSize - 10) / kCellSize);
    state.counters["pages"] = pages;
    state.counters["fill"] = UsedCells(extracted) / (pages * pageCells);
}
BENCHMARK(BM_AtlasShelfPackingAllCharts)->Unit(benchmark::kMillisecond);

// The whole packing as the combine step runs it, for its page fill beside
// stb_rect_pack's on all the charts' boxes (BM_StbRectPackBoxes).
void BM_AtlasCombinePacking(benchmark::State& state)
{
    std::vector<AtlasChart> extracted;
    const auto layout = Shared().Extract(extracted);
    const int pages = PackEachRound(state, extracted, PackLikeCombine);
    const double pageCells = double((kPageSize - 10) / kCellSize) * ((kPageSize - 10) / kCellSize);
    const int stbPages = PackWithStb(extracted);
    state.counters["charts"] = double(extracted.size());
    state.counters["pages"] = pages;
    state.counters["fill"] = UsedCells(extracted) / (pages * pageCells);
    state.counters["stb_pages"] = stbPages;
    state.counters["stb_fill"] = UsedCells(extracted) / (stbPages * pageCells);
}
BENCHMARK(BM_AtlasCombinePacking)->Unit(benchmark::kSecond)->Iterations(1);

void BM_StbRectPackBoxes(benchmark::State& state)
{
    std::vector<AtlasChart> extracted;
    const auto layout = Shared().Extract(extracted);
    int pages = 0;
    for (auto _ : state)
        pages = PackWithStb(extracted);
    const double pageCells = double((kPageSize - 10) / kCellSize) * ((kPageSize - 10) / kCellSize);
    state.counters["pages"] = pages;
    state.counters["fill"] = UsedCells(extracted) / (pages * pageCells);
}
BENCHMARK(BM_StbRectPackBoxes)->Unit(benchmark::kMillisecond);

void BM_AtlasCopyTexels(benchmark::State& state)
{
    std::vector<AtlasChart> charts;
    const auto layout = Shared().Extract(charts);
    PackOnShelves(charts);
    for (auto _ : state) {
        layout->CopyChartTexels(charts);
        benchmark::ClobberMemory();
    }
    state.counters["pages"] = double(layout->pages.size());
}
BENCHMARK(BM_AtlasCopyTexels)->Unit(benchmark::kMillisecond);

} // namespace
