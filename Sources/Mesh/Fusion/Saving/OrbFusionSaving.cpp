// Saving a fusion's mesh: textured OBJ and VRML over an atlas of the decoded
// shots, untextured OBJ, binary STL, OBJ with its shots, and the JSON
// document with its binary chunk. Files hold millimetres; the mesh is back
// in metres whenever an operation returns.
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Fusion/Saving/ClampAtlasSize.h"

#include "Sources/Mesh/MeshFiles/ObjWriter.h"
#include "Sources/Mesh/MeshFiles/StlWriter.h"
#include "Sources/Mesh/MeshFiles/TexturedObjWriter.h"
#include "Sources/Mesh/TextureAtlas/AtlasExportBuffers.h"
#include "Sources/Mesh/TextureAtlas/TextureAtlas.h"
#include "Sources/Mesh/TextureAtlas/TextureAtlasLayout.h"
#include "Sources/Mesh/TexturedMeshExport/TexturedMeshJsonBin.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <utility>
#include <vector>

using vmesh::Float3;

namespace {

// Scales the fused mesh to millimetres for the life of the object, then
// puts the exact metre positions back: dividing again would leave rounding
// errors in the mesh after every save.
class MillimetreScope
{
public:
    explicit MillimetreScope(OrbFusion& fusion) : m_fusion(fusion), m_metres(fusion.GetMesh()->Positions())
    {
        m_fusion.ScaleMeshToMillimetres();
    }
    ~MillimetreScope()
    {
        OrbMesh& mesh = *m_fusion.GetMesh();
        if (mesh.Positions().size() != m_metres.size()) {
            m_fusion.ScaleMeshToMetres();
            return;
        }
        for (size_t i = 0; i < m_metres.size(); ++i)
            mesh.SetPosition(i, m_metres[i]);
    }
    MillimetreScope(const MillimetreScope&) = delete;
    MillimetreScope& operator=(const MillimetreScope&) = delete;

private:
    OrbFusion& m_fusion;
    const std::vector<Float3> m_metres;
};

void ScaleMesh(OrbMesh& mesh, float factor)
{
    for (size_t i = 0; i < mesh.Positions().size(); ++i)
        mesh.SetPosition(i, mesh.Positions()[i] * factor);
}

int SuperPixelSize(const OrbFusion& fusion) { return fusion.GetPreset() ? fusion.GetPreset()->SuperPixelSize : 0; }

// Index of the first space of the file name, -1 without one.
int FirstSpaceInFileName(const QString& path) { return QFileInfo(path).fileName().indexOf(QLatin1Char(' ')); }

const char* const kNoShotPixels = "No pixels from shots are used. Export failed.";
const char* const kResizingPages = "Impossible to create atlas without resizing. Resizing textures and trying again.";
const char* const kResizingOnePage = "Lack of atlas space... Resizing textures and trying again.";

// How a retry is announced: as a log line, or as an error.
enum class RetryLevel
{
    Log,
    Error,
};

// The sizes of a layout's source textures. Shrinking only reduces some
// kinds of texture, and none below one cell of scale: once a shrink leaves
// every size as it was, combining again cannot end otherwise.
std::vector<std::pair<int, int>> SourceSizes(const TextureAtlasLayout& layout)
{
    std::vector<std::pair<int, int>> sizes;
    sizes.reserve(layout.sourceTextures.size());
    for (const AtlasSourceTexture& source : layout.sourceTextures)
        sizes.emplace_back(source.image.rows, source.image.cols);
    return sizes;
}

// Combines until the charts fit, shrinking the textures between attempts.
// Null when no shot pixel is used or when shrinking no longer changes any
// texture (reported as the atlas failing).
std::unique_ptr<TextureAtlasLayout> CombineUntilItFits(TextureAtlas& atlas, int atlasSize, bool multiplePages,
                                                       int cellSize, const char* retryText, RetryLevel level)
{
    std::vector<std::pair<int, int>> previous;
    for (bool first = true;; first = false) {
        std::unique_ptr<TextureAtlasLayout> layout = atlas.Combine(atlasSize, multiplePages, cellSize);
        if (!layout)
            return nullptr;
        if (layout->status == NoPixels) {
            LogTranslatedError(kNoShotPixels);
            return nullptr;
        }
        if (layout->status != NoSpace)
            return layout;
        std::vector<std::pair<int, int>> sizes = SourceSizes(*layout);
        if (!first && sizes == previous) {
            LogTranslatedError(QStringLiteral("Error. Failed to create an atlas"));
            return nullptr;
        }
        previous = std::move(sizes);
        if (level == RetryLevel::Error)
            LogTranslatedError(retryText);
        else
            LogHub::Log(retryText, false);
        atlas.DoubleDownscale();
    }
}

// The mesh the atlas is built over: without the faces marked deleted, which
// the atlas would otherwise write out with the rest.
OrbMesh LiveFaces(const OrbMesh& mesh)
{
    OrbMesh live(mesh);
    live.RemoveDeleted();
    return live;
}

bool HasDeletedFaces(const OrbMesh& mesh)
{
    for (size_t f = 0; f < mesh.Faces().size(); ++f)
        if (mesh.IsFaceDeleted(f))
            return true;
    return false;
}

std::unique_ptr<TextureAtlas> AtlasOver(const OrbMesh& mesh, const OrbFusion& fusion)
{
    if (HasDeletedFaces(mesh))
        return std::make_unique<TextureAtlas>(LiveFaces(mesh), FusionShotTextures(fusion));
    return std::make_unique<TextureAtlas>(mesh, FusionShotTextures(fusion));
}

} // namespace

