#pragma once

#include "formats/session/kinds/CurrentSession.h"
#include "formats/session/handlers/TypedSessionHandler.h"

#include <QImage>

#include <functional>
#include <memory>
#include <mutex>

class OrbTexturedMesh;

namespace orbsession {

// The session of a model brought in from a mesh file: the mesh as imported
// and the working mesh the screens show, process and export. Saved in an
// imported-model session file (kind 5).
class OrbImportedModelSession : public ICurrentSession
{
public:
    // Keeps the mesh as the imported mesh, releasing the one held before.
    void SetImportedMesh(std::shared_ptr<OrbTexturedMesh>&& mesh);
    std::shared_ptr<OrbTexturedMesh> ImportedMesh() const;
    void SetWorkingMesh(std::shared_ptr<OrbTexturedMesh> mesh);
    std::shared_ptr<OrbTexturedMesh> WorkingMesh() const;
    bool IsSaved() const { return saved; }

    // Used as the stored picture while no mesh view can take one.
    void SetPreview(const QImage& image) { preview = image; }
    const QImage& Preview() const { return preview; }

    // kSessionLoaded, or kSessionLoadFailed without a working mesh or
    // without an imported-model file.
    int LoadSession(IVexaSessionFile* file) override;
    // Takes the mesh view's picture as the preview (unless the stored one is
    // kept): the save itself may run on a worker, where nothing is drawn.
    void CaptureBeforeSave() override;
    // False without both meshes or a picture; false when any chunk fails.
    // Each refusal logs its reason.
    bool SaveSession(IVexaSessionFile* file) override;
    // Releases both meshes; path, SKU, preview and budget stay.
    void Reset() override;

    uint64_t vertexBudget = 0;
    // Saves the loaded picture instead of a screenshot of the mesh view
    // (a re-save that changes only what the file says, such as its SKU).
    bool keepStoredPreview = false;

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<OrbTexturedMesh> m_importedMesh;
    std::shared_ptr<OrbTexturedMesh> m_workingMesh;
    QImage preview;
};

struct ImportedModelHandlerName
{
    static constexpr const char* value = "ImportedModelHandler";
};

// The session handler the mesh-result screens receive for an imported
// model.
class ImportedModelHandler : public TypedSessionHandler<OrbImportedModelSession, ImportedModelHandlerName>
{
};

} // namespace orbsession
