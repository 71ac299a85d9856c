/*
 * Runs the GL work of an off-screen render as jobs, either directly or posted to the render
 * scheduler while the caller waits. Execute clears the result flags, runs or posts the job and
 * returns what the job passed to SignalDone. CreateTarget must succeed and a scene be set before a
 * render draws anything; the render jobs then draw, read back and call the hooks. The result flags
 * are shared by the whole task, so Execute calls on one task must not overlap.
 */
#include "Sources/Mesh/TexturingTasks/OrbTexturingBaseTask.h"

#include "Sources/Mesh/TexturingTasks/RenderTaskPump.h"

#include "render/core/IRenderManager.h"
#include "render/framebuffers/Framebuffer.h"
#include "render/framebuffers/FramebuffersPool.h"
#include "render/objects/RenderObjects.h"
#include "render/scheduler/IScheduler.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "render/texturepool/TexturePool.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLTexture>
#include <QThread>

#include <algorithm>

namespace {

// The GetUpdateMode value for which Execute also requests an update after posting a job.
constexpr int kOnDemandUpdates = 2;

// Without an application object this is false, so Execute then posts the jobs of a render-thread
// task.
bool OnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

std::shared_ptr<QOpenGLTexture> MakeTexture(VexaRender::IRenderManager* manager, int width, int height,
                                            int internalFormat, int format, int type)
{
    // Size and format have to be set before allocateStorage, which fixes them. Nearest filtering
    // needs no mipmaps, so the single level allocated here is enough.
    std::shared_ptr<QOpenGLTexture> texture = manager->GetTexturePool()->CreateTexture(QOpenGLTexture::Target2D);
    if (!texture)
        return nullptr;
    texture->setSize(width, height, 1);
    texture->setFormat(static_cast<QOpenGLTexture::TextureFormat>(internalFormat));
    texture->allocateStorage(static_cast<QOpenGLTexture::PixelFormat>(format),
                             static_cast<QOpenGLTexture::PixelType>(type));
    texture->setMinMagFilters(QOpenGLTexture::Nearest, QOpenGLTexture::Nearest);
    texture->setWrapMode(QOpenGLTexture::ClampToEdge);
    return texture;
}

} // namespace

OrbTexturingBaseTask::OrbTexturingBaseTask(bool onRenderThread)
    : m_onRenderThread(onRenderThread), m_userData(std::make_shared<VexaRender::TaskUserData>())
{
    m_userData->owner = this;
}

OrbTexturingBaseTask::~OrbTexturingBaseTask()
{
    // The textures are tested as well as the framebuffer, because a failed CreateTarget can leave
    // them behind without one. The derived part is already destroyed here, so the job may use only
    // this class's own members.
    if (m_framebuffer || m_colourTexture || m_depthTexture || m_scene)
        Execute([this](VexaRender::IRenderManager* manager) { ReleaseJob(manager); });
    // Whatever no job could release (no render system) goes here.
    m_scene.reset();
    m_framebuffer.reset();
    m_colourTexture.reset();
    m_depthTexture.reset();
}

bool OrbTexturingBaseTask::HasRenderSystem() const { return RenderSystem::Instance().Manager() != nullptr; }

bool OrbTexturingBaseTask::IsSoftwareRenderer(const char* renderer)
{
    if (!renderer)
        return false;
    // Lower-casing lets the names match in any case and anywhere in the string: "Mesa LLVMpipe"
    // contains "llvmpipe" and gives true.
    const QByteArray name = QByteArray(renderer).toLower();
    for (const char* software : {"llvmpipe", "softpipe", "software rasterizer", "swiftshader"})
        if (name.contains(software))
            return true;
    return false;
}

bool OrbTexturingBaseTask::RendersInSoftware()
{
    return Execute([this](VexaRender::IRenderManager* manager) {
        // If the context cannot be made current the name stays null, which IsSoftwareRenderer
        // answers with false.
        QOpenGLContext* context = manager->MakeCurrent() ? manager->GetContext() : nullptr;
        const GLubyte* renderer = context ? context->functions()->glGetString(GL_RENDERER) : nullptr;
        SignalDone(IsSoftwareRenderer(reinterpret_cast<const char*>(renderer)));
    });
}

