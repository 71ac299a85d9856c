#include "Sources/Mesh/GraphCut/AlphaExpansion.h"

#include <algorithm>

namespace graphcut {

std::unique_ptr<AlphaExpansion> AlphaExpansion::Create(int sites, int labels, std::unique_ptr<MaxFlow> backend)
{
    if (sites < 1 || labels < 2)
        return {};
    if (!backend)
        backend = CreateGcGraphMaxFlow();
    return std::unique_ptr<AlphaExpansion>(new AlphaExpansion(sites, labels, std::move(backend)));
}

AlphaExpansion::AlphaExpansion(int sites, int labels, std::unique_ptr<MaxFlow> backend)
    : m_sites(sites), m_labels(labels), m_flow(std::move(backend)), m_labelling(static_cast<size_t>(sites), 0)
{
}

bool AlphaExpansion::SetAllNeighbours(const std::vector<int>& counts, const std::vector<int>& neighbours,
                                      const std::vector<int64_t>& weights)
{
    if (counts.size() != static_cast<size_t>(m_sites) || neighbours.size() != weights.size())
        return false;
    size_t total = 0;
    for (int c : counts) {
        if (c < 0)
            return false;
        total += static_cast<size_t>(c);
    }
    if (total != neighbours.size())
        return false;
    for (int j : neighbours)
        if (j < 0 || j >= m_sites)
            return false;
    m_pairA.clear();
    m_pairB.clear();
    m_pairWeight.clear();
    size_t k = 0;
    for (int i = 0; i < m_sites; ++i) {
        for (int e = 0; e < counts[static_cast<size_t>(i)]; ++e, ++k) {
            const int j = neighbours[k];
            if (j >= i)
                continue;
            m_pairA.push_back(i);
            m_pairB.push_back(j);
            m_pairWeight.push_back(weights[k]);
        }
    }
    return true;
}

void AlphaExpansion::SetSmoothCost(SmoothCostFn fn, void* extra)
{
    m_smooth = fn;
    m_extra = extra;
}

bool AlphaExpansion::SetDataCost(std::vector<int64_t> costs)
{
    if (costs.size() != static_cast<size_t>(m_sites) * static_cast<size_t>(m_labels))
        return false;
    m_dataCost = std::move(costs);
    return true;
}

bool AlphaExpansion::SetLabel(int site, int label)
{
    if (site < 0 || site >= m_sites || label < 0 || label >= m_labels)
        return false;
    m_labelling[static_cast<size_t>(site)] = label;
    return true;
}

int64_t AlphaExpansion::Smooth(int a, int b, int la, int lb) const
{
    return m_smooth ? m_smooth(a, b, la, lb, m_extra) : 0;
}

int64_t AlphaExpansion::DataEnergyOf(const std::vector<int>& labelling) const
{
    if (m_dataCost.empty())
        return 0;
    int64_t sum = 0;
    for (size_t i = 0; i < labelling.size(); ++i)
        sum += m_dataCost[i * static_cast<size_t>(m_labels) + static_cast<size_t>(labelling[i])];
    return sum;
}

int64_t AlphaExpansion::SmoothEnergyOf(const std::vector<int>& labelling) const
{
    if (!m_smooth)
        return 0;
    int64_t sum = 0;
    for (size_t p = 0; p < m_pairA.size(); ++p) {
        const int a = m_pairA[p], b = m_pairB[p];
        sum += m_pairWeight[p]
             * Smooth(a, b, labelling[static_cast<size_t>(a)], labelling[static_cast<size_t>(b)]);
    }
    return sum;
}

int64_t AlphaExpansion::DataEnergy() const { return DataEnergyOf(m_labelling); }
int64_t AlphaExpansion::SmoothEnergy() const { return SmoothEnergyOf(m_labelling); }

void AlphaExpansion::BuildExpansionGraph(int alpha, MaxFlow& flow, std::vector<int>& nodeOfSite) const
{
    // x_i = 0 keeps the current label (source side), x_i = 1 takes alpha
    // (sink side). keep[n] and take[n] collect each node's unary terms.
    nodeOfSite.assign(static_cast<size_t>(m_sites), -1);
    int nodes = 0;
    for (int i = 0; i < m_sites; ++i)
        if (m_labelling[static_cast<size_t>(i)] != alpha)
            nodeOfSite[static_cast<size_t>(i)] = nodes++;
    std::vector<int64_t> keep(static_cast<size_t>(nodes), 0), take(static_cast<size_t>(nodes), 0);
    const size_t labels = static_cast<size_t>(m_labels);
    if (!m_dataCost.empty()) {
        for (int i = 0; i < m_sites; ++i) {
            const int n = nodeOfSite[static_cast<size_t>(i)];
            if (n < 0)
                continue;
            const size_t row = static_cast<size_t>(i) * labels;
            keep[static_cast<size_t>(n)] += m_dataCost[row + static_cast<size_t>(m_labelling[static_cast<size_t>(i)])];
            take[static_cast<size_t>(n)] += m_dataCost[row + static_cast<size_t>(alpha)];
        }
    }
    struct PairEdge
    {
        int i, j;
        int64_t capacity;
    };
    std::vector<PairEdge> edges;
    edges.reserve(m_pairA.size());
    for (size_t p = 0; m_smooth && p < m_pairA.size(); ++p) {
        const int a = m_pairA[p], b = m_pairB[p];
        const int na = nodeOfSite[static_cast<size_t>(a)], nb = nodeOfSite[static_cast<size_t>(b)];
        if (na < 0 && nb < 0)
            continue;
        const int64_t w = m_pairWeight[p];
        const int la = m_labelling[static_cast<size_t>(a)], lb = m_labelling[static_cast<size_t>(b)];
        if (nb < 0) {
            keep[static_cast<size_t>(na)] += w * Smooth(a, b, la, alpha);
            take[static_cast<size_t>(na)] += w * Smooth(a, b, alpha, alpha);
            continue;
        }
        if (na < 0) {
            keep[static_cast<size_t>(nb)] += w * Smooth(a, b, alpha, lb);
            take[static_cast<size_t>(nb)] += w * Smooth(a, b, alpha, alpha);
            continue;
        }
        // V(x_a, x_b) = A + (C - A) x_a + (D - C) x_b + (B + C - A - D)(1 - x_a) x_b
        const int64_t A = w * Smooth(a, b, la, lb);
        const int64_t B = w * Smooth(a, b, la, alpha);
        const int64_t C = w * Smooth(a, b, alpha, lb);
        const int64_t D = w * Smooth(a, b, alpha, alpha);
        keep[static_cast<size_t>(na)] += A;
        take[static_cast<size_t>(na)] += C;
        take[static_cast<size_t>(nb)] += D - C;
        // Truncation: a negative coupling would break the submodularity the
        // cut needs, so it is dropped.
        const int64_t coupling = B + C - A - D;
        if (coupling > 0)
            edges.push_back({na, nb, coupling});
    }
    flow.Reset(nodes, edges.size());
    for (int n = 0; n < nodes; ++n) {
        const int64_t k = keep[static_cast<size_t>(n)], t = take[static_cast<size_t>(n)];
        const int64_t low = std::min(k, t);
        // The source edge is cut when the node takes alpha, the sink edge
        // when it keeps its label.
        flow.AddTerminalEdges(n, t - low, k - low);
    }
    for (const PairEdge& e : edges)
        flow.AddEdge(e.i, e.j, e.capacity, 0);
}

bool AlphaExpansion::ExpandLabel(int alpha)
{
    int64_t energy = TotalEnergy();
    return TryExpansion(alpha, energy);
}

bool AlphaExpansion::TryExpansion(int alpha, int64_t& energy)
{
    if (alpha < 0 || alpha >= m_labels)
        return false;
    std::vector<int> nodeOfSite;
    BuildExpansionGraph(alpha, *m_flow, nodeOfSite);
    m_flow->Solve();
    std::vector<int> moved = m_labelling;
    bool changed = false;
    for (int i = 0; i < m_sites; ++i) {
        const int n = nodeOfSite[static_cast<size_t>(i)];
        if (n >= 0 && !m_flow->OnSourceSide(n)) {
            moved[static_cast<size_t>(i)] = alpha;
            changed = true;
        }
    }
    if (!changed)
        return false;
    const int64_t movedEnergy = DataEnergyOf(moved) + SmoothEnergyOf(moved);
    if (movedEnergy >= energy)
        return false;
    m_labelling.swap(moved);
    energy = movedEnergy;
    return true;
}

int64_t AlphaExpansion::Expand(int cycles)
{
    int64_t energy = TotalEnergy();
    for (int cycle = 0; cycles < 0 || cycle < cycles; ++cycle) {
        const int64_t before = energy;
        for (int alpha = 0; alpha < m_labels; ++alpha)
            TryExpansion(alpha, energy);
        if (energy == before)
            break;
    }
    return energy;
}

} // namespace graphcut
