/*
 * Blends the seams between pairs of views on whichever threads call WorkOnce or WorkToTheEnd. Jobs
 * are planned in the order they were added, and a planned job is finished once the earlier jobs
 * whose pixels overlap its own are finished. The counters and job states are guarded by m_mutex,
 * which is released during the heavy work of Plan and Finish. EndOfPairs has to follow the last
 * Add, or WorkToTheEnd keeps waiting for more.
 */
#include "Sources/Mesh/Fusion/SeamBlendQueue.h"

#include "Sources/Mesh/Texturing/OrbPoissonBlendingRenderTask.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <algorithm>

namespace {

// Plans made and not yet finished each hold a band's factorisation.
constexpr size_t kMostPlans = 24;
// Buffers and masks returned beyond these limits are released instead of kept for reuse.
constexpr size_t kMostFreeBuffers = 8;
constexpr size_t kMostFreeMasks = 2;
// One source holds 12 bits of column and 12 of row.
constexpr int kPackedLimit = 1 << 12;
constexpr int kSplitLimit = 1 << 16;

} // namespace

// Number of renders needed to carry a texel's column and row, 0 when the size cannot be coded.
// 4096 x 4096 takes one, as its highest index 4095 fits 12 bits; 5000 x 3000 takes two.
int SeamBlendQueue::TexelCoding::PassesFor(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    if (width <= kPackedLimit && height <= kPackedLimit)
        return 1;
    return width <= kSplitLimit && height <= kSplitLimit ? 2 : 0;
}

std::vector<uint8_t> SeamBlendQueue::TexelCoding::Source(int width, int height, int passes, int pass)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            if (passes == 1) {
                // Column 300 and row 1000 give the bytes 44, 49, 232: the middle one holds 1 from
                // the column and 3 from the row, shifted up by four bits. Plan reverses this.
                p[0] = static_cast<uint8_t>(x & 0xff);
                p[1] = static_cast<uint8_t>((x >> 8) | ((y >> 8) << 4));
                p[2] = static_cast<uint8_t>(y & 0xff);
            } else {
                const int value = pass == 0 ? x : y;
                p[0] = static_cast<uint8_t>(value & 0xff);
                p[1] = static_cast<uint8_t>(value >> 8);
                p[2] = 0;
            }
        }
    return pixels;
}

SeamBlendQueue::SeamBlendQueue(int width, int height, int radius, int passes)
    : m_width(width), m_height(height), m_passes(passes), m_band(width, height, radius)
{
}

// The order of adding matters: where two pairs overlap, the later one waits for the earlier.
void SeamBlendQueue::Add(Pair pair)
{
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        Job job;
        job.pair = std::move(pair);
        m_jobs.push_back(std::move(job));
    }
    m_changed.notify_all();
}

void SeamBlendQueue::EndOfPairs()
{
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_ended = true;
    }
    m_changed.notify_all();
}

// Counts the jobs not yet taken for planning; those planned but unfinished are not included.
size_t SeamBlendQueue::Backlog() const
{
    const std::lock_guard<std::mutex> hold(m_mutex);
    return m_jobs.size() - m_nextToPlan;
}

// Gives an empty vector when none is free; a reused one keeps its old size and contents.
std::vector<uint8_t> SeamBlendQueue::TakeFreeBuffer()
{
    const std::lock_guard<std::mutex> hold(m_mutex);
    std::vector<uint8_t> buffer;
    if (!m_free.empty()) {
        buffer.swap(m_free.back());
        m_free.pop_back();
    }
    return buffer;
}

std::shared_ptr<const std::vector<uint8_t>> SeamBlendQueue::ShareMask(std::vector<uint8_t> mask)
{
    // The deleter holds its own reference to the room, so a mask released after the queue is gone
    // still has a place to return to.
    const std::shared_ptr<MaskRoom> room = m_maskRoom;
    return std::shared_ptr<const std::vector<uint8_t>>(new std::vector<uint8_t>(std::move(mask)),
                                                       [room](const std::vector<uint8_t>* shared) {
                                                           std::unique_ptr<std::vector<uint8_t>> owned(
                                                               const_cast<std::vector<uint8_t>*>(shared));
                                                           const std::lock_guard<std::mutex> hold(room->mutex);
                                                           if (room->free.size() < kMostFreeMasks && !owned->empty())
                                                               room->free.push_back(std::move(*owned));
                                                       });
}

