/*
 * Fills the client's device table with frames of the local devices, steered by one request map per
 * stream, keyed by device serial. A Mark call opens a request, Update walks the devices under
 * m_updateLock, and ServeDevice copies a stream whose request is open and closes it once the table
 * has taken the frame. A frame the table refuses leaves its request open for the next pass. The
 * maps have a lock of their own, so marking a request does not have to wait for a running pass to
 * end.
 */
#include "Sources/Utils/Network/Devices/DevicesListener.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Device/RecFrameInfo.h"
#include "Sources/Utils/BiVector/BiString.h"
#include "Sources/Utils/Network/Tables/NetDeviceTable.h"

#include <QThread>

namespace {

const char* const kAllDevices = "alldevices";
constexpr int kIRStream = 1;
constexpr int kPointCloudStream = 5;

bool IsServedKind(std::int32_t kind)
{
    return kind == 1 || kind == 2 || kind == 6 || kind == 7 || kind == 9;
}

// Meant for kinds that passed IsServedKind: of those, 1, 7 and 9 have both streams. An unserved
// kind answers true here as well, so ServeDevice filters the kinds first.
bool HasDepthAndIR(std::int32_t kind)
{
    return kind != 2 && kind != 6;
}

bool HasPointCloud(std::int32_t kind)
{
    return kind == 7 || kind == 9;
}

// A stopped stream still answers with a frame of its full size, so the
// server's record of the device stays complete.
std::vector<std::uint8_t> ZerosOfFullSize(const RecFrameInfo& info)
{
    // Widened before the multiplication, so a large frame cannot overflow an int: 1280 bytes a row
    // and 720 rows give 921600 zeros. A zero or negative product gives an empty buffer.
    const long long size = static_cast<long long>(GetFrameRowBytes(info)) * GetResolutionY(info);
    return std::vector<std::uint8_t>(static_cast<std::size_t>(size > 0 ? size : 0), 0);
}

} // namespace

DevicesListener::DevicesListener(std::function<bool()> connected, NetDeviceTable* table, RecDeviceManager* devices)
    : m_connected(std::move(connected))
    , m_table(table)
    , m_devices(devices)
{
    m_worker = new QThread;
    moveToThread(m_worker);
    // The connection is queued because Update emits this signal itself while there is no
    // connection; a direct call would recurse into the pass that is still running.
    connect(this, &DevicesListener::SignalUpdate, this, &DevicesListener::Update, Qt::QueuedConnection);
    m_worker->start(QThread::InheritPriority);
}

DevicesListener::~DevicesListener()
{
    m_updateLock.Lock();
    m_released = true;
    m_updateLock.Unlock();
    m_worker->quit();
    // Waiting here would make the thread wait for itself, so the thread object outlives the
    // listener and is deleted when it finishes.
    if (QThread::currentThread() == m_worker) {
        // Released on its own thread: the thread ends after this event.
        connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
        return;
    }
    m_worker->wait();
    delete m_worker;
}

void DevicesListener::Mark(Requests& table, const std::string& serial)
{
    m_requestLock.Lock();
    for (auto& entry : table)
        if (serial == kAllDevices || entry.first == serial)
            entry.second = true;
    m_requestLock.Unlock();
}

void DevicesListener::MarkColorWanted(const std::string& serial)
{
    Mark(m_colour, serial);
}
void DevicesListener::MarkDepthWanted(const std::string& serial)
{
    Mark(m_depth, serial);
}
void DevicesListener::MarkIRWanted(const std::string& serial)
{
    Mark(m_ir, serial);
}
void DevicesListener::MarkPointCloudWanted(const std::string& serial)
{
    Mark(m_pointCloud, serial);
}

// With entries A open and B closed, "alldevices" gives false, A gives true, and an unknown C gives
// true because no entry speaks against it. An empty table gives true as well.
bool DevicesListener::AllPending(Requests& table, const std::string& serial)
{
    bool pending = true;
    m_requestLock.Lock();
    for (const auto& entry : table)
        if (serial == kAllDevices || entry.first == serial)
            pending = pending && entry.second;
    m_requestLock.Unlock();
    return pending;
}

bool DevicesListener::Pending(Requests& table, const std::string& serial,
                              const std::function<bool(std::int32_t)>& hasStream)
{
    // The serials are copied out first and the lock released, because the call for each serial
    // takes the same lock again. One serial that is not pending settles the answer.
    if (serial == kAllDevices) {
        m_requestLock.Lock();
        std::vector<std::string> keys;
        for (const auto& entry : table)
            keys.push_back(entry.first);
        m_requestLock.Unlock();
        for (const std::string& key : keys)
            if (!Pending(table, key, hasStream))
                return false;
        return true;
    }
    m_requestLock.Lock();
    bool pending = true;
    IRecDevice* device = m_devices ? m_devices->FindDeviceBySerial(serial) : nullptr;
    // The device kind outranks the map: a stream the kind lacks is not pending even if its entry
    // is open. A serial without a registered device is judged by its entry alone.
    if (device && device->GetDeviceInfo() && !hasStream(device->GetDeviceInfo()->Kind())) {
        pending = false;
    } else {
        const auto found = table.find(serial);
        if (found != table.end())
            pending = found->second;
    }
    m_requestLock.Unlock();
    return pending;
}

