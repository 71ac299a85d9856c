/*
 * Binds devices by identifier and turns their frames into texture uploads. SetDevice creates the
 * textures and the listeners; the listeners then call OnFrame or OnComplexFrame on device threads,
 * which pass the on-demand gate, find the texture in its list, set it up again if the frame no
 * longer fits, upload the data and ask for a redraw. The listener map has its own mutex and the
 * texture lists lock per entry. Unbinding destroys the listeners first and the textures after
 * them, outside the map's mutex, because unregistering can wait for a delivery that is still using
 * a list.
 */
#include "render/deviceupdater/DeviceUpdater.h"

#include "Sources/Device/ComplexFrame.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecFrame.h"
#include "render/core/IRenderManager.h"

#include <QOpenGLTexture>

namespace {

enum BindKind
{
    BindNothing,
    BindStreams,
    BindComplex,
};

// Sorts a device kind by the way it delivers frames: 10 gives separate streams, 9 and 11 give
// complex frames, and 0 or 12 bind nothing.
BindKind BindKindOf(std::int32_t kind)
{
    if ((kind >= 1 && kind <= 8) || kind == 10)
        return BindStreams;
    if (kind == 9 || kind == 11)
        return BindComplex;
    return BindNothing;
}

std::string IdentifierOf(IRecDevice& device)
{
    const RecDeviceInfo* info = device.GetDeviceInfo();
    return info ? info->Identifier() : std::string();
}

// Sides above 0 and byte counts that hold exactly the pixels the textures
// upload. The colour is 3 bytes a pixel from a live camera and 4 from a
// recorded stream.
bool IsWellFormed(const ComplexFrame& frame)
{
    if (frame.colourWidth <= 0 || frame.colourHeight <= 0 || frame.depthWidth <= 0 || frame.depthHeight <= 0)
        return false;
    // Widened to 64 bits before multiplying, so large sides cannot overflow. A 640x480 colour
    // image has 307200 pixels and passes with 921600 or 1228800 bytes; its map, sized by the
    // colour image, needs 2457600, and a 320x240 depth image needs 153600.
    const std::int64_t colourPixels = std::int64_t(frame.colourWidth) * frame.colourHeight;
    const std::int64_t depthPixels = std::int64_t(frame.depthWidth) * frame.depthHeight;
    const bool colourOk = frame.colourBytes == colourPixels * 3 || frame.colourBytes == colourPixels * 4;
    return colourOk && frame.depthBytes == depthPixels * 2 && frame.inverseUVBytes == colourPixels * 8
        && frame.colour && frame.depth;
}

} // namespace

DeviceUpdater::DeviceUpdater(VexaRender::IRenderManager* manager)
    : m_manager(manager)
{
}

DeviceUpdater::~DeviceUpdater()
{
    // Reset ends the deliveries, so no device thread is still notifying views when their list is
    // cleared.
    Reset();
    m_views.Clear();
}

// No size is given here: the first frame that does not fit the texture sets it up in OnFrame or
// OnComplexFrame.
void DeviceUpdater::PushTexture(TextureList& list, const std::string& deviceId)
{
    auto info = std::make_shared<TextureInfo>();
    info->deviceId = deviceId;
    info->texture = std::make_shared<RenderViewTexture>(m_manager);
    list.PushFront(std::move(info));
}

void DeviceUpdater::SetDevice(std::weak_ptr<IRecDevice> device)
{
    std::shared_ptr<IRecDevice> live = device.lock();
    if (!live || !live->GetDeviceInfo())
        return;
    const std::int32_t kind = live->GetDeviceInfo()->Kind();
    const std::string id = IdentifierOf(*live);
    // The listeners register themselves as they are constructed, so frames may arrive before the
    // map holds them. Delivery does not use the map, only the texture lists.
    auto listeners = std::make_shared<ListenersInfo>();
    switch (BindKindOf(kind)) {
    case BindStreams:
        // The textures first, so the first frames find them.
        PushTexture(m_colorTextures, id);
        PushTexture(m_depthTextures, id);
        listeners->colorListener = std::make_shared<DeviceFrameListener>(device, this, false);
        listeners->depthListener = std::make_shared<DeviceFrameListener>(device, this, true);
        break;
    case BindComplex:
        PushTexture(m_colorTextures, id);
        PushTexture(m_depthTextures, id);
        PushTexture(m_mapTextures, id);
        listeners->complexListener = std::make_shared<DeviceComplexFrameListener>(device, this);
        break;
    case BindNothing: return;
    }
    std::shared_ptr<ListenersInfo> replaced;
    {
        std::lock_guard<std::mutex> lock(m_listenersLock);
        std::shared_ptr<ListenersInfo>& slot = m_listeners[id];
        // For an identifier not bound before, the map has just made an empty slot and there is
        // nothing to release; otherwise this takes the old listeners out, to be destroyed after
        // the lock ends.
        replaced = std::move(slot);
        slot = std::move(listeners);
    }
    // Released outside the map's lock: unregistering waits for a delivery.
    replaced.reset();
}