std::vector<uint8_t> SeamBlendQueue::TakeFreeMask()
{
    const std::lock_guard<std::mutex> hold(m_maskRoom->mutex);
    std::vector<uint8_t> mask;
    if (!m_maskRoom->free.empty()) {
        mask.swap(m_maskRoom->free.back());
        m_maskRoom->free.pop_back();
    }
    return mask;
}

bool SeamBlendQueue::WorkOnce()
{
    std::unique_lock<std::mutex> hold(m_mutex);
    return TakeStep(hold);
}

void SeamBlendQueue::WorkToTheEnd()
{
    std::unique_lock<std::mutex> hold(m_mutex);
    // The condition is tested under the lock that Add, EndOfPairs and TakeStep hold when they
    // change the state, so no wake-up is lost between test and wait.
    while (!(m_ended && m_firstUnfinished == m_jobs.size()))
        if (!TakeStep(hold))
            m_changed.wait(hold);
}

// Does one finish or one plan and returns true, or false when neither is possible now. The lock is
// held on entry and on return, but not in between, so the job's state is set before unlocking to
// keep other threads off it. References to jobs must stay valid while Add appends.
bool SeamBlendQueue::TakeStep(std::unique_lock<std::mutex>& hold)
{
    // Finishing first: it frees a plan and lets later pairs go on.
    for (size_t j = m_firstUnfinished; j < m_plannedPrefix; ++j) {
        if (m_jobs[j].state != State::Planned || !Ready(j))
            continue;
        Job& job = m_jobs[j];
        job.state = State::Finishing;
        hold.unlock();
        Finish(job);
        hold.lock();
        job.state = State::Finished;
        job.plan = SeamBand::Plan();
        job.sourceTexels = {};
        --m_unfinishedPlans;
        while (m_firstUnfinished < m_jobs.size() && m_jobs[m_firstUnfinished].state == State::Finished)
            ++m_firstUnfinished;
        m_changed.notify_all();
        return true;
    }
    // Plans being made count too, since each may become an unfinished one. The limit cannot stall
    // the queue: the earliest unfinished job waits for nothing once it is planned.
    if (m_nextToPlan < m_jobs.size() && m_unfinishedPlans + m_planning < kMostPlans) {
        Job& job = m_jobs[m_nextToPlan++];
        job.state = State::Planning;
        ++m_planning;
        hold.unlock();
        Plan(job);
        hold.lock();
        --m_planning;
        // A pair that writes nothing has nothing left to do.
        job.state = job.writes ? State::Planned : State::Finished;
        m_unfinishedPlans += job.writes ? 1 : 0;
        if (m_free.size() < kMostFreeBuffers && !job.pair.texels.empty())
            m_free.push_back(std::move(job.pair.texels));
        job.pair.texels = {};
        job.pair.highTexels = {};
        job.pair.mask.reset();
        // Stops at the first job not yet planned. If job 2 is planned while job 1 is still
        // planning, job 2 has to wait, because what job 1 reads and writes is not known yet.
        while (m_plannedPrefix < m_jobs.size() && m_jobs[m_plannedPrefix].state != State::Rendered
               && m_jobs[m_plannedPrefix].state != State::Planning)
            ++m_plannedPrefix;
        while (m_firstUnfinished < m_jobs.size() && m_jobs[m_firstUnfinished].state == State::Finished)
            ++m_firstUnfinished;
        m_changed.notify_all();
        return true;
    }
    return false;
}

