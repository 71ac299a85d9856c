#pragma once

#include "Sources/Mesh/GraphCut/MaxFlow.h"
#include "Sources/Mesh/GraphCut/MoveGraph.h"
#include "Sources/Mesh/OrbMesh/LargePages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace graphcut {

// Minimises E(l) = sum_i D(i, l_i) + sum_pairs w_ij * V(i, j, l_i, l_j)
// over labellings l of `sites` sites with labels 0 ... labels - 1, by
// alpha-expansion moves (Boykov, Veksler, Zabih) whose binary step is the
// Kolmogorov-Zabih graph. Everything is 64-bit, so large costs neither wrap
// nor saturate.
//
// A pair is the entry j of site i's neighbour list with j < i; a symmetric
// neighbourhood thus counts each pair once, and a site listed as its own
// neighbour adds nothing. V is called as (i, j, l_i, l_j) for such a pair.
// A pair term that breaks the expansion condition V(a, b) + V(y, y) <=
// V(a, y) + V(y, b) (y the expanded label) is truncated to meet it; a move
// is kept only when the true energy falls, so no move raises it.
class AlphaExpansion
{
public:
    using SmoothCostFn = MoveProblem::SmoothCostFn;

    // Empty for fewer than two labels or no sites; backend defaults to
    // OpenCV's graph.
    static std::unique_ptr<AlphaExpansion> Create(int sites, int labels, std::unique_ptr<MaxFlow> backend = {});

    int SiteCount() const { return m_sites; }
    int LabelCount() const { return m_labels; }

    // counts[i] neighbours per site, then the neighbours and their weights
    // site after site. False (nothing changed) on mismatched sizes or an
    // index out of range.
    bool SetAllNeighbours(const std::vector<int>& counts, const std::vector<int>& neighbours,
                          const std::vector<int64_t>& weights);
    void SetSmoothCost(SmoothCostFn fn, void* extra);
    // A second form of the smooth cost, with the same extra, that gives
    // what the first gives and also takes a key per pair: keyOf(i, j) for
    // each pair (i, j) of the neighbours set (set them first), such as
    // where the caller keeps what the pair's costs read. The moves on the
    // pool's lanes call this form. Setting neighbours again drops it.
    using KeyedSmoothCostFn = MoveProblem::KeyedSmoothCostFn;
    void SetKeyedSmoothCost(KeyedSmoothCostFn fn, const std::function<int32_t(int, int)>& keyOf);
    // Whether the smooth cost is the same with the two labels swapped,
    // V(i, j, a, b) = V(i, j, b, a) (off by default): a move then
    // evaluates one of the two mixed terms of a pair whose sites share a
    // label. The labels and energies do not depend on it.
    void SetSmoothSymmetric(bool symmetric) { m_smoothSymmetric = symmetric; }
    // Threads of the mesh engines' pool the optimiser may use (1 by
    // default; 0 or less: as many as the pool allows). With more than one,
    // Expand works on the moves to come while a move is decided (see
    // ExpandOnLanes) and a single move evaluates its pair terms on several
    // threads; only for a smooth cost that may be called from several
    // threads at a time. The labels and energies do not depend on it.
    void SetThreads(int threads);
    // Every value the smooth cost can return lies in [low, high]. With
    // low >= 0 and non-negative weights a move leaves out the sites whose
    // data cost of the expanded label exceeds their current one by more
    // than their pairs could ever give back: such a site keeps its label in
    // every minimum cut, and the cut read back (the sites the source
    // cannot reach) is the same without it. False (nothing set) when
    // low > high.
    bool SetSmoothRange(int64_t low, int64_t high);
    // sites x labels costs, labels running fastest. False on a wrong size.
    bool SetDataCost(const std::vector<int64_t>& costs);
    // The same costs written in place by fill(begin, end, rows): the rows
    // of sites [begin, end), begin's first, over the cores. Each call
    // writes only its own rows, and must write all of them.
    void FillDataCost(const std::function<void(size_t begin, size_t end, int64_t* rows)>& fill);
    // Takes over the large tables of an optimiser that is done (its data
    // costs, term memo and move lists, whatever their sizes), each emptied
    // here and written again before it is read: a run of labellings over
    // one mesh then pages their tens of megabytes in, and gives them back,
    // once rather than each time. Before the data costs are set (a table
    // already filled here is kept); spent is left empty of them.
    void TakeTablesOf(AlphaExpansion& spent);
    // Sites (1 each) that cost nothing under any label and whose pairs cost
    // nothing under any labels, as the caller knows them (none by
    // default): each takes the label of every move that lowers the energy,
    // as a site without costs does, so the moves on the pool's lanes leave
    // them out of their graphs and give them the last such move's label at
    // the end. False (nothing set) on a mask of the wrong size.
    bool SetInertSites(std::vector<uint8_t> inert);
    // Labels start at 0; false for a site or label out of range.
    bool SetLabel(int site, int label);
    int Label(int site) const { return m_labelling[static_cast<size_t>(site)]; }
    const std::vector<int>& Labels() const { return m_labelling; }

