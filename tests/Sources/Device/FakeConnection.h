/*
 * Replaces the network connection with one that sends nothing and logs what it was asked to do.
 * Most commands end in Record, which appends to a mutex-guarded log and wakes the waiting test, so
 * a test can let a worker run and block in WaitForCommand until the expected command appears. The
 * role given at construction decides whether some commands are logged at all. Chessboard requests
 * are the exception to pure logging: they can be answered through the corners receiver from a
 * separate thread. Buffers, device states and listeners live in simple containers that tests fill
 * or read directly.
 */
#pragma once

#include "Sources/Utils/Network/Connection.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace velmoratest {

// A connection that records every command it is asked to send as
// (command, serial) and serves custom and receive buffers that tests fill.
class FakeConnection : public Connection
{
public:
    using Sent = std::pair<std::string, std::string>;

    // The role is fixed for the object's lifetime. EndListenAll and the test packets are logged
    // for a server, NotifyFileReady and SendNextStep for a client.
    explicit FakeConnection(bool server)
        : m_server(server)
    {
    }
    ~FakeConnection() override
    {
        // Destroying a std::thread that is still joinable ends the program, so the answers are
        // waited for here. A corners receiver that blocks would hold up this destructor.
        for (std::thread& t : m_answers)
            if (t.joinable())
                t.join();
    }

