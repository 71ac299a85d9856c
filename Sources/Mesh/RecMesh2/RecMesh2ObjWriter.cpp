// Writing the component mesh as OBJ with its MTL library.

#include "Sources/Mesh/RecMesh2/RecMesh2.h"
#include "Sources/Mesh/RecMesh2/SiblingFiles.h"

#include "Sources/Mesh/MeshFiles/MeshFileIo.h"
#include "Sources/Mesh/MeshFiles/NumberText.h"
#include "Sources/Mesh/MeshFiles/ObjWriter.h"
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Writes a RecMesh2 as OBJ text plus an MTL library, in two layouts. SaveObj names both files
// after the given path and puts the faces either in one group or in one group per tag;
// SaveAtlasObj takes the names from the first texture name and switches material by face image.
// Both append through small text helpers to the output file's own buffer, flush it as they go and
// treat a failed close as a failed save. Face corners refer to elements by position, so points,
// normals and texture coordinates are written in storage order.
const char* const kMaterialLines = "\tNs 10.0000\n"
                                   "\tNi 1.5000\n"
                                   "\td 1.0000\n"
                                   "\tTr 0.0000\n"
                                   "\tTf 1.0000 1.0000 1.0000\n"
                                   "\tillum 2\n"
                                   "\tKa 1.0000 1.0000 1.0000\n"
                                   "\tKd 1.0000 1.0000 1.0000\n"
                                   "\tKs 0.0000 0.0000 0.0000\n"
                                   "\tKe 0.0000 0.0000 0.0000\n";

// Which indices a face corner carries. SaveObj picks the form once from what the mesh holds, so
// all its faces share one corner layout.
enum class FaceForm { Full, NormalsOnly, TexCoordsOnly, PointsOnly };

// Names inside the OBJ and MTL text use the local 8-bit encoding, unlike the log texts, which go
// through toStdString and are UTF-8.
std::string Local8(const QString& text) { return text.toLocal8Bit().toStdString(); }

// Gives a comment line such as "# 8 vertices"; the caller's text brings its own leading space and
// line ends.
void AppendCountLine(std::string& out, int32_t count, const char* what)
{
    out.append("# ");
    vmesh::AppendInteger(out, count);
    out.append(what);
}

void AppendNumbers(std::string& out, const char* prefix, const float* values, int count, int decimals)
{
    // The prefix has to bring its own trailing blank, since spaces are added only between the
    // numbers.
    out.append(prefix);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out.push_back(' ');
        vmesh::AppendFixed(out, values[i], decimals);
    }
    out.push_back('\n');
}

// Element index + 1: an absent index (-1) is written as 0.
void AppendFace(std::string& out, const RecMesh2::Face& face, FaceForm form)
{
    out.push_back('f');
    for (const RecMesh2::Corner& corner : face.corners) {
        out.push_back(' ');
        // Widened to 64 bits before the 1 is added, so the largest 32-bit index cannot overflow.
        // OBJ counts from 1: point 0, texture coordinate 4 and normal 2 come out as 1/5/3 in the
        // full form.
        vmesh::AppendInteger(out, int64_t(corner.point) + 1);
        switch (form) {
        case FaceForm::Full:
            out.push_back('/');
            vmesh::AppendInteger(out, int64_t(corner.texCoord) + 1);
            out.push_back('/');
            vmesh::AppendInteger(out, int64_t(corner.normal) + 1);
            break;
        case FaceForm::NormalsOnly:
            // The empty slot between the slashes keeps the normal in third place: point 0 with
            // normal 2 gives 1//3, whereas 1/3 would name a texture coordinate.
            out.append("//");
            vmesh::AppendInteger(out, int64_t(corner.normal) + 1);
            break;
        case FaceForm::TexCoordsOnly:
            out.push_back('/');
            vmesh::AppendInteger(out, int64_t(corner.texCoord) + 1);
            break;
        case FaceForm::PointsOnly:
            break;
        }
    }
    out.push_back('\n');
}

// Works on a copy, so the mesh keeps its own face order.
std::vector<RecMesh2::Face> FacesByTag(const RecMesh2& mesh)
{
    std::vector<RecMesh2::Face> faces;
    faces.reserve(static_cast<size_t>(mesh.FaceCount()));
    for (int32_t i = 0; i < mesh.FaceCount(); ++i)
        faces.push_back(mesh.GetFace(i));
    // Stable, so faces with the same tag stay in mesh order. Tags 2, -1, 2, 0 become -1, 0, 2, 2:
    // each tag forms a single run, and the callers need only watch for a change.
    std::stable_sort(faces.begin(), faces.end(),
                     [](const RecMesh2::Face& a, const RecMesh2::Face& b) { return a.tag < b.tag; });
    return faces;
}

void AppendMaterialMaps(std::string& out, const QString& imagePath, const char* blockEnd)
{
    // The folder is dropped, so the image has to lie beside the library for a reader to find it.
    const std::string fileName = Local8(QFileInfo(imagePath).fileName());
    out.append("\tmap_Ka ").append(fileName).append("\n");
    out.append("\tmap_Kd ").append(fileName).append(blockEnd);
}

} // namespace

