#include "formats/importedmodel/ImportedModelSession.h"

#include "Sources/Utils/LogHub/LogHub.h"

namespace orbsession {

void OrbImportedModelSession::SetMesh(std::shared_ptr<OrbTexturedMesh>&& mesh)
{
    std::shared_ptr<OrbTexturedMesh> previous;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        previous = std::move(m_mesh);
        m_mesh = std::move(mesh);
    }
    // The previous mesh is released outside the lock.
}

std::shared_ptr<OrbTexturedMesh> OrbImportedModelSession::Mesh() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mesh;
}

void ImportedModelHandler::CreateSession()
{
    LogHub::LogCString("Create ImportedModelHandler", false);
    if (!m_session)
        m_session = std::make_shared<OrbImportedModelSession>();
}

bool ImportedModelHandler::IsSessionSaved() const
{
    return m_session && m_session->IsSaved();
}

void ImportedModelHandler::SetAfterSaveCallback(std::function<void()> callback)
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_afterSave = std::move(callback);
}

} // namespace orbsession
