#include "Sources/Mesh/GraphCut/AlphaExpansion.h"
#include "Sources/Mesh/GraphCut/EvenSlices.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"
#include "Sources/Utils/Threads/AllowedCores.h"

#include <algorithm>
#include <limits>

namespace graphcut {
namespace {

// Below this many entries a thread of the list building costs more than it
// saves.
constexpr size_t kSitesPerThread = 4096;
// Sites whose rows of data costs one pass of the list filling reads in turn.
constexpr size_t kSitesPerBlock = 512;
// Sites whose marks of one label fill a cache line, and such lines a thread
// of the marking takes at a time.
constexpr size_t kMarkLine = 64;
constexpr size_t kMarkLinesPerChunk = 4;
// Below this many memo entries a thread of clearing them costs more than
// it saves.
constexpr size_t kMemoEntriesPerThread = size_t(1) << 16;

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
    : m_sites(sites), m_labels(labels), m_flow(std::move(backend)), m_labelling(static_cast<size_t>(sites), 0),
      m_allSites(static_cast<size_t>(sites)), m_nodeOfSite(static_cast<size_t>(sites), -1),
      m_moved(static_cast<size_t>(sites), 0), m_idleAfter(static_cast<size_t>(labels), -1),
      m_changedAt(static_cast<size_t>(sites), -1)
{
    for (int i = 0; i < sites; ++i)
        m_allSites[static_cast<size_t>(i)] = i;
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
    m_pairKeys.clear();
    m_keyedSmooth = nullptr;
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
    m_allPairs.resize(m_pairA.size());
    for (size_t p = 0; p < m_allPairs.size(); ++p)
        m_allPairs[p] = static_cast<int>(p);
    m_sitePairStart.assign(static_cast<size_t>(m_sites) + 1, 0);
    for (size_t p = 0; p < m_pairA.size(); ++p)
        for (int site : {m_pairA[p], m_pairB[p]})
            ++m_sitePairStart[static_cast<size_t>(site) + 1];
    for (size_t i = 0; i < static_cast<size_t>(m_sites); ++i)
        m_sitePairStart[i + 1] += m_sitePairStart[i];
    m_sitePairs.resize(m_sitePairStart.back());
    std::vector<uint32_t> fill(m_sitePairStart.begin(), m_sitePairStart.end() - 1);
    for (size_t p = 0; p < m_pairA.size(); ++p)
        for (int site : {m_pairA[p], m_pairB[p]})
            m_sitePairs[fill[static_cast<size_t>(site)]++] = static_cast<uint32_t>(p);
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
    m_listsBuilt = false;
    m_listRebuilds = 0;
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

void AlphaExpansion::SetKeyedSmoothCost(KeyedSmoothCostFn fn, const std::function<int32_t(int, int)>& keyOf)
{
    m_keyedSmooth = fn;
    m_pairKeys.clear();
    if (!fn || !keyOf)
        return;
    m_pairKeys.resize(m_pairA.size());
    for (size_t p = 0; p < m_pairA.size(); ++p)
        m_pairKeys[p] = keyOf(m_pairA[p], m_pairB[p]);
}

bool AlphaExpansion::SetDataCost(const std::vector<int64_t>& costs)
{
    if (costs.size() != static_cast<size_t>(m_sites) * static_cast<size_t>(m_labels))
        return false;
    m_dataCost.assign(costs.begin(), costs.end());
    m_listsBuilt = false;
    m_listRebuilds = 0;
    return true;
}

void AlphaExpansion::FillDataCost(const std::function<void(size_t begin, size_t end, int64_t* rows)>& fill)
{
    const size_t labels = static_cast<size_t>(m_labels);
    // Sized without being zeroed: a labelling's table is tens of megabytes,
    // and zeroing it paged it all in on the calling thread first.
    m_dataCost.clear();
    m_dataCost.resize(static_cast<size_t>(m_sites) * labels);
    constexpr size_t kRowsPerThread = 1024;
    RunInSlices(static_cast<size_t>(m_sites), kRowsPerThread, static_cast<unsigned>(vexathread::AllowedCores()),
                [&](size_t begin, size_t end) {
                    if (begin < end)
                        fill(begin, end, &m_dataCost[begin * labels]);
                });
    m_listsBuilt = false;
    m_listRebuilds = 0;
}

void AlphaExpansion::TakeTablesOf(AlphaExpansion& spent)
{
    if (&spent == this)
        return;
    // Swapped, then emptied: the sizes go, the memory stays.
    const auto take = [](auto& mine, auto& theirs) {
        if (!mine.empty())
            return;
        mine.swap(theirs);
        mine.clear();
    };
    take(m_dataCost, spent.m_dataCost);
    if (!m_memoValid) {
        take(m_memo.firstMoves, spent.m_memo.firstMoves);
        take(m_memo.secondMoves, spent.m_memo.secondMoves);
        take(m_memo.current, spent.m_memo.current);
        take(m_memo.both, spent.m_memo.both);
        take(m_memo.labelA, spent.m_memo.labelA);
        take(m_memo.labelB, spent.m_memo.labelB);
        take(m_memo.bothKnown, spent.m_memo.bothKnown);
        take(m_memo.flow, spent.m_memo.flow);
    }
    if (!m_listsPerLabel) {
        take(m_siteList, spent.m_siteList);
        take(m_siteListCost, spent.m_siteListCost);
        take(m_pairList, spent.m_pairList);
    }
}

bool AlphaExpansion::SetInertSites(std::vector<uint8_t> inert)
{
    if (inert.size() != static_cast<size_t>(m_sites))
        return false;
    m_inert = std::move(inert);
    return true;
}

bool AlphaExpansion::SetLabel(int site, int label)
{
    if (site < 0 || site >= m_sites || label < 0 || label >= m_labels)
        return false;
    m_labelling[static_cast<size_t>(site)] = label;
    m_pairsCurrent = false;
    m_listsBuilt = false;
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
    // Sums per slice, added in slice order: integers, so any split gives
    // the same total.
    constexpr size_t kPairsPerSlice = 4096;
    const size_t slices = (m_pairA.size() + kPairsPerSlice - 1) / kPairsPerSlice;
    std::vector<int64_t> sums(slices, 0);
    RunInSlices(slices, 1, static_cast<unsigned>(m_threads), [&](size_t begin, size_t end) {
        for (size_t slice = begin; slice < end; ++slice)
            for (size_t p = slice * kPairsPerSlice; p < std::min(m_pairA.size(), (slice + 1) * kPairsPerSlice); ++p) {
                const int a = m_pairA[p], b = m_pairB[p];
                sums[slice] += m_pairWeight[p]
                             * Smooth(a, b, labelling[static_cast<size_t>(a)], labelling[static_cast<size_t>(b)]);
            }
    });
    int64_t sum = 0;
    for (int64_t part : sums)
        sum += part;
    return sum;
}

int64_t AlphaExpansion::DataEnergy() const { return DataEnergyOf(m_labelling); }
int64_t AlphaExpansion::SmoothEnergy() const { return SmoothEnergyOf(m_labelling); }

void AlphaExpansion::SetThreads(int threads)
{
    if (threads <= 0)
        threads = vexathread::AllowedCores();
    m_threads = std::max(1, threads);
}

int64_t AlphaExpansion::RefreshPairValues()
{
    m_pairCurrent.assign(m_pairA.size(), 0);
    // Each pair writes its own term.
    constexpr size_t kPairsPerThread = 4096;
    if (m_smooth)
        RunInSlices(m_pairA.size(), kPairsPerThread, static_cast<unsigned>(m_threads), [&](size_t begin, size_t end) {
            for (size_t p = begin; p < end; ++p) {
                const int a = m_pairA[p], b = m_pairB[p];
                m_pairCurrent[p] = m_pairWeight[p] * Smooth(a, b, m_labelling[static_cast<size_t>(a)],
                                                            m_labelling[static_cast<size_t>(b)]);
            }
        });
    int64_t smooth = 0;
    for (int64_t term : m_pairCurrent)
        smooth += term;
    m_labelCost.assign(m_dataCost.empty() ? 0 : static_cast<size_t>(m_sites), 0);
    for (size_t i = 0; i < m_labelCost.size(); ++i)
        m_labelCost[i] = m_dataCost[i * static_cast<size_t>(m_labels) + static_cast<size_t>(m_labelling[i])];
    m_pairsCurrent = true;
    if (!m_listsBuilt)
        BuildLists();
    ResetMemo();
    ForgetIdleMoves();
    return DataEnergy() + smooth;
}

void AlphaExpansion::ForgetIdleMoves()
{
    std::fill(m_idleAfter.begin(), m_idleAfter.end(), int64_t(-1));
    // The lists, the memo or the costs changed.
    ++m_listGeneration;
}

bool AlphaExpansion::ScopeChangedSince(const MoveScope& scope, int64_t move) const
{
    for (size_t k = 0; k < scope.siteCount; ++k)
        if (m_changedAt[static_cast<size_t>(scope.sites[k])] > move)
            return true;
    for (size_t k = 0; k < scope.pairCount; ++k) {
        const size_t p = static_cast<size_t>(scope.pairs[k]);
        if (m_changedAt[static_cast<size_t>(m_pairA[p])] > move || m_changedAt[static_cast<size_t>(m_pairB[p])] > move)
            return true;
    }
    return false;
}

void AlphaExpansion::ResetMemo()
{
    // The memo holds four terms per pair of each label's move; beyond a
    // bound (many labels on a large mesh) its memory outweighs what it
    // saves.
    constexpr size_t kMemoEntries = size_t(1) << 22;
    const size_t entries = !m_smooth       ? 0
                         : m_listsPerLabel ? m_pairList.size()
                                           : m_pairA.size() * static_cast<size_t>(m_labels);
    m_memoValid = entries > 0 && entries <= kMemoEntries;
    if (m_memoValid) {
        m_memo.firstMoves.resize(entries);
        m_memo.secondMoves.resize(entries);
        m_memo.current.resize(entries);
        m_memo.both.resize(entries);
        m_memo.labelB.resize(entries);
        // Cleared over the cores: these are millions of entries, and a
        // fresh optimiser's pages are first touched here.
        m_memo.labelA.resize(entries);
        m_memo.bothKnown.resize(entries);
        m_memo.flow.resize(entries);
        m_memo.flowKnown.assign(static_cast<size_t>(m_labels), 0);
        RunInSlices(entries, kMemoEntriesPerThread, static_cast<unsigned>(vexathread::AllowedCores()),
                    [&](size_t begin, size_t end) {
                        std::fill(m_memo.labelA.begin() + static_cast<ptrdiff_t>(begin),
                                  m_memo.labelA.begin() + static_cast<ptrdiff_t>(end), -1);
                        std::fill(m_memo.bothKnown.begin() + static_cast<ptrdiff_t>(begin),
                                  m_memo.bothKnown.begin() + static_cast<ptrdiff_t>(end), uint8_t(0));
                    });
    } else {
        m_memo = TermMemo();
    }
}

void AlphaExpansion::BuildLists()
{
    m_listsBuilt = true;
    m_listsPerLabel = false;
    m_siteListStart.clear();
    m_pairListStart.clear();
    m_siteList.clear();
    m_siteListCost.clear();
    m_pairList.clear();
    m_reach.clear();
    // Lists rebuilt over and over (labels climbing past their reach) cost
    // more than they save.
    constexpr int kMostRebuilds = 16;
    if (m_giveBack.empty() || m_dataCost.empty() || m_listRebuilds > kMostRebuilds)
        return;
    const size_t labels = static_cast<size_t>(m_labels), sites = static_cast<size_t>(m_sites);
    const size_t pairs = m_pairA.size();
    // Whether the site can be a node of the label's move: its rise over
    // its reach (which bounds the rise over its label) within what its
    // pairs can give back. Kept label after label, so that each label's
    // lists are one pass over contiguous marks, and the labels are split
    // over the cores: a labelling builds these at its start (and again
    // should labels climb past their reach), over sites x labels entries.
    // Every mark is written below before it is read.
    const std::unique_ptr<uint8_t[]> candidate(new uint8_t[labels * sites]);
    std::vector<size_t> siteCount(labels, 0), pairCount(labels, 0);
    std::vector<int64_t> reach(sites, 0);
    const unsigned hardware = static_cast<unsigned>(vexathread::AllowedCores());
    // A line of sites at a time: their rows are read whole for their
    // reaches, then each label's marks of those sites are one cache line.
    // Site by site, every site wrote a byte into each label's line, lines
    // that the threads on the neighbouring sites wrote too.
    const size_t lines = (sites + kMarkLine - 1) / kMarkLine;
    vexathread::MeshWorkers().ParallelFor(lines, kMarkLinesPerChunk, [&](size_t begin, size_t end) {
        for (size_t line = begin; line < end; ++line) {
            const size_t first = line * kMarkLine, last = std::min(sites, first + kMarkLine);
            for (size_t i = first; i < last; ++i) {
                const int64_t* row = &m_dataCost[i * labels];
                const int64_t cheapest = *std::min_element(row, row + labels);
                int64_t& r = reach[i];
                r = row[m_labelling[i]];
                for (size_t l = 0; l < labels; ++l)
                    if (row[l] - cheapest <= m_giveBack[i])
                        r = std::max(r, row[l]);
            }
            for (size_t l = 0; l < labels; ++l)
                for (size_t i = first; i < last; ++i)
                    candidate[l * sites + i] = m_dataCost[i * labels + l] - reach[i] <= m_giveBack[i] ? 1 : 0;
        }
    });
    const size_t labelGrain = std::max<size_t>(1, kSitesPerThread / std::max<size_t>(1, sites + pairs));
    // Each label's candidates counted per block of sites too, so that the
    // site lists can be filled block by block below.
    const size_t blocks = (sites + kSitesPerBlock - 1) / kSitesPerBlock;
    std::vector<size_t> blockStart(labels * blocks, 0);
    RunInSlices(labels, labelGrain, hardware, [&](size_t begin, size_t end) {
        for (size_t l = begin; l < end; ++l) {
            const uint8_t* marks = &candidate[l * sites];
            size_t count = 0;
            for (size_t b = 0; b < blocks; ++b) {
                blockStart[l * blocks + b] = count;
                for (size_t i = b * kSitesPerBlock; i < std::min(sites, (b + 1) * kSitesPerBlock); ++i)
                    count += marks[i];
            }
            siteCount[l] = count;
            count = 0;
            for (size_t p = 0; p < pairs; ++p)
                count += (marks[m_pairA[p]] | marks[m_pairB[p]]) != 0 ? 1 : 0;
            pairCount[l] = count;
        }
    });
    size_t siteTotal = 0, pairTotal = 0;
    for (size_t l = 0; l < labels; ++l) {
        siteTotal += siteCount[l];
        pairTotal += pairCount[l];
    }
    // Lists about as long as every move over every site would hold
    // nothing back; past a bound their memory is not worth it.
    constexpr size_t kListEntries = size_t(1) << 25;
    if (siteTotal + pairTotal > kListEntries || siteTotal + pairTotal >= labels * (sites + pairs))
        return;
    m_siteListStart.assign(labels + 1, 0);
    m_pairListStart.assign(labels + 1, 0);
    for (size_t l = 0; l < labels; ++l) {
        m_siteListStart[l + 1] = m_siteListStart[l] + siteCount[l];
        m_pairListStart[l + 1] = m_pairListStart[l] + pairCount[l];
    }
    m_siteList.resize(siteTotal);
    m_siteListCost.resize(siteTotal);
    m_pairList.resize(pairTotal);
    // The site lists block by block of sites, each site's row of costs
    // read whole: label by label, every cost was a read of its own from
    // a table larger than the caches, and those reads were most of the
    // lists' time. Each block writes only its own stretch of each label's
    // list, in ascending site order.
    RunInSlices(blocks, 1, hardware, [&](size_t begin, size_t end) {
        std::vector<size_t> fill(labels);
        for (size_t b = begin; b < end; ++b) {
            for (size_t l = 0; l < labels; ++l)
                fill[l] = m_siteListStart[l] + blockStart[l * blocks + b];
            for (size_t i = b * kSitesPerBlock; i < std::min(sites, (b + 1) * kSitesPerBlock); ++i) {
                const int64_t* row = &m_dataCost[i * labels];
                for (size_t l = 0; l < labels; ++l)
                    if (candidate[l * sites + i]) {
                        m_siteListCost[fill[l]] = row[l];
                        m_siteList[fill[l]++] = static_cast<int>(i);
                    }
            }
        }
    });
    // Each label writes only its own stretch of the pair lists, in
    // ascending pair order.
    RunInSlices(labels, labelGrain, hardware, [&](size_t begin, size_t end) {
        for (size_t l = begin; l < end; ++l) {
            const uint8_t* marks = &candidate[l * sites];
            size_t fill = m_pairListStart[l];
            for (size_t p = 0; p < pairs; ++p)
                if (marks[m_pairA[p]] | marks[m_pairB[p]])
                    m_pairList[fill++] = static_cast<int>(p);
        }
    });
    m_reach = std::move(reach);
    m_listsPerLabel = true;
}

AlphaExpansion::MoveScope AlphaExpansion::ScopeOf(int alpha) const
{
    MoveScope scope;
    if (!m_listsPerLabel) {
        scope.sites = m_allSites.data();
        scope.siteCount = m_allSites.size();
        scope.pairs = m_allPairs.data();
        scope.pairCount = m_smooth ? m_allPairs.size() : 0;
        scope.memoBase = static_cast<size_t>(alpha) * m_allPairs.size();
        return scope;
    }
    const size_t l = static_cast<size_t>(alpha);
    scope.sites = m_siteList.data() + m_siteListStart[l];
    scope.alphaCosts = m_siteListCost.data() + m_siteListStart[l];
    scope.siteCount = m_siteListStart[l + 1] - m_siteListStart[l];
    scope.pairs = m_pairList.data() + m_pairListStart[l];
    scope.pairCount = m_smooth ? m_pairListStart[l + 1] - m_pairListStart[l] : 0;
    scope.memoBase = m_pairListStart[l];
    return scope;
}

void AlphaExpansion::EvaluatePair(int alpha, const MoveScope& scope, size_t k, const std::vector<int>* nodeOfSite,
                                  MoveTerms& terms, std::vector<int64_t>* current, TermMemo* memo) const
{
    const size_t p = static_cast<size_t>(scope.pairs[k]);
    const int a = m_pairA[p], b = m_pairB[p];
    const int la = m_labelling[static_cast<size_t>(a)], lb = m_labelling[static_cast<size_t>(b)];
    if (nodeOfSite) {
        if ((*nodeOfSite)[static_cast<size_t>(a)] < 0 && (*nodeOfSite)[static_cast<size_t>(b)] < 0)
            return; // neither site can move
    } else if (la == alpha && lb == alpha) {
        return; // neither site can be a node
    }
    const int64_t w = m_pairWeight[p];
    if (current)
        (*current)[p] = w * Smooth(a, b, la, lb);
    terms.bothMove[k] = w * Smooth(a, b, alpha, alpha);
    // A site that is no node is at alpha or keeps its label.
    if (la == alpha || lb == alpha)
        return;
    const size_t slot = scope.memoBase + k;
    if (memo && memo->labelA[slot] == la && memo->labelB[slot] == lb) {
        terms.secondMoves[k] = memo->secondMoves[slot];
        terms.firstMoves[k] = memo->firstMoves[slot];
        return;
    }
    terms.secondMoves[k] = w * Smooth(a, b, la, alpha);
    terms.firstMoves[k] = w * Smooth(a, b, alpha, lb);
    if (memo) {
        const int64_t now = current ? (*current)[p] : m_pairCurrent[p];
        if (!FitsMemo(terms.secondMoves[k]) || !FitsMemo(terms.firstMoves[k]) || !FitsMemo(now)) {
            memo->labelA[slot] = -1;
            return;
        }
        memo->secondMoves[slot] = static_cast<int32_t>(terms.secondMoves[k]);
        memo->firstMoves[slot] = static_cast<int32_t>(terms.firstMoves[k]);
        memo->current[slot] = static_cast<int32_t>(now);
        memo->labelA[slot] = la;
        memo->labelB[slot] = lb;
    }
}

void AlphaExpansion::EvaluateMoveTerms(int alpha, const MoveScope& scope, const std::vector<int>* nodeOfSite,
                                       MoveTerms& terms, std::vector<int64_t>* current, TermMemo* memo,
                                       int threadCount) const
{
    const size_t count = scope.pairCount;
    terms.firstMoves.resize(count);
    terms.secondMoves.resize(count);
    terms.bothMove.resize(count);
    if (current)
        current->resize(m_pairA.size());
    const auto evaluate = [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k)
            EvaluatePair(alpha, scope, k, nodeOfSite, terms, current, memo);
    };
    // Each pair writes only its own entries, so the split cannot change a
    // value; small moves are not worth the threads.
    constexpr size_t kPairsPerThread = 1024;
    RunInSlices(count, kPairsPerThread, static_cast<unsigned>(std::max(1, threadCount)), evaluate);
}

void AlphaExpansion::AssembleGraph(int alpha, int nodes, MaxFlow& flow, const MoveScope& scope,
                                   const std::vector<int>& nodeOfSite, const NodeData* nodeData,
                                   const MoveTerms& terms,
                                   const std::vector<int64_t>& current, std::vector<int64_t>& keep,
                                   std::vector<int64_t>& take, UnwrittenVector<PairEdge>& edges) const
{
    // x_i = 0 keeps the current label (source side), x_i = 1 takes alpha
    // (sink side). keep[n] and take[n] collect each node's unary terms.
    const size_t labels = static_cast<size_t>(m_labels);
    if (nodeData) {
        keep = *nodeData->keep;
        take = *nodeData->take;
    } else {
        keep.assign(static_cast<size_t>(nodes), 0);
        take.assign(static_cast<size_t>(nodes), 0);
    }
    if (!nodeData && !m_dataCost.empty()) {
        for (size_t k = 0; k < scope.siteCount; ++k) {
            const int i = scope.sites[k];
            const int n = nodeOfSite[static_cast<size_t>(i)];
            if (n < 0)
                continue;
            const size_t row = static_cast<size_t>(i) * labels;
            keep[static_cast<size_t>(n)] += m_dataCost[row + static_cast<size_t>(m_labelling[static_cast<size_t>(i)])];
            take[static_cast<size_t>(n)] += m_dataCost[row + static_cast<size_t>(alpha)];
        }
    }
    // Room for every pair's edge, written in place: a move adds thousands,
    // and each append checked for room in a call of its own.
    edges.resize(scope.pairCount);
    PairEdge* const written = edges.data();
    size_t edgeCount = 0;
    for (size_t k = 0; k < scope.pairCount; ++k) {
        const size_t p = static_cast<size_t>(scope.pairs[k]);
        const int a = m_pairA[p], b = m_pairB[p];
        const int na = nodeOfSite[static_cast<size_t>(a)], nb = nodeOfSite[static_cast<size_t>(b)];
        if (na < 0 && nb < 0)
            continue;
        const bool keptA = na < 0 && m_labelling[static_cast<size_t>(a)] != alpha;
        const bool keptB = nb < 0 && m_labelling[static_cast<size_t>(b)] != alpha;
        // A site left out stays at x = 0: the pair's terms at x_a = 0 or
        // x_b = 0, truncation and all, fall on the other site alone.
        if (keptA) {
            const int64_t A = current[p], B = terms.secondMoves[k], C = terms.firstMoves[k], D = terms.bothMove[k];
            keep[static_cast<size_t>(nb)] += A;
            take[static_cast<size_t>(nb)] += A + (D - C) + std::max<int64_t>(0, B + C - A - D);
            continue;
        }
        if (keptB) {
            keep[static_cast<size_t>(na)] += current[p];
            take[static_cast<size_t>(na)] += terms.firstMoves[k];
            continue;
        }
        // With one site at alpha already, the pair's value now is V(l, alpha).
        if (nb < 0) {
            keep[static_cast<size_t>(na)] += current[p];
            take[static_cast<size_t>(na)] += terms.bothMove[k];
            continue;
        }
        if (na < 0) {
            keep[static_cast<size_t>(nb)] += current[p];
            take[static_cast<size_t>(nb)] += terms.bothMove[k];
            continue;
        }
        // V(x_a, x_b) = A + (C - A) x_a + (D - C) x_b + (B + C - A - D)(1 - x_a) x_b
        const int64_t A = current[p];
        const int64_t B = terms.secondMoves[k];
        const int64_t C = terms.firstMoves[k];
        const int64_t D = terms.bothMove[k];
        keep[static_cast<size_t>(na)] += A;
        take[static_cast<size_t>(na)] += C;
        take[static_cast<size_t>(nb)] += D - C;
        // Truncation: a negative coupling would break the submodularity the
        // cut needs, so it is dropped.
        const int64_t coupling = B + C - A - D;
        if (coupling > 0)
            written[edgeCount++] = {na, nb, coupling};
    }
    edges.resize(edgeCount);
    flow.Reset(nodes, edges.size());
    for (int n = 0; n < nodes; ++n) {
        const int64_t k = keep[static_cast<size_t>(n)], t = take[static_cast<size_t>(n)];
        const int64_t low = std::min(k, t);
        // The source edge is cut when the node takes alpha, the sink edge
        // when it keeps its label.
        flow.AddTerminalEdges(n, t - low, k - low);
    }
    flow.AddEdges(edges.data(), edges.size());
}

void AlphaExpansion::BuildExpansionGraph(int alpha, MaxFlow& flow, std::vector<int>& nodeOfSite) const
{
    nodeOfSite.assign(static_cast<size_t>(m_sites), -1);
    int nodes = 0;
    for (int i = 0; i < m_sites; ++i)
        if (m_labelling[static_cast<size_t>(i)] != alpha)
            nodeOfSite[static_cast<size_t>(i)] = nodes++;
    MoveScope scope;
    scope.sites = m_allSites.data();
    scope.siteCount = m_allSites.size();
    scope.pairs = m_allPairs.data();
    scope.pairCount = m_smooth ? m_allPairs.size() : 0;
    MoveTerms terms;
    std::vector<int64_t> current, keep, take;
    UnwrittenVector<PairEdge> edges;
    EvaluateMoveTerms(alpha, scope, &nodeOfSite, terms, &current, nullptr, m_threads);
    AssembleGraph(alpha, nodes, flow, scope, nodeOfSite, nullptr, terms, current, keep, take, edges);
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
    else if (!m_listsBuilt) {
        ++m_listRebuilds;
        BuildLists();
        ResetMemo();
        ForgetIdleMoves();
    }
    // Only the sites of the label's list can become nodes: every other
    // site is at alpha or left out, and only pairs touching a node change.
    const MoveScope scope = ScopeOf(alpha);
    int64_t& idleAfter = m_idleAfter[static_cast<size_t>(alpha)];
    if (idleAfter >= 0 && !ScopeChangedSince(scope, idleAfter))
        return false;
    const int64_t move = ++m_moveCount;
    // Every way out below that keeps the labelling marks the label idle.
    idleAfter = move;
    TermMemo* memo = m_memoValid ? &m_memo : nullptr;
    const bool leaveOut = !m_giveBack.empty() && !m_dataCost.empty();
    const bool withData = !m_dataCost.empty();
    const size_t labelCount = static_cast<size_t>(m_labels);
    m_nodeSite.clear();
    m_nodeKeepData.clear();
    m_nodeTakeData.clear();
    for (size_t k = 0; k < scope.siteCount; ++k) {
        const int i = scope.sites[k];
        const int label = m_labelling[static_cast<size_t>(i)];
        if (label == alpha)
            continue;
        int64_t now = 0, then = 0;
        if (withData) {
            now = m_labelCost[static_cast<size_t>(i)];
            then = scope.alphaCosts ? scope.alphaCosts[k]
                                    : m_dataCost[static_cast<size_t>(i) * labelCount + static_cast<size_t>(alpha)];
            if (leaveOut && then - now > m_giveBack[static_cast<size_t>(i)])
                continue;
        }
        m_nodeOfSite[static_cast<size_t>(i)] = static_cast<int>(m_nodeSite.size());
        m_nodeSite.push_back(i);
        m_nodeKeepData.push_back(now);
        m_nodeTakeData.push_back(then);
    }
    const int nodes = static_cast<int>(m_nodeSite.size());
    // The node marks go when the move ends, whatever it decides.
    struct ClearMarks
    {
        const std::vector<int>& nodeSite;
        std::vector<int>& nodeOfSite;
        std::vector<char>& moved;
        ~ClearMarks()
        {
            for (int i : nodeSite) {
                nodeOfSite[static_cast<size_t>(i)] = -1;
                moved[static_cast<size_t>(i)] = 0;
            }
        }
    } clearMarks{m_nodeSite, m_nodeOfSite, m_moved};
    if (nodes == 0)
        return false;
    EvaluateMoveTerms(alpha, scope, &m_nodeOfSite, m_terms, nullptr, memo, m_threads);
    const NodeData nodeData{&m_nodeKeepData, &m_nodeTakeData};
    AssembleGraph(alpha, nodes, *m_flow, scope, m_nodeOfSite, withData ? &nodeData : nullptr, m_terms, m_pairCurrent,
                  m_keep, m_take, m_edges);
    m_flow->Solve();

    // The move's energy from the terms it was built from: only the sites
    // that take alpha and the pairs they touch change.
    bool changed = false;
    int64_t delta = 0;
    for (int n = 0; n < nodes; ++n) {
        if (m_flow->OnSourceSide(n))
            continue;
        m_moved[static_cast<size_t>(m_nodeSite[static_cast<size_t>(n)])] = 1;
        changed = true;
        delta += m_nodeTakeData[static_cast<size_t>(n)] - m_nodeKeepData[static_cast<size_t>(n)];
    }
    if (!changed)
        return false;
    const auto movedValue = [&](size_t k, int64_t& value) {
        const size_t p = static_cast<size_t>(scope.pairs[k]);
        const int a = m_pairA[p], b = m_pairB[p];
        const bool movesA = m_moved[static_cast<size_t>(a)] != 0;
        const bool movesB = m_moved[static_cast<size_t>(b)] != 0;
        if (!movesA && !movesB)
            return false;
        // Unless the other site is at alpha already, it keeps its label.
        const bool neitherAtAlpha = m_labelling[static_cast<size_t>(a)] != alpha
                                 && m_labelling[static_cast<size_t>(b)] != alpha;
        if (!neitherAtAlpha || (movesA && movesB))
            value = m_terms.bothMove[k];
        else
            value = movesA ? m_terms.firstMoves[k] : m_terms.secondMoves[k];
        return true;
    };
    for (size_t k = 0; k < scope.pairCount; ++k) {
        int64_t value = 0;
        if (movedValue(k, value))
            delta += value - m_pairCurrent[static_cast<size_t>(scope.pairs[k])];
    }
    const int64_t movedEnergy = energy + delta;
    if (movedEnergy >= energy)
        return false;
    for (size_t k = 0; k < scope.pairCount; ++k) {
        int64_t value = 0;
        if (movedValue(k, value))
            m_pairCurrent[static_cast<size_t>(scope.pairs[k])] = value;
    }
    for (int n = 0; n < nodes; ++n) {
        const size_t i = static_cast<size_t>(m_nodeSite[static_cast<size_t>(n)]);
        if (!m_moved[i])
            continue;
        m_labelling[i] = alpha;
        m_changedAt[i] = move;
        if (!withData)
            continue;
        m_labelCost[i] = m_nodeTakeData[static_cast<size_t>(n)];
        // A label dearer than the site's reach: the lists no longer hold.
        if (m_listsPerLabel && m_labelCost[i] > m_reach[i])
            m_listsBuilt = false;
    }
    energy = movedEnergy;
    idleAfter = -1;
    return true;
}

int64_t AlphaExpansion::Expand(int cycles)
{
    const int lanes = vexathread::MeshWorkers().ThreadsFor(m_threads);
    if (lanes > 1 && m_smooth && m_labels > 2 && cycles != 0)
        return ExpandOnLanes(cycles, lanes);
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
