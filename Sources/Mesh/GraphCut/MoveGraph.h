#pragma once

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace graphcut {

// What an expansion move reads of the optimiser's problem, fixed while
// moves run: data costs, pairs and the pairs touching each site, the
// smoothness callback.
struct MoveProblem
{
    using SmoothCostFn = int64_t (*)(int siteA, int siteB, int labelA, int labelB, void* extra);
    using KeyedSmoothCostFn = int64_t (*)(int32_t key, int siteA, int siteB, int labelA, int labelB, void* extra);
    int sites = 0;
    int labels = 0;
    const int64_t* dataCost = nullptr; // sites x labels; null: no data costs
    const int* pairA = nullptr;
    const int* pairB = nullptr;
    const int64_t* pairWeight = nullptr;
    size_t pairs = 0;
    const uint32_t* sitePairStart = nullptr; // sites + 1: the pairs of site i are
    const uint32_t* sitePairs = nullptr;     // sitePairs[sitePairStart[i] .. sitePairStart[i + 1])
    SmoothCostFn smooth = nullptr;
    void* extra = nullptr;
    bool symmetric = false; // smooth(i, j, a, b) = smooth(i, j, b, a)
    // Per site, whether it costs nothing under any label and its pairs
    // nothing under any labels (null: none is): such a site changes no
    // move's cut, and the graphs leave it and its pairs out.
    const uint8_t* inert = nullptr;
    // Per pair, its weighted term at the labels it was last evaluated at,
    // shared by every move (see PairTermCache); null: none.
    class PairTermCache* pairTerms = nullptr;
    // Per pair, the key keyedSmooth takes beside its sites (null: smooth
    // alone); keyedSmooth gives what smooth gives.
    const int32_t* pairKeys = nullptr;
    KeyedSmoothCostFn keyedSmooth = nullptr;

    int64_t PairSmooth(size_t pair, int siteA, int siteB, int labelA, int labelB) const
    {
        return pairKeys ? keyedSmooth(pairKeys[pair], siteA, siteB, labelA, labelB, extra)
                        : smooth(siteA, siteB, labelA, labelB, extra);
    }

    int64_t Data(int site, int label) const
    {
        return dataCost ? dataCost[static_cast<size_t>(site) * static_cast<size_t>(labels) + static_cast<size_t>(label)]
                        : 0;
    }
};

// Each pair's weighted term at the two labels it was last evaluated at, for
// moves on several threads at once: the labels and the term share one word,
// so a reader finds the term of its labels or none. Terms that do not fit
// (beyond 32 bits) or labels beyond 16 bits are not kept.
class PairTermCache
{
public:
    void Reset(size_t pairs, int labels);
    bool Find(size_t pair, int labelA, int labelB, int64_t& term) const;
    void Keep(size_t pair, int labelA, int labelB, int64_t term);

private:
    static constexpr uint64_t kEmpty = ~uint64_t(0);
    std::unique_ptr<std::atomic<uint64_t>[]> m_words;
    size_t m_pairs = 0;
    bool m_enabled = false;
};

// The sites one label's move may change (in ascending order, the sites at
// the label among them) and the pairs touching them, with the move's
// entries of the term memo: a pair's term and its two mixed terms from the
// last move of this label that needed them, with the pair's labels then,
// and its term with both sites at the label.
struct MoveSpan
{
    const int* sites = nullptr;
    size_t siteCount = 0;
    const int* pairs = nullptr;
    size_t pairCount = 0;
    // Each listed site's data cost of the label, or null (read from the
    // table, a row apart from site to site).
    const int64_t* alphaCosts = nullptr;
    int32_t* memoFirst = nullptr; // null: no memo; terms beyond 32 bits are not kept
    int32_t* memoSecond = nullptr;
    int32_t* memoCurrent = nullptr;
    int32_t* memoBoth = nullptr;
    int32_t* memoLabelA = nullptr;
    int32_t* memoLabelB = nullptr;
    uint8_t* memoBothKnown = nullptr;
    // Per pair, the flow its arc carried when the label's last move was
    // decided, once memoFlowKnown is set; null: none kept. A build starts
    // from it unless told not to (while it may be being kept).
    int32_t* memoFlow = nullptr;
    uint8_t* memoFlowKnown = nullptr;
    bool startsFromKeptFlow = true;
};

// Whether a term fits the memo's 32 bits.
inline bool FitsMemo(int64_t term) { return term >= INT32_MIN && term <= INT32_MAX; }

// One expansion move's binary graph whose cut can be kept up to date as
// the labelling changes: built and cut for one labelling, then told which
// sites changed their labels, it changes the terms they touch and cuts
// again from its last flow and search trees, which costs about what the
// change touches. The sites that take the label are those of the minimum
// cut that the source cannot reach, the same set whatever flow found it,
// so a graph kept up to date moves the sites one built for the new
// labelling moves.
//
// Every site of the span is a node: a site at the label is held on the
// sink side (it has the label), one outside the span on the source side (it
// keeps its own), as the expansion's own graphs leave them; their pairs
// fall on the other site. A pair that breaks the expansion condition is
// truncated as the expansion truncates it.
class MoveGraph
{
public:
    MoveGraph();
    ~MoveGraph();
    MoveGraph(const MoveGraph&) = delete;
    MoveGraph& operator=(const MoveGraph&) = delete;

    int Alpha() const { return m_alpha; }
    size_t SpanSites() const { return m_span.siteCount; }
    // The graph of expanding alpha from labels (one per site), cut;
    // labelCosts, when given, holds each site's data cost of its label.
    void Build(const MoveProblem& problem, int alpha, const MoveSpan& span, const int* labels,
               const int64_t* labelCosts = nullptr);
    // Whether more than `most` of the changed sites (repeats counted) are
    // the span's nodes or share a pair of the span: those an Update would
    // take in. Sites elsewhere in the mesh cost it nothing.
    bool TouchedByMoreThan(const MoveProblem& problem, const int* changed, size_t count, size_t most) const;
    // labels now holds the labelling after changes to `changed` sites (any
    // order, repeats allowed; none of them now at alpha): their terms anew,
    // cut again.
    void Update(const MoveProblem& problem, const int* labels, const int* changed, size_t count);

    // The move's result: the sites that take alpha, in ascending order, and
    // the change of the true energy if they do; each touched pair's new
    // weighted term goes to pairValues as (pair, value), by the sites in
    // their order.
    struct Result
    {
        std::vector<int> sites;
        int64_t delta = 0;
        std::vector<std::pair<int, int64_t>> pairValues;
    };
    void Read(const MoveProblem& problem, Result& result) const;
    // Keeps the graph's flow in the span's memo for the label's next move,
    // which starts from it (see Build).
    void KeepFlow() const;

private:
    struct Terms
    {
        int64_t a = 0, b = 0, c = 0, d = 0; // weighted V: now, second moves, first moves, both
    };
    // Written field by field into the caller's terms: returned by value,
    // its four 8-byte stores were read back by the copy's 16-byte loads,
    // which cannot take them from the store buffer and waited for them at
    // every pair of every build.
    void Evaluate(const MoveProblem& problem, size_t k, const int* labels, Terms& terms) const;
    // The pair's share of its nodes' terminal terms and its coupling.
    void Contribute(size_t k, const Terms& terms, int sign);
    int64_t NetOf(size_t node) const;
    void Cut(bool reuse);

    int m_alpha = -1;
    MoveSpan m_span;
    std::vector<int32_t> m_nodeOfSite;  // -1 off the span
    std::vector<int32_t> m_localOfPair; // -1 off the span
    // The sites and pairs whose entries above the last Build set.
    std::vector<int32_t> m_setSites, m_setPairs;
    // Per node: its site's data cost now and at alpha, the pairs' shares,
    // whether the site is at alpha, and the net terminal term last given.
    std::vector<int64_t> m_keepData, m_takeData, m_keepPairs, m_takePairs, m_given;
    std::vector<uint8_t> m_atAlpha, m_inert;
    // Per span pair: its nodes (-1 off the span), labels and terms, its arc.
    std::vector<int32_t> m_nodeA, m_nodeB, m_labelA, m_labelB, m_arc;
    std::vector<Terms> m_terms;
    std::vector<int64_t> m_coupling;
    std::vector<uint32_t> m_pairStamp, m_nodeStamp;
    std::vector<uint32_t> m_arcStamp; // a node whose arc changed in the update of that stamp
    uint32_t m_stamp = 0;
    std::vector<size_t> m_dirtyPairs, m_dirtyNodes;
    struct Flow;
    std::unique_ptr<Flow> m_flow;
};

} // namespace graphcut
