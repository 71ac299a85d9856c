#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QOpenGLTexture;

namespace VexaRender {
class IRenderManager;
class IFramebuffer;
class IScene;
struct TaskUserData;
} // namespace VexaRender

// An off-screen render of the texturing steps: a colour and a depth texture
// in a framebuffer, a scene the derived task fills, and the read-back of
// the colour buffer. Every operation runs its GL job either on the render
// thread (posted to the render scheduler; the caller blocks until it ran)
// or on the calling thread, which then owns the current context. A caller
// on the GUI thread always runs its jobs directly: it is the render thread.
class OrbTexturingBaseTask
{
public:
    using Job = std::function<void(VexaRender::IRenderManager*)>;

    explicit OrbTexturingBaseTask(bool onRenderThread);
    // Releases the GL objects through a last job.
    virtual ~OrbTexturingBaseTask();
    OrbTexturingBaseTask(const OrbTexturingBaseTask&) = delete;
    OrbTexturingBaseTask& operator=(const OrbTexturingBaseTask&) = delete;

    // False when the framebuffer is not complete (the task then has none)
    // or when there is no render system.
    virtual bool CreateTarget(int width, int height, int colourInternalFormat, int colourFormat, int colourType,
                              int depthInternalFormat, int depthFormat, int depthType);
    // Draws the scene into the target and hands the read-back colour
    // buffer (bottom row first) to OnPixels; without a target or a scene
    // nothing is drawn and OnPixels is not called.
    virtual void RenderAndRead();
    // The same, with `before` run in the render job ahead of the draw and
    // `after` once OnPixels returned: a derived task that switches its
    // scene per render needs no job of its own for it (each job is a round
    // trip to the render thread). Either may be empty.
    void RenderAndRead(const std::function<void()>& before, const std::function<void()>& after);
    // The texels [left, right) x [bottom, top) of the target, rows counted
    // from the bottom as the read-back stores them.
    struct ReadRegion
    {
        int left = 0, bottom = 0, right = 0, top = 0;
    };
    // The next renders read back only the region: the read-back buffer
    // keeps the whole frame's size and layout, and its bytes outside the
    // region are those it held before (zero in new room). For a caller
    // that knows which part of a large frame it will look at.
    void ReadOnlyRegion(const ReadRegion& region)
    {
        m_readRegion = region;
        m_readsRegion = true;
    }
    void ReadWholeFrames() { m_readsRegion = false; }
    // One render drawn and cleared inside `drawRegion` alone, whose
    // regions are each read back into their own buffer (sized to the whole
    // frame, its bytes outside the region kept) instead of going to
    // OnPixels; `before` and `after` as for RenderAndRead. For a caller
    // whose several draws lie apart in one frame: a render a region would
    // cost as many round trips.
    void RenderAndReadRegions(const std::function<void()>& before, const std::function<void()>& after,
                              const ReadRegion& drawRegion, const std::vector<ReadRegion>& regions,
                              const std::vector<std::vector<unsigned char>*>& into);
    // Drops the framebuffer, both textures and the scene.
    virtual void ReleaseTarget();
    virtual void OnPixels(const std::vector<unsigned char>& pixels) = 0;

    // Runs the job as the task was made to (it must end with SignalDone);
    // returns the job's result. False without running it when there is no
    // render system.
    bool Execute(const Job& job);
    bool HasRenderSystem() const;
    // Whether the render system's GL rasterises on the processor (Mesa's
    // llvmpipe, say): its renders then run on the cores a drawing of our
    // own would use. False without a render system. Asks the GL in a job.
    bool RendersInSoftware();
    // Whether a GL_RENDERER string names a software rasteriser.
    static bool IsSoftwareRenderer(const char* renderer);
    bool HasTarget() const { return m_framebuffer != nullptr; }
    int TargetWidth() const { return m_targetWidth; }
    int TargetHeight() const { return m_targetHeight; }

protected:
    void SignalDone(bool success);
    // In a render job: the scene drawn into the target, cleared and drawn
    // inside `clip` alone when one is given.
    void DrawScene(VexaRender::IRenderManager* manager, const ReadRegion* clip);
    // In a render job: the target's colour texels of the region into the
    // buffer, sized to the whole frame, its bytes outside the region kept.
    void ReadColorRegion(const ReadRegion& region, std::vector<unsigned char>& pixels);
    void ReleaseJob(VexaRender::IRenderManager* manager);
    // Where RenderAndRead reads the colour buffer into before OnPixels: a
    // buffer kept between renders, so that a frame of several megabytes is
    // neither allocated nor cleared per render. A task that keeps the pixels
    // may hand out its own vector and skip the copy.
    virtual std::vector<unsigned char>& ReadBackBuffer() { return m_readBack; }
    // The format and type the colour buffer is read back in: the target's
    // by default; a task that keeps fewer channels reads only those.
    virtual int ReadBackFormat() const { return m_colourFormat; }
    virtual int ReadBackType() const { return m_colourType; }

    bool m_onRenderThread = false;
    int m_targetWidth = 0;
    int m_targetHeight = 0;
    int m_colourInternalFormat = 0, m_colourFormat = 0, m_colourType = 0;
    int m_depthInternalFormat = 0, m_depthFormat = 0, m_depthType = 0;
    std::shared_ptr<QOpenGLTexture> m_colourTexture;
    std::shared_ptr<QOpenGLTexture> m_depthTexture;
    std::shared_ptr<VexaRender::IFramebuffer> m_framebuffer;
    std::shared_ptr<VexaRender::IScene> m_scene;

private:
    std::vector<unsigned char> m_readBack;
    ReadRegion m_readRegion;
    bool m_readsRegion = false;
    std::shared_ptr<VexaRender::TaskUserData> m_userData;
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_done = false;
    bool m_succeeded = false;
};