bool DevicesListener::IsColorPending(const std::string& serial)
{
    return AllPending(m_colour, serial);
}
bool DevicesListener::IsDepthPending(const std::string& serial)
{
    return Pending(m_depth, serial, HasDepthAndIR);
}
bool DevicesListener::IsIRPending(const std::string& serial)
{
    return Pending(m_ir, serial, HasDepthAndIR);
}
bool DevicesListener::IsPointCloudPending(const std::string& serial)
{
    return Pending(m_pointCloud, serial, HasPointCloud);
}

void DevicesListener::Clear(Requests& table, const std::string& serial)
{
    m_requestLock.Lock();
    const auto found = table.find(serial);
    if (found != table.end())
        found->second = false;
    m_requestLock.Unlock();
}

void DevicesListener::AddIfMissing(Requests& table, const std::string& serial)
{
    m_requestLock.Lock();
    // emplace leaves an existing entry as it is. A new one starts open, so a device's first frames
    // are copied without a Mark call.
    table.emplace(serial, true);
    m_requestLock.Unlock();
}

void DevicesListener::Exclusive(const std::function<void()>& change)
{
    m_updateLock.Lock();
    change();
    m_updateLock.Unlock();
}

void DevicesListener::Update()
{
    m_updateLock.Lock();
    if (m_released) {
        m_updateLock.Unlock();
        return;
    }
    if (!m_connected || !m_connected()) {
        QThread::yieldCurrentThread();
        m_updateLock.Unlock();
        // Only this branch asks for another pass, so the worker keeps trying until there is a
        // connection or the listener is released. After a pass that reached the devices, the next
        // one needs a new signal or a direct call.
        emit SignalUpdate();
        return;
    }
    const int count = m_devices && m_table ? m_devices->GetDeviceCount() : 0;
    for (int i = 0; i < count; ++i) {
        IRecDevice* device = m_devices->GetDevice(i);
        if (device)
            ServeDevice(*device);
    }
    m_updateLock.Unlock();
}

void DevicesListener::ServeDevice(IRecDevice& device)
{
    const RecDeviceInfo* info = device.GetDeviceInfo();
    if (!info || !IsServedKind(info->Kind()) || !device.IsOpened())
        return;
    const std::int32_t kind = info->Kind();
    const std::string serial = info->Identifier();
    const BiString key(serial.c_str());

    // The entry has to exist before the copy: Clear closes only existing entries, and a serial
    // without one reads as pending, so its frame would be copied again in each pass.
    AddIfMissing(m_colour, serial);
    if (IsColorPending(serial) && m_frameCopyLock.TryLock()) {
        RecFrame* frame = device.GetColorFrame();
        // Without colour bytes the device's turn ends here, its other streams included, and the
        // colour request stays open for a later pass.
        if (!frame || frame->Data().empty()) {
            m_frameCopyLock.Unlock();
            return;
        }
        if (m_table->SetColorPart(frame->Info(), frame->Data().data(), static_cast<std::int64_t>(frame->Data().size()),
                                  key))
            Clear(m_colour, serial);
        m_frameCopyLock.Unlock();
    }
    // Kinds 2 and 6 stop here, so a pass makes no depth, IR or point cloud entry for them.
    if (!HasDepthAndIR(kind))
        return;

    AddIfMissing(m_depth, serial);
    if (IsDepthPending(serial) && m_frameCopyLock.TryLock()) {
        RecFrame* frame = device.GetDepthFrame();
        if (frame && m_table->SetDepthPart(frame->Info(), frame->Data().data(),
                                           static_cast<std::int64_t>(frame->Data().size()), key))
            Clear(m_depth, serial);
        m_frameCopyLock.Unlock();
    }

    AddIfMissing(m_ir, serial);
    if (IsIRPending(serial) && m_frameCopyLock.TryLock()) {
        RecFrame* frame = device.GetFrame(kIRStream);
        if (frame) {
            bool stored = false;
            if (device.IsStreamStarted(kIRStream)) {
                // A started stream that has no bytes yet is not replaced by zeros; its request
                // stays open, and the point cloud waits for a later pass too.
                if (frame->Data().empty()) {
                    m_frameCopyLock.Unlock();
                    return;
                }
                stored = m_table->SetIRPart(frame->Info(), frame->Data().data(),
                                            static_cast<std::int64_t>(frame->Data().size()), key);
            } else {
                const std::vector<std::uint8_t> zeros = ZerosOfFullSize(frame->Info());
                stored = m_table->SetIRPart(frame->Info(), zeros.data(), static_cast<std::int64_t>(zeros.size()), key);
            }
            if (stored)
                Clear(m_ir, serial);
        }
        m_frameCopyLock.Unlock();
    }

    AddIfMissing(m_pointCloud, serial);
    // Kind 1 gets this far and has an open entry, but HasPointCloud rejects it in
    // IsPointCloudPending, so nothing is copied for it.
    if (IsPointCloudPending(serial) && m_frameCopyLock.TryLock()) {
        RecFrame* frame = device.GetFrame(kPointCloudStream);
        if (frame) {
            bool stored = false;
            if (device.IsStreamStarted(kPointCloudStream)) {
                if (!frame->Data().empty())
                    stored = m_table->SetPointCloudPart(frame->Info(), frame->Data().data(),
                                                        static_cast<std::int64_t>(frame->Data().size()), key);
            } else {
                const std::vector<std::uint8_t> zeros = ZerosOfFullSize(frame->Info());
                stored = m_table->SetPointCloudPart(frame->Info(), zeros.data(),
                                                    static_cast<std::int64_t>(zeros.size()), key);
            }
            if (stored)
                Clear(m_pointCloud, serial);
        }
        m_frameCopyLock.Unlock();
    }
}
