#include "Sources/Mesh/GraphCut/MoveGraph.h"

// The library's templates, for 64-bit capacities (it ships float, double
// and 32-bit ones). Its reallocation fixes pointers up from the freed block's
// address, which the compiler reads as a use after free.
#define MAXFLOW_INCLUDE_TEMPLATE_IMPLEMENTATION
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
#include <maxflow.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <climits>
#include <new>

namespace graphcut {
namespace {

// Holds a site at alpha on the sink side: more than any flow can carry.
constexpr int64_t kHeld = int64_t(1) << 50;

// The max-flow library ends the process when its error handler returns.
void OutOfMemory(const char*) { throw std::bad_alloc(); }

} // namespace

void PairTermCache::Reset(size_t pairs, int labels)
{
    m_enabled = labels > 0 && labels < 0xffff;
    m_pairs = m_enabled ? pairs : 0;
    m_words.reset(m_pairs ? new std::atomic<uint64_t>[m_pairs] : nullptr);
    for (size_t p = 0; p < m_pairs; ++p)
        m_words[p].store(kEmpty, std::memory_order_relaxed);
}

bool PairTermCache::Find(size_t pair, int labelA, int labelB, int64_t& term) const
{
    if (pair >= m_pairs)
        return false;
    const uint64_t word = m_words[pair].load(std::memory_order_relaxed);
    if (word == kEmpty || (word >> 48) != uint64_t(labelA) || ((word >> 32) & 0xffff) != uint64_t(labelB))
        return false;
    term = static_cast<int32_t>(static_cast<uint32_t>(word));
    return true;
}

void PairTermCache::Keep(size_t pair, int labelA, int labelB, int64_t term)
{
    if (pair >= m_pairs || term < INT32_MIN || term > INT32_MAX || labelA < 0 || labelB < 0)
        return;
    const uint64_t word = (uint64_t(labelA) << 48) | (uint64_t(labelB) << 32) | uint64_t(uint32_t(int32_t(term)));
    m_words[pair].store(word, std::memory_order_relaxed);
}

struct MoveGraph::Flow
{
    using Graph = maxflow::Graph<int64_t, int64_t, int64_t>;
    Graph graph{16, 16, &OutOfMemory};
    size_t arcs = 0;
    Graph::arc_id Arc(int32_t edge) { return graph.get_first_arc() + 2 * static_cast<ptrdiff_t>(edge); }
};

MoveGraph::MoveGraph() : m_flow(std::make_unique<Flow>()) {}
MoveGraph::~MoveGraph() = default;

void MoveGraph::Evaluate(const MoveProblem& problem, size_t k, const int* labels, Terms& t) const
{
    const size_t p = static_cast<size_t>(m_span.pairs[k]);
    const int a = problem.pairA[p], b = problem.pairB[p];
    const int la = labels[a], lb = labels[b];
    t = Terms();
    if (!problem.smooth || (la == m_alpha && lb == m_alpha))
        return; // both held at alpha: nothing to cut
    const int64_t w = problem.pairWeight[p];
    const bool memo = m_span.memoLabelA != nullptr;
    // Both at alpha costs the same in every move of the label.
    if (memo && m_span.memoBothKnown[k]) {
        t.d = m_span.memoBoth[k];
    } else {
        t.d = w * problem.PairSmooth(p, a, b, m_alpha, m_alpha);
        if (memo && FitsMemo(t.d)) {
            m_span.memoBoth[k] = static_cast<int32_t>(t.d);
            m_span.memoBothKnown[k] = 1;
        }
    }
    if (memo && m_span.memoLabelA[k] == la && m_span.memoLabelB[k] == lb) {
        t.a = m_span.memoCurrent[k];
        t.b = m_span.memoSecond[k];
        t.c = m_span.memoFirst[k];
        return;
    }
    if (!problem.pairTerms || !problem.pairTerms->Find(p, la, lb, t.a)) {
        t.a = w * problem.PairSmooth(p, a, b, la, lb);
        if (problem.pairTerms)
            problem.pairTerms->Keep(p, la, lb, t.a);
    }
    // A site at alpha stays there: its pair's mixed terms are the other two.
    if (la == m_alpha) {
        t.b = t.d;
        t.c = t.a;
    } else if (lb == m_alpha) {
        t.b = t.a;
        t.c = t.d;
    } else {
        t.b = w * problem.PairSmooth(p, a, b, la, m_alpha);
        // Sites of one label, the most of a labelling's pairs: the other
        // mixed term swaps the same two labels.
        t.c = problem.symmetric && la == lb ? t.b : w * problem.PairSmooth(p, a, b, m_alpha, lb);
    }
    if (memo) {
        if (!FitsMemo(t.a) || !FitsMemo(t.b) || !FitsMemo(t.c)) {
            m_span.memoLabelA[k] = -1;
            return;
        }
        m_span.memoCurrent[k] = static_cast<int32_t>(t.a);
        m_span.memoSecond[k] = static_cast<int32_t>(t.b);
        m_span.memoFirst[k] = static_cast<int32_t>(t.c);
        m_span.memoLabelA[k] = la;
        m_span.memoLabelB[k] = lb;
    }
}

void MoveGraph::Contribute(size_t k, const Terms& t, int sign)
{
    const int32_t na = m_nodeA[k], nb = m_nodeB[k];
    // V(x_a, x_b) = A + (C - A) x_a + (D - C) x_b + (B + C - A - D)(1 - x_a) x_b,
    // the coupling truncated at 0; a site off the span keeps x = 0.
    const int64_t coupling = std::max<int64_t>(0, t.b + t.c - t.a - t.d);
    if (na >= 0 && nb >= 0) {
        m_keepPairs[static_cast<size_t>(na)] += sign * t.a;
        m_takePairs[static_cast<size_t>(na)] += sign * t.c;
        m_takePairs[static_cast<size_t>(nb)] += sign * (t.d - t.c);
        if (sign > 0)
            m_coupling[k] = coupling;
    } else if (na >= 0) {
        m_keepPairs[static_cast<size_t>(na)] += sign * t.a;
        m_takePairs[static_cast<size_t>(na)] += sign * t.c;
    } else if (nb >= 0) {
        m_keepPairs[static_cast<size_t>(nb)] += sign * t.a;
        m_takePairs[static_cast<size_t>(nb)] += sign * (t.a + (t.d - t.c) + coupling);
    }
}

int64_t MoveGraph::NetOf(size_t n) const
{
    // Source minus sink capacity: the source edge is cut when the site
    // takes alpha, the sink edge when it keeps its label.
    return (m_takeData[n] + m_takePairs[n]) - (m_keepData[n] + m_keepPairs[n]) - (m_atAlpha[n] ? kHeld : 0);
}

void MoveGraph::Build(const MoveProblem& problem, int alpha, const MoveSpan& span, const int* labels,
                      const int64_t* labelCosts)
{
    m_alpha = alpha;
    m_span = span;
    const size_t nodes = span.siteCount, pairs = span.pairCount;
    // Only the entries the last graph set go back to -1: a staged
    // labelling's graph holds a third of the mesh or less, and clearing
    // the whole tables was a tenth of building it.
    if (m_nodeOfSite.size() != static_cast<size_t>(problem.sites)) {
        m_nodeOfSite.assign(static_cast<size_t>(problem.sites), -1);
    } else {
        for (const int32_t site : m_setSites)
            m_nodeOfSite[static_cast<size_t>(site)] = -1;
    }
    if (m_localOfPair.size() != problem.pairs) {
        m_localOfPair.assign(problem.pairs, -1);
    } else {
        for (const int32_t pair : m_setPairs)
            m_localOfPair[static_cast<size_t>(pair)] = -1;
    }
    m_setSites.assign(span.sites, span.sites + nodes);
    m_setPairs.clear();
    m_keepData.resize(nodes);
    m_takeData.resize(nodes);
    m_keepPairs.assign(nodes, 0);
    m_takePairs.assign(nodes, 0);
    m_given.resize(nodes);
    m_atAlpha.resize(nodes);
    m_inert.resize(nodes);
    m_nodeStamp.assign(nodes, 0);
    m_arcStamp.assign(nodes, 0);
    for (size_t n = 0; n < nodes; ++n) {
        const int site = span.sites[n];
        m_nodeOfSite[static_cast<size_t>(site)] = static_cast<int32_t>(n);
        // An inert site is a node without terms or arcs, its label unread.
        m_inert[n] = problem.inert && problem.inert[site];
        if (m_inert[n]) {
            m_keepData[n] = m_takeData[n] = 0;
            m_atAlpha[n] = 0;
            continue;
        }
        // The table's rows lie far apart: the costs come from the lists
        // when they are there.
        m_keepData[n] = labelCosts ? labelCosts[site] : problem.Data(site, labels[site]);
        m_takeData[n] = span.alphaCosts ? span.alphaCosts[n] : problem.Data(site, alpha);
        m_atAlpha[n] = labels[site] == alpha;
    }
    m_nodeA.resize(pairs);
    m_nodeB.resize(pairs);
    m_labelA.resize(pairs);
    m_labelB.resize(pairs);
    m_arc.assign(pairs, -1);
    m_terms.resize(pairs);
    m_coupling.assign(pairs, 0);
    m_pairStamp.assign(pairs, 0);
    m_stamp = 0;
    int32_t arcs = 0;
    for (size_t k = 0; k < pairs; ++k) {
        const size_t p = static_cast<size_t>(span.pairs[k]);
        const int a = problem.pairA[p], b = problem.pairB[p];
        if (problem.inert && (problem.inert[a] || problem.inert[b])) {
            m_nodeA[k] = m_nodeB[k] = -1; // costs nothing under any labels
            continue;
        }
        // Noted before it is set, so that a failed allocation leaves no
        // entry the next build would not clear.
        m_setPairs.push_back(static_cast<int32_t>(p));
        m_localOfPair[p] = static_cast<int32_t>(k);
        m_nodeA[k] = m_nodeOfSite[static_cast<size_t>(a)];
        m_nodeB[k] = m_nodeOfSite[static_cast<size_t>(b)];
        m_labelA[k] = labels[a];
        m_labelB[k] = labels[b];
        Evaluate(problem, k, labels, m_terms[k]);
        Contribute(k, m_terms[k], +1);
        if (m_nodeA[k] >= 0 && m_nodeB[k] >= 0)
            m_arc[k] = arcs++;
    }
    Flow::Graph& graph = m_flow->graph;
    graph.reset();
    graph.add_node(static_cast<int>(nodes));
    for (size_t n = 0; n < nodes; ++n) {
        m_given[n] = NetOf(n);
        graph.add_tweights(static_cast<int>(n), std::max<int64_t>(0, m_given[n]), std::max<int64_t>(0, -m_given[n]));
    }
    // Every pair of two nodes has its arc, a zero coupling too, so that a
    // later change only sets capacities.
    for (size_t k = 0; k < pairs; ++k)
        if (m_arc[k] >= 0)
            graph.add_edge(m_nodeA[k], m_nodeB[k], m_coupling[k], 0);
    m_flow->arcs = static_cast<size_t>(arcs);
    // The label's last move left a maximum flow. Any flow within the arcs'
    // capacities cuts the same: each node's terminal term takes up what its
    // arcs carry, and the sites the source cannot reach are the same for
    // every maximum flow. Started near the maximum, the search has little
    // left to augment.
    if (span.memoFlow && span.memoFlowKnown && span.startsFromKeptFlow && *span.memoFlowKnown) {
        for (size_t k = 0; k < pairs; ++k) {
            if (m_arc[k] < 0)
                continue;
            const int64_t kept = std::min<int64_t>(span.memoFlow[k], m_coupling[k]);
            if (kept <= 0)
                continue;
            const Flow::Graph::arc_id arc = m_flow->Arc(m_arc[k]);
            graph.set_rcap(arc, m_coupling[k] - kept);
            graph.set_rcap(graph.get_next_arc(arc), kept);
            graph.set_trcap(m_nodeA[k], graph.get_trcap(m_nodeA[k]) - kept);
            graph.set_trcap(m_nodeB[k], graph.get_trcap(m_nodeB[k]) + kept);
        }
    }
    // Most of a move's flow goes straight through one arc from a node the
    // source feeds to one that drains into the sink: sent at once, it
    // spares the search an augmentation and an orphan pass each.
    for (size_t k = 0; k < pairs; ++k) {
        if (m_arc[k] < 0)
            continue;
        const Flow::Graph::arc_id arc = m_flow->Arc(m_arc[k]);
        const int64_t room = graph.get_rcap(arc);
        if (room <= 0)
            continue;
        const int64_t fed = graph.get_trcap(m_nodeA[k]), drained = -graph.get_trcap(m_nodeB[k]);
        if (fed <= 0 || drained <= 0)
            continue;
        const int64_t sent = std::min({room, fed, drained});
        const Flow::Graph::arc_id back = graph.get_next_arc(arc);
        graph.set_rcap(arc, room - sent);
        graph.set_rcap(back, graph.get_rcap(back) + sent);
        graph.set_trcap(m_nodeA[k], fed - sent);
        graph.set_trcap(m_nodeB[k], sent - drained);
    }
    Cut(false);
}

bool MoveGraph::TouchedByMoreThan(const MoveProblem& problem, const int* changed, size_t count, size_t most) const
{
    size_t touched = 0;
    for (size_t i = 0; i < count; ++i) {
        const int site = changed[i];
        if (problem.inert && problem.inert[site])
            continue;
        bool touches = m_nodeOfSite[static_cast<size_t>(site)] >= 0;
        for (uint32_t j = problem.sitePairStart[site]; !touches && j < problem.sitePairStart[site + 1]; ++j)
            touches = m_localOfPair[problem.sitePairs[j]] >= 0;
        if (touches && ++touched > most)
            return true;
    }
    return false;
}

void MoveGraph::Update(const MoveProblem& problem, const int* labels, const int* changed, size_t count)
{
    if (++m_stamp == 0) {
        std::fill(m_pairStamp.begin(), m_pairStamp.end(), 0);
        std::fill(m_nodeStamp.begin(), m_nodeStamp.end(), 0);
        std::fill(m_arcStamp.begin(), m_arcStamp.end(), 0);
        m_stamp = 1;
    }
    m_dirtyPairs.clear();
    m_dirtyNodes.clear();
    const auto touchNode = [&](int32_t n) {
        if (n >= 0 && m_nodeStamp[static_cast<size_t>(n)] != m_stamp) {
            m_nodeStamp[static_cast<size_t>(n)] = m_stamp;
            m_dirtyNodes.push_back(static_cast<size_t>(n));
        }
    };
    for (size_t i = 0; i < count; ++i) {
        const int site = changed[i];
        if (problem.inert && problem.inert[site])
            continue;
        const int32_t n = m_nodeOfSite[static_cast<size_t>(site)];
        if (n >= 0) {
            const int64_t keep = problem.Data(site, labels[site]);
            const uint8_t atAlpha = labels[site] == m_alpha;
            if (keep != m_keepData[static_cast<size_t>(n)] || atAlpha != m_atAlpha[static_cast<size_t>(n)]) {
                m_keepData[static_cast<size_t>(n)] = keep;
                m_atAlpha[static_cast<size_t>(n)] = atAlpha;
                touchNode(n);
            }
        }
        for (uint32_t j = problem.sitePairStart[site]; j < problem.sitePairStart[site + 1]; ++j) {
            const int32_t k = m_localOfPair[problem.sitePairs[j]];
            if (k >= 0 && m_pairStamp[static_cast<size_t>(k)] != m_stamp) {
                m_pairStamp[static_cast<size_t>(k)] = m_stamp;
                m_dirtyPairs.push_back(static_cast<size_t>(k));
            }
        }
    }
    Flow::Graph& graph = m_flow->graph;
    for (size_t k : m_dirtyPairs) {
        const size_t p = static_cast<size_t>(m_span.pairs[k]);
        const int la = labels[problem.pairA[p]], lb = labels[problem.pairB[p]];
        if (la == m_labelA[k] && lb == m_labelB[k])
            continue;
        m_labelA[k] = la;
        m_labelB[k] = lb;
        Terms terms;
        Evaluate(problem, k, labels, terms);
        const Terms& old = m_terms[k];
        // A change of labels that leaves the terms (a site whose every term
        // is 0, say) changes nothing to cut again.
        if (terms.a == old.a && terms.b == old.b && terms.c == old.c && terms.d == old.d)
            continue;
        Contribute(k, m_terms[k], -1);
        m_terms[k] = terms;
        Contribute(k, m_terms[k], +1);
        touchNode(m_nodeA[k]);
        touchNode(m_nodeB[k]);
        if (m_arc[k] < 0)
            continue;
        // The arc keeps the flow f it carries unless its new capacity c is
        // below it: the flow then comes down to c, the tail is left f - c
        // more than it sends, which goes back to the source, and the head
        // gets f - c less, which it no longer sends to the sink.
        const Flow::Graph::arc_id arc = m_flow->Arc(m_arc[k]);
        const Flow::Graph::arc_id back = graph.get_next_arc(arc);
        const int64_t flow = graph.get_rcap(back), capacity = m_coupling[k];
        m_arcStamp[static_cast<size_t>(m_nodeA[k])] = m_arcStamp[static_cast<size_t>(m_nodeB[k])] = m_stamp;
        if (capacity >= flow) {
            graph.set_rcap(arc, capacity - flow);
        } else {
            const int64_t surplus = flow - capacity;
            graph.set_rcap(arc, 0);
            graph.set_rcap(back, capacity);
            graph.set_trcap(m_nodeA[k], graph.get_trcap(m_nodeA[k]) + surplus);
            graph.set_trcap(m_nodeB[k], graph.get_trcap(m_nodeB[k]) - surplus);
        }
    }
    bool marked = false;
    for (size_t n : m_dirtyNodes) {
        const int64_t net = NetOf(n);
        const bool arcChanged = m_arcStamp[n] == m_stamp;
        if (net == m_given[n] && !arcChanged)
            continue;
        graph.set_trcap(static_cast<int>(n), graph.get_trcap(static_cast<int>(n)) + (net - m_given[n]));
        m_given[n] = net;
        graph.mark_node(static_cast<int>(n));
        marked = true;
    }
    if (marked)
        Cut(true);
}

void MoveGraph::KeepFlow() const
{
    if (!m_span.memoFlow || !m_span.memoFlowKnown)
        return;
    Flow::Graph& graph = m_flow->graph;
    // Any flow up to an arc's capacity serves the next start: a flow
    // beyond 32 bits is kept short.
    for (size_t k = 0; k < m_span.pairCount; ++k)
        m_span.memoFlow[k] =
            m_arc[k] < 0 ? 0
                         : static_cast<int32_t>(std::min<int64_t>(
                               INT32_MAX, graph.get_rcap(graph.get_next_arc(m_flow->Arc(m_arc[k])))));
    *m_span.memoFlowKnown = 1;
}

void MoveGraph::Cut(bool reuse)
{
    m_flow->graph.maxflow(reuse);
}

void MoveGraph::Read(const MoveProblem& problem, Result& result) const
{
    result.sites.clear();
    result.pairValues.clear();
    result.delta = 0;
    const size_t nodes = m_span.siteCount;
    // A node the source cannot reach takes alpha.
    std::vector<uint8_t> moves(nodes, 0);
    const Flow::Graph& graph = m_flow->graph;
    for (size_t n = 0; n < nodes; ++n) {
        if (m_atAlpha[n] || m_inert[n] || graph.what_segment(static_cast<int>(n), Flow::Graph::SINK) != Flow::Graph::SINK)
            continue;
        moves[n] = 1;
        result.sites.push_back(m_span.sites[n]);
        result.delta += m_takeData[n] - m_keepData[n];
    }
    // Every move waits for its result on the deciding lane. Only the pairs
    // of the moving sites change, a few of the span's: they are found
    // through those sites, each pair once, at its first site if both move.
    for (const int site : result.sites) {
        for (uint32_t j = problem.sitePairStart[site]; j < problem.sitePairStart[site + 1]; ++j) {
            const uint32_t pair = problem.sitePairs[j];
            const int32_t local = m_localOfPair[pair];
            if (local < 0)
                continue;
            const size_t k = static_cast<size_t>(local);
            const int32_t na = m_nodeA[k], nb = m_nodeB[k];
            const bool movesA = na >= 0 && moves[static_cast<size_t>(na)];
            const bool movesB = nb >= 0 && moves[static_cast<size_t>(nb)];
            if (movesA && movesB && problem.pairA[pair] != site)
                continue;
            const Terms& t = m_terms[k];
            // Unless the other site is at alpha already, it keeps its label.
            const bool eitherAtAlpha = m_labelA[k] == m_alpha || m_labelB[k] == m_alpha;
            const int64_t value = eitherAtAlpha || (movesA && movesB) ? t.d : movesA ? t.c : t.b;
            result.delta += value - t.a;
            result.pairValues.emplace_back(m_span.pairs[k], value);
        }
    }
}

} // namespace graphcut
