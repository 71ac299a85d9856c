#include "Sources/Mesh/GraphCut/AlphaExpansion.h"

#include <algorithm>
#include <limits>
#include <thread>

namespace graphcut {

namespace {

// nodeOfSite codes besides a node's index.
constexpr int kAtAlpha = -1;
constexpr int kKept = -2; // left out of the move: keeps its label

} // namespace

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
    m_pairsCurrent = false;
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
    UpdateGiveBack();
    return true;
}

bool AlphaExpansion::SetSmoothRange(int64_t low, int64_t high)
{
    if (low > high)
        return false;
    m_rangeSet = true;
    m_smoothLow = low;
    m_smoothHigh = high;
    UpdateGiveBack();
    return true;
}

void AlphaExpansion::UpdateGiveBack()
{
    m_giveBack.clear();
    // Each of a pair's graph terms lies in [0, 2 high] when V lies in
    // [0, high], so a site's move changes each of its pairs by at most
    // 2 w high either way. Bounds that could overflow leave every site in.
    constexpr int64_t kLargest = int64_t(1) << 40;
    if (!m_rangeSet || m_smoothLow < 0 || m_smoothHigh > kLargest)
        return;
    std::vector<int64_t> giveBack(static_cast<size_t>(m_sites), 0);
    for (size_t p = 0; p < m_pairA.size(); ++p) {
        const int64_t w = m_pairWeight[p];
        if (w < 0 || w > kLargest)
            return;
        const int64_t most = 2 * w * m_smoothHigh;
        for (int site : {m_pairA[p], m_pairB[p]}) {
            int64_t& total = giveBack[static_cast<size_t>(site)];
            if (total > std::numeric_limits<int64_t>::max() / 4 - most)
                return;
            total += most;
        }
    }
    m_giveBack = std::move(giveBack);
}

