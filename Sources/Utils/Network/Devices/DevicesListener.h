#pragma once

#include "Sources/Utils/Threads/CriticalLock.h"

#include <QObject>

#include <functional>
#include <map>
#include <string>
#include <vector>

class NetDeviceTable;
class QThread;
class RecDeviceManager;

// Copies the newest frames of this station's open local devices into the
// client's device table, one stream at a time and only while a request for
// that stream is open, so frames the server never asked for cost nothing.
// Lives on a worker thread of its own; the packet writers also drive
// Update directly on their thread while they wait. A stream whose copy lock
// is busy is skipped, not waited for.
class DevicesListener : public QObject
{
    Q_OBJECT
public:
    // `connected` is the owner's connection state: without a connection a
    // pass touches no device and is tried again on the worker thread.
    DevicesListener(std::function<bool()> connected, NetDeviceTable* table, RecDeviceManager* devices);
    // Marks the listener released, so a pass waiting for it does nothing,
    // and joins the worker thread.
    ~DevicesListener() override;
    DevicesListener(const DevicesListener&) = delete;
    DevicesListener& operator=(const DevicesListener&) = delete;

    // Runs `change` (a replacement of the table's device list) while no
    // pass runs; not from inside a pass.
    void Exclusive(const std::function<void()>& change);

    // "alldevices" marks every entry; a serial never seen adds nothing.
    void MarkColorWanted(const std::string& serial);
    void MarkDepthWanted(const std::string& serial);
    void MarkIRWanted(const std::string& serial);
    void MarkPointCloudWanted(const std::string& serial);
    // True while a request is open, and for a serial never seen; false for
    // streams the device kind does not have.
    bool IsColorPending(const std::string& serial);
    bool IsDepthPending(const std::string& serial);
    bool IsIRPending(const std::string& serial);
    bool IsPointCloudPending(const std::string& serial);

signals:
    void SignalUpdate();

public slots:
    // One pass over the local devices.
    void Update();
    void SlotRelease() { delete this; }

private:
    using Requests = std::map<std::string, bool>;
    void Mark(Requests& table, const std::string& serial);
    bool AllPending(Requests& table, const std::string& serial);
    bool Pending(Requests& table, const std::string& serial, const std::function<bool(std::int32_t)>& hasStream);
    void Clear(Requests& table, const std::string& serial);
    void AddIfMissing(Requests& table, const std::string& serial);
    void ServeDevice(class IRecDevice& device);

    CriticalLock m_frameCopyLock;
    CriticalLock m_updateLock;
    CriticalLock m_requestLock;
    QThread* m_worker = nullptr;
    std::function<bool()> m_connected;
    NetDeviceTable* m_table;
    RecDeviceManager* m_devices;
    bool m_released = false;
    Requests m_colour;
    Requests m_depth;
    Requests m_ir;
    Requests m_pointCloud;
};
