#include "recorder/Filters/WindowMedian.h"
#include "Sources/Utils/Helpers/CpuClones.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Windows of up to 7 x 7 samples go through the network.
constexpr int kMaxWires = 64;
// Windows handled side by side.
constexpr int kLanes = 32;

struct Comparator
{
    int low;
    int high;
};

// Batcher's odd-even merge sort of `wires` (a power of two) values of which
// the first `samples` are real and the rest hold the largest value. A
// comparator against such a padding wire is no work (or only a relabelling
// of the two wires), so it is left out; of the rest only those on which the
// value ending at wire `keep` depends are kept. `result` names the wire
// that holds the kept value at the end.
std::vector<Comparator> SelectionNetwork(int wires, int samples, int keep, int& result)
{
    std::vector<Comparator> all;
    for (int p = 1; p < wires; p += p)
        for (int k = p; k >= 1; k /= 2)
            for (int j = k % p; j + k < wires; j += 2 * k)
                for (int i = 0; i < k && i + j + k < wires; ++i)
                    if ((i + j) / (2 * p) == (i + j + k) / (2 * p))
                        all.push_back({i + j, i + j + k});
    std::vector<int> slot(static_cast<std::size_t>(wires));
    std::vector<char> largest(static_cast<std::size_t>(wires));
    for (int w = 0; w < wires; ++w) {
        slot[static_cast<std::size_t>(w)] = w;
        largest[static_cast<std::size_t>(w)] = w >= samples;
    }
    std::vector<Comparator> working;
    for (const Comparator& c : all) {
        const auto low = static_cast<std::size_t>(c.low), high = static_cast<std::size_t>(c.high);
        if (largest[high])
            continue; // the low wire already holds the smaller value
        if (largest[low]) {
            // The values only change places.
            std::swap(slot[low], slot[high]);
            std::swap(largest[low], largest[high]);
            continue;
        }
        working.push_back({slot[low], slot[high]});
    }
    result = slot[static_cast<std::size_t>(keep)];
    std::vector<bool> needed(static_cast<std::size_t>(wires), false);
    needed[static_cast<std::size_t>(result)] = true;
    std::vector<Comparator> kept;
    for (auto c = working.rbegin(); c != working.rend(); ++c)
        if (needed[static_cast<std::size_t>(c->low)] || needed[static_cast<std::size_t>(c->high)]) {
            needed[static_cast<std::size_t>(c->low)] = needed[static_cast<std::size_t>(c->high)] = true;
            kept.push_back(*c);
        }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

// Windows of 3 x 3 and 5 x 5 samples take a shorter way. The columns of a
// row's windows are sorted once, each column serving every window that
// holds it; a window's wires then come as side sorted columns (wire
// rank x side + column), and a fixed network made for such inputs selects
// the middle value. The networks were found by pruning Batcher's network,
// preceded by sorts of each rank across the columns, of every comparator
// whose removal still selects the middle value for every 0-1 input with
// sorted columns; by the 0-1 principle (sorted columns stay sorted under
// any monotone map of the values) they then select it for every input.
struct Presorted3
{
    static constexpr int side = 3;
    static constexpr int middle = 4;
    static constexpr std::array<Comparator, 3> columns{{{0, 1}, {1, 2}, {0, 1}}};
    static constexpr std::array<Comparator, 11> windows{{
        {0, 1}, {1, 2}, {4, 5}, {7, 8}, {6, 7}, {4, 6}, {2, 6}, {2, 4}, {5, 6}, {3, 5}, {3, 4}}};
};

struct Presorted5
{
    static constexpr int side = 5;
    static constexpr int middle = 12;
    static constexpr std::array<Comparator, 9> columns{
        {{0, 1}, {3, 4}, {2, 4}, {2, 3}, {0, 3}, {0, 2}, {1, 4}, {1, 3}, {1, 2}}};
    static constexpr std::array<Comparator, 66> windows{{
        {0, 1}, {2, 4}, {1, 3}, {5, 6}, {7, 9}, {7, 8}, {5, 8}, {6, 9}, {6, 8}, {12, 14}, {10, 13}, {10, 12},
        {11, 14}, {11, 13}, {11, 12}, {15, 16}, {17, 19}, {15, 17}, {16, 19}, {16, 17}, {20, 21}, {23, 24}, {20, 23},
        {20, 22}, {0, 1}, {4, 5}, {8, 9}, {12, 13}, {14, 15}, {5, 7}, {8, 10}, {9, 11}, {12, 14}, {13, 15}, {16, 18},
        {21, 23}, {1, 2}, {13, 14}, {21, 22}, {2, 6}, {3, 7}, {16, 20}, {17, 21}, {3, 5}, {10, 12}, {11, 13},
        {18, 20}, {5, 6}, {11, 12}, {13, 14}, {17, 18}, {6, 10}, {7, 11}, {20, 24}, {7, 9}, {11, 13}, {18, 20},
        {9, 10}, {11, 12}, {9, 17}, {10, 18}, {12, 16}, {13, 17}, {10, 12}, {11, 13}, {11, 12}}};
};

// Values, not std::min's references, so that the pair becomes one vector
// minimum and one maximum.
template <typename V>
__attribute__((always_inline)) inline void Exchange(V& low, V& high)
{
    const V a = low, b = high;
    low = b < a ? b : a;
    high = b < a ? a : b;
}

// Every comparator of the network written out, so that the wires stay in
// registers.
template <const auto& network, typename V, std::size_t... index>
__attribute__((always_inline)) inline void RunNetwork(V* wires, std::index_sequence<index...>)
{
    (Exchange(wires[network[index].low], wires[network[index].high]), ...);
}

template <const auto& network, typename V>
__attribute__((always_inline)) inline void RunNetwork(V* wires)
{
    RunNetwork<network>(wires, std::make_index_sequence<network.size()>());
}

// The medians of the windows of a plane whose rows are rowLength values
// long and whose horizontal neighbours lie step values apart (the channels
// of interleaved pixels), a vector of values at a time. Needs a row of
// windows at least one vector wide; ranks holds side rows of rowLength.
template <typename T, typename Network>
__attribute__((always_inline)) inline void PresortedMedian(const T* in, int rowLength, int height, int step, T* out,
                                                           T* ranks)
{
    typedef T Vector __attribute__((vector_size(32)));
    constexpr int lanes = static_cast<int>(sizeof(Vector) / sizeof(T));
    constexpr int side = Network::side;
    constexpr int radius = side / 2;
    const auto length = static_cast<std::size_t>(rowLength);
    const int first = radius * step;
    const int inner = rowLength - 2 * first;
    for (int y = radius; y < height - radius; ++y) {
        // A short last vector of a row is moved back to end at the row's
        // end; values computed twice are the same.
        for (int start = 0; start < rowLength; start += lanes) {
            const auto at = static_cast<std::size_t>(std::min(start, rowLength - lanes));
            Vector column[side];
            for (int k = 0; k < side; ++k)
                std::memcpy(&column[k], in + static_cast<std::size_t>(y - radius + k) * length + at, sizeof(Vector));
            RunNetwork<Network::columns>(column);
            for (int k = 0; k < side; ++k)
                std::memcpy(ranks + static_cast<std::size_t>(k) * length + at, &column[k], sizeof(Vector));
        }
        for (int start = 0; start < inner; start += lanes) {
            const auto at = static_cast<std::size_t>(first + std::min(start, inner - lanes));
            Vector wires[side * side];
            for (int k = 0; k < side; ++k)
                for (int j = 0; j < side; ++j)
                    std::memcpy(&wires[k * side + j], ranks + static_cast<std::size_t>(k) * length + at + (j - radius) * step,
                                sizeof(Vector));
            RunNetwork<Network::windows>(wires);
            std::memcpy(out + static_cast<std::size_t>(y) * length + at, &wires[Network::middle], sizeof(Vector));
        }
    }
}

template <typename Network, typename T>
bool FitsPresorted(int rowLength, int step)
{
    return rowLength - 2 * (Network::side / 2) * step >= static_cast<int>(32 / sizeof(T));
}

VELMORA_CPU_CLONES("avx2", "default") void Presorted3Median(const std::uint16_t* in, int rowLength,
                                                                         int height, int step, std::uint16_t* out,
                                                                         std::uint16_t* ranks)
{
    PresortedMedian<std::uint16_t, Presorted3>(in, rowLength, height, step, out, ranks);
}

VELMORA_CPU_CLONES("avx2", "default") void Presorted5Median(const std::uint16_t* in, int rowLength,
                                                                         int height, int step, std::uint16_t* out,
                                                                         std::uint16_t* ranks)
{
    PresortedMedian<std::uint16_t, Presorted5>(in, rowLength, height, step, out, ranks);
}

VELMORA_CPU_CLONES("avx2", "default") void Presorted3Median(const std::uint8_t* in, int rowLength,
                                                                         int height, int step, std::uint8_t* out,
                                                                         std::uint8_t* ranks)
{
    PresortedMedian<std::uint8_t, Presorted3>(in, rowLength, height, step, out, ranks);
}

VELMORA_CPU_CLONES("avx2", "default") void Presorted5Median(const std::uint8_t* in, int rowLength,
                                                                         int height, int step, std::uint8_t* out,
                                                                         std::uint8_t* ranks)
{
    PresortedMedian<std::uint8_t, Presorted5>(in, rowLength, height, step, out, ranks);
}

// The presorted way where the window and the row allow it; false otherwise
// (nothing written).
template <typename T>
bool TryPresorted(const T* in, int rowLength, int height, int step, int radius, T* out)
{
    if (height <= 2 * radius)
        return false;
    if (radius == 1 && FitsPresorted<Presorted3, T>(rowLength, step)) {
        std::vector<T> ranks(static_cast<std::size_t>(3) * rowLength);
        Presorted3Median(in, rowLength, height, step, out, ranks.data());
        return true;
    }
    if (radius == 2 && FitsPresorted<Presorted5, T>(rowLength, step)) {
        std::vector<T> ranks(static_cast<std::size_t>(5) * rowLength);
        Presorted5Median(in, rowLength, height, step, out, ranks.data());
        return true;
    }
    return false;
}

template <typename T>
inline void CompareExchange(T* __restrict low, T* __restrict high)
{
    for (int lane = 0; lane < kLanes; ++lane) {
        // Values, not std::min's references, so the loop has no branch
        // and becomes vector minima and maxima.
        const T a = low[lane], b = high[lane];
        low[lane] = b < a ? b : a;
        high[lane] = b < a ? a : b;
    }
}

template <typename T>
void NetworkMedian(const T* in, int width, int height, int radius, T* out)
{
    const int side = 2 * radius + 1;
    const int samples = side * side;
    int wires = 1;
    while (wires < samples)
        wires *= 2;
    const int middle = samples / 2;
    // Padding wires would hold the largest value, sorting behind every
    // sample; the network is reduced so that it never reads them.
    static thread_local std::vector<Comparator> network;
    static thread_local int networkSamples = -1;
    static thread_local int resultWire = 0;
    if (networkSamples != samples) {
        network = SelectionNetwork(wires, samples, middle, resultWire);
        networkSamples = samples;
    }
    std::vector<T> lanes(static_cast<std::size_t>(samples) * kLanes);
    const int inner = width - 2 * radius;
    for (int y = radius; y < height - radius; ++y) {
        for (int start = 0; start < inner; start += kLanes) {
            // A short last run is moved back to end at the last window, so
            // every run is full; windows computed twice give the same value.
            const int first = inner >= kLanes ? std::min(start, inner - kLanes) : start;
            const int count = std::min(kLanes, inner - first);
            T* wire = lanes.data();
            for (int dy = -radius; dy <= radius; ++dy) {
                const T* row = in + static_cast<std::size_t>(y + dy) * width + first;
                for (int dx = 0; dx < side; ++dx, wire += kLanes)
                    std::copy(row + dx, row + dx + count, wire);
            }
            for (const Comparator& c : network)
                CompareExchange(lanes.data() + static_cast<std::size_t>(c.low) * kLanes,
                                lanes.data() + static_cast<std::size_t>(c.high) * kLanes);
            const T* median = lanes.data() + static_cast<std::size_t>(resultWire) * kLanes;
            std::copy(median, median + count, out + static_cast<std::size_t>(y) * width + radius + first);
        }
    }
}

template <typename T>
void SelectedMedian(const T* in, int width, int height, int radius, T* out)
{
    const int side = 2 * radius + 1;
    std::vector<T> window(static_cast<std::size_t>(side) * side);
    const auto centre = window.begin() + static_cast<std::ptrdiff_t>(window.size() / 2);
    for (int y = radius; y < height - radius; ++y)
        for (int x = radius; x < width - radius; ++x) {
            auto at = window.begin();
            for (int wy = y - radius; wy <= y + radius; ++wy) {
                const T* row = in + static_cast<std::size_t>(wy) * width;
                at = std::copy(row + x - radius, row + x + radius + 1, at);
            }
            std::nth_element(window.begin(), centre, window.end());
            out[static_cast<std::size_t>(y) * width + x] = *centre;
        }
}

template <typename T>
void Median(const T* in, int width, int height, int radius, T* out)
{
    if (radius < 0 || width <= 2 * radius || height <= 2 * radius)
        return;
    if (TryPresorted(in, width, height, 1, radius, out))
        return;
    if ((2 * radius + 1) * (2 * radius + 1) <= kMaxWires)
        NetworkMedian(in, width, height, radius, out);
    else
        SelectedMedian(in, width, height, radius, out);
}

} // namespace

void WindowMedianPlane(const std::uint16_t* in, int width, int height, int radius, std::uint16_t* out)
{
    Median(in, width, height, radius, out);
}

void WindowMedianPlane(const std::uint8_t* in, int width, int height, int radius, std::uint8_t* out)
{
    Median(in, width, height, radius, out);
}

void WindowMedianInterleaved(const std::uint8_t* in, int width, int height, int channels, int radius,
                             std::uint8_t* out)
{
    if (radius < 0 || channels <= 0 || width <= 2 * radius || height <= 2 * radius)
        return;
    if (TryPresorted(in, width * channels, height, channels, radius, out))
        return;
    // Other windows go channel by channel through the planes' way.
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> plane(pixels), median(pixels);
    for (int channel = 0; channel < channels; ++channel) {
        for (std::size_t p = 0; p < pixels; ++p)
            plane[p] = in[p * channels + channel];
        Median(plane.data(), width, height, radius, median.data());
        for (int y = radius; y < height - radius; ++y)
            for (int x = radius; x < width - radius; ++x) {
                const std::size_t p = static_cast<std::size_t>(y) * width + x;
                out[p * channels + channel] = median[p];
            }
    }
}