    int64_t DataEnergy() const;
    int64_t SmoothEnergy() const;
    int64_t TotalEnergy() const { return DataEnergy() + SmoothEnergy(); }

    // Runs at most `cycles` cycles (negative: no bound). A cycle expands
    // labels 0 ... L - 1 in order; a cycle that leaves the energy unchanged
    // ends the run. Returns the total energy.
    int64_t Expand(int cycles);
    // One expansion move on `alpha`; whether it lowered the energy.
    bool ExpandLabel(int alpha);
    // Builds the binary graph of expanding `alpha` from the current
    // labelling into `flow`; nodeOfSite[i] is i's node, -1 for sites
    // already at alpha. For benchmarks and tests of the backends.
    void BuildExpansionGraph(int alpha, MaxFlow& flow, std::vector<int>& nodeOfSite) const;

private:
    // The pair terms of one move, by the pair's place in the move's pair
    // list: each pair's weighted V with the second, the first and both
    // sites at alpha (A, the current value, is kept in m_pairCurrent).
    struct MoveTerms
    {
        std::vector<int64_t> firstMoves, secondMoves, bothMove;
    };
    using PairEdge = MaxFlow::Edge;
    // The sites and pairs a move looks at: the sites a move on its label
    // could ever make nodes, and the pairs touching them, each in
    // ascending order. memoBase is where the move's pairs start in the
    // term memo.
    struct MoveScope
    {
        const int* sites = nullptr;
        const int64_t* alphaCosts = nullptr; // each listed site's data cost of alpha, or null
        size_t siteCount = 0;
        const int* pairs = nullptr;
        size_t pairCount = 0;
        size_t memoBase = 0;
    };
    // The two mixed terms of (pair, alpha) from the last move that needed
    // them, with the pair's labels then: a later cycle whose pair still
    // has those labels reads them instead of calling V again.
    // Vectors that leave new elements unwritten, so that room no move
    // reaches is never paged in.
    template <typename T>
    struct UnwrittenAllocator : std::allocator<T>
    {
        template <typename U>
        struct rebind
        {
            using other = UnwrittenAllocator<U>;
        };
        UnwrittenAllocator() = default;
        template <typename U>
        UnwrittenAllocator(const UnwrittenAllocator<U>&) noexcept
        {
        }
        // Tens of megabytes each, read at scattered places by every move:
        // on small pages their reads miss the translation cache, and their
        // first writes and their release cost a fault a page.
        T* allocate(std::size_t n)
        {
            T* block = std::allocator<T>::allocate(n);
            vmesh::AdviseLargePages(block, n * sizeof(T));
            return block;
        }
        template <typename U>
        void construct(U* place) noexcept
        {
            ::new (static_cast<void*>(place)) U;
        }
        template <typename U, typename... Args>
        void construct(U* place, Args&&... args)
        {
            ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
        }
    };
    template <typename T>
    using UnwrittenVector = std::vector<T, UnwrittenAllocator<T>>;
    // An entry is read only once both its labels match; only labelA and
    // bothKnown are cleared when the memo restarts (over the cores), and
    // the rest is written before it is read.
    // current: the pair's term at those labels; both: its term with both
    // sites at the label, known once bothKnown is set. Terms are kept in 32
    // bits, which a labelling's costs fit: a term beyond them is not kept
    // (its entry reads as unknown), where 64 bits took the memo's room and
    // its first writes (fresh pages, cleared by the kernel) up by half.
    struct TermMemo
    {
        UnwrittenVector<int32_t> firstMoves, secondMoves, current, both;
        UnwrittenVector<int32_t> labelA, labelB;
        UnwrittenVector<uint8_t> bothKnown;
        // Per pair of each label's move, its arc's flow when the label's
        // last move was decided, once the label's flowKnown is set.
        UnwrittenVector<int32_t> flow;
        std::vector<uint8_t> flowKnown;
    };

