// The flood fill behind the boundary loops' region marks. The fill reads an
// edge record and then its triangles for every step, records made far apart
// in time, so nearly every read is a cache miss: one thread waits on memory
// most of the time. A region of more than a few thousand triangles is
// therefore spread over several threads, which wait on their misses side by
// side. The marks do not depend on who reaches a triangle first: a triangle
// is marked when an edge of it comes up, and its other edges go on when it
// was not yet marked, so the set marked is everything reachable from the
// queue without crossing a visited or blocked edge or a marked triangle.
#include "Sources/Mesh/Triangulator/DelaunayTriangulator.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace triangulator {

namespace {

// A plain read and write for the one-thread fill; an exchange, so that
// exactly one thread claims the byte, when several fill together. Relaxed:
// the threads are joined before anyone reads the marks.
template <bool Shared>
bool Claim(uint8_t& byte, uint8_t value)
{
    if (!Shared) {
        if (byte == value)
            return false;
        byte = value;
        return true;
    }
    // The load first: most bytes a thread meets are claimed already, and a
    // load does not take the cache line away from the other threads.
    if (__atomic_load_n(&byte, __ATOMIC_RELAXED) == value)
        return false;
    return __atomic_exchange_n(&byte, value, __ATOMIC_RELAXED) != value;
}

// The queue says which records come next: edge records are fetched well
// ahead and their triangles a little later, once the edge has arrived.
void PrefetchAhead(const std::vector<DelaunayTriangulator::Triangle>& triangles,
                   const std::vector<DelaunayTriangulator::Edge>& edges, const int* entries, size_t count, size_t head)
{
    constexpr size_t kEdgeAhead = 24;
    constexpr size_t kTriangleAhead = 10;
    if (head + kEdgeAhead < count)
        __builtin_prefetch(&edges[static_cast<size_t>(entries[head + kEdgeAhead])]);
    if (head + kTriangleAhead < count) {
        const DelaunayTriangulator::Edge& ahead = edges[static_cast<size_t>(entries[head + kTriangleAhead])];
        if (ahead.firstTriangle >= 0)
            __builtin_prefetch(&triangles[static_cast<size_t>(ahead.firstTriangle)], 1);
        if (ahead.secondTriangle >= 0)
            __builtin_prefetch(&triangles[static_cast<size_t>(ahead.secondTriangle)], 1);
    }
}

// Fills onwards from the queue's entries from head on until the queue is
// empty or stopAt entries have been taken; returns where it stopped.
template <bool Shared>
size_t FillFrom(const DelaunayTriangulator& store, std::vector<DelaunayTriangulator::Triangle>& triangles,
                const std::vector<DelaunayTriangulator::Edge>& edges, std::vector<int>& queue, size_t head,
                size_t stopAt, std::vector<uint8_t>& visited, uint8_t flag, const std::vector<bool>* barrier)
{
    using Triangle = DelaunayTriangulator::Triangle;
    using Edge = DelaunayTriangulator::Edge;
    auto queueOnce = [&](const Triangle& triangle, int k) {
        const int e = triangle.e[k] >= 0 ? triangle.e[k] : store.GetEdge(triangle.v[k], triangle.v[(k + 1) % 3]);
        if (e < 0)
            return;
        const size_t index = static_cast<size_t>(e);
        if (barrier && index < barrier->size() && (*barrier)[index])
            return;
        if (Claim<Shared>(visited[index], 1))
            queue.push_back(e);
    };
    for (; head < queue.size() && head < stopAt; ++head) {
        PrefetchAhead(triangles, edges, queue.data(), queue.size(), head);
        // The fields are read straight from the record: a copy of the
        // record regrouped into (triangle, side) pairs went through the
        // stack as a load across two stores, which stalled every step.
        const Edge& edge = edges[static_cast<size_t>(queue[head])];
        const int firstTriangle = edge.firstTriangle, firstSide = edge.firstSide;
        const int secondTriangle = edge.secondTriangle, secondSide = edge.secondSide;
        const auto fillSide = [&](int t, int s) {
            if (t < 0)
                return;
            Triangle& triangle = triangles[static_cast<size_t>(t)];
            if (!Claim<Shared>(triangle.marked, flag))
                return;
            queueOnce(triangle, (s + 1) % 3);
            queueOnce(triangle, (s + 2) % 3);
        };
        fillSide(firstTriangle, firstSide);
        fillSide(secondTriangle, secondSide);
    }
    return head;
}

// FillFrom<false> for a fill without barrier edges, with no branch on what
// a step finds. Whether an edge's triangle is claimed and whether its other
// edges were visited are as good as random, and the mispredicted branches
// cost more than the work: each step computes both answers, writes every
// edge behind the queue's end and keeps it only when it counts. The same
// triangles are marked, since the marks do not depend on the order, and the
// visited bytes are left as FillFrom leaves them.
size_t FillAlone(const DelaunayTriangulator& store, std::vector<DelaunayTriangulator::Triangle>& triangles,
                 const std::vector<DelaunayTriangulator::Edge>& edges, std::vector<int>& queue, size_t head,
                 size_t stopAt, std::vector<uint8_t>& visited, uint8_t flag)
{
    using Triangle = DelaunayTriangulator::Triangle;
    using Edge = DelaunayTriangulator::Edge;
    static constexpr int kAfter[5] = {0, 1, 2, 0, 1}; // kAfter[s + i] == (s + i) % 3
    // A step appends four edges at most: the list keeps that much room past
    // the count and is cut back to it before returning.
    size_t count = queue.size();
    queue.resize(std::max<size_t>(2 * count, count + 64));
    for (; head < count && head < stopAt; ++head) {
        if (queue.size() < count + 4)
            queue.resize(2 * queue.size());
        int* const entries = queue.data();
        PrefetchAhead(triangles, edges, entries, count, head);
        const Edge& edge = edges[static_cast<size_t>(entries[head])];
        const int firstTriangle = edge.firstTriangle, firstSide = edge.firstSide;
        const int secondTriangle = edge.secondTriangle, secondSide = edge.secondSide;
        const auto fillSide = [&](int t, int s) {
            if (t < 0)
                return;
            Triangle& triangle = triangles[static_cast<size_t>(t)];
            const uint8_t claimed = triangle.marked != flag;
            triangle.marked = flag; // unchanged when it held the flag already
            for (int i = 1; i <= 2; ++i) {
                const int k = kAfter[s + i];
                const int e = triangle.e[k] >= 0 ? triangle.e[k] : store.GetEdge(triangle.v[k], triangle.v[kAfter[k + 1]]);
                if (e < 0)
                    continue;
                uint8_t& seen = visited[static_cast<size_t>(e)];
                const uint8_t take = claimed & (seen ^ 1);
                seen |= claimed;
                entries[count] = e;
                count += take;
            }
        };
        fillSide(firstTriangle, firstSide);
        fillSide(secondTriangle, secondSide);
    }
    queue.resize(count);
    return head;
}

// The threads' common stock of queued edges. A thread takes a share when
// its own queue runs dry and hands its queue's newest end back as it grows,
// so a thread the system starts late still finds work, one walled in by
// the others' marks does not sit idle, and one the system stops holds
// little of the front.
class FillShares
{
public:
    explicit FillShares(std::vector<std::vector<int>> shares) : m_shares(std::move(shares)) {}

