/*
 * Replaces a serial line with memory. The communicator given to the code under test forwards to a
 * RecordingLine it shares with the test, so the test can read the writes and play replies even
 * after the communicator is gone. Replies reach nobody until SetDelegate has been called.
 */
#pragma once

#include "turntable/serialport/IDeviceCommunicator.h"

#include <memory>
#include <string>
#include <vector>

namespace turntabletest {

// A communicator that records what is written and lets a test play the
// device's replies through the delegate it was given.
struct RecordingLine {
    std::vector<std::string> writes;
    int connects = 0;
    int disconnects = 0;
    // Read at each call as the result of both Connect and IsConnected; Disconnect does not change
    // it.
    bool opens = true;
    std::weak_ptr<vserialport::IDeviceCommunicatorDelegate> delegate;

    void Reply(const std::string& text)
    {
        // Locking keeps the delegate alive during the call; if it is unset or already destroyed,
        // the text is dropped.
        if (auto d = delegate.lock())
            d->OnReply(text);
    }
    void Error(const std::string& text)
    {
        if (auto d = delegate.lock())
            d->OnError(text);
    }
};

class RecordingCommunicator : public vserialport::IDeviceCommunicator
{
public:
    explicit RecordingCommunicator(std::shared_ptr<RecordingLine> line) : m_line(std::move(line)) {}
    bool Connect(const ConnectionInfo& connection) override
    {
        // Counted before the result is known, so refused attempts are included.
        ++m_line->connects;
        m_info = connection;
        return m_line->opens;
    }
    void Disconnect() override { ++m_line->disconnects; }
    std::string Read() override { return {}; }
    bool Write(const std::string& text) override
    {
        m_line->writes.push_back(text);
        return true;
    }
    void SetDelegate(std::weak_ptr<vserialport::IDeviceCommunicatorDelegate> delegate) override
    {
        m_line->delegate = std::move(delegate);
    }
    ConnectionInfo GetConnectionInfo() override { return m_info; }
    bool IsConnected() override { return m_line->opens; }

private:
    std::shared_ptr<RecordingLine> m_line;
    ConnectionInfo m_info;
};

} // namespace turntabletest
