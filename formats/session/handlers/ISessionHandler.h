#pragma once

#include <QString>

#include <functional>
#include <memory>

class IVexaLockFile;
class IVexaSessionFile;

// The handler of one open session: screens, the session-kind strategies and
// the session manager create, load, save and close the session through it.
// The session code implements it.
class ISessionHandler
{
public:
    virtual ~ISessionHandler() = default;

    // True when the handler holds a session whose saved flag is set.
    virtual bool IsSessionSaved() const = 0;
    // Replaces the callable run once after the next successful save (on the
    // thread that saved); the handler then installs an empty one.
    virtual void SetAfterSaveCallback(std::function<void()> callback) = 0;

    // Status 0 loaded, 1 loaded in part, 2 failed (also without a session).
    virtual int LoadSession(IVexaSessionFile* file) { (void)file; return 2; }
    virtual bool SaveSession(IVexaSessionFile* file) { (void)file; return false; }
    // Called on the GUI thread before each save, which may then run on a
    // worker (the session's CaptureBeforeSave).
    virtual void PrepareSave() {}
    // Create the session when there is none; an existing one is kept.
    virtual void CreateSessionWithLock(std::shared_ptr<IVexaLockFile> lockFile) { (void)lockFile; }
    virtual void CreateSession() {}
    // Empties the handler so that it can take a new session.
    virtual void CloseSession() {}
    // Frees the session's media while the session object stays.
    virtual void ReleaseSessionData() {}
    // The file of the current session; empty without one or before its
    // first save.
    virtual QString GetSessionPath() const { return {}; }
};