// Runs without the lock, so it changes nothing but its own job. It decodes which neighbour texel
// each seam pixel takes, and the window around those texels.
void SeamBlendQueue::Plan(Job& job) const
{
    const Pair& pair = job.pair;
    SeamBand::Renders renders;
    renders.mask = pair.mask ? pair.mask->data() : nullptr;
    renders.edgeMask = OrbPoissonBlendingRenderTask::EdgeMaskOf(pair.texels);
    renders.window = &pair.window;
    m_band.MakePlan(renders, job.plan);
    job.writes = job.plan.Result() == SeamBand::Outcome::Solved;
    if (!job.writes)
        return;
    const std::vector<uint32_t>& seam = job.plan.SeamPixels();
    job.sourceTexels.resize(seam.size());
    SeamBand::Window& gather = job.gather;
    // Starts inside out so that the first texel sets all four sides. Right and bottom are
    // exclusive: texel (7, 3) alone gives 7 to 8 and 3 to 4.
    gather.left = m_width;
    gather.top = m_height;
    gather.right = gather.bottom = 0;
    for (size_t k = 0; k < seam.size(); ++k) {
        const uint8_t* p = &pair.texels[size_t(seam[k]) * 4];
        int x = 0, y = 0;
        if (m_passes == 1) {
            x = p[0] | ((p[1] & 0x0f) << 8);
            y = p[2] | ((p[1] >> 4) << 8);
        } else {
            const uint8_t* q = pair.highTexels.size() == pair.texels.size() ? &pair.highTexels[size_t(seam[k]) * 4] : p;
            x = p[0] | (p[1] << 8);
            y = q[0] | (q[1] << 8);
        }
        // Finish uses these positions as indices without a check of its own, so a bad one has to
        // stop the job here.
        if (x >= m_width || y >= m_height) {
            // Only a render that went wrong names a texel outside the view.
            LogHub::Log(QStringLiteral("Seam blending: view %1's seam with view %2 read outside the view; not blended.")
                            .arg(pair.target)
                            .arg(pair.neighbour),
                        false);
            job.writes = false;
            return;
        }
        job.sourceTexels[k] = static_cast<uint32_t>(y) * static_cast<uint32_t>(m_width) + static_cast<uint32_t>(x);
        gather.left = std::min(gather.left, x);
        gather.right = std::max(gather.right, x + 1);
        gather.top = std::min(gather.top, y);
        gather.bottom = std::max(gather.bottom, y + 1);
    }
}

// The neighbour's colours are read now and not in Plan, so they include what the jobs this one
// waited for have written.
void SeamBlendQueue::Finish(Job& job) const
{
    std::vector<uint8_t> colours(job.sourceTexels.size() * 3);
    for (size_t k = 0; k < job.sourceTexels.size(); ++k)
        std::copy_n(&job.pair.neighbourPixels[size_t(job.sourceTexels[k]) * 4], 3, &colours[k * 3]);
    m_band.Finish(job.plan, job.pair.targetPixels, colours.data());
}

// Needs all earlier jobs planned, as it reads their windows. A job waits for an earlier one that
// writes the same area, writes what this one reads, or still has to read what this one will write.
// If job 0 blends view 2 and job 1 takes colours from that area for view 3, job 1 waits. Looking
// only backwards rules out circular waits.
void SeamBlendQueue::FindDependencies(size_t j)
{
    Job& job = m_jobs[j];
    job.dependenciesKnown = true;
    const int target = job.pair.target, neighbour = job.pair.neighbour;
    const SeamBand::Window& window = job.pair.window;
    for (size_t i = m_firstUnfinished; i < j; ++i) {
        const Job& earlier = m_jobs[i];
        if (!earlier.writes || earlier.state == State::Finished)
            continue;
        const bool sameTarget = earlier.pair.target == target && earlier.pair.window.Meets(window);
        const bool writesWhatItTakes = earlier.pair.target == neighbour && earlier.pair.window.Meets(job.gather);
        const bool takesWhatItWrites = earlier.pair.neighbour == target && earlier.gather.Meets(window);
        if (sameTarget || writesWhatItTakes || takesWhatItWrites)
            job.after.push_back(i);
    }
}

// The dependencies are found once, on the first call, and later calls only check whether those
// jobs have finished.
bool SeamBlendQueue::Ready(size_t j)
{
    Job& job = m_jobs[j];
    if (!job.dependenciesKnown)
        FindDependencies(j);
    for (size_t i : job.after)
        if (m_jobs[i].state != State::Finished)
            return false;
    job.after.clear(); // all finished: no need to look again
    return true;
}
