/*
 * Writes a mesh as OBJ text and a matching material library. Positions, normals and texture
 * coordinates go out first, then the faces sorted by tag, each run of equal tags becoming one
 * numbered material. Large arrays are formatted in blocks that depend on nothing but the mesh and
 * values computed beforehand. The material number links everything: the same number names the
 * material in both files and the image file beside them, so the order found while sorting the
 * faces must also be used for the library.
 */
#include "Sources/Mesh/MeshFiles/ObjWriter.h"

#include "Sources/Mesh/MeshFiles/MeshFileIo.h"
#include "Sources/Mesh/MeshFiles/NumberText.h"
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>

namespace vmesh {

const char* const kObjHeaderLine = "# Created by Velmora\n\n";

namespace {

// Elements formatted together on one core.
constexpr size_t kBlockElements = 1 << 14;

// Appended unchanged after each newmtl line. The map lines may follow directly, so the text has to
// end with a line feed.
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

// Pads to at least three digits: 7 gives mat007, 1000 gives mat1000. Both usemtl and newmtl take
// their names from here, as the two files are joined by name.
std::string MaterialName(int number)
{
    char name[32];
    std::snprintf(name, sizeof(name), "mat%03d", number);
    return name;
}

// Room for one "v", "vn" or "vt" line of floats.
constexpr size_t kMaxAttributeLine = 4 + 3 * (kMaxFixedChars + 1);

// The caller provides kMaxAttributeLine bytes; nothing is checked here and no terminating zero is
// written. Negating y and z together is a half turn about the x axis, not a mirroring, so triangle
// winding is kept and faces need no change with flipYZ.
char* PutTriple(char* at, const char* prefix, const Float3& value, bool flipYZ)
{
    while (*prefix != '\0')
        *at++ = *prefix++;
    at = PutFixed(at, value.x, 8);
    *at++ = ' ';
    at = PutFixed(at, flipYZ ? -value.y : value.y, 8);
    *at++ = ' ';
    at = PutFixed(at, flipYZ ? -value.z : value.z, 8);
    *at++ = '\n';
    return at;
}

// Formats elements [begin, end) at the start of text with put(at, i)
// returning the new end, each taking at most maxLine bytes; returns the
// count of bytes.
template <typename Put>
size_t FormatLines(BlockBuffer& text, size_t begin, size_t end, size_t maxLine, Put put)
{
    // Reserves the worst case for the whole range, so put can write without bounds checks. An
    // element that returns its pointer unchanged simply adds no text.
    char* const start = text.Reserve((end - begin) * maxLine);
    char* at = start;
    for (size_t i = begin; i < end; ++i)
        at = put(at, i);
    return static_cast<size_t>(at - start);
}

// The text in what brings its own leading blank and line feeds.
void AppendCount(std::string& out, size_t count, const char* what)
{
    out.append("# ");
    AppendInteger(out, static_cast<int64_t>(count));
    out.append(what);
}

bool IndexIn(int32_t index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

// Room for one face line and the material line before it.
constexpr size_t kMaxFaceLines = 2 + 3 * (3 * kMaxIntegerChars + 3) + 48;

// One face line. The form follows the arrays (v/vt/vn, v//vn, v/vt or v);
// a face some of whose corners lack a texture coordinate or normal drops
// that part rather than writing the invalid index 0. Returns at unchanged
// for a face whose corners name no position; it is not written.
char* PutFace(char* at, const OrbMesh& mesh, const OrbMesh::Face& face)
{
    const std::vector<OrbMesh::Vertex>& vertices = mesh.Vertices();
    bool withTexCoords = !mesh.TexCoords().empty();
    bool withNormals = !mesh.Normals().empty();
    // All corners are checked before the first byte is written, so a refused face leaves no
    // partial line. The record index is tested before it is used to look up the position.
    for (int32_t v : face.corner) {
        if (!IndexIn(v, vertices.size()) || !IndexIn(vertices[v].position, mesh.Positions().size()))
            return at;
        withTexCoords = withTexCoords && IndexIn(vertices[v].texCoord, mesh.TexCoords().size());
        withNormals = withNormals && IndexIn(vertices[v].normal, mesh.Normals().size());
    }
    *at++ = 'f';
    for (int32_t v : face.corner) {
        const OrbMesh::Vertex& vertex = vertices[v];
        *at++ = ' ';
        // Arrays indexed alike repeat the position's digits: copied whole
        // (a line's room leaves space for the whole array past its end).
        char position[kMaxIntegerChars + 3] = {};
        // Widened before adding 1, so the largest int32 index cannot overflow.
        const auto positionLength = static_cast<size_t>(PutInteger(position, int64_t(vertex.position) + 1) - position);
        // The copy has a fixed size but the pointer moves by the digits alone; surplus bytes are
        // overwritten by the next piece or lie past the returned end.
        std::memcpy(at, position, sizeof(position));
        at += positionLength;
        const auto put = [&](int32_t index) {
            if (index == vertex.position) {
                std::memcpy(at, position, sizeof(position));
                at += positionLength;
            } else {
                at = PutInteger(at, int64_t(index) + 1);
            }
        };
        // For position 4, texture coordinate 4 and normal 7 this gives "5/5/8"; without the
        // texture coordinate both slashes remain, "5//8"; without the normal it is "5/5".
        if (withTexCoords || withNormals)
            *at++ = '/';
        if (withTexCoords)
            put(vertex.texCoord);
        if (withNormals) {
            *at++ = '/';
            put(vertex.normal);
        }
    }
    *at++ = '\n';
    return at;
}

// Only the last suffix is dropped: "scan.v2.obj" gives "scan.v2.mtl".
QString LibraryFileName(const QString& objPath)
{
    return QFileInfo(objPath).completeBaseName() + ".mtl";
}

// For a bare file name path() is ".", so the result is still a valid relative path.
QString SiblingPath(const QString& objPath, const QString& fileName)
{
    return QFileInfo(objPath).path() + "/" + fileName;
}

} // namespace

// The number is filled into the suffix alone, so a "%1" within the base name is left as it is.
// Material 7 of "scan.obj" gives "scan_007.jpg".
QString MaterialImageName(const QString& objPath, int materialNumber)
{
    return QFileInfo(objPath).completeBaseName() + QString("_%1.jpg").arg(materialNumber, 3, 10, QChar('0'));
}

QString MaterialImagePath(const QString& objPath, int materialNumber)
{
    return SiblingPath(objPath, MaterialImageName(objPath, materialNumber));
}

// Mesh and path are checked before a file is opened. The OBJ is finished and closed before the
// library is begun, so a failure in the library leaves a complete OBJ behind. A mesh without faces
// returns early, with no library and an empty materials list.
bool SaveObjMaterials(const OrbMesh& mesh, const QString& path, bool flipYZ, bool writeMaterialMaps,
                      const std::function<bool(int32_t tag)>& tagHasImage, std::vector<ObjMaterial>* materials)
{
    // Cleared before the first check, so a failed call does not leave an earlier list in place.
    if (materials != nullptr)
        materials->clear();
    // Empty means neither vertex records nor faces; positions alone do not count.
    if (mesh.Vertices().empty() && mesh.Faces().empty()) {
        LogMeshError("Error. Mesh is empty. Save operatioin aborted.");
        return false;
    }
    if (path.isEmpty()) {
        LogMeshError("Error. Can't save Obj File with null path.");
        return false;
    }
    const std::string pathText = path.toUtf8().toStdString();
    if (mesh.Positions().empty()) {
        LogMeshErrorWithArg("Error. Can't save OBJ file to %s. No appropriate data for obj format.", pathText);
        return false;
    }

    const QString libraryName = LibraryFileName(path);
    OutputFile obj(path, "w");
    if (!obj.IsOpen()) {
        LogMeshErrorWithArg("Error. Can't save OBJ file to %s.", pathText);
        return false;
    }
    std::string& out = obj.Buffer();
    out.append(kObjHeaderLine);
    out.append("mtllib ");
    out.append(libraryName.toUtf8().constData());
    out.append("\n\n");

    const std::vector<Float3>& positions = mesh.Positions();
    // Here i indexes the whole array, not the block: 40000 positions make blocks starting at 0,
    // 16384 and 32768.
    WriteBlocksInOrder(obj, positions.size(), kBlockElements, [&](BlockBuffer& text, size_t begin, size_t end) {
        return FormatLines(text, begin, end, kMaxAttributeLine,
                           [&](char* at, size_t i) { return PutTriple(at, "v  ", positions[i], flipYZ); });
    });
    AppendCount(out, positions.size(), " vertices\n\n");
    const std::vector<Float3>& normals = mesh.Normals();
    if (!normals.empty()) {
        WriteBlocksInOrder(obj, normals.size(), kBlockElements, [&](BlockBuffer& text, size_t begin, size_t end) {
            return FormatLines(text, begin, end, kMaxAttributeLine,
                               [&](char* at, size_t i) { return PutTriple(at, "vn ", normals[i], flipYZ); });
        });
        AppendCount(out, normals.size(), " vertex normals\n\n");
    }
    const std::vector<Float2>& texCoords = mesh.TexCoords();
    const bool withTexCoords = !texCoords.empty();
    if (withTexCoords) {
        // Texture coordinates are written as stored; flipYZ does not touch them.
        WriteBlocksInOrder(obj, texCoords.size(), kBlockElements, [&](BlockBuffer& text, size_t begin, size_t end) {
            return FormatLines(text, begin, end, kMaxAttributeLine, [&](char* at, size_t i) {
                *at++ = 'v';
                *at++ = 't';
                *at++ = ' ';
                at = PutFixed(at, texCoords[i].u, 8);
                *at++ = ' ';
                at = PutFixed(at, texCoords[i].v, 8);
                *at++ = '\n';
                return at;
            });
        });
        AppendCount(out, texCoords.size(), " texture coords\n\n");
    }

    const std::vector<OrbMesh::Face>& faces = mesh.Faces();
    if (faces.empty()) {
        if (!obj.Close()) {
            LogMeshErrorWithArg("Error. Can't save OBJ file to %s.", pathText);
            return false;
        }
        return true;
    }

    // Materials follow the tags of live faces in ascending order; the stable
    // sort keeps faces of one tag in index order.
    const auto byTag = [&faces](uint32_t a, uint32_t b) { return faces[a].tag < faces[b].tag; };
    // Sorting indices leaves the mesh itself unchanged, and the sort is skipped when the tags
    // already ascend.
    std::vector<uint32_t> order(faces.size());
    std::iota(order.begin(), order.end(), 0u);
    if (!std::is_sorted(order.begin(), order.end(), byTag))
        std::stable_sort(order.begin(), order.end(), byTag);
    std::vector<int32_t> materialTags;
    // Equal tags are adjacent after the sort, so comparing with the last entry is enough. Live
    // faces tagged 5, -1, 5, 2 give -1, 2, 5, making tag 5 material 2. A tag found only on deleted
    // faces gets no number.
    for (uint32_t f : order) {
        if (mesh.IsFaceDeleted(f))
            continue;
        if (materialTags.empty() || faces[f].tag != materialTags.back())
            materialTags.push_back(faces[f].tag);
    }

    // Material 0 is announced up front, so the blocks write a usemtl line just where the tag
    // changes.
    out.append("\nusemtl ");
    out.append(MaterialName(0));
    out.push_back('\n');
    // The material in force at the start of each block, so that blocks can
    // be written independently.
    std::vector<size_t> blockMaterial((order.size() + kBlockElements - 1) / kBlockElements, 0);
    size_t material = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // Recorded before face i is looked at, so a block whose first live face has a new tag
        // still writes the usemtl line itself.
        if (i % kBlockElements == 0)
            blockMaterial[i / kBlockElements] = material;
        const uint32_t f = order[i];
        // The deleted test must come first: a deleted face's tag may have no entry, and
        // materialTags is empty when no face is live. One step is enough, as the list holds the
        // live tags in this same order.
        if (!mesh.IsFaceDeleted(f) && faces[f].tag != materialTags[material])
            ++material;
    }
    WriteBlocksInOrder(obj, order.size(), kBlockElements, [&](BlockBuffer& text, size_t begin, size_t end) {
        // Each block keeps its own counter, advanced by the same rule as the scan above; the two
        // must stay alike or material names and faces drift apart. It also relies on FormatLines
        // visiting i in ascending order.
        size_t current = blockMaterial[begin / kBlockElements];
        return FormatLines(text, begin, end, kMaxFaceLines, [&](char* at, size_t i) {
            const uint32_t f = order[i];
            if (mesh.IsFaceDeleted(f))
                return at;
            if (faces[f].tag != materialTags[current]) {
                ++current;
                // At most 40 bytes: 8 before the name, up to 31 for the name and the line feed.
                // kMaxFaceLines has to leave room for them.
                const std::string line = "\nusemtl " + MaterialName(static_cast<int>(current)) + "\n";
                at = std::copy(line.begin(), line.end(), at);
            }
            return PutFace(at, mesh, faces[f]);
        });
    });
    AppendCount(out, faces.size(), " faces\n\n\n");
    if (!obj.Close()) {
        LogMeshErrorWithArg("Error. Can't save OBJ file to %s.", pathText);
        return false;
    }