    AlphaExpansion(int sites, int labels, std::unique_ptr<MaxFlow> backend);
    // energy: the current labelling's total, updated when the move is kept.
    bool TryExpansion(int alpha, int64_t& energy);
    // Fills m_pairCurrent from the labelling and returns the total energy.
    int64_t RefreshPairValues();
    // Per label, the sites whose data cost of that label exceeds their
    // reach by no more than their pairs can give back, and the pairs
    // touching them. A site's reach is the dearest of its labels within
    // that much of its cheapest, or its label's cost if higher: while its
    // label costs no more than its reach, a move on a label off its list
    // leaves it out. Without a smooth range every site and pair is in
    // every move, and so they are when the lists would outgrow a bound or
    // had to be rebuilt too often.
    void BuildLists();
    // Empties the term memo, sized by the lists.
    void ResetMemo();
    MoveScope ScopeOf(int alpha) const;
    // Evaluates the move's pair terms (on m_threads threads) into terms;
    // nodeOfSite: a node's index, negative for every other site (at alpha
    // when its label is alpha, left out otherwise); current: each pair's
    // weighted V now, or null to evaluate it too.
    // A null nodeOfSite evaluates every pair with a site off alpha, before
    // the move's nodes are known.
    void EvaluateMoveTerms(int alpha, const MoveScope& scope, const std::vector<int>* nodeOfSite, MoveTerms& terms,
                           std::vector<int64_t>* current, TermMemo* memo, int threads) const;
    void EvaluatePair(int alpha, const MoveScope& scope, size_t k, const std::vector<int>* nodeOfSite,
                      MoveTerms& terms, std::vector<int64_t>* current, TermMemo* memo) const;
    // nodeData: each node's data cost now and at alpha, or null to read
    // them from the table.
    struct NodeData
    {
        const std::vector<int64_t>* keep;
        const std::vector<int64_t>* take;
    };
    void AssembleGraph(int alpha, int nodes, MaxFlow& flow, const MoveScope& scope,
                       const std::vector<int>& nodeOfSite, const NodeData* nodeData, const MoveTerms& terms,
                       const std::vector<int64_t>& current, std::vector<int64_t>& keep, std::vector<int64_t>& take,
                       UnwrittenVector<PairEdge>& edges) const;
    int64_t Smooth(int a, int b, int la, int lb) const;
    int64_t SmoothEnergyOf(const std::vector<int>& labelling) const;
    int64_t DataEnergyOf(const std::vector<int>& labelling) const;

