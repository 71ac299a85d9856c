#pragma once

#include "Sources/Mesh/Fusion/OrbDepthOccluding.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

// The lanes' part of the occlusion's renders. The shots' inputs are made
// a few shots ahead of the renders, which take them in order on the
// calling thread: making one (projecting the shot's corners when asked,
// then the occluder's input from them) is a pure function of the shot, and
// on the rendering thread it stood between one render and the next. The
// points test against a render's image runs on a lane while the next shot
// is uploaded and drawn, and ends before that render's pixels replace the
// image.
class OcclusionShotsAhead
{
public:
    // project(v) fills projected[v] first, when given.
    OcclusionShotsAhead(const std::vector<std::vector<float>>& projected, std::function<void(size_t)> project, int triangles,
               int width, int height, bool forGpu)
        : m_projected(projected), m_project(std::move(project)), m_triangles(triangles), m_width(width),
          m_height(height), m_forGpu(forGpu), m_inputs(projected.size()), m_ready(projected.size(), false)
    {
    }
    // Makes the next input if it may be made now; false when none may.
    bool MakeOne();
    // The renders' turn at view v (in order): its input, made here if no
    // lane has begun it. Give the room back (Return) once it is set.
    OrbDepthOccluding::Input& Take(size_t view);
    void Return(size_t view);
    // The test of the last render's image, for a lane to run; the one
    // posted before it ends first.
    void PostTest(std::function<void()> test);
    // Runs the posted test if no lane has begun it; false when there is none.
    bool RunTest();
    // Ends the posted test: runs it here, or waits for the lane running it.
    void EndTest();
    // No test follows.
    void EndOfTests();
    // Nothing is left for a lane: every input is claimed, no test follows.
    bool Done() const;
    // Waits until there is something for a lane, or nothing is left.
    void WaitForWork();

private:
    // Three ahead keep an input ready while the other lanes filter shots;
    // each holds a shot's corners twice over.
    static constexpr size_t kMostAhead = 3;
    enum class TestState { None, Posted, Running };

    bool MayMake() const { return m_next < m_inputs.size() && m_next < m_taken + kMostAhead; }
    void Make(size_t view, std::unique_lock<std::mutex>& hold);
    void RunTest(std::unique_lock<std::mutex>& hold);

    const std::vector<std::vector<float>>& m_projected;
    const std::function<void(size_t)> m_project;
    const int m_triangles, m_width, m_height;
    const bool m_forGpu;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<OrbDepthOccluding::Input> m_inputs;
    std::vector<char> m_ready;
    std::vector<OrbDepthOccluding::Input> m_room;
    size_t m_next = 0, m_taken = 0;
    std::function<void()> m_test;
    TestState m_testState = TestState::None;
    bool m_testsEnded = false;
};