int ClampAtlasSize(int textureSize)
{
    if (textureSize >= 8192)
        return 8192;
    if (textureSize < 4096)
        return 2048;
    return 4096;
}

void OrbFusion::ScaleMeshToMillimetres() { ScaleMesh(m_mesh, 1000.0f); }
void OrbFusion::ScaleMeshToMetres() { ScaleMesh(m_mesh, 0.001f); }

std::unique_ptr<TextureAtlasLayout> OrbFusion::CombineAtlas(TextureAtlas& atlas, bool atlasMode, int atlasSize)
{
    if (atlasMode)
        return CombineUntilItFits(atlas, atlasSize, false, SuperPixelSize(*this), kResizingOnePage, RetryLevel::Log);
    return CombineUntilItFits(atlas, atlasSize, true, SuperPixelSize(*this), kResizingPages, RetryLevel::Log);
}

std::unique_ptr<ObjExportBuffers> OrbFusion::BuildObjModel(const QString& path, int textureSize, bool atlasMode)
{
    if (path.isEmpty()) {
        LogTranslatedError(QStringLiteral("Couldn't create obj file."));
        return nullptr;
    }
    if (QFileInfo(path).suffix() != QLatin1String("obj")) {
        LogTranslatedError(QStringLiteral("Couldn't create obj file. Incorrect file name"));
        return nullptr;
    }
    const int space = FirstSpaceInFileName(path);
    if (space >= 0) {
        LogHub::Log(QStringLiteral("Found _: %1").arg(space), false);
        LogTranslatedError(
            QStringLiteral("Couldn't create obj file. Please make sure the resulting filename doesn't contain spaces."));
        return nullptr;
    }
    const int atlasSize = ClampAtlasSize(textureSize);
    MillimetreScope millimetres(*this);
    if (GetShotCount() <= 1)
        return nullptr;
    const std::unique_ptr<TextureAtlas> atlas = AtlasOver(m_mesh, *this);
    const std::unique_ptr<TextureAtlasLayout> layout = CombineAtlas(*atlas, atlasMode, atlasSize);
    if (!layout)
        return nullptr;
    auto model = std::make_unique<ObjExportBuffers>();
    if (!atlas->CreateObjBuffers(layout.get(), model.get(), path))
        return nullptr;
    return model;
}

std::unique_ptr<WrlExportBuffers> OrbFusion::BuildWrlModel(const QString& path, int textureSize, bool atlasMode)
{
    if (path.isEmpty()) {
        LogTranslatedError(QStringLiteral("Couldn't create wrl file."));
        return nullptr;
    }
    const int space = FirstSpaceInFileName(path);
    if (space >= 0) {
        LogHub::Log(QStringLiteral("Found _: %1").arg(space), false);
        LogTranslatedError(
            QStringLiteral("Couldn't create wrl file. Please make sure the resulting filename doesn't contain spaces."));
        return nullptr;
    }
    if (QFileInfo(path).suffix() != QLatin1String("wrl")) {
        LogTranslatedError(QStringLiteral("Couldn't create wrl file. Incorrect file name"));
        return nullptr;
    }
    const int atlasSize = ClampAtlasSize(textureSize);
    MillimetreScope millimetres(*this);
    if (GetShotCount() <= 1) {
        LogTranslatedError(QStringLiteral("Couldn't create wrl file."));
        return nullptr;
    }
    const std::unique_ptr<TextureAtlas> atlas = AtlasOver(m_mesh, *this);
    const std::unique_ptr<TextureAtlasLayout> layout = CombineAtlas(*atlas, atlasMode, atlasSize);
    if (!layout)
        return nullptr;
    auto model = std::make_unique<WrlExportBuffers>();
    if (!atlas->CreateWrlBuffers(layout.get(), model.get(), path))
        return nullptr;
    return model;
}

