#pragma once

#include "turntable/serialport/IDeviceCommunicator.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QProcess;

namespace turntabletest {

// Processes events until `done` holds or the time runs out.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 15000);

// A socat pty pair in a temporary folder: "tt-app" for the studio and
// "tt-dev" for the simulator. Both processes end with the object.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    bool IsReady() const { return m_ready; }
    std::string AppPort() const;
    std::string DevicePort() const;
    QString Folder() const;
    void KillSocat();

private:
    struct TempFolder;
    std::unique_ptr<TempFolder> m_folder;
    std::unique_ptr<QProcess> m_socat;
    bool m_ready = false;
};

// The simulated turntable (turntable_sim.py) on the device end of a pair.
class SimulatedTurntable
{
public:
    SimulatedTurntable(const PtyPair& pair, const QStringList& options = {});
    ~SimulatedTurntable();
    bool IsReady() const { return m_ready; }
    // Bytes the simulator received, one entry per read.
    QStringList ReceivedChunks() const;
    // Everything received, joined.
    QString Received() const;
    // Everything the simulator answered, joined.
    QString Sent() const;
    double Angle() const;

private:
    QStringList Entries(const QString& field) const;

    QString m_transcript;
    QString m_angleFile;
    std::unique_ptr<QProcess> m_process;
    bool m_ready = false;
};

// Lists the given ports instead of the system's while it lives.
class ScopedPortList
{
public:
    explicit ScopedPortList(std::vector<vserialport::IDeviceCommunicator::ConnectionInfo> ports);
    ~ScopedPortList();
};

} // namespace turntabletest
