#pragma once

#include "formats/session/handlers/ISessionHandler.h"
#include "formats/session/kinds/CurrentSession.h"

#include <QString>

#include <functional>
#include <memory>
#include <shared_mutex>

class IVexaLockFile;

namespace orbsession {

// What every handler shares. Only the after-save callback is locked: the
// save task runs it on the worker while the GUI thread may replace it; the
// other members are used by one caller at a time.
class SessionHandlerImpl : public ISessionHandler
{
public:
    ~SessionHandlerImpl() override;

    QString GetSessionPath() const override;
    QString GetSessionSku() const;
    void SetSessionPath(const QString& path);
    void SetSessionSku(const QString& sku);
    bool IsSessionSaved() const override;
    void SetSessionSaved(bool saved);
    bool CanSaveSession() const;

    void SetOpenedFromFile(bool opened) { m_openedFromFile = opened; }
    bool IsOpenedFromFile() const { return m_openedFromFile; }
    // Takes the lock file and lets go of the previous one.
    void SetLockFile(std::shared_ptr<IVexaLockFile> lockFile);
    std::shared_ptr<IVexaLockFile> GetLockFile() const { return m_lockFile; }

    void AttachSession(const std::shared_ptr<ICurrentSession>& session) { m_session = session; }
    void DetachSession() { m_session.reset(); }
    std::shared_ptr<ICurrentSession> GetCurrentSession() const { return m_session; }

    // 0 and 1 stay; every other value, negative ones too, becomes 2.
    static int ToStatus(int status);

    void SetAfterSaveCallback(std::function<void()> callback) override;
    // Calls the callback when one is set.
    void RunAfterSaveCallback();

protected:
    // The common close: lock file, typed session (through ResetTypedSession),
    // base session, opened flag, in that order.
    void CloseCommon();
    virtual void ResetTypedSession() {}

private:
    std::shared_ptr<ICurrentSession> m_session;
    std::shared_ptr<IVexaLockFile> m_lockFile;
    bool m_openedFromFile = false;
    std::function<void()> m_afterSave;
    mutable std::shared_mutex m_afterSaveLock;
};

} // namespace orbsession
