#pragma once

#include "formats/session/strategies/SessionResults.h"

#include <QString>

#include <memory>

class IVexaLockFile;
class IVexaSessionFile;
class ISessionHandler;
class TemporaryStorage;

namespace vstreams {
class ITempFolder;
}

// The session manager's strategy for one family of sessions: which file
// the family uses, which handler holds its session, which screen shows it,
// where a new session is proposed and how the session is written. Made for
// one task and deleted after it.
class ISession
{
public:
    virtual ~ISession() = default;

    virtual OpenSessionInfo Open(std::shared_ptr<IVexaLockFile> lock, std::shared_ptr<TemporaryStorage> storage) = 0;
    virtual SaveSessionResult Save(std::shared_ptr<ISessionHandler> handler, std::shared_ptr<IVexaLockFile> lock) = 0;
    virtual SaveSessionResult SaveAs(std::shared_ptr<ISessionHandler> handler,
                                     std::shared_ptr<IVexaLockFile> lock) = 0;
    virtual QString DefaultFolder() { return DefaultFolderImpl(); }
    // A new session file owned by the caller, or none.
    virtual IVexaSessionFile* CreateSessionFile() = 0;
    // The handler saves its session into the open file.
    virtual bool WriteSession(std::shared_ptr<ISessionHandler> handler, IVexaSessionFile* file);
    virtual std::shared_ptr<ISessionHandler> CreateSessionHandler(std::shared_ptr<vstreams::ITempFolder> folder) = 0;
    virtual QString DefaultFolderImpl() = 0;

protected:
    // Opens the session of an already opened file with a new handler; none
    // when there is no lock, no handler or the load does not answer 0.
    std::shared_ptr<ISessionHandler> OpenFromFile(IVexaSessionFile* file, const std::shared_ptr<IVexaLockFile>& lock,
                                                  const std::shared_ptr<TemporaryStorage>& storage);
    // Writes the handler's session into a new legacy file of the header
    // kind: at the lock's path (save as) or at the session's own path.
    SaveSessionResult SaveToFile(int headerKind, const std::shared_ptr<ISessionHandler>& handler,
                                 const std::shared_ptr<IVexaLockFile>& lock);
};

// 1 turntable, 2 fusion, 3 multi-device, 4 photo, 5 imported model; none
// for any other kind.
std::unique_ptr<ISession> CreateSessionByKind(int kind);
// The strategy of the screen's view type; none for a view type that shows
// no session.
std::unique_ptr<ISession> CreateSessionByViewType(int viewType);