    // The next share into work, waiting while another thread may still
    // hand one over; false once every share is done.
    bool Take(std::vector<int>& work, bool& holding)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (holding) {
            holding = false;
            --m_holders;
        }
        m_changed.wait(lock, [this]() { return !m_shares.empty() || m_holders == 0; });
        if (m_shares.empty()) {
            m_changed.notify_all();
            return false;
        }
        work = std::move(m_shares.back());
        m_shares.pop_back();
        holding = true;
        ++m_holders;
        return true;
    }
    void Give(std::vector<int> share)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_shares.push_back(std::move(share));
        }
        m_changed.notify_one();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::vector<int>> m_shares;
    int m_holders = 0;
};

} // namespace

void DelaunayTriangulator::FillRegion(std::vector<int>& queue, std::vector<uint8_t>& visited, int flag,
                                      const std::vector<bool>* barrier)
{
    const uint8_t mark = static_cast<uint8_t>(flag);
    // Small regions (most callers fill a few hundred triangles per face)
    // end before a thread would have started.
    constexpr size_t kOneThreadSteps = 8192;
    const auto fillOnThisThread = [&](size_t from, size_t stopAt) {
        return barrier ? FillFrom<false>(*this, m_triangles, m_edges, queue, from, stopAt, visited, mark, barrier)
                       : FillAlone(*this, m_triangles, m_edges, queue, from, stopAt, visited, mark);
    };
    const size_t head = fillOnThisThread(0, kOneThreadSteps);
    if (head >= queue.size())
        return;
    const size_t threadCount = std::min<size_t>(ConstructionCores(), 8);
    if (threadCount <= 1) {
        fillOnThisThread(head, SIZE_MAX);
        return;
    }
    // The front cut into arcs, one a thread: neighbouring edges stay
    // together, so each thread's records lie close to each other.
    std::vector<std::vector<int>> arcs(threadCount);
    const size_t front = queue.size() - head;
    for (size_t i = head; i < queue.size(); ++i)
        arcs[(i - head) * threadCount / front].push_back(queue[i]);
    arcs.erase(std::remove_if(arcs.begin(), arcs.end(), [](const std::vector<int>& arc) { return arc.empty(); }),
               arcs.end());
    FillShares shares(std::move(arcs));
    auto fill = [&]() {
        constexpr size_t kSlice = 256;
        std::vector<int> work;
        bool holding = false;
        size_t at = 0;
        while (true) {
            if (at >= work.size()) {
                if (!shares.Take(work, holding))
                    return;
                at = 0;
            }
            at = FillFrom<true>(*this, m_triangles, m_edges, work, at, at + kSlice, visited, mark, barrier);
            // Everything past the next slice goes back to the stock: a
            // thread the system stops then holds up no more than that.
            const size_t left = work.size() - at;
            if (left > 2 * kSlice) {
                const size_t keep = at + kSlice;
                shares.Give(std::vector<int>(work.begin() + static_cast<std::ptrdiff_t>(keep), work.end()));
                work.resize(keep);
            }
            // Keep the queue from holding a long processed prefix.
            if (at > 4096 && at * 2 > work.size()) {
                work.erase(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(at));
                at = 0;
            }
        }
    };
    // A fill that starts late finds the stock empty, or takes what the
    // others gave back: it waits only while another fill holds a share.
    vexathread::MeshWorkers().ParallelFor(threadCount, 1, [&](size_t, size_t) { fill(); },
                                          static_cast<int>(threadCount));
}

} // namespace triangulator