    // The corners a remote device answers a request with (x, y, z each),
    // and the serial the answer names (the asked one when empty).
    void SetRemoteCorners(const std::string& serial, std::vector<float> xyz, std::string answerAs = {})
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Setting the same serial again replaces the earlier answer. With answerAs "B" for serial
        // "A", a request to "A" is answered in the name of "B", which lets a test play a
        // mismatched reply.
        m_remoteCorners[serial] = {std::move(xyz), std::move(answerAs)};
    }

    std::vector<Sent> SentCommands() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sent;
    }
    // Waits until the command has been recorded `count` times; false after
    // a generous safety limit (a hung worker fails the test, never hangs it).
    bool WaitForCommand(const std::string& command, std::size_t count = 1) const
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition is tested before the first wait, so a command logged earlier returns true
        // at once. The lock is released while waiting, which lets the worker record.
        return m_recorded.wait_for(lock, std::chrono::seconds(20), [&] { return CountLocked(command) >= count; });
    }
    std::size_t CountOf(const std::string& command) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return CountLocked(command);
    }
    void ClearSent()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Restarts the counts used by WaitForCommand and CountOf. Announcements and the number of
        // live view queries are kept.
        m_sent.clear();
    }

    int closeCalls = 0;
    // These switches are atomic because a test may flip them while a worker thread is reading
    // them.
    std::atomic<bool> frameSyncMode{false};
    std::atomic<bool> requestAnswer{true};
    std::atomic<bool> liveViewStopped{false};
    // Whether a peer counts as connected (a test's station has one).
    std::atomic<bool> connected{true};

    // Every SetDeviceInfo call: (count, identifiers, kinds).
    struct Announcement
    {
        // Stored just as passed: the count is not compared with the lengths of the two lists.
        int count = 0;
        std::vector<std::string> identifiers;
        std::vector<std::int32_t> kinds;
    };
    std::vector<Announcement> DeviceAnnouncements() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_announcements;
    }

    // The bytes a remote device's frame arrives with.
    void FillReceiveBuffer(const std::string& serial, const void* bytes, std::size_t count)
    {
        std::vector<std::uint8_t>& buffer = m_receive[serial];
        // The new frame replaces the old one completely, including its size.
        buffer.resize(count);
        // With a count of 0 the source may be null, which memcpy does not allow even for zero
        // bytes.
        if (count)
            std::memcpy(buffer.data(), bytes, count);
    }
    // An unknown serial gets a new empty buffer. The reference stays valid as other serials are
    // added, but a later fill may move the bytes it holds.
    std::vector<std::uint8_t>& ReceiveBuffer(const std::string& serial) { return m_receive[serial]; }

    bool IsServer() const override { return m_server; }
    bool IsActive() const override { return true; }
    bool IsConnected() const override { return connected; }
    void CloseConnection() override { ++closeCalls; }
    bool StartConnection() override { return true; }
    void EndListenAll() override
    {
        // Commands that address no single device are logged under the serial "alldevices", so
        // tests have to look for that name.
        if (m_server)
            Record("EndListen", "alldevices");
    }
    void StartListen(const std::string& s) override { Record("StartListen", s); }
    void EndListen(const std::string& s) override { Record("EndListen", s); }
    void SetEmitterEnable(const std::string& s) override { Record("SetEmitterEnable", s); }
    void SetEmitterDisable(const std::string& s) override { Record("SetEmitterDisable", s); }
    void AllowUseEmitter(const std::string& s) override { Record("AllowUseEmitter", s); }
    void DisallowUseEmitter(const std::string& s) override { Record("DisallowUseEmitter", s); }
    void StartColorStream(const std::string& s) override { Record("StartColorStream", s); }
    void StartDepthStream(const std::string& s) override { Record("StartDepthStream", s); }
    void StartIRStream(const std::string& s) override { Record("StartIRStream", s); }
    void StartPointCloudStream(const std::string& s) override { Record("StartPointCloudStream", s); }
    void StopColorStream(const std::string& s) override { Record("StopColorStream", s); }
    void StopDepthStream(const std::string& s) override { Record("StopDepthStream", s); }
    void StopIRStream(const std::string& s) override { Record("StopIRStream", s); }
    void StopPointCloudStream(const std::string& s) override { Record("StopPointCloudStream", s); }
    bool RequestNextFrame(const std::string& s, bool) override
    {
        // Logged before the answer is given, so a request that is turned down through
        // requestAnswer counts as well.
        Record("NextFrame", s);
        return requestAnswer;
    }
    int GetDeviceState(const std::string& s) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_transfer.find(s);
        // A serial whose state was not set reads as 0, and asking does not create an entry for it.
        return found == m_transfer.end() ? 0 : found->second;
    }
    void SetDeviceState(const std::string& s, int state) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_transfer[s] = state;
    }
    bool IsFrameSyncMode() const override { return frameSyncMode; }
    bool IsLiveViewStopped() const override
    {
        {
            // Counted under the mutex so that a waiting test cannot miss the change between
            // checking the count and going to sleep.
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_liveViewQueries;
        }
        // Shares the condition variable with the command log. Waiters may be waiting for different
        // things, so all of them are woken and each tests its own condition.
        m_recorded.notify_all();
        return liveViewStopped;
    }
    // Waits until IsLiveViewStopped has been asked `count` times in all.
    bool WaitForLiveViewQueries(int count) const
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Counts from construction on, so waiting for one more query needs a number above those
        // already made.
        return m_recorded.wait_for(lock, std::chrono::seconds(20), [&] { return m_liveViewQueries >= count; });
    }
    bool IsNetShotInProgress() const override { return false; }
    void SetShotInProgress(bool inProgress) override { m_shot = inProgress; }
    bool IsShotInProgress() const override { return m_shot; }
    bool MakeNetShot() override
    {
        // Both roles log the attempt, but only a server reports success.
        Record("MakeNetShot", "alldevices");
        return m_server;
    }
    void SetFramesPaused(bool paused) override { m_framesPaused = paused; }
    bool IsFramesPaused() const override { return m_framesPaused; }
    void SetRecordingVideo(bool recording) override { m_recording = recording; }
    bool IsRecordingVideo() const override { return m_recording; }
    void SetReservedFlag(bool) override {}
    void StopRemoteDevice(const std::string& s) override { Record("StopRemoteDevice", s); }
    void StartRemoteDevice(const std::string& s) override { Record("StartRemoteDevice", s); }
    void SetRecVideo(RecVideo*) override {}
    void StartRecordVideo(const CaptureVideoSettings&) override { Record("StartRecordVideo", "alldevices"); }
    void SendStopRecordVideo() override { Record("StopRecordVideo", "alldevices"); }
    void SendCommandIsReceived() override { Record("CommandIsReceived", "alldevices"); }
    void SendColorShotCompleted() override { Record("ColorShotCompleted", "alldevices"); }
    void SendTrackingLost(const std::string& s) override { Record("TrackingLost", s); }
    void CustomBufferAcknowledged() override {}
    void CustomBufferReceived(const std::string& s) override { Record("CustomBufferReceived", s); }
    void ReturnToMainWindow(const std::string& s) override { Record("ReturnToMainWindow", s); }
    void StartLiveView(const std::string& s) override { Record("StartLiveView", s); }
    void StopLiveView(const std::string& s) override { Record("StopLiveView", s); }
    void InitRemoteClientFusion(const std::string& s) override { Record("InitRemoteClientFusion", s); }
    void RunRemoteClientFusion(const std::string& s) override { Record("RunRemoteClientFusion", s); }
    void StopRemoteClientFusion(const std::string& s) override { Record("StopRemoteClientFusion", s); }
    void RetrieveVolumeAndShotData(const std::string& s) override { Record("RetrieveVolumeAndShotData", s); }
    // A client sends no test packet.
    void SendTest1(const std::string& s) override
    {
        if (m_server)
            Record("Test1", s);
    }
    void SendTest2(const std::string& s) override
    {
        if (m_server)
            Record("Test2", s);
    }
    // Answers from a thread of its own, as the network thread would; a
    // serial without corners set gets no answer.
    void RetrieveChessboard3DCornersFromDevice(const std::string& s, int columns, int rows) override
    {
        // The board size is part of the command name: 9 columns and 6 rows give
        // "RetrieveChessboard3DCorners:9x6". This must come before the lock below, since Record
        // takes the same non-recursive mutex.
        Record("RetrieveChessboard3DCorners:" + std::to_string(columns) + "x" + std::to_string(rows), s);
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_remoteCorners.find(s);
        if (found == m_remoteCorners.end())
            return;
        // An empty stored name means that the answer carries the serial that was asked.
        const std::string named = found->second.second.empty() ? s : found->second.second;
        const std::vector<float> xyz = found->second.first;
        // The receiver is taken as it is now, so replacing it later does not redirect an answer
        // already under way.
        CornersReceiver receiver = m_cornersReceiver;
        // The thread works on its own copies and holds no lock, so the receiver may call back into
        // this connection. Twelve floats are reported as 4 corners.
        m_answers.emplace_back([receiver, named, xyz] {
            if (receiver)
                receiver(named, int(xyz.size() / 3), xyz);
        });
    }
    void SetCornersReceiver(CornersReceiver receiver) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cornersReceiver = std::move(receiver);
    }
    bool HasCornersReceiver() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return bool(m_cornersReceiver);
    }
    using Connection::StopWriteFile;
    using Connection::StopWriteFileMode;
    using Connection::WriteFile;
    // Overriding one overload hides the base class's others of that name; the using lines above
    // keep them callable.
    void WriteFile(const std::string& s) override { Record("WriteFile", s); }
    void StopWriteFile(const std::string& s) override { Record("StopWriteFile", s); }
    void StopWriteFileMode(const std::string& s) override { Record("StopWriteFileMode", s); }
    // The first request for a serial creates an empty buffer, which the caller can fill through
    // the reference.
    std::vector<std::uint8_t>& GetCustomBuffer(const std::string& s) override { return m_custom[s]; }
    // The buffer's name becomes part of the command, so a wait has to give the full text, such as
    // "CustomBuffer:" followed by the name.
    void WriteCustomBuffer(const std::string& name, const std::string& s) override { Record("CustomBuffer:" + name, s); }
    void NotifyFileReady(const QString& path) override
    {
        if (!m_server)
            Record("NotifyFileReady:" + path.toStdString(), "alldevices");
    }
    void SendNextStep() override
    {
        if (!m_server)
            Record("NextStep", "alldevices");
    }
    void SetDeviceInfo(int count, const std::vector<std::string>& identifiers,
                       const std::vector<std::int32_t>& kinds) override
    {
        {
            // Stored before the command is logged, so a test woken by "SetDeviceInfo" already
            // finds the announcement. The inner block frees the mutex that Record needs.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_announcements.push_back({count, identifiers, kinds});
        }
        Record("SetDeviceInfo", "alldevices");
    }
    // Raw pointers, not owned: a listener has to be removed before it is destroyed. Adding one
    // twice keeps two entries.
    void AddNetDevice(INetDeviceListener* l) override { m_deviceListeners.push_back(l); }
    void RemoveNetDevice(INetDeviceListener* l) override
    {
        for (auto it = m_deviceListeners.begin(); it != m_deviceListeners.end(); ++it) {
            if (*it == l) {
                // Removes the first match and stops, because erasing invalidates the iterator. A
                // listener added twice stays registered once, and an unknown one is ignored.
                m_deviceListeners.erase(it);
                return;
            }
        }
    }
    void AddNetworkListener(const std::shared_ptr<INetworkListener>& l) override { m_networkListeners.push_back(l); }
    void RemoveNetworkListener(const std::shared_ptr<INetworkListener>& l) override
    {
        for (auto it = m_networkListeners.begin(); it != m_networkListeners.end(); ++it) {
            // The list holds weak pointers, so each has to be locked before it can be compared.
            if (it->lock() == l) {
                m_networkListeners.erase(it);
                return;
            }
        }
    }
    // The listeners still alive, as the connection's thread would call them.
    std::vector<std::shared_ptr<INetworkListener>> NetworkListeners() const
    {
        // The returned pointers share ownership, so these listeners cannot vanish while the caller
        // is using them. Expired entries are passed over but stay in the list.
        std::vector<std::shared_ptr<INetworkListener>> alive;
        for (const auto& weak : m_networkListeners)
            if (auto l = weak.lock())
                alive.push_back(l);
        return alive;
    }

    const std::vector<INetDeviceListener*>& DeviceListeners() const { return m_deviceListeners; }

