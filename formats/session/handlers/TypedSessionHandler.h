#pragma once

#include "Sources/Utils/LogHub/LogHub.h"
#include "formats/session/handlers/MeshViewCamera.h"
#include "formats/session/handlers/SessionHandlerImpl.h"

#include <QString>

#include <memory>

namespace orbsession {

// A handler of a mesh session kind saved in a legacy session file: it makes
// its own kind of session and keeps it typed next to the base pointer.
// `Name` gives the handler's name for the create/delete log lines.
template <typename Session, typename Name>
class TypedSessionHandler : public SessionHandlerImpl
{
public:
    ~TypedSessionHandler() override
    {
        LogHub::Log(QStringLiteral("Delete ") + QString::fromLatin1(Name::value), false);
        m_typedSession.reset();
    }

    std::shared_ptr<Session> GetSession() const { return m_typedSession; }

    int LoadSession(IVexaSessionFile* file) override
    {
        if (!m_typedSession)
            return kSessionLoadFailed;
        return ToStatus(m_typedSession->LoadSession(file));
    }

    // Stores the mesh view's camera in the session, then saves it.
    bool SaveSession(IVexaSessionFile* file) override
    {
        if (!m_typedSession)
            return false;
        m_typedSession->viewState = CaptureMeshViewState();
        return m_typedSession->SaveSession(file);
    }

    void PrepareSave() override
    {
        if (m_typedSession)
            m_typedSession->CaptureBeforeSave();
    }

    void CreateSessionWithLock(std::shared_ptr<IVexaLockFile> lockFile) override { Create(&lockFile); }
    void CreateSession() override { Create(nullptr); }
    void CloseSession() override { CloseCommon(); }

protected:
    void ResetTypedSession() override { m_typedSession.reset(); }

private:
    // A lock file given while a session exists is released, not stored.
    void Create(std::shared_ptr<IVexaLockFile>* lockFile)
    {
        LogHub::Log(QStringLiteral("Create ") + QString::fromLatin1(Name::value), false);
        if (m_typedSession)
            return;
        if (lockFile)
            SetLockFile(std::move(*lockFile));
        m_typedSession = std::make_shared<Session>();
        AttachSession(m_typedSession);
    }

    std::shared_ptr<Session> m_typedSession;
};

} // namespace orbsession