void OrbTexturingBaseTask::SignalDone(bool success)
{
    {
        // Both flags change under the mutex, so the waiting thread in Execute cannot miss them
        // between its test and its sleep.
        std::lock_guard<std::mutex> hold(m_mutex);
        m_done = true;
        m_succeeded = success;
    }
    m_condition.notify_all();
    rendertaskpump::Notify();
}

bool OrbTexturingBaseTask::Execute(const Job& job)
{
    VexaRender::RenderManager* manager = RenderSystem::Instance().Manager();
    if (!manager)
        return false;
    {
        // Reset before the job starts: done after posting, it could wipe out the signal of a job
        // that had already finished. The lock ends with this block because SignalDone takes the
        // same non-recursive mutex, also when the job runs directly below.
        std::lock_guard<std::mutex> hold(m_mutex);
        m_done = false;
        m_succeeded = false;
    }
    // The GUI thread never posts, as it would then block waiting for a job that it has to run
    // itself.
    if (!m_onRenderThread || OnGuiThread()) {
        job(manager);
    } else {
        // The caller stays blocked until the job signals, so the task and whatever the job
        // captured by reference outlive it; the weak pointer can be ignored.
        manager->GetScheduler()->PostTask(
            [job](VexaRender::IRenderManager* renderManager, std::weak_ptr<VexaRender::TaskUserData>) {
                job(renderManager);
            },
            m_userData);
        if (manager->GetUpdateMode() == kOnDemandUpdates)
            manager->RequestUpdate();
        // A pass of its own, so the job also runs while rendering is
        // stopped; and a GUI thread waiting for this worker serves it.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { rendertaskpump::RunPostedJobsHere(); }, Qt::QueuedConnection);
        rendertaskpump::Notify();
        std::unique_lock<std::mutex> hold(m_mutex);
        // The predicate covers a job that finished before the wait began, and spurious wake-ups. A
        // posted job that never calls SignalDone would keep the caller here for good.
        m_condition.wait(hold, [this] { return m_done; });
    }
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_succeeded;
}

bool OrbTexturingBaseTask::CreateTarget(int width, int height, int colourInternalFormat, int colourFormat,
                                        int colourType, int depthInternalFormat, int depthFormat, int depthType)
{
    // Stored before the job runs, and kept if it fails. The colour format and type are also the
    // default read-back format and type.
    m_targetWidth = width;
    m_targetHeight = height;
    m_colourInternalFormat = colourInternalFormat;
    m_colourFormat = colourFormat;
    m_colourType = colourType;
    m_depthInternalFormat = depthInternalFormat;
    m_depthFormat = depthFormat;
    m_depthType = depthType;
    return Execute([this](VexaRender::IRenderManager* manager) {
        if (!manager->MakeCurrent() || m_targetWidth <= 0 || m_targetHeight <= 0) {
            SignalDone(false);
            return;
        }
        m_colourTexture = MakeTexture(manager, m_targetWidth, m_targetHeight, m_colourInternalFormat, m_colourFormat, m_colourType);
        m_depthTexture = MakeTexture(manager, m_targetWidth, m_targetHeight, m_depthInternalFormat, m_depthFormat, m_depthType);
        m_framebuffer = manager->GetFramebuffersPool()->CreateFramebuffer();
        if (m_framebuffer && m_colourTexture && m_depthTexture) {
            m_framebuffer->AttachColorTexture(0, m_colourTexture);
            m_framebuffer->AttachDepthTexture(m_depthTexture);
        }
        // The null tests come first, so IsComplete is only asked of an existing framebuffer.
        if (!m_framebuffer || !m_colourTexture || !m_depthTexture || !m_framebuffer->IsComplete()) {
            // With the framebuffer gone HasTarget is false and renders skip their draw. The
            // textures stay until the next creation or release replaces or drops them.
            m_framebuffer.reset();
            SignalDone(false);
            return;
        }
        SignalDone(true);
    });
}

