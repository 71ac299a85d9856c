#pragma once

#include "Sources/Mesh/Texturing/SeamBand.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// The CPU side of seam blending: the view pairs in their blending order,
// each planned from its renders (the band's factorisation, the longest
// part) as soon as they arrive and finished (the neighbour's colours, the
// solve, the writes) once every earlier pair it depends on has finished.
// Pair j depends on an earlier pair i when i writes where j reads or writes
// (the same target, meeting windows; i's target is j's neighbour and i's
// window meets the texels j takes from it) or j writes where i reads (j's
// target is i's neighbour): every view's bytes then change in the order of
// one pair after another, and the result is theirs.
//
// The renders give the neighbour's texel under each seam pixel, not its
// colour: the edge pass draws a source whose pixels hold their own
// coordinates, so the colours are read from the neighbour's bytes when the
// pair is finished, as they are then.
//
// Pairs are added by one thread, in order; any number of threads work at
// once.
class SeamBlendQueue
{
public:
    // A pair's renders: the target's faces (shared by its pairs) and the
    // edge pass of the coordinate source(s), byte 3 marking the seam.
    struct Pair
    {
        int target = -1, neighbour = -1;
        uint8_t* targetPixels = nullptr;          // W x H x 4
        const uint8_t* neighbourPixels = nullptr; // W x H x 4
        std::shared_ptr<const std::vector<uint8_t>> mask;
        std::vector<uint8_t> texels; // coordinates in bytes 0 .. 2, see TexelCoding
        // The high half of the coordinates when one source could not hold
        // them (TexelCoding::passes 2); empty otherwise.
        std::vector<uint8_t> highTexels;
        SeamBand::Window window;
    };

    // How the coordinate source(s) hold a texel's column and row.
    struct TexelCoding
    {
        int passes = 1;
        // The source of each pass, W x H x 4 bytes.
        static std::vector<uint8_t> Source(int width, int height, int passes, int pass);
        // Passes needed for a view of that size (0 when none can).
        static int PassesFor(int width, int height);
    };

    SeamBlendQueue(int width, int height, int radius, int passes);

    // Hands a rendered pair over; pairs come in their blending order.
    void Add(Pair pair);
    // No pair follows.
    void EndOfPairs();
    // Rendered pairs not yet planned: the adding thread plans some itself
    // (WorkOnce) when it runs too far ahead.
    size_t Backlog() const;
    // One step of work if there is one that may start now; false when none.
    bool WorkOnce();
    // Works until every pair has been added and finished, waiting while
    // others do what is left.
    void WorkToTheEnd();
    // A frame of render room for the next renders (empty when none is free).
    std::vector<uint8_t> TakeFreeBuffer();
    // A target's mask for its pairs to share. Its room comes back, for
    // TakeFreeMask, once the last pair that reads it lets it go: a fresh
    // frame per target costs the clearing of every byte of it.
    std::shared_ptr<const std::vector<uint8_t>> ShareMask(std::vector<uint8_t> mask);
    // The room of a mask no pair reads any more (empty when there is none).
    std::vector<uint8_t> TakeFreeMask();

private:
    enum class State { Rendered, Planning, Planned, Finishing, Finished };
    struct Job
    {
        Pair pair;
        State state = State::Rendered;
        SeamBand::Plan plan;
        std::vector<uint32_t> sourceTexels; // per seam pixel, its texel in the neighbour
        SeamBand::Window gather;            // bounds of those texels
        bool writes = false;                // the plan rewrites the target
        bool dependenciesKnown = false;
        std::vector<size_t> after; // earlier jobs to finish first
    };

    // Under the mutex: the step to take, if any; false with nothing to do.
    bool TakeStep(std::unique_lock<std::mutex>& hold);
    void Plan(Job& job) const;
    void Finish(Job& job) const;
    void FindDependencies(size_t index);
    bool Ready(size_t index);

    const int m_width, m_height, m_passes;
    const SeamBand m_band;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs; // addresses stay put as jobs are added
    bool m_ended = false;
    size_t m_nextToPlan = 0;
    size_t m_plannedPrefix = 0; // every job before it is planned
    size_t m_firstUnfinished = 0;
    size_t m_planning = 0, m_unfinishedPlans = 0;
    std::vector<std::vector<uint8_t>> m_free;
    // Held by the shared masks too, which may outlive the queue.
    struct MaskRoom
    {
        std::mutex mutex;
        std::vector<std::vector<uint8_t>> free;
    };
    std::shared_ptr<MaskRoom> m_maskRoom = std::make_shared<MaskRoom>();
};
