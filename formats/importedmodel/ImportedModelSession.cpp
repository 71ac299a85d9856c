#include "formats/importedmodel/ImportedModelSession.h"

#include "formats/session/file/MeshSessionFile.h"
#include "formats/session/handlers/MeshPreview.h"

#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QColor>
#include <QImage>

#include <string>

namespace orbsession {

void OrbImportedModelSession::SetImportedMesh(std::shared_ptr<OrbTexturedMesh>&& mesh)
{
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
    auto* imported = dynamic_cast<ImportedMeshSessionFile*>(file);
    if (!imported)
        return kSessionLoadFailed;
    SetImportedMesh(imported->ReadTexturedMesh(chunks::kImportedMesh, chunks::kImportedHasTextures,
                                               chunks::kImportedTextures, 0.0f, 0.2f, 0.5f));
    SetWorkingMesh(imported->ReadTexturedMesh(chunks::kWorkingMesh, chunks::kWorkingHasTextures,
                                              chunks::kWorkingTextures, -1.0f, 0.7f, 0.99f));
    if (!WorkingMesh())
        return kSessionLoadFailed;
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

bool OrbImportedModelSession::SaveSession(IVexaSessionFile* file)
{
    namespace chunks = sessionchunks;
    auto* imported = dynamic_cast<ImportedMeshSessionFile*>(file);
    const std::shared_ptr<OrbTexturedMesh> importedMesh = ImportedMesh();
    const std::shared_ptr<OrbTexturedMesh> workingMesh = WorkingMesh();
    if (!imported || !importedMesh || !workingMesh)
        return false;
    QImage picture;
    const bool untextured = workingMesh->textures.empty() || workingMesh->TexCoords().empty();
    if (!keepStoredPreview)
        TakeMeshScreenshot(picture, untextured, Qt::white);
    if (picture.isNull())
        picture = preview;
    if (picture.isNull())
        return false;
    if (!imported->WritePreview(picture, false)
        || !imported->WriteTexturedMesh(*importedMesh, true, chunks::kImportedMesh, chunks::kImportedHasTextures,
                                        chunks::kImportedTextures, 0.05f, 0.2f, 0.5f)
        || !imported->WriteTexturedMesh(*workingMesh, true, chunks::kWorkingMesh, chunks::kWorkingHasTextures,
                                        chunks::kWorkingTextures, -1.0f, 0.7f, 0.99f)
        || !imported->WriteVertexBudget(vertexBudget) || !imported->WriteViewState(viewState, true))
        return false;
    return sku.isEmpty() || imported->WriteSku(sku.toStdString());
}

} // namespace orbsession