bool OrbFusion::SaveModel(const QString& path, int textureSize, bool atlasMode, bool flip)
{
    if (FirstSpaceInFileName(path) >= 0) {
        LogTranslatedError(
            QStringLiteral("Couldn't save model. Please make sure the resulting filename doesn't contain spaces."));
        return false;
    }
    const int atlasSize = ClampAtlasSize(textureSize);
    MillimetreScope millimetres(*this);
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    if (suffix == QLatin1String("obj") || suffix == QLatin1String("wrl")) {
        OrbMesh copy(m_mesh);
        if (flip)
            copy.FlipYZ();
        if (GetShotCount() > 1) {
            const std::unique_ptr<TextureAtlas> atlas = AtlasOver(copy, *this);
            // Lack of space with several pages is reported as an error here,
            // as a log line when only building the atlas.
            const std::unique_ptr<TextureAtlasLayout> layout =
                atlasMode ? CombineAtlas(*atlas, true, atlasSize)
                          : CombineUntilItFits(*atlas, atlasSize, true, SuperPixelSize(*this), kResizingPages,
                                               RetryLevel::Error);
            if (!layout)
                return false;
            return atlas->CreateFiles(layout.get(), path);
        }
        // Without camera shots: an untextured OBJ, also for a VRML name.
        const QString objPath = info.dir().filePath(info.completeBaseName() + QStringLiteral(".obj"));
        // The copy already holds the flip; the writer turns nothing over.
        return vmesh::SaveObj(copy, objPath, false, false);
    }
    if (suffix == QLatin1String("stl")) {
        OrbMesh copy(m_mesh);
        for (size_t i = 0; i < copy.Positions().size(); ++i) {
            const Float3 p = copy.Positions()[i];
            copy.SetPosition(i, Float3{-p.x, -p.z, -p.y});
        }
        for (size_t i = 0; i < copy.Normals().size(); ++i) {
            const Float3 n = copy.Normals()[i];
            copy.SetNormal(i, Float3{-n.x, -n.z, -n.y});
        }
        return vmesh::SaveStlBinary(copy, path);
    }
    LogTranslatedError(QStringLiteral("Current format is not supported."));
    return false;
}

bool OrbFusion::SaveMesh(const QString& path, bool withShots)
{
    const int decoded = GetShotCount();
    // Material n of the MTL draws from the image "_n.jpg": the writer names
    // its materials by the tags of live faces in ascending order, so the
    // images follow the same list.
    std::vector<vmesh::ObjMaterial> materials;
    const auto tagHasImage = [decoded](int32_t tag) { return tag >= -1 && tag < decoded - 1; };
    if (!vmesh::SaveObjMaterials(m_mesh, path, true, true, tagHasImage, &materials))
        return false;
    if (!withShots)
        return true;
    for (size_t n = 0; n < materials.size(); ++n) {
        const int32_t tag = materials[n].tag;
        if (!tagHasImage(tag))
            continue;
        const FusionShot* shot = GetShotRecord(tag + 1);
        if (!shot || shot->Width() <= 0 || shot->Height() <= 0)
            continue;
        const vmesh::ShotImage image{shot->data.data(), shot->Width(), shot->Height()};
        if (!vmesh::SaveJpegImage(image, vmesh::MaterialImagePath(path, static_cast<int>(n))))
            return false;
    }
    return true;
}

std::unique_ptr<TexturedMeshJsonBin> OrbFusion::ExportTexturedMesh(const QString& name, bool compress, int atlasSize,
                                                                   bool atlasMode)
{
    const QByteArray digest = GetVolumeDigest();
    return ExportFusionTexturedMesh(*this, name, compress, atlasSize, atlasMode, &digest, 70, true, {});
}

bool OrbFusion::SaveJsonBin(const QString& path, bool compress, int atlasSize, bool atlasMode)
{
    std::unique_ptr<TexturedMeshJsonBin> record = ExportTexturedMesh(path, compress, atlasSize, atlasMode);
    if (!record)
        return false;
    const QDir folder = QFileInfo(path).dir();
    auto write = [&folder](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
            && file.flush();
    };
    if (!write(record->jsonName, record->jsonData) || !write(record->binName, record->binData))
        return false;
    for (int i = 0; i < record->textureNames.size() && i < record->textureData.size(); ++i)
        if (!write(record->textureNames[i], record->textureData[i]))
            return false;
    return true;
}
