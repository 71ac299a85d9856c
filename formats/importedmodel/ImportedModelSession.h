#pragma once

#include "viewmodes/host/ISessionHandler.h"

#include <functional>
#include <memory>
#include <mutex>

class OrbTexturedMesh;

namespace orbsession {

// The session of a model brought in from a mesh file: it owns the imported
// mesh. Not saved until the session code saves it.
class OrbImportedModelSession
{
public:
    // Keeps the mesh as the session's mesh, releasing the one held before.
    void SetMesh(std::shared_ptr<OrbTexturedMesh>&& mesh);
    std::shared_ptr<OrbTexturedMesh> Mesh() const;
    bool IsSaved() const { return m_saved; }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<OrbTexturedMesh> m_mesh;
    bool m_saved = false;
};

// The session handler the mesh-result screens receive for an imported
// model.
class ImportedModelHandler : public ISessionHandler
{
public:
    // Logs "Create ImportedModelHandler" and makes the session when the
    // handler has none yet.
    void CreateSession();
    std::shared_ptr<OrbImportedModelSession> GetSession() const { return m_session; }

    bool IsSessionSaved() const override;
    void SetAfterSaveCallback(std::function<void()> callback) override;

private:
    std::shared_ptr<OrbImportedModelSession> m_session;
    std::mutex m_callbackMutex;
    std::function<void()> m_afterSave;
};

} // namespace orbsession
