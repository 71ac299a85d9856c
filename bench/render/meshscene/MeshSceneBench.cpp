// Run under an X server:
//   xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX" build/bench/render/meshscene/bench_render_meshscene
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "render/core/RenderRegistry.h"
#include "render/handlers/SmoothEventHandler.h"
#include "render/meshresources/MeshRenderObject.h"
#include "render/meshresources/MeshRenderResources.h"
#include "render/meshscene/MeshSceneRenderer.h"
#include "render/objects/RenderObjects.h"
#include "render/scheduler/SchedulerImp.h"
#include "render/shaderspool/ShadersPool.h"
#include "render/system/RenderManager.h"

#include <QApplication>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QOpenGLVertexArrayObject>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <future>
#include <thread>

using namespace VexaRender;
namespace reg = RenderRegistry;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kGrid = 224; // 224 x 224 quads: 100,352 triangles

// A wavy sheet facing +z with texture coordinates over the whole sheet,
// every face on texture 0 (list 1).
OrbMesh WavySheet()
{
    OrbMesh mesh;
    // Both loops include the far edge, so 224 quads a side need 225 x 225 = 50,625 vertices and u
    // and v run from 0 to 1 inclusive.
    for (int j = 0; j <= kGrid; ++j)
        for (int i = 0; i <= kGrid; ++i) {
            const float u = float(i) / kGrid, v = float(j) / kGrid;
            mesh.AddPosition({u - 0.5f, v - 0.5f, 0.03f * std::sin(20.0f * u) * std::cos(15.0f * v)});
            // The same normal everywhere, not the slope of the waves, so the ripple shows in the
            // geometry but not in the shading normals.
            mesh.AddNormal({0, 0, 1});
            mesh.AddTexCoord(u, v);
            // The running number of this vertex, row by row. One position, one normal and one
            // texture coordinate are added per vertex, so the same index serves all three.
            const int32_t k = j * (kGrid + 1) + i;
            mesh.AddVertexRecord(k, k, k, -1);
        }
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            // The quad's corners: a and b on the lower row, c and d above them. The first quad has
            // 0, 1, 225 and 226. Both triangles run counter-clockwise seen from +z, the side the
            // normals face.
            const int32_t a = j * (kGrid + 1) + i, b = a + 1, c = a + kGrid + 1, d = c + 1;
            mesh.AddFace(a, b, d, 0);
            mesh.AddFace(a, d, c, 0);
        }
    return mesh;
}

// B, G, R, A pixels of a checker pattern.
std::vector<uint8_t> Checker(int size)
{
    std::vector<uint8_t> pixels(size_t(size) * size_t(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &pixels[(size_t(y) * size_t(size) + size_t(x)) * 4];
            // Squares of 32 pixels: the 64-pixel picture has 2 x 2 of them, the 1024-pixel one 32
            // x 32.
            const bool on = ((x / 32) + (y / 32)) % 2 == 0;
            p[0] = on ? 200 : 40;
            p[1] = 120;
            p[2] = on ? 40 : 200;
            p[3] = 255;
        }
    return pixels;
}

// The application, the render manager and the framebuffer every benchmark
// draws into; made once, on the first use.
struct Environment
{
    // The constructor runs once even when it fails, so a missing display is not tried again;
    // callers must test Ready() before they use any member.
    static Environment& Get()
    {
        static Environment environment;
        return environment;
    }
    bool Ready() const { return manager && target; }

    RenderManager* manager = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> target;
    std::shared_ptr<MeshRenderResources> resources;
    std::vector<RenderVertex> vertices; // the textured list, as uploaded
    std::vector<uint8_t> texturePixels;

private:
    Environment()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        // QApplication keeps references to argc and argv, so they are static like the application
        // itself.
        static int argc = 1;
        static char name[] = "bench_render_meshscene";
        static char* argv[] = {name, nullptr};
        static QApplication application(argc, argv);
        reg::CreateManagerList();
        manager = reg::CreateManager();
        if (!manager || !manager->MakeCurrent()) {
            // A manager without a current context is of no use here; null makes Ready() return
            // false and the benchmarks skip.
            manager = nullptr;
            return;
        }
        target = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight, QOpenGLFramebufferObject::Depth);
        texturePixels = Checker(1024);
        resources = std::make_shared<MeshRenderResources>(manager);
        resources->SetShots({ShotImage{64, 64, 0, Checker(64).data(), 0},
                             ShotImage{1024, 1024, 0, texturePixels.data(), 0}});
        resources->BuildFromOrbMesh(WavySheet(), 2, false);
        // A copy of the textured list, so that BM_DirectDrawArrays uploads the same vertices in
        // the same order as the renderer's mesh.
        vertices = resources->VertexLists()[1];
        resources->Upload();
    }
};