void DeviceUpdater::RemoveDevice(std::weak_ptr<IRecDevice> device)
{
    std::shared_ptr<IRecDevice> live = device.lock();
    if (!live)
        return;
    // The map and the lists are keyed by identifier, which has to be read from a live device.
    const std::string id = IdentifierOf(*live);
    std::shared_ptr<ListenersInfo> removed;
    {
        std::lock_guard<std::mutex> lock(m_listenersLock);
        auto it = m_listeners.find(id);
        if (it != m_listeners.end()) {
            removed = std::move(it->second);
            m_listeners.erase(it);
        }
    }
    // Destroyed before the textures are removed, so a delivery in progress finishes against
    // entries that still exist.
    removed.reset();
    // Removes every entry of the identifier, including older ones hidden by binding the device
    // again.
    m_colorTextures.Remove(id);
    m_depthTextures.Remove(id);
    m_mapTextures.Remove(id);
}

void DeviceUpdater::Reset()
{
    // The listeners go first: their destruction waits for deliveries in
    // progress, which still reach the lists.
    std::map<std::string, std::shared_ptr<ListenersInfo>> listeners;
    {
        std::lock_guard<std::mutex> lock(m_listenersLock);
        // The swap empties the map in one step under the lock and leaves the slow part, destroying
        // the listeners, for after it.
        listeners.swap(m_listeners);
    }
    listeners.clear();
    m_colorTextures.Clear();
    m_depthTextures.Clear();
    m_mapTextures.Clear();
}

int DeviceUpdater::DeviceCount()
{
    std::lock_guard<std::mutex> lock(m_listenersLock);
    return static_cast<int>(m_listeners.size());
}

void DeviceUpdater::AddView(std::weak_ptr<ITextureUpdater> view)
{
    m_views.Add(std::move(view));
}

void DeviceUpdater::RemoveView(std::weak_ptr<ITextureUpdater> view)
{
    m_views.Remove(std::move(view));
}

// The result shares ownership, so a texture handed out here stays alive for its holder even after
// RemoveDevice drops the entry.
std::shared_ptr<RenderViewTexture> DeviceUpdater::Lookup(TextureList& list, const std::weak_ptr<IRecDevice>& device)
{
    std::shared_ptr<IRecDevice> live = device.lock();
    if (!live)
        return nullptr;
    std::shared_ptr<TextureInfo> info = list.Find(IdentifierOf(*live));
    return info ? info->texture : nullptr;
}

std::shared_ptr<RenderViewTexture> DeviceUpdater::GetColorViewTexture(std::weak_ptr<IRecDevice> device)
{
    return Lookup(m_colorTextures, device);
}

std::shared_ptr<RenderViewTexture> DeviceUpdater::GetDepthViewTexture(std::weak_ptr<IRecDevice> device)
{
    return Lookup(m_depthTextures, device);
}

std::shared_ptr<RenderViewTexture> DeviceUpdater::GetMapViewTexture(std::weak_ptr<IRecDevice> device)
{
    return Lookup(m_mapTextures, device);
}

std::shared_ptr<QOpenGLTexture> DeviceUpdater::GetColorTexture(std::weak_ptr<IRecDevice> device)
{
    auto texture = GetColorViewTexture(std::move(device));
    return texture ? texture->GetTexture() : nullptr;
}

std::shared_ptr<QOpenGLTexture> DeviceUpdater::GetDepthTexture(std::weak_ptr<IRecDevice> device)
{
    auto texture = GetDepthViewTexture(std::move(device));
    return texture ? texture->GetTexture() : nullptr;
}

std::shared_ptr<QOpenGLTexture> DeviceUpdater::GetMapTexture(std::weak_ptr<IRecDevice> device)
{
    auto texture = GetMapViewTexture(std::move(device));
    return texture ? texture->GetTexture() : nullptr;
}

bool DeviceUpdater::PassesGate()
{
    // The exchange tests and consumes the request in one atomic step, so two device threads cannot
    // both take a frame for it. With frames on demand off the exchange is not reached, and a
    // pending request stays set.
    return !m_framesOnDemand || m_frameRequested.exchange(false);
}

