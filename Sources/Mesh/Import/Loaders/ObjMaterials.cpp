// The MTL pass of the OBJ loader: material libraries, diffuse textures and
// the texture number of every face.
#include "Sources/Mesh/Import/Loaders/ImportPaths.h"
#include "Sources/Mesh/Import/Loaders/MapFileName.h"
#include "Sources/Mesh/Import/Loaders/ObjLoader.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Utils/DataPaths/Fixed/FileInfo.h"
#include "Sources/Utils/Helpers/StringUtils.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cstring>

namespace {

// compare clips to the line's length, so a line shorter than the keyword simply differs.
bool IsKeyword(const std::string& line, const char* keyword)
{
    const size_t length = std::strlen(keyword);
    return line.compare(0, length, keyword) == 0 && (line.size() == length || line[length] == ' ');
}

bool IsAnyKeyword(const std::string& line, std::initializer_list<const char*> keywords)
{
    for (const char* keyword : keywords) {
        if (IsKeyword(line, keyword))
            return true;
    }
    return false;
}

// Two letters, the second one of `seconds`, alone or followed by a space.
bool IsShortKeyword(const std::string& line, const char* seconds)
{
    // strchr also finds the string's closing zero, so a zero byte in the line has to be ruled out
    // separately. The first letter is the caller's to check: "Ns 10" matches "is" under case 'N'.
    return line.size() >= 2 && std::strchr(seconds, line[1]) != nullptr && line[1] != '\0' &&
           (line.size() == 2 || line[2] == ' ');
}

} // namespace

// The order matters: all libraries are parsed before plain materials are worked out, and
// DropUnusedTextures replaces names with found paths before LoadTextures opens them. The set of
// defined names is shared by all libraries.
void ObjLoader::ReadMaterialLibraries()
{
    std::set<std::string> defined;
    for (const QString& path : materialLibraries) {
        QFile device(FileInfo::NormalizeSeparators(path));
        // A library that cannot be opened is passed over, and the others are still read.
        if (!AbstractLoader::OpenDevice(device))
            continue;
        ParseMtl(device, QFileInfo(path).absolutePath(), defined);
        device.close();
    }
    // Taken before textures that cannot be found or read are dropped: a
    // material that named one lacks what it was defined with.
    for (const std::string& name : defined) {
        if (materialTextures.find(name) == materialTextures.end())
            plainMaterials.insert(name);
    }
    DropUnusedTextures();
    LoadTextures();
}

void ObjLoader::ParseMtl(QIODevice& device, const QString& libraryFolder, std::set<std::string>& defined)
{
    LogHub::LogCString("Loading mtl...", false);
    // Keeps the last material of one library from collecting lines at the top of the next.
    currentMaterial.clear();
    while (!device.atEnd()) {
        const QByteArray bytes = device.readLine();
        // Ends the loop when a read yields nothing although the device does not report its end; it
        // could otherwise spin forever.
        if (bytes.isEmpty())
            break;
        const std::string line = StringUtils::Trim(bytes.toStdString());
        if (line.empty() || line[0] == '\0')
            continue;
        ParseMtlLine(line, libraryFolder);
        // Runs after each line, the "newmtl" line included, so a material without any further
        // lines counts as defined. Repeats are absorbed by the set.
        if (!currentMaterial.empty())
            defined.insert(currentMaterial);
    }
}

// Chooses by the first letter. Each recognised statement returns; a break means the letter fitted
// but the word did not, and leads to the unknown flag at the end. Only "newmtl" and "map_Kd"
// change the materials.
void ObjLoader::ParseMtlLine(const std::string& line, const QString& libraryFolder)
{
    switch (line[0]) {
    case '#':
        return;
    case 'K':
        if (line.size() > 2 && line[2] == ' ' && std::strchr("adse", line[1]) != nullptr) {
            result.materialOptionsIgnored = true;
            return;
        }
        break;
    case 'N':
        if (IsShortKeyword(line, "is")) {
            result.materialOptionsIgnored = true;
            return;
        }
        break;
    case 'T':
        if (IsShortKeyword(line, "fr")) {
            result.materialOptionsIgnored = true;
            return;
        }
        break;
    case 'd':
        if (IsAnyKeyword(line, {"d", "decal", "disp"})) {
            result.materialOptionsIgnored = true;
            return;
        }
        break;
    case 'b':
    case 'i':
    case 's':
        if (IsAnyKeyword(line, {"bump", "illum", "sharpness"})) {
            result.materialOptionsIgnored = true;
            return;
        }
        break;
    case 'm':
        if (IsKeyword(line, "map_Kd")) {
            ParseMapKd(line, libraryFolder);
            return;
        }
        // IsKeyword wants a space or the line's end after the word, so "map_d" cannot catch
        // "map_decal" and the order of the list is free. Case counts.
        if (IsAnyKeyword(line, {"map_Ka", "map_Ke", "map_Ks", "map_Ns", "map_bump", "map_decal", "map_disp",
                                "map_d"})) {
            result.materialOptionsIgnored = true;
            return;
        }
        break;
    case 'n':
        if (IsKeyword(line, "newmtl")) {
            ParseNewMtl(line);
            return;
        }
        break;
    default:
        break;
    }
    result.unknownMaterialData = true;
}

