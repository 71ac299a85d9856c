/*
 * Shares input making and point tests between lanes and the rendering thread under one mutex.
 * Views are claimed in index order by advancing m_next, and the slow work runs with the mutex
 * released. Waiters sleep on one condition variable and recheck their own condition when woken.
 */
#include "Sources/Mesh/Fusion/OcclusionShotsAhead.h"

bool OcclusionShotsAhead::MakeOne()
{
    std::unique_lock<std::mutex> hold(m_mutex);
    if (!MayMake())
        return false;
    Make(m_next++, hold);
    return true;
}

OrbDepthOccluding::Input& OcclusionShotsAhead::Take(size_t view)
{
    std::unique_lock<std::mutex> hold(m_mutex);
    // If m_next still equals the view, no lane has claimed it, so it is made here even beyond the
    // look-ahead limit.
    if (m_next == view)
        Make(m_next++, hold);
    m_changed.wait(hold, [&] { return bool(m_ready[view]); });
    // Moves the look-ahead window: after Take(0) m_taken is 1, so views 1 to 3 may be begun.
    m_taken = view + 1;
    m_changed.notify_all();
    return m_inputs[view];
}

void OcclusionShotsAhead::Return(size_t view)
{
    const std::lock_guard<std::mutex> hold(m_mutex);
    // Empties the slot that Take's reference points to, keeping its buffers for a later Make.
    m_room.push_back(std::move(m_inputs[view]));
    m_inputs[view] = OrbDepthOccluding::Input();
}

void OcclusionShotsAhead::PostTest(std::function<void()> test)
{
    EndTest();
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_test = std::move(test);
        m_testState = TestState::Posted;
    }
    m_changed.notify_all();
}

bool OcclusionShotsAhead::RunTest()
{
    std::unique_lock<std::mutex> hold(m_mutex);
    if (m_testState != TestState::Posted)
        return false;
    RunTest(hold);
    return true;
}

void OcclusionShotsAhead::EndTest()
{
    std::unique_lock<std::mutex> hold(m_mutex);
    if (m_testState == TestState::Posted)
        RunTest(hold);
    m_changed.wait(hold, [this] { return m_testState == TestState::None; });
}

void OcclusionShotsAhead::EndOfTests()
{
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_testsEnded = true;
    }
    m_changed.notify_all();
}

bool OcclusionShotsAhead::Done() const
{
    const std::lock_guard<std::mutex> hold(m_mutex);
    return m_next >= m_inputs.size() && m_testsEnded && m_testState == TestState::None;
}

void OcclusionShotsAhead::WaitForWork()
{
    std::unique_lock<std::mutex> hold(m_mutex);
    m_changed.wait(hold, [this] {
        return MayMake() || m_testState == TestState::Posted || (m_next >= m_inputs.size() && m_testsEnded);
    });
}

void OcclusionShotsAhead::Make(size_t view, std::unique_lock<std::mutex>& hold)
{
    OrbDepthOccluding::Input input;
    if (!m_room.empty()) {
        input = std::move(m_room.back());
        m_room.pop_back();
    }
    // The claim on m_next already keeps other threads off this view, so projecting and preparing
    // run without the lock.
    hold.unlock();
    if (m_project)
        m_project(view);
    const vmesh::Float3* corners = reinterpret_cast<const vmesh::Float3*>(m_projected[view].data());
    OrbDepthOccluding::PrepareInput(corners, m_triangles, m_width, m_height, m_forGpu, input);
    hold.lock();
    m_inputs[view] = std::move(input);
    m_ready[view] = true;
    m_changed.notify_all();
}

void OcclusionShotsAhead::RunTest(std::unique_lock<std::mutex>& hold)
{
    const std::function<void()> test = std::move(m_test);
    m_test = nullptr;
    // Running stops a second thread from starting the test and holds EndTest back until it has
    // finished.
    m_testState = TestState::Running;
    hold.unlock();
    test();
    hold.lock();
    m_testState = TestState::None;
    m_changed.notify_all();
}
