// Expansion on lanes of the pool: the moves to come are built while one lane
// decides the moves in order.
#include "Sources/Mesh/GraphCut/AlphaExpansion.h"

#include "Sources/Utils/Tasks/WorkerLanes/WorkerLanes.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <new>

namespace graphcut {

MoveProblem AlphaExpansion::Problem() const
{
    MoveProblem problem;
    problem.sites = m_sites;
    problem.labels = m_labels;
    problem.dataCost = m_dataCost.empty() ? nullptr : m_dataCost.data();
    problem.pairA = m_pairA.data();
    problem.pairB = m_pairB.data();
    problem.pairWeight = m_pairWeight.data();
    problem.pairs = m_pairA.size();
    problem.sitePairStart = m_sitePairStart.data();
    problem.sitePairs = m_sitePairs.data();
    problem.smooth = m_smooth;
    problem.extra = m_extra;
    problem.symmetric = m_smoothSymmetric;
    problem.inert = m_inert.empty() ? nullptr : m_inert.data();
    if (m_keyedSmooth && m_pairKeys.size() == m_pairA.size()) {
        problem.pairKeys = m_pairKeys.data();
        problem.keyedSmooth = m_keyedSmooth;
    }
    return problem;
}

MoveSpan AlphaExpansion::SpanOf(int alpha)
{
    const MoveScope scope = ScopeOf(alpha);
    MoveSpan span;
    span.sites = scope.sites;
    span.siteCount = scope.siteCount;
    span.pairs = scope.pairs;
    span.pairCount = scope.pairCount;
    span.alphaCosts = scope.alphaCosts;
    if (m_memoValid) {
        span.memoFirst = m_memo.firstMoves.data() + scope.memoBase;
        span.memoSecond = m_memo.secondMoves.data() + scope.memoBase;
        span.memoCurrent = m_memo.current.data() + scope.memoBase;
        span.memoBoth = m_memo.both.data() + scope.memoBase;
        span.memoLabelA = m_memo.labelA.data() + scope.memoBase;
        span.memoLabelB = m_memo.labelB.data() + scope.memoBase;
        span.memoBothKnown = m_memo.bothKnown.data() + scope.memoBase;
        span.memoFlow = m_memo.flow.data() + scope.memoBase;
        span.memoFlowKnown = m_memo.flowKnown.data() + alpha;
    }
    return span;
}

namespace {

// The moves after the one being decided that lanes keep up to date, at
// the fewest: the decider waits on the next move's graph being brought up
// to date with the last move's changes, so with lanes to spare more of the
// coming moves are kept so (half the lanes and one more: the staged
// texturing's moves took 0.47 s against 0.50 s on 8 lanes, 0.80 against
// 0.83 on 4).
constexpr int64_t kFewestNearMoves = 2;
int64_t NearMovesFor(int lanes) { return std::max<int64_t>(kFewestNearMoves, int64_t(lanes) / 2 + 1); }
// A graph reached by changes of more than this share of its own sites is
// built anew: up to half, an update cost less CPU than a build in both
// modes.
constexpr size_t kMostChangedShare = 2;

// A move to come, by its place in the order of moves (cycle x labels +
// label), and its graph as of a version of the labelling.
struct Slot
{
    int64_t move = -1;
    int64_t version = -1;
    bool busy = false; // a lane builds or updates it
    // The graph is a decided move's, whose flow the lane that next builds
    // in the slot keeps for the label's next move: a copy off the deciding
    // lane, which every move waits for.
    bool flowToKeep = false;
    std::unique_ptr<MoveGraph> graph = std::make_unique<MoveGraph>();
};

} // namespace

int64_t AlphaExpansion::ExpandOnLanes(int cycles, int lanes)
{
    int64_t energy = RefreshPairValues();
    MoveProblem problem = Problem();
    // The terms now, which every move needs and most moves find unchanged.
    PairTermCache pairTerms;
    pairTerms.Reset(m_pairA.size(), m_labels);
    for (size_t p = 0; p < m_pairA.size(); ++p)
        pairTerms.Keep(p, m_labelling[static_cast<size_t>(m_pairA[p])], m_labelling[static_cast<size_t>(m_pairB[p])],
                       m_pairCurrent[p]);
    problem.pairTerms = &pairTerms;
    const int labelCount = m_labels;
    // Moves in flight have labels apart, so each touches only its own
    // label's entries of the term memo.
    const int64_t window = std::min<int64_t>(2 * int64_t(lanes), labelCount - 1);
    const int64_t nearMoves = NearMovesFor(lanes);
    const int64_t moveEnd = cycles < 0 ? std::numeric_limits<int64_t>::max() : int64_t(cycles) * labelCount;

    std::mutex mutex;
    std::condition_variable changed;
    // The labelling after `version` decided moves that changed it, and the
    // sites each of them changed.
    std::shared_ptr<const std::vector<int>> labels = std::make_shared<const std::vector<int>>(m_labelling);
    // Each site's data cost of its label in that labelling (none without
    // data costs): a graph takes them from here rather than from the rows
    // of the table.
    std::shared_ptr<const std::vector<int64_t>> costs = std::make_shared<const std::vector<int64_t>>(m_labelCost);
    int64_t version = 0;
    std::vector<std::vector<int>> changes;
    std::vector<Slot> slots(static_cast<size_t>(window) + 1);
    // Per label, whether its kept flow is settled: no decided move's flow
    // waits in a slot to be kept, or is being kept. A graph starts from the
    // label's kept flow only then, and from none otherwise.
    std::vector<uint8_t> flowSettled(static_cast<size_t>(labelCount), 1);
    int64_t deciding = 0; // the move being decided; lanes build the ones after it
    bool decider = false, done = false, rebuilding = false, outOfMemory = false;
    int busyLanes = 0;

    const auto slotOf = [&](int64_t move) -> Slot& { return slots[static_cast<size_t>(move % int64_t(slots.size()))]; };
    // Under the mutex: the sites changed after `from` up to the current version.
    const auto changesSince = [&](int64_t from) {
        std::vector<int> sites;
        for (int64_t v = from; v < version; ++v)
            sites.insert(sites.end(), changes[static_cast<size_t>(v)].begin(), changes[static_cast<size_t>(v)].end());
        return sites;
    };
    // Under the mutex (given as hold): brings the slot's graph for `move`
    // to the current version, building it when it is not that move's.
    // The slot is this lane's while the mutex is let go.
    const auto bringUpToDate = [&](Slot& slot, int64_t move, std::unique_lock<std::mutex>& hold) {
        slot.busy = true;
        ++busyLanes;
        const std::shared_ptr<const std::vector<int>> now = labels;
        const std::shared_ptr<const std::vector<int64_t>> nowCosts = costs;
        const int64_t reached = version;
        const bool sameMove = slot.move == move;
        std::vector<int> sites = sameMove ? changesSince(slot.version) : std::vector<int>();
        const int alpha = static_cast<int>(move % labelCount);
        const int keeping = slot.flowToKeep ? slot.graph->Alpha() : -1;
        slot.flowToKeep = false;
        const bool startFromKept = flowSettled[static_cast<size_t>(alpha)] != 0;
        slot.move = move;
        hold.unlock();
        if (keeping >= 0)
            slot.graph->KeepFlow();
        try {
            // Past a share of the graph's sites, building anew costs less than
            // taking the changes in (each re-evaluated, the cut repaired).
            // Only the changes that reach the graph count: most moves change
            // sites that other labels' graphs do not hold.
            const bool fresh = !sameMove
                            || slot.graph->TouchedByMoreThan(problem, sites.data(), sites.size(),
                                                             slot.graph->SpanSites() / kMostChangedShare);
            if (fresh) {
                MoveSpan span = SpanOf(alpha);
                span.startsFromKeptFlow = startFromKept;
                slot.graph->Build(problem, alpha, span, now->data(), nowCosts->empty() ? nullptr : nowCosts->data());
            } else {
                slot.graph->Update(problem, now->data(), sites.data(), sites.size());
            }
            hold.lock();
            slot.version = reached;
        } catch (const std::bad_alloc&) {
            hold.lock();
            slot.move = -1;
            outOfMemory = true;
        }
        if (keeping >= 0)
            flowSettled[static_cast<size_t>(keeping)] = 1;
        slot.busy = false;
        --busyLanes;
        changed.notify_all();
    };

    MoveGraph::Result result;
    int64_t cycleStart = energy;
    int lastLowering = -1; // the label of the last move that lowered the energy
    // The decider: every move in order, each on the labelling the moves
    // before it left.
    const auto decide = [&](std::unique_lock<std::mutex>& hold) {
        for (int64_t move = 0; move < moveEnd && !outOfMemory; ++move) {
            const int alpha = static_cast<int>(move % labelCount);
            if (alpha == 0) {
                if (move > 0 && energy == cycleStart)
                    break;
                cycleStart = energy;
            }
            deciding = move;
            changed.notify_all();
            if (!m_listsBuilt) {
                // A site's label grew dearer than its lists allow: new lists,
                // and every graph built on the old ones goes.
                rebuilding = true;
                changed.wait(hold, [&] { return busyLanes == 0; });
                // The memo the graphs' flows would be kept in starts anew.
                for (Slot& slot : slots) {
                    slot.move = -1;
                    slot.flowToKeep = false;
                }
                std::fill(flowSettled.begin(), flowSettled.end(), uint8_t(1));
                ++m_listRebuilds;
                BuildLists();
                ResetMemo();
                ForgetIdleMoves();
                rebuilding = false;
                changed.notify_all();
            }
            hold.unlock();
            const MoveScope scope = ScopeOf(alpha);
            int64_t& idleAfter = m_idleAfter[static_cast<size_t>(alpha)];
            const bool idle = idleAfter >= 0 && !ScopeChangedSince(scope, idleAfter);
            hold.lock();
            if (idle)
                continue;
            const int64_t count = ++m_moveCount;
            idleAfter = count;
            Slot& slot = slotOf(move);
            changed.wait(hold, [&] { return !slot.busy; });
            if (slot.move != move || slot.version < version)
                bringUpToDate(slot, move, hold);
            if (outOfMemory)
                break;
            slot.busy = true; // read below without the mutex
            hold.unlock();
            slot.graph->Read(problem, result);
            const bool lowers = !result.sites.empty() && result.delta < 0;
            std::shared_ptr<std::vector<int>> next;
            std::shared_ptr<std::vector<int64_t>> nextCosts;
            if (lowers) {
                next = std::make_shared<std::vector<int>>(*labels);
                for (int site : result.sites) {
                    const size_t i = static_cast<size_t>(site);
                    (*next)[i] = alpha;
                    m_labelling[i] = alpha;
                    m_changedAt[i] = count;
                    if (m_labelCost.empty())
                        continue;
                    m_labelCost[i] = m_dataCost[i * static_cast<size_t>(labelCount) + static_cast<size_t>(alpha)];
                    // A label dearer than the site's reach: the lists no longer hold.
                    if (m_listsPerLabel && m_labelCost[i] > m_reach[i])
                        m_listsBuilt = false;
                }
                nextCosts = std::make_shared<std::vector<int64_t>>(m_labelCost);
                for (const auto& [pair, value] : result.pairValues) {
                    const size_t p = static_cast<size_t>(pair);
                    m_pairCurrent[p] = value;
                    pairTerms.Keep(p, (*next)[static_cast<size_t>(m_pairA[p])], (*next)[static_cast<size_t>(m_pairB[p])],
                                   value);
                }
                energy += result.delta;
                idleAfter = -1;
                lastLowering = alpha;
            }
            hold.lock();
            slot.busy = false;
            slot.move = -1;
            // One keep at a time per label: with one still waiting (its slot
            // not built in since), that older flow serves. The last cycle's
            // flows would serve no move.
            if (flowSettled[static_cast<size_t>(alpha)] && move + labelCount < moveEnd) {
                slot.flowToKeep = true;
                flowSettled[static_cast<size_t>(alpha)] = 0;
            }
            if (lowers) {
                labels = std::move(next);
                costs = std::move(nextCosts);
                changes.push_back(result.sites);
                ++version;
            }
        }
        // Inert sites took every lowering move's label, the last one's last.
        for (size_t i = 0; lastLowering >= 0 && i < m_inert.size(); ++i)
            if (m_inert[i] && m_labelling[i] != lastLowering) {
                m_labelling[i] = lastLowering;
                m_changedAt[i] = m_moveCount;
                if (!m_labelCost.empty())
                    m_labelCost[i] = m_dataCost[i * static_cast<size_t>(labelCount) + static_cast<size_t>(lastLowering)];
            }
        done = true;
        changed.notify_all();
    };

    // Every lane: the first to come decides; the others keep the moves to
    // come built and up to date, nearest first.
    vexathread::RunLanes(
        vexathread::MeshWorkers(),
        [&](bool) {
            std::unique_lock<std::mutex> hold(mutex);
            if (!decider && !done) {
                decider = true;
                decide(hold);
                return;
            }
            while (!done) {
                bool worked = false;
                for (int64_t move = deciding + 1; !rebuilding && !worked && move <= deciding + window && move < moveEnd;
                     ++move) {
                    Slot& slot = slotOf(move);
                    // Farther moves are brought up to date only when they
                    // come near: one update then holds the changes of many
                    // moves, each pair's terms evaluated once.
                    const bool stale = slot.move != move || (move <= deciding + nearMoves && slot.version < version);
                    if (slot.busy || !stale)
                        continue;
                    bringUpToDate(slot, move, hold);
                    worked = true;
                }
                if (!worked && !done)
                    changed.wait(hold);
            }
        },
        lanes);
    if (outOfMemory)
        throw std::bad_alloc();
    return energy;
}

} // namespace graphcut
