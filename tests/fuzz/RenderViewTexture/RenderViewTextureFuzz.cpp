// Device frames as the texture takes them in: byte 0 the pixel type, bytes
// 1 and 2 the width and height, the rest the picture (raw, or a JPEG file
// for pixel type 3). The GPU side is not reached; what is checked is the
// copy and the decode of whatever a device hands over.
#include "Sources/Device/RecFrame.h"
#include "render/core/IRenderManager.h"
#include "render/scheduler/IScheduler.h"
#include "render/texture/RenderViewTexture.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

class DroppingScheduler : public VexaRender::IScheduler
{
public:
    VexaRender::TaskHandle AddDrawTask(VexaRender::DrawTask, std::weak_ptr<VexaRender::TaskUserData>) override
    {
        return nullptr;
    }
    void RemoveDrawTask(VexaRender::TaskHandle) override {}
    void PostTask(VexaRender::PostedTask, std::weak_ptr<VexaRender::TaskUserData>) override {}
    VexaRender::TaskHandle AddPaintTask(VexaRender::PaintTask, std::weak_ptr<VexaRender::TaskUserData>) override
    {
        return nullptr;
    }
    void RemovePaintTask(VexaRender::TaskHandle) override {}
};

class NoGlManager : public VexaRender::IRenderManager
{
public:
    QOpenGLContext* GetContext() override { return nullptr; }
    VexaRender::IRenderWidget* GetRenderWidget() override { return nullptr; }
    unsigned int GetSurfaceFramebufferId() override { return 0; }
    VexaRender::IGeometryPool* GetGeometryPool() override { return nullptr; }
    VexaRender::IShadersPool* GetShadersPool() override { return nullptr; }
    VexaRender::ITexturePool* GetTexturePool() override { return nullptr; }
    VexaRender::IRenderObjectsPool* GetRenderObjectsPool() override { return nullptr; }
    VexaRender::IScenesPool* GetScenesPool() override { return nullptr; }
    VexaRender::IFramebuffersPool* GetFramebuffersPool() override { return nullptr; }
    VexaRender::IMultiView* GetMultiView() override { return nullptr; }
    VexaRender::IScheduler* GetScheduler() override { return &scheduler; }
    void StartRendering() override {}
    void StopRendering() override {}
    bool MakeCurrent() override { return false; }
    void SetUpdateMode(int) override {}
    int GetUpdateMode() override { return 2; }
    void SetUpdateInterval(int) override {}
    void RequestUpdate() override {}

    DroppingScheduler scheduler;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The JPEG reader is a plugin: found through the application's paths.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (size < 3)
        return 0;
    static NoGlManager manager;
    RenderViewTexture texture(&manager);
    RecFrameInfo info;
    info.Init("fuzz", data[1], data[2], data[0] % 8, RecFrameInfo::ColorStream);
    RecFrame frame;
    frame.SetFormat(nullptr, info);
    frame.SetData(data + 3, static_cast<int>(size - 3));
    texture.SetupForFrame(frame);
    texture.SetDataFromFrame(frame);
    texture.SetData(data + 3, static_cast<int>(size - 3), true);
    return 0;
}