// A renderer of the mesh whose orbit camera has settled after two seconds of
// frames, so both benchmarks see the mesh from the same place.
struct SettledRenderer
{
    explicit SettledRenderer(Environment& env)
        : renderer(env.manager)
        , handler(std::make_shared<SmoothEventHandler>(OrbitControls()))
    {
        renderer.SetMesh(env.resources);
        renderer.MeshObject()->SetLighted(true);
        // The handler gets its viewport and the mesh's box before the renderer gets the handler,
        // so the frames below already move towards the fitted view.
        handler->SetViewport(kWidth, kHeight);
        handler->FitBox(env.resources->GetBoundsMin(), env.resources->GetBoundsMax());
        renderer.SetCameraHandler(handler);
        // Without these frames the camera could still be moving while a benchmark reads its
        // matrices or times its first frames.
        for (int frame = 0; frame < 120; ++frame)
            renderer.DrawFrame(1.0f / 60.0f);
    }
    MeshSceneRenderer renderer;
    std::shared_ptr<SmoothEventHandler> handler;
};

// Run in every pass of both drawing benchmarks, so both fill the same framebuffer and both pay for
// the binding. The context must be current before the framebuffer can be bound.
void BindTarget(Environment& env)
{
    env.manager->MakeCurrent();
    env.target->bind();
    env.manager->GetContext()->functions()->glViewport(0, 0, kWidth, kHeight);
}