void ObjLoader::ParseNewMtl(const std::string& line)
{
    // An OBJ file that gave every face the default material takes whatever
    // its libraries define for it.
    if (materialFaces.size() == 1 && materialFaces.begin()->first == "default") {
        currentMaterial = "default";
        return;
    }
    // The name is read as "usemtl" reads it, so names with spaces match.
    currentMaterial = line.size() > 7 ? line.substr(7) : std::string();
}

// The first "map_Kd" with a name wins for a material, also across libraries, since
// materialTextures is not cleared between them.
void ObjLoader::ParseMapKd(const std::string& line, const QString& libraryFolder)
{
    if (line == "map_Kd")
        return;
    bool error = false;
    const std::string name = ReadMapFileName(line, 6, error);
    if (error)
        result.mtlErrors = true;
    if (name.empty())
        return;
    // 7 covers "map_Kd" and a space. "map_Kd a.png" has 12 characters, 5 + 7, so nothing is left
    // over; "map_Kd -s 2 2 a.png" has 19, so options were present.
    if (name.size() + 7 < line.size())
        result.materialOptionsIgnored = true;
    // Stands after the flags are set, so errors and options are reported even for a line outside
    // any material.
    if (currentMaterial.empty())
        return;
    TextureEntry& entry = materialTextures[currentMaterial];
    if (entry.fileName.isEmpty()) {
        entry.fileName = QString::fromUtf8(name.data(), static_cast<int>(name.size()));
        entry.libraryFolder = libraryFolder;
    }
}

// Entries for materials that no face uses go first, which spares searching for their files. For
// the rest, the name is replaced by the path found, or the entry is erased and the material counts
// as untextured from then on.
void ObjLoader::DropUnusedTextures()
{
    for (auto it = materialTextures.begin(); it != materialTextures.end();) {
        if (materialFaces.find(it->first) == materialFaces.end())
            it = materialTextures.erase(it);
        else
            ++it;
    }
    for (const auto& material : materialFaces) {
        const auto entry = materialTextures.find(material.first);
        if (entry == materialTextures.end())
            continue;
        const QString found = vmeshimport::FindNamedFile(FileInfo::NormalizeSeparators(entry->second.fileName),
                                                         QStringList{folder, entry->second.libraryFolder});
        if (found.isEmpty()) {
            materialTextures.erase(entry);
            result.texturesFound = false;
        } else {
            entry->second.fileName = found;
        }
    }
}

// Keeps materialTextures and mesh->textures in step: a material whose image fails loses its entry,
// so the entries left match the loaded textures one to one. With no entries at all, mesh->textures
// is left alone.
void ObjLoader::LoadTextures()
{
    if (materialTextures.empty())
        return;
    std::vector<MeshTexture> textures;
    textures.reserve(std::min(materialTextures.size(), materialFaces.size()) + 1);
    // The default takes slot 0, so the texture that AssignFaceTextures numbers n sits in slot n +
    // 1.
    textures.push_back(MeshTexture::Default());
    for (const auto& material : materialFaces) {
        const auto entry = materialTextures.find(material.first);
        if (entry == materialTextures.end())
            continue;
        QImageReader reader(entry->second.fileName);
        QImage image = reader.read();
        MeshTexture texture;
        if (!image.isNull()) {
            // Converting to RGBA and then swapping red and blue leaves the bytes in the order
            // blue, green, red, alpha.
            image = image.convertToFormat(QImage::Format_RGBA8888).rgbSwapped();
            const int64_t width = image.width();
            const int64_t height = image.height();
            // The pixels are copied as one block, which works only when rows have no padding: a 10
            // by 20 image must have 40 bytes per row, 800 in all. Otherwise the texture stays
            // without pixels and is dropped below.
            if (!image.isNull() && static_cast<int64_t>(image.bytesPerLine()) == width * 4) {
                const auto* bits = image.constBits();
                texture = MeshTexture::FromPixels(
                    width, height, 1, std::vector<uint8_t>(bits, bits + static_cast<size_t>(width * height * 4)));
            }
        }
        if (!texture.HasPixels()) {
            materialTextures.erase(entry);
            result.unsupportedTextureFormat = true;
            continue;
        }
        textures.push_back(std::move(texture));
    }
    mesh->textures = std::move(textures);
}

// Must run after LoadTextures, as it walks materialFaces in the same order and counts only
// materials that still have an entry. With textured a and c and plain b, the numbers are 0, -1 and
// 1.
void ObjLoader::AssignFaceTextures()
{
    int32_t counter = 0;
    const OrbMesh::ArrayStorage arrays = MeshArrays();
    for (const auto& material : materialFaces) {
        const bool textured = materialTextures.find(material.first) != materialTextures.end();
        const int32_t number = textured ? counter++ : -1;
        for (const FaceRun& run : material.second) {
            for (size_t face = run.first; face < run.end; ++face) {
                // Runs count faces from faceBase, and run.end is one past the last face.
                OrbMesh::Face& target = arrays.faces[faceBase + face];
                bool allMapped = true;
                for (int32_t corner : target.corner) {
                    // One corner without a texture coordinate is enough to leave the whole face
                    // untextured, whatever its material.
                    if (arrays.vertices[static_cast<size_t>(corner)].texCoord == -1)
                        allMapped = false;
                }
                target.tag = allMapped ? number : -1;
            }
        }
    }
}
