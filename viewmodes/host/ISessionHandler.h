#pragma once

#include <functional>

// The handler of one open session, as a session screen sees it before it
// lets the user leave. The session code implements it; any thread may call.
class ISessionHandler
{
public:
    virtual ~ISessionHandler() = default;

    // True when the handler holds a session whose saved flag is set.
    virtual bool IsSessionSaved() const = 0;
    // Replaces the callable run once after the next successful save (on the
    // thread that saved); the handler then installs an empty one.
    virtual void SetAfterSaveCallback(std::function<void()> callback) = 0;
};
