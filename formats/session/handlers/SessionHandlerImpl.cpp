#include "formats/session/handlers/SessionHandlerImpl.h"

#include "Sources/Utils/FileLocks/IVexaLockFile.h"

#include <mutex>

namespace orbsession {

SessionHandlerImpl::~SessionHandlerImpl()
{
    {
        std::unique_lock<std::shared_mutex> lock(m_afterSaveLock);
        m_afterSave = nullptr;
    }
    m_lockFile.reset();
    m_session.reset();
}

QString SessionHandlerImpl::GetSessionPath() const
{
    return m_session ? m_session->path : QString();
}

QString SessionHandlerImpl::GetSessionSku() const
{
    return m_session ? m_session->sku : QString();
}

void SessionHandlerImpl::SetSessionPath(const QString& path)
{
    if (m_session)
        m_session->path = path;
}

void SessionHandlerImpl::SetSessionSku(const QString& sku)
{
    if (m_session)
        m_session->sku = sku;
}

bool SessionHandlerImpl::IsSessionSaved() const
{
    return m_session && m_session->saved;
}

void SessionHandlerImpl::SetSessionSaved(bool saved)
{
    if (m_session)
        m_session->saved = saved;
}

bool SessionHandlerImpl::CanSaveSession() const
{
    return m_session && m_session->CanSave();
}

void SessionHandlerImpl::SetLockFile(std::shared_ptr<IVexaLockFile> lockFile)
{
    m_lockFile = std::move(lockFile);
}

int SessionHandlerImpl::ToStatus(int status)
{
    return status == kSessionLoaded || status == kSessionLoadedInPart ? status : kSessionLoadFailed;
}

void SessionHandlerImpl::SetAfterSaveCallback(std::function<void()> callback)
{
    std::unique_lock<std::shared_mutex> lock(m_afterSaveLock);
    m_afterSave = std::move(callback);
}

void SessionHandlerImpl::RunAfterSaveCallback()
{
    std::shared_lock<std::shared_mutex> lock(m_afterSaveLock);
    if (m_afterSave)
        m_afterSave();
}

void SessionHandlerImpl::CloseCommon()
{
    SetLockFile(nullptr);
    ResetTypedSession();
    DetachSession();
    SetOpenedFromFile(false);
}

} // namespace orbsession