    int m_sites;
    int m_labels;
    std::unique_ptr<MaxFlow> m_flow;
    std::vector<int> m_labelling;
    // Written in place by FillDataCost, so that its pages are first
    // touched on the cores that fill them.
    UnwrittenVector<int64_t> m_dataCost;
    // Pairs (i, j), j < i, with their weights.
    std::vector<int> m_pairA, m_pairB;
    std::vector<int64_t> m_pairWeight;
    SmoothCostFn m_smooth = nullptr;
    void* m_extra = nullptr;
    KeyedSmoothCostFn m_keyedSmooth = nullptr;
    std::vector<int32_t> m_pairKeys; // per pair; empty without the keyed form
    bool m_smoothSymmetric = false;
    std::vector<uint8_t> m_inert; // empty: no site is
    int m_threads = 1;
    // Per site, what its pairs can give back at most when it moves (no
    // site is left out while empty).
    std::vector<int64_t> m_giveBack;
    bool m_rangeSet = false;
    int64_t m_smoothLow = 0, m_smoothHigh = 0;
    void UpdateGiveBack();
    // Each pair's weighted V under the current labelling, so a move reads
    // its old terms and its energy from what it evaluated; valid while
    // m_pairsCurrent is set.
    std::vector<int64_t> m_pairCurrent;
    bool m_pairsCurrent = false;
    // Every site and every pair in order; the move lists, per label, when
    // m_listsPerLabel (offsets labels + 1 long into the lists).
    std::vector<int> m_allSites, m_allPairs;
    bool m_listsBuilt = false;
    bool m_listsPerLabel = false;
    int m_listRebuilds = 0; // in moves, since the costs or pairs last changed
    std::vector<int64_t> m_reach;
    std::vector<size_t> m_siteListStart, m_pairListStart;
    // Every entry is written by the list building before it is read: a
    // zeroing resize was a serial pass over tens of megabytes at every
    // labelling's start.
    UnwrittenVector<int> m_siteList, m_pairList;
    UnwrittenVector<int64_t> m_siteListCost; // the listed site's data cost of the list's label
    // Each site's data cost of its label, while m_pairsCurrent holds.
    std::vector<int64_t> m_labelCost;
    // A move's scratch, kept between moves so that nothing is reallocated.
    // m_nodeOfSite and m_moved are -1 and 0 outside a move.
    MoveTerms m_terms;
    TermMemo m_memo;
    bool m_memoValid = false;
    std::vector<int> m_nodeOfSite;
    std::vector<char> m_moved;
    std::vector<int64_t> m_keep, m_take;
    std::vector<int> m_nodeSite;
    std::vector<int64_t> m_nodeKeepData, m_nodeTakeData;
    UnwrittenVector<PairEdge> m_edges;
    // A move is a function of its scope's labels (and of the lists, the
    // costs and the pairs, which restart these marks when they change): a
    // move on a label that changed nothing, over a scope whose labels have
    // not changed since, would build the same graph and change nothing
    // again, so it is not built (late in an uncapped run, where few labels
    // still move, a few moves a cycle are such).
    // Per label, the move after which its own move last changed nothing,
    // or -1; per site, the move that last changed its label, or -1.
    std::vector<int64_t> m_idleAfter;
    std::vector<int64_t> m_changedAt;
    int64_t m_moveCount = 0;
    void ForgetIdleMoves();
    bool ScopeChangedSince(const MoveScope& scope, int64_t move) const;
    int64_t m_listGeneration = 0;

    // Per site, the pairs touching it (filled with the pairs).
    std::vector<uint32_t> m_sitePairStart, m_sitePairs;
    // Expand on lanes of the pool: the moves to come are built from the
    // labelling as it stands, each kept up to date with the moves decided
    // before it (MoveGraph), while one lane decides the moves in order and
    // applies what each changes. Every move is decided on the labelling
    // all the moves before it left, so the labels and energies are the
    // one-by-one expansion's.
    int64_t ExpandOnLanes(int cycles, int lanes);
    MoveProblem Problem() const;
    MoveSpan SpanOf(int alpha);
};

} // namespace graphcut
