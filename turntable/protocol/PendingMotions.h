#pragma once

#include <string>
#include <vector>

namespace turntable {

// The motions sent to the table whose end it has not reported yet, in the
// order sent. A rotation reply names its motion by command and argument, and
// replies of an earlier motion can still be on their way when a new one goes
// out (a jog cancelled at connection, a turn stopped just before the next
// starts): only replies of the newest motion may start or end the rotation
// the studio waits for. The table runs motions one after another, so a
// reply of a later motion also closes every motion sent before it.
class PendingMotions
{
public:
    void Sent(const std::string& command, const std::string& argument);
    // The table drops its queued motions on a cancel and answers, at most,
    // for the one it was running: the oldest motion not yet ended.
    void Canceled();
    void Clear();

    // True when a "Processing" reply reports the newest motion, or a motion
    // the studio did not send through Sent while none of its own is pending.
    bool OnStarted(const std::string& command, const std::string& argument);
    // True when a "Success" or "Canceled" reply ends the newest motion, or
    // one the studio did not send through Sent while none of its own is
    // pending. An earlier motion's end only takes it off the list.
    bool OnEnded(const std::string& command, const std::string& argument);

    size_t Count() const { return m_motions.size(); }

private:
    struct Motion {
        std::string command;
        std::string argument;
        bool started = false;
    };

    std::vector<Motion> m_motions;
};

} // namespace turntable
