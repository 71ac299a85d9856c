#pragma once

#include <atomic>
#include <string>
#include <thread>

// A one-request HTTP server on 127.0.0.1 on its own thread: it answers the
// first request with "200 OK" and keeps its bytes (request line, headers
// and body) for the test to read after Wait.
class LoopbackHttpSink
{
public:
    LoopbackHttpSink();
    ~LoopbackHttpSink();

    int Port() const { return m_port; }
    // Waits up to timeoutMs for the request; false when none came.
    bool Wait(int timeoutMs);
    const std::string& Request() const { return m_request; }

private:
    void Serve();

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_done{false};
    std::string m_request;
    std::thread m_thread;
};