void OrbTexturingBaseTask::RenderAndRead() { RenderAndRead({}, {}); }

void OrbTexturingBaseTask::DrawScene(VexaRender::IRenderManager* manager, const ReadRegion* clip)
{
    VexaRender::IFramebuffersPool* pool = manager->GetFramebuffersPool();
    pool->SetTarget(m_framebuffer);
    // Only the region is cleared and drawn: the read-back looks at nothing
    // else, and a software GL's cost grows with the pixels it touches.
    QOpenGLContext* context = manager->GetContext();
    QOpenGLFunctions* gl = clip && context ? context->functions() : nullptr;
    if (gl) {
        gl->glEnable(GL_SCISSOR_TEST);
        // GL takes a corner and a size: left 8, right 24, bottom 4, top 12 gives 16 x 8 at (8, 4).
        // An inverted region becomes empty, since GL rejects negative sizes.
        gl->glScissor(clip->left, clip->bottom, std::max(0, clip->right - clip->left), std::max(0, clip->top - clip->bottom));
    }
    m_scene->Draw();
    // Scissoring is context state and would clip later draws of other code too.
    if (gl)
        gl->glDisable(GL_SCISSOR_TEST);
    pool->ResetTarget();
}

void OrbTexturingBaseTask::ReadColorRegion(const ReadRegion& region, std::vector<unsigned char>& pixels)
{
    // Sizes are passed on unclamped, so right and top must not lie below left and bottom.
    m_framebuffer->ReadColorRegion(0, region.left, region.bottom, region.right - region.left, region.top - region.bottom,
                                   ReadBackFormat(), ReadBackType(), pixels);
}

void OrbTexturingBaseTask::RenderAndRead(const std::function<void()>& before, const std::function<void()>& after)
{
    Execute([this, &before, &after](VexaRender::IRenderManager* manager) {
        if (before)
            before();
        if (m_framebuffer && m_scene && manager->MakeCurrent()) {
            // The same region limits the draw and the read-back, so no texel is read that this
            // render did not cover.
            DrawScene(manager, m_readsRegion ? &m_readRegion : nullptr);
            std::vector<unsigned char>& pixels = ReadBackBuffer();
            if (m_readsRegion)
                ReadColorRegion(m_readRegion, pixels);
            else
                m_framebuffer->ReadColorPixels(0, ReadBackFormat(), ReadBackType(), pixels);
            OnPixels(pixels);
        }
        // Runs even when the draw was skipped, so it can undo what `before` switched.
        if (after)
            after();
        SignalDone(true);
    });
}

void OrbTexturingBaseTask::RenderAndReadRegions(const std::function<void()>& before, const std::function<void()>& after,
                                                const ReadRegion& drawRegion, const std::vector<ReadRegion>& regions,
                                                const std::vector<std::vector<unsigned char>*>& into)
{
    Execute([&](VexaRender::IRenderManager* manager) {
        if (before)
            before();
        if (m_framebuffer && m_scene && manager->MakeCurrent()) {
            DrawScene(manager, &drawRegion);
            // Regions and buffers pair up by index, and the shorter list decides: three regions
            // with two buffers read the first two. A null buffer skips its region.
            for (size_t k = 0; k < regions.size() && k < into.size(); ++k)
                if (into[k])
                    ReadColorRegion(regions[k], *into[k]);
        }
        if (after)
            after();
        SignalDone(true);
    });
}

void OrbTexturingBaseTask::ReleaseJob(VexaRender::IRenderManager* manager)
{
    // GL objects can only be deleted with their context current, so this precedes the resets. The
    // target's size and formats keep their last values.
    manager->MakeCurrent();
    m_readBack = {};
    m_framebuffer.reset();
    m_colourTexture.reset();
    m_depthTexture.reset();
    m_scene.reset();
    SignalDone(true);
}

void OrbTexturingBaseTask::ReleaseTarget()
{
    Execute([this](VexaRender::IRenderManager* manager) { ReleaseJob(manager); });
}
