#pragma once

#include "Sources/Utils/Observers/ThreadSafeObserver.h"
#include "render/deviceupdater/DeviceFrameListeners.h"
#include "render/deviceupdater/TextureList.h"
#include "render/texture/ITextureUpdater.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class IRecDevice;
class QOpenGLTexture;
class RecFrame;
struct ComplexFrame;

namespace VexaRender {
class IRenderManager;
}

// Carries device frames into textures: for every device bound to it, frame
// listeners copy each arriving frame, on the device's own thread, into one
// texture per stream (colour, depth and, for complex-frame devices, the
// colour-to-depth map); views registered here hear when a texture had to be
// made again, and the renderer is asked for a frame in on-request mode.
//
// The GUI thread binds and unbinds devices and registers views; device
// threads deliver frames. A device's listeners never hold the listener map's
// lock and a list's node lock together.
class DeviceUpdater
{
public:
    using TextureInfo = DeviceTextureInfo;

    struct ListenersInfo
    {
        std::shared_ptr<DeviceFrameListener> colorListener;
        std::shared_ptr<DeviceFrameListener> depthListener;
        std::shared_ptr<DeviceComplexFrameListener> complexListener;
    };

    // The manager is not owned and outlives the feeder.
    explicit DeviceUpdater(VexaRender::IRenderManager* manager);
    ~DeviceUpdater();
    DeviceUpdater(const DeviceUpdater&) = delete;
    DeviceUpdater& operator=(const DeviceUpdater&) = delete;

    // Kinds 1-8 and 10 get a colour and a depth listener, 9 and 11 a
    // complex-frame listener; each gets its textures. Binding a device again
    // replaces its listeners. Other kinds and expired devices bind nothing.
    void SetDevice(std::weak_ptr<IRecDevice> device);
    void RemoveDevice(std::weak_ptr<IRecDevice> device);
    // Unbinds every device.
    void Reset();

    void AddView(std::weak_ptr<ITextureUpdater> view);
    void RemoveView(std::weak_ptr<ITextureUpdater> view);

    // With frames on demand a frame is taken only after RequestFrame, and
    // one request takes exactly one frame (of any bound device and stream).
    void SetFramesOnDemand(bool on) { m_framesOnDemand = on; }
    bool IsFramesOnDemand() const { return m_framesOnDemand; }
    // Whether a request was already pending.
    bool RequestFrame() { return m_frameRequested.exchange(true); }

    // The GPU textures (empty before their creation ran or for an unknown
    // device) and the feeder textures themselves.
    std::shared_ptr<QOpenGLTexture> GetColorTexture(std::weak_ptr<IRecDevice> device);
    std::shared_ptr<QOpenGLTexture> GetDepthTexture(std::weak_ptr<IRecDevice> device);
    std::shared_ptr<QOpenGLTexture> GetMapTexture(std::weak_ptr<IRecDevice> device);
    std::shared_ptr<RenderViewTexture> GetColorViewTexture(std::weak_ptr<IRecDevice> device);
    std::shared_ptr<RenderViewTexture> GetDepthViewTexture(std::weak_ptr<IRecDevice> device);
    std::shared_ptr<RenderViewTexture> GetMapViewTexture(std::weak_ptr<IRecDevice> device);

    // Device threads, from the listeners, while the producer holds the frame.
    void OnFrame(RecFrame* frame, bool isDepth, std::weak_ptr<IRecDevice> device);
    void OnComplexFrame(const ComplexFrame* frame, std::weak_ptr<IRecDevice> device);

    // Bound devices (entries of the listener map).
    int DeviceCount();

private:
    bool PassesGate();
    void Notify(int kind, const std::weak_ptr<IRecDevice>& device);
    void RequestRedraw();
    void PushTexture(TextureList& list, const std::string& deviceId);
    static std::shared_ptr<RenderViewTexture> Lookup(TextureList& list, const std::weak_ptr<IRecDevice>& device);

    VexaRender::IRenderManager* m_manager;
    TextureList m_colorTextures;
    TextureList m_depthTextures;
    TextureList m_mapTextures;
    std::map<std::string, std::shared_ptr<ListenersInfo>> m_listeners;
    vutil::ThreadSafeObserver<ITextureUpdater> m_views;
    std::atomic<bool> m_framesOnDemand{false};
    std::atomic<bool> m_frameRequested{false};
    std::mutex m_listenersLock;
};