// The OBJ is closed before the library is begun, because a grouped save takes its materials from
// the tags collected while the faces are written. A failure in the library step returns false but
// leaves the finished OBJ on disk.
bool RecMesh2::SaveObj(const QString& path, bool groupByTag)
{
    if (path.isEmpty()) {
        vmesh::LogMeshError("Can't save Obj File with null path");
        return false;
    }
    const std::string pathText = path.toStdString();
    // Tested before the file is opened, so a mesh without points creates no output.
    if (!HasPoints()) {
        vmesh::LogMeshErrorWithArg("Can't save Obj File %s. No appropriate data for obj format ", pathText);
        return false;
    }
    FaceForm form = FaceForm::PointsOnly;
    if (HasTexCoords() && HasNormals())
        form = FaceForm::Full;
    else if (HasNormals())
        form = FaceForm::NormalsOnly;
    else if (HasTexCoords())
        form = FaceForm::TexCoordsOnly;

    const QString folder = recmesh::FolderOf(path);
    // completeBaseName drops only the last suffix: scan.v2.obj gets the library scan.v2.mtl.
    const QString libraryName = QFileInfo(path).completeBaseName() + ".mtl";
    const QString libraryPath = folder + "/" + libraryName;

    vmesh::OutputFile obj(path, "w");
    if (!obj.IsOpen()) {
        vmesh::LogMeshErrorWithArg("Can't save Obj File: %s", pathText);
        return false;
    }
    // A reference to the file's buffer, not a copy; text appended here is what FlushIfLarge and
    // Close work on.
    std::string& out = obj.Buffer();
    out.append(vmesh::kObjHeaderLine);
    out.append("mtllib ").append(Local8(libraryName)).append("\n\n");
    for (const PointComponent& point : m_points) {
        const float values[3] = {point.position.x, point.position.y, point.position.z};
        AppendNumbers(out, "v  ", values, 3, 8);
        obj.FlushIfLarge();
    }
    AppendCountLine(out, PointCount(), " vertices\n\n");
    if (HasNormals()) {
        for (const NormalComponent& normal : m_normals) {
            const float values[3] = {normal.normal.x, normal.normal.y, normal.normal.z};
            AppendNumbers(out, "vn ", values, 3, 8);
            obj.FlushIfLarge();
        }
        AppendCountLine(out, NormalCount(), " vertex normals\n\n");
    }
    if (HasTexCoords()) {
        for (const TexCoordComponent& texCoord : m_texCoords) {
            const float values[2] = {texCoord.u, texCoord.v};
            AppendNumbers(out, "vt ", values, 2, 8);
            obj.FlushIfLarge();
        }
        AppendCountLine(out, TexCoordCount(), " texture coords\n\n");
    }

    // The position in this list is the group and material number, the value is the face tag. It
    // stays empty for an ungrouped save.
    std::vector<int32_t> groupTags;
    if (!groupByTag) {
        out.append("g Mesh001\nusemtl DefaultMaterial\n");
        for (const Face& face : m_faces) {
            AppendFace(out, face, form);
            obj.FlushIfLarge();
        }
    } else {
        // Without faces there is no first tag to open a group with, so the OBJ is closed here and
        // counts as saved, and no library is written.
        if (!HasFaces()) {
            if (!obj.Close()) {
                vmesh::LogMeshErrorWithArg("Can't save Obj File: %s", pathText);
                return false;
            }
            return true;
        }
        const std::vector<Face> sorted = FacesByTag(*this);
        // The first group is opened ahead of the loop, so back() has a tag to compare with from
        // the first face on.
        groupTags.push_back(sorted.front().tag);
        out.append("g Mesh000\nusemtl mat000\n");
        for (const Face& face : sorted) {
            // The faces are sorted, so a differing tag is one not met before. Tags -1, 0 and 2
            // become groups 0, 1 and 2: the numbers run on without the gaps in the tags.
            if (face.tag != groupTags.back()) {
                groupTags.push_back(face.tag);
                char line[64];
                const int g = static_cast<int>(groupTags.size()) - 1;
                // %03d sets only a minimum width, but even two ten-digit numbers need just 40 of
                // the 64 bytes.
                std::snprintf(line, sizeof(line), "\ng Mesh%03d\nusemtl mat%03d\n", g, g);
                out.append(line);
            }
            AppendFace(out, face, form);
            obj.FlushIfLarge();
        }
    }
    AppendCountLine(out, FaceCount(), " faces\n\n\n");
    if (!obj.Close()) {
        vmesh::LogMeshErrorWithArg("Can't save Obj File: %s", pathText);
        return false;
    }

    vmesh::OutputFile library(libraryPath, "w");
    if (!library.IsOpen()) {
        vmesh::LogMeshErrorWithArg("Can't save Obj Material Library File: %s", pathText);
        return false;
    }
    std::string& mtl = library.Buffer();
    mtl.append(vmesh::kObjHeaderLine);
    if (!groupByTag) {
        mtl.append("newmtl DefaultMaterial\n").append(kMaterialLines);
        if (!m_texturePath.isEmpty()) {
            // The map lines name the image without its folder, so a copy is placed beside the
            // library first.
            recmesh::CopyBesideIfMissing(m_texturePath, folder);
            AppendMaterialMaps(mtl, m_texturePath, "\n");
        }
    } else {
        for (size_t j = 0; j < groupTags.size(); ++j) {
            char line[32];
            std::snprintf(line, sizeof(line), "newmtl mat%03d\n", static_cast<int>(j));
            mtl.append(line).append(kMaterialLines);
            const int32_t image = groupTags[j] + 1; // tag -1 takes texture name 0
            // A tag outside the texture names still gets its material, only without map lines, so
            // each usemtl has its newmtl. With tags -1, 0 and 2, the materials mat000, mat001 and
            // mat002 take images 0, 1 and 3.
            if (image >= 0 && image < TextureNameCount()) {
                recmesh::CopyBesideIfMissing(m_textureNames[image], folder);
                AppendMaterialMaps(mtl, m_textureNames[image], "\n");
            }
        }
    }
    if (!library.Close()) {
        vmesh::LogMeshErrorWithArg("Can't save Obj Material Library File: %s", pathText);
        return false;
    }
    LogHub::Log(QString("Obj File Saved to %1").arg(path), false);
    return true;
}

