#pragma once

#include <condition_variable>
#include <mutex>

// The hand-shake of one outgoing custom buffer: the writer arms the gate,
// sends, and waits for the peer's acknowledgement. An acknowledgement
// counts only while a buffer waits, so a late or stray one cannot end the
// wait of the next buffer. Any thread may acknowledge.
class CustomBufferGate
{
public:
    void Arm();
    void Acknowledge();
    // True when acknowledged within `timeoutMs`; the gate is disarmed
    // either way.
    bool Wait(int timeoutMs);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_waiting = false;
    bool m_acknowledged = false;
};