// Runs on the thread that delivered the frame, so a view's UpdateTexture is called on a device
// thread, not on the GUI thread.
void DeviceUpdater::Notify(int kind, const std::weak_ptr<IRecDevice>& device)
{
    m_views.ForEachLive([kind, &device](ITextureUpdater& view) { view.UpdateTexture(kind, device); });
}

void DeviceUpdater::RequestRedraw()
{
    if (m_manager && m_manager->GetUpdateMode() == VexaRender::OnDemand)
        m_manager->RequestUpdate();
}

void DeviceUpdater::OnFrame(RecFrame* frame, bool isDepth, std::weak_ptr<IRecDevice> device)
{
    if (!frame || !PassesGate())
        return;
    // No strong reference on the device's own frame thread: holding the last
    // one there would destroy the device inside its own callback, whose
    // teardown waits for that very callback to end. The device outlives the
    // call anyway, since its destruction waits for its frame threads.
    IRecDevice* owner = frame->Owner();
    std::shared_ptr<IRecDevice> held; // only for a frame that names no owner
    if (!owner) {
        held = device.lock();
        owner = held.get();
    }
    // The frame may still name its owner while the last strong reference is already gone; the
    // expired check drops frames of a device that is being destroyed.
    if (!owner || device.expired())
        return;
    TextureList& list = isDepth ? m_depthTextures : m_colorTextures;
    // An identifier without an entry makes Apply do nothing. Otherwise the entry's lock is held
    // through set-up and upload, so uploads to one texture do not overlap.
    list.Apply(IdentifierOf(*owner), [&](TextureInfo& info) {
        if (!info.texture)
            return;
        // Set-up comes before the upload, so the data meets a texture of its own layout. If a
        // stream goes from 640x480 to 1280x720, the first larger frame sets the texture up and
        // notifies the views; the frames after it only upload.
        if (!info.texture->IsCompatible(*frame)) {
            info.texture->SetupForFrame(*frame);
            // Called with the entry's lock held: a view must not look up this same texture from
            // inside UpdateTexture, as the lock is not recursive.
            Notify(isDepth ? ITextureUpdater::DepthTexture : ITextureUpdater::ColorTexture, device);
        }
        info.texture->SetDataFromFrame(*frame);
    });
    RequestRedraw();
}

void DeviceUpdater::OnComplexFrame(const ComplexFrame* frame, std::weak_ptr<IRecDevice> device)
{
    if (!frame || !PassesGate())
        return;
    std::shared_ptr<IRecDevice> live = device.lock();
    if (!live)
        return;
    if (IsWellFormed(*frame)) {
        const std::string id = IdentifierOf(*live);
        // Gathers the outcome of all three textures, so the views hear at most once a frame, and
        // only after the entry locks are released.
        bool recreated = false;
        const int colourPixels = frame->colourWidth * frame->colourHeight;
        m_colorTextures.Apply(id, [&](TextureInfo& info) {
            if (!info.texture)
                return;
            if (!info.texture->HasSize(frame->colourWidth, frame->colourHeight)) {
                // Bytes a pixel come from the frame itself: 921600 bytes over 307200 pixels give
                // 3, and 1228800 give 4. IsWellFormed has ruled out a zero divisor and a
                // remainder.
                info.texture->SetupColor(frame->colourWidth, frame->colourHeight, frame->colourBytes / colourPixels);
                recreated = true;
            }
            info.texture->SetData(frame->colour, frame->colourBytes, false);
        });
        m_depthTextures.Apply(id, [&](TextureInfo& info) {
            if (!info.texture)
                return;
            if (!info.texture->HasSize(frame->depthWidth, frame->depthHeight)) {
                info.texture->SetupDepth16(frame->depthWidth, frame->depthHeight);
                recreated = true;
            }
            info.texture->SetData(reinterpret_cast<const std::uint8_t*>(frame->depth), frame->depthBytes, false);
        });
        // A frame may come without a map; the map texture then keeps its earlier content. The map
        // has one entry for each colour pixel, hence the colour size below.
        if (frame->inverseUVMap) {
            m_mapTextures.Apply(id, [&](TextureInfo& info) {
                if (!info.texture)
                    return;
                if (!info.texture->HasSize(frame->colourWidth, frame->colourHeight)) {
                    info.texture->SetupColorToDepthMap(frame->colourWidth, frame->colourHeight);
                    recreated = true;
                }
                info.texture->SetData(reinterpret_cast<const std::uint8_t*>(frame->inverseUVMap),
                                      frame->inverseUVBytes, false);
            });
        }
        if (recreated)
            Notify(ITextureUpdater::ComplexTextures, device);
    }
    RequestRedraw();
}
