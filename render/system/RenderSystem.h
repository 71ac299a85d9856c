#pragma once

#include <memory>

class RenderManager;

// The process-wide render system: so far its render manager, which owns the
// shared OpenGL context. Views and the scene's other parts join it with the
// renderer. GUI thread only.
class RenderSystem
{
public:
    static RenderSystem& Instance();

    RenderSystem();
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Creates the parts; a part that cannot be made stays absent, which
    // Check reports. Initialising again first releases the old parts.
    void Init();
    // Every part exists and the context answers: it becomes current and
    // names its version.
    bool Check();
    // Releases the parts in reverse order of creation.
    void Release();

    // Null before Init and after Release.
    RenderManager* Manager() const;

private:
    std::unique_ptr<RenderManager> m_manager;
};