// The library is written first here, so no OBJ is started when it fails. Both files go to the
// folder of the first texture name, and no image is copied.
bool RecMesh2::SaveAtlasObj()
{
    if (m_textureNames.IsEmpty())
        return false;
    const QFileInfo first(m_textureNames[0]);
    const QString folder = first.absolutePath();
    const QString firstBase = first.completeBaseName();
    // For car_atlas_0.png the base name is cut at 3, which gives car.obj and car.mtl. Without the
    // marker the whole base name serves as the model name.
    const int cut = firstBase.indexOf("_atlas_0");
    const QString model = cut >= 0 ? firstBase.left(cut) : firstBase;
    const QString objPath = folder + "/" + model + ".obj";
    const QString libraryName = model + ".mtl";

    vmesh::OutputFile library(folder + "/" + libraryName, "w");
    if (!library.IsOpen()) {
        vmesh::LogMeshError("Error. Failed to create new MTL file.");
        return false;
    }
    std::string& mtl = library.Buffer();
    mtl.append(vmesh::kObjHeaderLine);
    for (int32_t i = 0; i < TextureNameCount(); ++i) {
        // The library builds material names from model and index, while the faces below use the
        // base name of their image. The two meet when image i is named after the model, "_atlas_"
        // and i.
        mtl.append("newmtl ").append(Local8(model + "_atlas_" + QString::number(i))).append("\n");
        mtl.append(kMaterialLines);
        AppendMaterialMaps(mtl, m_textureNames[i], "\n\n");
    }
    if (!library.Close()) {
        vmesh::LogMeshError("Error. Failed to create new MTL file.");
        return false;
    }

    vmesh::OutputFile obj(objPath, "w");
    if (!obj.IsOpen()) {
        vmesh::LogMeshError("Error. Failed to create new OBJ file.");
        return false;
    }
    std::string& out = obj.Buffer();
    out.append(vmesh::kObjHeaderLine);
    out.append("mtllib ").append(Local8(libraryName)).append("\n\n");
    for (const PointComponent& point : m_points) {
        const float values[3] = {point.position.x, point.position.y, point.position.z};
        AppendNumbers(out, "v ", values, 3, 11);
        obj.FlushIfLarge();
    }
    AppendCountLine(out, PointCount(), " vertices\n\n");
    for (const NormalComponent& normal : m_normals) {
        const float values[3] = {normal.normal.x, normal.normal.y, normal.normal.z};
        AppendNumbers(out, "vn ", values, 3, 11);
        obj.FlushIfLarge();
    }
    AppendCountLine(out, NormalCount(), " vertex normals\n\n");
    for (const TexCoordComponent& texCoord : m_texCoords) {
        // This layout writes three texture components; the mesh holds only two, so the third is 0.
        const float values[3] = {texCoord.u, texCoord.v, 0.0f};
        AppendNumbers(out, "vt ", values, 3, 11);
        obj.FlushIfLarge();
    }
    AppendCountLine(out, TexCoordCount(), " texture coords\n\n");
    if (HasFaces()) {
        // Sets a material ahead of the loop. currentImage starts empty, so leading faces whose
        // texture name is empty write no usemtl of their own and stay on this one.
        out.append("usemtl ").append(Local8(firstBase)).append("\n");
        QString currentImage;
        // Sorting by tag keeps faces with the same tag together, which avoids switching back and
        // forth between materials.
        for (const Face& face : FacesByTag(*this)) {
            const QString image = TextureName(face.tag);
            if (image != currentImage) {
                out.append("usemtl ").append(Local8(QFileInfo(image).completeBaseName())).append("\n");
                currentImage = image;
            }
            AppendFace(out, face, FaceForm::Full);
            obj.FlushIfLarge();
        }
        AppendCountLine(out, FaceCount(), " faces\n\n");
    }
    if (!obj.Close()) {
        vmesh::LogMeshError("Error. Failed to create new OBJ file.");
        return false;
    }
    return true;
}