    OutputFile library(SiblingPath(path, libraryName), "w");
    if (!library.IsOpen()) {
        LogMeshErrorWithArg("Error. Can't save OBJ Material Library File: %s", pathText);
        return false;
    }
    std::string& mtl = library.Buffer();
    mtl.append(kObjHeaderLine);
    // Every material the OBJ uses gets a block, at least material 0.
    const size_t blockCount = std::max<size_t>(1, materialTags.size());
    // The index i is the material number used by the usemtl lines, so blocks must follow
    // materialTags in order.
    for (size_t i = 0; i < blockCount; ++i) {
        ObjMaterial info;
        info.tag = i < materialTags.size() ? materialTags[i] : -1;
        // The function object is tested before the call because calling an empty std::function
        // throws. The conditions before it keep it from being asked about the placeholder tag -1
        // of a library without live faces.
        info.hasMap = writeMaterialMaps && withTexCoords && i < materialTags.size() && tagHasImage &&
                      tagHasImage(info.tag);
        mtl.append("newmtl ");
        mtl.append(MaterialName(static_cast<int>(i)));
        mtl.push_back('\n');
        mtl.append(kMaterialLines);
        if (info.hasMap) {
            // Named by material number, not by tag: tag 5 as material 2 of "scan.obj" refers to
            // "scan_002.jpg". The bare name is written, without a directory.
            const std::string image = MaterialImageName(path, static_cast<int>(i)).toUtf8().toStdString();
            mtl.append("\tmap_Ka " + image + "\n");
            mtl.append("\tmap_Kd " + image + "\n");
        }
        // The block added when no face is live is not reported, so an entry's place in materials
        // equals its material number.
        if (materials != nullptr && i < materialTags.size())
            materials->push_back(info);
    }
    if (!library.Close()) {
        LogMeshErrorWithArg("Error. Can't save OBJ Material Library File: %s", pathText);
        return false;
    }
    return true;
}

// Writes no images itself; a map line merely names the file that MaterialImagePath gives for that
// material.
bool SaveObj(const OrbMesh& mesh, const QString& path, bool flipYZ, bool writeMaterialMaps)
{
    // A face without a texture carries tag -1.
    return SaveObjMaterials(mesh, path, flipYZ, writeMaterialMaps, [](int32_t tag) { return tag >= 0; }, nullptr);
}

} // namespace vmesh