void AlphaExpansion::SetSmoothCost(SmoothCostFn fn, void* extra)
{
    m_smooth = fn;
    m_extra = extra;
    m_pairsCurrent = false;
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
    m_pairsCurrent = false;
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

void AlphaExpansion::SetThreads(int threads)
{
    if (threads <= 0)
        threads = static_cast<int>(std::thread::hardware_concurrency());
    m_threads = std::max(1, threads);
}

int64_t AlphaExpansion::RefreshPairValues()
{
    m_pairCurrent.assign(m_pairA.size(), 0);
    int64_t smooth = 0;
    for (size_t p = 0; m_smooth && p < m_pairA.size(); ++p) {
        const int a = m_pairA[p], b = m_pairB[p];
        m_pairCurrent[p] = m_pairWeight[p]
                         * Smooth(a, b, m_labelling[static_cast<size_t>(a)], m_labelling[static_cast<size_t>(b)]);
        smooth += m_pairCurrent[p];
    }
    m_pairsCurrent = true;
    // The memo holds two terms per pair and label; beyond a bound (many
    // labels) its memory outweighs what it saves.
    constexpr size_t kMemoEntries = size_t(1) << 21;
    const size_t entries = m_smooth ? m_pairA.size() * static_cast<size_t>(m_labels) : 0;
    m_memoValid = entries > 0 && entries <= kMemoEntries;
    if (m_memoValid) {
        m_memo.firstMoves.assign(entries, 0);
        m_memo.secondMoves.assign(entries, 0);
        m_memo.labelA.assign(entries, -1);
        m_memo.labelB.assign(entries, -1);
    }
    return DataEnergy() + smooth;
}

void AlphaExpansion::EvaluateMoveTerms(int alpha, const std::vector<int>& nodeOfSite, MoveTerms& terms,
                                       std::vector<int64_t>* current, TermMemo* memo) const
{
    const size_t pairs = m_smooth ? m_pairA.size() : 0;
    terms.firstMoves.resize(pairs);
    terms.secondMoves.resize(pairs);
    terms.bothMove.resize(pairs);
    if (current)
        current->resize(pairs);
    const auto evaluate = [&](size_t begin, size_t end) {
        for (size_t p = begin; p < end; ++p) {
            const int a = m_pairA[p], b = m_pairB[p];
            const int na = nodeOfSite[static_cast<size_t>(a)], nb = nodeOfSite[static_cast<size_t>(b)];
            if (na < 0 && nb < 0)
                continue; // neither site can move
            const int64_t w = m_pairWeight[p];
            const int la = m_labelling[static_cast<size_t>(a)], lb = m_labelling[static_cast<size_t>(b)];
            if (current)
                (*current)[p] = w * Smooth(a, b, la, lb);
            terms.bothMove[p] = w * Smooth(a, b, alpha, alpha);
            if (na != kAtAlpha && nb != kAtAlpha) {
                const size_t slot = p * static_cast<size_t>(m_labels) + static_cast<size_t>(alpha);
                if (memo && memo->labelA[slot] == la && memo->labelB[slot] == lb) {
                    terms.secondMoves[p] = memo->secondMoves[slot];
                    terms.firstMoves[p] = memo->firstMoves[slot];
                    continue;
                }
                terms.secondMoves[p] = w * Smooth(a, b, la, alpha);
                terms.firstMoves[p] = w * Smooth(a, b, alpha, lb);
                if (memo) {
                    memo->secondMoves[slot] = terms.secondMoves[p];
                    memo->firstMoves[slot] = terms.firstMoves[p];
                    memo->labelA[slot] = la;
                    memo->labelB[slot] = lb;
                }
            }
        }
    };
    // Each pair writes only its own entries, so the split cannot change a
    // value; small moves are not worth the threads.
    constexpr size_t kPairsPerThread = 1024;
    const size_t threads = std::min(static_cast<size_t>(m_threads), pairs / kPairsPerThread);
    if (threads <= 1) {
        evaluate(0, pairs);
        return;
    }
    std::vector<std::thread> workers;
    workers.reserve(threads - 1);
    for (size_t t = 1; t < threads; ++t)
        workers.emplace_back(evaluate, pairs * t / threads, pairs * (t + 1) / threads);
    evaluate(0, pairs / threads);
    for (std::thread& worker : workers)
        worker.join();
}

void AlphaExpansion::AssembleGraph(int alpha, MaxFlow& flow, const std::vector<int>& nodeOfSite,
                                   const MoveTerms& terms, const std::vector<int64_t>& current,
                                   std::vector<int64_t>& keep, std::vector<int64_t>& take,
                                   std::vector<PairEdge>& edges) const
{
    // x_i = 0 keeps the current label (source side), x_i = 1 takes alpha
    // (sink side). keep[n] and take[n] collect each node's unary terms.
    int nodes = 0;
    for (int n : nodeOfSite)
        nodes += n >= 0 ? 1 : 0;
    keep.assign(static_cast<size_t>(nodes), 0);
    take.assign(static_cast<size_t>(nodes), 0);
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
    edges.clear();
    for (size_t p = 0; m_smooth && p < m_pairA.size(); ++p) {
        const int a = m_pairA[p], b = m_pairB[p];
        const int na = nodeOfSite[static_cast<size_t>(a)], nb = nodeOfSite[static_cast<size_t>(b)];
        if (na < 0 && nb < 0)
            continue;
        // A site left out stays at x = 0: the pair's terms at x_a = 0 or
        // x_b = 0, truncation and all, fall on the other site alone.
        if (na == kKept) {
            const int64_t A = current[p], B = terms.secondMoves[p], C = terms.firstMoves[p], D = terms.bothMove[p];
            keep[static_cast<size_t>(nb)] += A;
            take[static_cast<size_t>(nb)] += A + (D - C) + std::max<int64_t>(0, B + C - A - D);
            continue;
        }
        if (nb == kKept) {
            keep[static_cast<size_t>(na)] += current[p];
            take[static_cast<size_t>(na)] += terms.firstMoves[p];
            continue;
        }
        // With one site at alpha already, the pair's value now is V(l, alpha).
        if (nb < 0) {
            keep[static_cast<size_t>(na)] += current[p];
            take[static_cast<size_t>(na)] += terms.bothMove[p];
            continue;
        }
        if (na < 0) {
            keep[static_cast<size_t>(nb)] += current[p];
            take[static_cast<size_t>(nb)] += terms.bothMove[p];
            continue;
        }
        // V(x_a, x_b) = A + (C - A) x_a + (D - C) x_b + (B + C - A - D)(1 - x_a) x_b
        const int64_t A = current[p];
        const int64_t B = terms.secondMoves[p];
        const int64_t C = terms.firstMoves[p];
        const int64_t D = terms.bothMove[p];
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

void AlphaExpansion::BuildExpansionGraph(int alpha, MaxFlow& flow, std::vector<int>& nodeOfSite) const
{
    nodeOfSite.assign(static_cast<size_t>(m_sites), -1);
    int nodes = 0;
    for (int i = 0; i < m_sites; ++i)
        if (m_labelling[static_cast<size_t>(i)] != alpha)
            nodeOfSite[static_cast<size_t>(i)] = nodes++;
    MoveTerms terms;
    std::vector<int64_t> current, keep, take;
    std::vector<PairEdge> edges;
    EvaluateMoveTerms(alpha, nodeOfSite, terms, &current, nullptr);
    AssembleGraph(alpha, flow, nodeOfSite, terms, current, keep, take, edges);
}

bool AlphaExpansion::ExpandLabel(int alpha)
{
    int64_t energy = RefreshPairValues();
    return TryExpansion(alpha, energy);
}

bool AlphaExpansion::TryExpansion(int alpha, int64_t& energy)
{
    if (alpha < 0 || alpha >= m_labels)
        return false;
    if (!m_pairsCurrent)
        energy = RefreshPairValues();
    m_nodeOfSite.assign(static_cast<size_t>(m_sites), kAtAlpha);
    int nodes = 0;
    const bool leaveOut = !m_giveBack.empty() && !m_dataCost.empty();
    const size_t labelCount = static_cast<size_t>(m_labels);
    for (int i = 0; i < m_sites; ++i) {
        const int label = m_labelling[static_cast<size_t>(i)];
        if (label == alpha)
            continue;
        if (leaveOut) {
            const size_t row = static_cast<size_t>(i) * labelCount;
            const int64_t rise = m_dataCost[row + static_cast<size_t>(alpha)] - m_dataCost[row + static_cast<size_t>(label)];
            if (rise > m_giveBack[static_cast<size_t>(i)]) {
                m_nodeOfSite[static_cast<size_t>(i)] = kKept;
                continue;
            }
        }
        m_nodeOfSite[static_cast<size_t>(i)] = nodes++;
    }
    EvaluateMoveTerms(alpha, m_nodeOfSite, m_terms, nullptr, m_memoValid ? &m_memo : nullptr);
    AssembleGraph(alpha, *m_flow, m_nodeOfSite, m_terms, m_pairCurrent, m_keep, m_take, m_edges);
    m_flow->Solve();

    // The move's energy from the terms it was built from: only the sites
    // that take alpha and the pairs they touch change.
    m_moved.assign(static_cast<size_t>(m_sites), 0);
    bool changed = false;
    int64_t delta = 0;
    const size_t labels = static_cast<size_t>(m_labels);
    for (int i = 0; i < m_sites; ++i) {
        const int n = m_nodeOfSite[static_cast<size_t>(i)];
        if (n < 0 || m_flow->OnSourceSide(n))
            continue;
        m_moved[static_cast<size_t>(i)] = 1;
        changed = true;
        if (!m_dataCost.empty()) {
            const size_t row = static_cast<size_t>(i) * labels;
            delta += m_dataCost[row + static_cast<size_t>(alpha)]
                   - m_dataCost[row + static_cast<size_t>(m_labelling[static_cast<size_t>(i)])];
        }
    }
    if (!changed)
        return false;
    const auto movedValue = [&](size_t p, int64_t& value) {
        const bool movesA = m_moved[static_cast<size_t>(m_pairA[p])] != 0;
        const bool movesB = m_moved[static_cast<size_t>(m_pairB[p])] != 0;
        if (!movesA && !movesB)
            return false;
        // Unless the other site is at alpha already, it keeps its label.
        const bool neitherAtAlpha = m_nodeOfSite[static_cast<size_t>(m_pairA[p])] != kAtAlpha
                                 && m_nodeOfSite[static_cast<size_t>(m_pairB[p])] != kAtAlpha;
        if (!neitherAtAlpha || (movesA && movesB))
            value = m_terms.bothMove[p];
        else
            value = movesA ? m_terms.firstMoves[p] : m_terms.secondMoves[p];
        return true;
    };
    for (size_t p = 0; m_smooth && p < m_pairA.size(); ++p) {
        int64_t value = 0;
        if (movedValue(p, value))
            delta += value - m_pairCurrent[p];
    }
    const int64_t movedEnergy = energy + delta;
    if (movedEnergy >= energy)
        return false;
    for (size_t p = 0; m_smooth && p < m_pairA.size(); ++p) {
        int64_t value = 0;
        if (movedValue(p, value))
            m_pairCurrent[p] = value;
    }
    for (int i = 0; i < m_sites; ++i)
        if (m_moved[static_cast<size_t>(i)])
            m_labelling[static_cast<size_t>(i)] = alpha;
    energy = movedEnergy;
    return true;
}

int64_t AlphaExpansion::Expand(int cycles)
{
    int64_t energy = RefreshPairValues();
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
