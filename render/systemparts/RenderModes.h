#pragma once

#include <atomic>

namespace VexaRender {
class IRenderManager;
}

// Which render mode the render widget shows. Switched on the GUI thread;
// the current index may be read from any thread.
class RenderModes
{
public:
    enum Index : int
    {
        NoMode = 0,
        SensorView = 1,
        Fusion = 8,
        Mesh = 10,
    };

    // The manager (not owned, may be null) is asked for a frame after a switch.
    explicit RenderModes(VexaRender::IRenderManager* manager = nullptr);

    void SetManager(VexaRender::IRenderManager* manager) { m_manager = manager; }

    void SwitchMode(int index);
    int GetCurrentModeIndex() const { return m_current; }
    // Switches made so far.
    int SwitchCount() const { return m_switches; }

private:
    VexaRender::IRenderManager* m_manager = nullptr;
    std::atomic<int> m_current{NoMode};
    std::atomic<int> m_switches{0};
};
