/*
 * Holds the two meshes of an imported model and moves them, with the preview, vertex budget, view
 * state and SKU, to and from a session file. One mutex guards the two mesh pointers; the other
 * fields are read and written without it. CaptureBeforeSave is meant to run ahead of SaveSession,
 * which falls back on the picture it left when no new one can be taken.
 */
#include "formats/importedmodel/ImportedModelSession.h"

#include "formats/session/file/MeshSessionFile.h"
#include "formats/session/handlers/MeshPreview.h"

#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QColor>
#include <QImage>

#include <string>

namespace orbsession {

// The caller's pointer is empty afterwards. Null is accepted and clears the slot, which is how
// Reset uses it.
void OrbImportedModelSession::SetImportedMesh(std::shared_ptr<OrbTexturedMesh>&& mesh)
{
    // Declared outside the locked block so that it dies after the unlock: freeing a large mesh
    // under the mutex would hold up every other mesh call.
    std::shared_ptr<OrbTexturedMesh> previous;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        previous = std::move(m_importedMesh);
        m_importedMesh = std::move(mesh);
    }
    // The previous mesh is released outside the lock.
}

std::shared_ptr<OrbTexturedMesh> OrbImportedModelSession::ImportedMesh() const
{
    // The lock covers copying the pointer, not the mesh behind it. The copy keeps the mesh alive
    // even if a setter replaces it meanwhile.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_importedMesh;
}

void OrbImportedModelSession::SetWorkingMesh(std::shared_ptr<OrbTexturedMesh> mesh)
{
    std::shared_ptr<OrbTexturedMesh> previous;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        previous = std::move(m_workingMesh);
        m_workingMesh = std::move(mesh);
    }
}

std::shared_ptr<OrbTexturedMesh> OrbImportedModelSession::WorkingMesh() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_workingMesh;
}

void OrbImportedModelSession::Reset()
{
    SetImportedMesh(nullptr);
    SetWorkingMesh(nullptr);
}

int OrbImportedModelSession::LoadSession(IVexaSessionFile* file)
{
    namespace chunks = sessionchunks;
    // A null file and a file of another kind both give null here, so the load fails before
    // anything held is changed.
    auto* imported = dynamic_cast<ImportedMeshSessionFile*>(file);
    if (!imported)
        return kSessionLoadFailed;
    SetImportedMesh(imported->ReadTexturedMesh(chunks::kImportedMesh, chunks::kImportedHasTextures,
                                               chunks::kImportedTextures, 0.0f, 0.2f, 0.5f));
    SetWorkingMesh(imported->ReadTexturedMesh(chunks::kWorkingMesh, chunks::kWorkingHasTextures,
                                              chunks::kWorkingTextures, -1.0f, 0.7f, 0.99f));
    // Only the working mesh decides the result from here on; an unreadable preview or SKU is
    // logged and the load still succeeds.
    if (!WorkingMesh())
        return kSessionLoadFailed;
    // Emptied first, so the picture of an earlier session does not survive a failed read.
    preview = QImage();
    if (!imported->ReadPreview(preview))
        LogHub::LogCString("LoadSession | Can't load preview image", false);
    vertexBudget = imported->ReadVertexBudget();
    imported->ReadViewState(viewState);
    std::string readSku;
    if (!imported->ReadSku(readSku))
        LogHub::LogCString("LoadSession | Can't load SKU", false);
    sku = QString::fromStdString(readSku);
    return kSessionLoaded;
}

namespace {

// Needs both parts: a mesh with one texture but no texture coordinates counts as untextured.
bool Untextured(const OrbTexturedMesh& mesh)
{
    return mesh.textures.empty() || mesh.TexCoords().empty();
}

// Returns false in every case, so a caller can log and fail in one return statement.
bool Refused(const char* reason)
{
    LogHub::LogCString((std::string("SaveSession | ") + reason).c_str(), false);
    return false;
}

} // namespace

void OrbImportedModelSession::CaptureBeforeSave()
{
    const std::shared_ptr<OrbTexturedMesh> workingMesh = WorkingMesh();
    if (keepStoredPreview || !workingMesh)
        return;
    // A local picture, so that a screenshot that yields nothing cannot wipe the preview.
    QImage picture;
    TakeMeshScreenshot(picture, Untextured(*workingMesh), Qt::white);
    // Without a mesh view the picture held before stays.
    if (!picture.isNull())
        preview = picture;
}

bool OrbImportedModelSession::SaveSession(IVexaSessionFile* file)
{
    namespace chunks = sessionchunks;
    auto* imported = dynamic_cast<ImportedMeshSessionFile*>(file);
    if (!imported)
        return Refused("Not an imported-model session file");
    // Local copies make sure the meshes checked here are the ones written below, even if a setter
    // replaces them during the save.
    const std::shared_ptr<OrbTexturedMesh> importedMesh = ImportedMesh();
    const std::shared_ptr<OrbTexturedMesh> workingMesh = WorkingMesh();
    if (!importedMesh || !workingMesh)
        return Refused("No mesh to save");
    // A new screenshot comes first, then the stored preview; with keepStoredPreview set, only the
    // stored one is used.
    QImage picture;
    if (!keepStoredPreview)
        TakeMeshScreenshot(picture, Untextured(*workingMesh), Qt::white);
    if (picture.isNull())
        picture = preview;
    if (picture.isNull())
        return Refused("No preview image");
    // Writing starts only after the file, meshes and picture have passed. The first write that
    // fails ends the save, and the chunks written before it are not undone here.
    if (!imported->WritePreview(picture, false))
        return Refused("Can't write preview image");
    if (!imported->WriteTexturedMesh(*importedMesh, true, chunks::kImportedMesh, chunks::kImportedHasTextures,
                                     chunks::kImportedTextures, 0.05f, 0.2f, 0.5f))
        return Refused("Can't write imported mesh");
    if (!imported->WriteTexturedMesh(*workingMesh, true, chunks::kWorkingMesh, chunks::kWorkingHasTextures,
                                     chunks::kWorkingTextures, -1.0f, 0.7f, 0.99f))
        return Refused("Can't write working mesh");
    if (!imported->WriteVertexBudget(vertexBudget))
        return Refused("Can't write vertex budget");
    if (!imported->WriteViewState(viewState, true))
        return Refused("Can't write view state");
    // An empty SKU writes no chunk and is not a failure.
    if (!sku.isEmpty() && !imported->WriteSku(sku.toStdString()))
        return Refused("Can't write SKU");
    return true;
}

} // namespace orbsession