private:
    // Must not be called with m_mutex held. The lock ends before the notification, so a woken test
    // does not run straight into a mutex that is still taken.
    void Record(const std::string& command, const std::string& serial)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sent.emplace_back(command, serial);
        }
        m_recorded.notify_all();
    }
    // The caller must already hold m_mutex. Names have to match in full and the serial is ignored,
    // so the same command sent to two devices counts as 2.
    std::size_t CountLocked(const std::string& command) const
    {
        std::size_t count = 0;
        for (const Sent& sent : m_sent)
            count += sent.first == command ? 1 : 0;
        return count;
    }

    const bool m_server;
    // Mutable, like the condition variable and the query count, because const methods lock, wait
    // and count.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_recorded;
    mutable int m_liveViewQueries = 0;
    std::atomic<bool> m_shot{false};
    std::atomic<bool> m_framesPaused{false};
    std::atomic<bool> m_recording{false};
    std::vector<Sent> m_sent;
    std::vector<Announcement> m_announcements;
    std::map<std::string, int> m_transfer;
    std::map<std::string, std::vector<std::uint8_t>> m_custom;
    std::map<std::string, std::vector<std::uint8_t>> m_receive;
    std::vector<INetDeviceListener*> m_deviceListeners;
    // Weak, so being registered here does not keep a listener alive.
    std::vector<std::weak_ptr<INetworkListener>> m_networkListeners;
    std::map<std::string, std::pair<std::vector<float>, std::string>> m_remoteCorners;
    CornersReceiver m_cornersReceiver;
    // Finished threads stay here until the destructor joins them.
    std::vector<std::thread> m_answers;
};

} // namespace velmoratest
