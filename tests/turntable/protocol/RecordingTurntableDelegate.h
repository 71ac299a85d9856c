/*
 * Collects what a turntable reports so that a test can compare it afterwards. State changes go
 * into one ordered list, while reply text is kept apart.
 */
#pragma once

#include "turntable/protocol/ITurntable.h"

#include <string>
#include <vector>

namespace turntabletest {

// Records the turntable's callbacks in order, as short event names.
struct RecordingTurntableDelegate : turntable::ITurntableDelegateProtected {
    std::vector<std::string> events;
    // Pieces are joined without a separator: "ab" followed by "c" reads "abc".
    std::string replies;
    // Shows repeats, which Has cannot tell from a single event.
    int finished = 0;
    int started = 0;

    void OnConnected() override { events.push_back("connected"); }
    void OnDisconnected() override { events.push_back("disconnected"); }
    void OnReply(const std::string& text) override { replies += text; }
    void OnVersionInfo(const std::string& version) override { events.push_back("version " + version); }
    void OnRotationStarted() override
    {
        ++started;
        events.push_back("started");
    }
    void OnRotationFinished() override
    {
        ++finished;
        events.push_back("finished");
    }
    // Matches the whole name, so a version event is found only with its version text.
    bool Has(const std::string& event) const
    {
        for (const auto& e : events)
            if (e == event)
                return true;
        return false;
    }
};

} // namespace turntabletest
