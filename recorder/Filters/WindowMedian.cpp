#include "recorder/Filters/WindowMedian.h"

#include <algorithm>
#include <cstddef>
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