void BM_MeshSceneRendererFrame(benchmark::State& state)
{
    Environment& env = Environment::Get();
    if (!env.Ready()) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    SettledRenderer settled(env);
    MeshSceneRenderer& renderer = settled.renderer;
    QOpenGLFunctions* gl = env.manager->GetContext()->functions();
    for (auto _ : state) {
        BindTarget(env);
        renderer.DrawFrame(1.0f / 60.0f);
        renderer.Scene()->Draw();
        // Waits for the GPU, as the direct benchmark does; otherwise the two times would cover
        // different amounts of the drawing.
        gl->glFinish();
    }
    // The list has no indices: each triangle takes three vertices of its own.
    state.counters["triangles"] = double(env.vertices.size() / 3);
}
BENCHMARK(BM_MeshSceneRendererFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same vertices and texture with the same program and uniforms, drawn by
// one bare glDrawArrays: the floor the renderer's frame is compared with.
void BM_DirectDrawArrays(benchmark::State& state)
{
    Environment& env = Environment::Get();
    if (!env.Ready()) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    env.manager->MakeCurrent();
    QOpenGLExtraFunctions* gl = env.manager->GetContext()->extraFunctions();
    const auto program = env.manager->GetShadersPool()->GetBuiltInProgram(BlinnTexturedProgram);
    const auto texture = env.resources->Textures().at(0);
    // Records the attribute layout once, so the loop only has to bind it. It must be bound before
    // the attribute calls below, and the buffer too, since each call ties its attribute to the
    // buffer bound at that moment.
    QOpenGLVertexArrayObject vao;
    vao.create();
    vao.bind();
    QOpenGLBuffer buffer(QOpenGLBuffer::VertexBuffer);
    buffer.create();
    buffer.bind();
    buffer.allocate(env.vertices.data(), int(env.vertices.size() * sizeof(RenderVertex)));
    const int stride = int(sizeof(RenderVertex));
    program->bind();
    program->enableAttributeArray("position");
    // The byte offsets repeat the layout of RenderVertex: four floats of position at 0, four of
    // normal at 16, two of texture coordinates at 32. They must change along with that struct.
    program->setAttributeBuffer("position", GL_FLOAT, 0, 4, stride);
    program->enableAttributeArray("normal");
    program->setAttributeBuffer("normal", GL_FLOAT, 16, 4, stride);
    program->enableAttributeArray("texCoord");
    program->setAttributeBuffer("texCoord", GL_FLOAT, 32, 2, stride);
    vao.release();

    // Built only for its settled camera; the matrices and the light direction are read once, so
    // the loop has no scene work in it.
    SettledRenderer settled(env);
    const QMatrix4x4 view = settled.renderer.Scene()->GetView();
    const QMatrix4x4 proj = settled.renderer.Scene()->GetProj();
    const QVector3D backward = settled.renderer.Scene()->GetLightDir();

    for (auto _ : state) {
        BindTarget(env);
        // Clearing and state are set inside the loop, so the floor stands for a whole frame and
        // not just the draw call.
        gl->glClearColor(1, 1, 1, 0);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl->glEnable(GL_DEPTH_TEST);
        gl->glEnable(GL_POLYGON_OFFSET_FILL);
        gl->glPolygonOffset(1, 1);
        program->bind();
        program->setUniformValue("local", QMatrix4x4());
        program->setUniformValue("world", QMatrix4x4());
        program->setUniformValue("view", view);
        program->setUniformValue("proj", proj);
        program->setUniformValue("lightDir", backward);
        program->setUniformValue("viewDir", backward);
        program->setUniformValue("ambientColor", QVector4D(0.3f, 0.3f, 0.45f, 1));
        program->setUniformValue("diffuseColor", QVector4D(0.6f, 0.6f, 0.3f, 0));
        program->setUniformValue("specColor", QVector4D(0, 0, 0, 32));
        // The sampler reads texture unit 0, the unit the texture is bound to on the next line.
        program->setUniformValue("slot0", 0);
        texture->bind(0);
        vao.bind();
        gl->glDrawArrays(GL_TRIANGLES, 0, GLsizei(env.vertices.size()));
        vao.release();
        gl->glFinish();
    }
    // The context is shared with the other benchmarks, so the offset must not stay switched on.
    gl->glDisable(GL_POLYGON_OFFSET_FILL);
    buffer.destroy();
    vao.destroy();
    state.counters["triangles"] = double(env.vertices.size() / 3);
}
BENCHMARK(BM_DirectDrawArrays)->Unit(benchmark::kMillisecond)->UseRealTime();

// A worker thread posts a render task and waits for it, while the render
// thread runs the scheduler's posted-task pass as each frame starts.
void BM_WorkerPostedTaskLatency(benchmark::State& state)
{
    Environment& env = Environment::Get();
    if (!env.Ready()) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    // The cast is unchecked: it relies on the manager's scheduler really being a SchedulerImp.
    auto* scheduler = static_cast<SchedulerImp*>(env.manager->GetScheduler());
    // The task receives only a weak_ptr, so this owner stays in scope until the worker has been
    // joined.
    auto data = std::make_shared<TaskUserData>();
    std::mutex lock;
    std::condition_variable changed;
    // post and quit are read and written under the lock; done is atomic because the render thread
    // polls it without the lock.
    bool post = false, quit = false;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        std::unique_lock<std::mutex> hold(lock);
        while (true) {
            // The condition is tested before sleeping, so a request made before the worker gets
            // here, or while it is between done = true and taking the lock again, is not lost.
            changed.wait(hold, [&] { return post || quit; });
            if (quit)
                return;
            // Cleared under the lock, so one request leads to exactly one task.
            post = false;
            hold.unlock();
            // The task holds this promise by reference, so the worker must not leave this pass
            // before the task has run; finished.wait() keeps it here.
            std::promise<void> ran;
            std::future<void> finished = ran.get_future();
            scheduler->PostTask(
                [&ran](IRenderManager* manager, std::weak_ptr<TaskUserData>) {
                    manager->GetContext()->functions()->glFlush();
                    ran.set_value();
                },
                data);
            finished.wait();
            // Set only after the worker has woken up, so the measured time covers the whole round
            // trip: waking the worker, posting, running the task and waking the worker again.
            done = true;
            hold.lock();
        }
    });
    for (auto _ : state) {
        // Must come before the request: reset afterwards, it could wipe out the worker's answer
        // and the loop below would never end.
        done = false;
        {
            std::lock_guard<std::mutex> hold(lock);
            post = true;
        }
        changed.notify_one();
        // Polls rather than sleeps, because the worker is waiting for a task that runs only when
        // this thread calls RunPostedTasks.
        while (!done)
            scheduler->RunPostedTasks();
    }
    {
        // The worker must be told to quit and then joined, since destroying a std::thread that is
        // still joinable ends the process.
        std::lock_guard<std::mutex> hold(lock);
        quit = true;
    }
    changed.notify_one();
    worker.join();
}
BENCHMARK(BM_WorkerPostedTaskLatency)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
