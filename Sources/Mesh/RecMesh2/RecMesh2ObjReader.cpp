// Reading OBJ files (and their MTL libraries) into the component mesh.

#include "Sources/Mesh/RecMesh2/ObjTokenScanner.h"
#include "Sources/Mesh/RecMesh2/RecMesh2.h"
#include "Sources/Mesh/RecMesh2/SiblingFiles.h"

#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

using recmesh::ObjTokenScanner;

namespace {

const char* const kInvalidObj = "Loading Obj File Has Failed. Invalid Obj File %s";

// Point, texture-coordinate and normal numbers of the three corners as
// written (1-based), -1 where the face form gives none.
struct ParsedFace
{
    int32_t numbers[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t tag = -1;
};

// Describes one way of writing a face: the scan format, the number of conversions a full match
// must give, and where each kind of number goes in ParsedFace. Slots 0 to 2 hold points, 3 to 5
// texture coordinates and 6 to 8 normals.
struct FaceForm
{
    const char* format;
    int values;
    int firstSlot[3]; // slot of the first value of each kind: point, tex, normal; -1 unused
};

// Tried in this order on the first face; the winner reads every later face.
const FaceForm kFaceForms[4] = {
    {"%d/%d/%d %d/%d/%d %d/%d/%d\n", 9, {0, 3, 6}},
    {"%d//%d %d//%d %d//%d\n", 6, {0, -1, 6}},
    {"%d/%d %d/%d %d/%d\n", 6, {0, 3, -1}},
    {"%d %d %d\n", 3, {0, -1, -1}},
};

// Values come corner by corner; each kind goes to its own three numbers.
void StoreFace(const FaceForm& form, const int32_t* values, ParsedFace& face)
{
    // For the form "%d//%d" the values 1 7 2 7 3 7 end up as points 1 2 3 and normals 7 7 7, with
    // slots 3 to 5 still at -1.
    int next = 0;
    for (int corner = 0; corner < 3; ++corner) {
        for (int kind = 0; kind < 3; ++kind) {
            if (form.firstSlot[kind] < 0)
                continue;
            face.numbers[form.firstSlot[kind] + corner] = values[next++];
        }
    }
}

struct Material
{
    QString texturePath;
    QString name;
    // Position of the texture in the mesh's list of texture names, which becomes the tag of faces
    // using this material; -1 when it has no texture.
    int32_t textureIndex = -1;
};

bool ReadFileBytes(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    // The isFile test turns away folders and missing paths before opening.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    // A read that breaks off part way also counts as failure, although bytes may then hold some
    // data.
    return file.error() == QFile::NoError;
}

// Holds the state of a single load. Run collects raw numbers from the text into the lists, and
// BuildMesh moves them into the mesh once the whole file has been read. Run does not empty the
// lists, so each load needs a new object, as the two entry functions at the end create.
class ObjReading
{
public:
    ObjReading(RecMesh2& mesh, const QString& path, bool withMaterials)
        : m_mesh(mesh)
        , m_path(path)
        , m_withMaterials(withMaterials)
    {}

    bool Run();

private:
    bool ReadFace(ObjTokenScanner& scanner);
    void ReadLibrary(const QString& name);
    void BuildMesh();
    bool FaceFitsLists(const ParsedFace& face) const;

    RecMesh2& m_mesh;
    const QString m_path;
    const bool m_withMaterials;
    // Index into kFaceForms, or -1 until the first face has been read.
    int m_faceForm = -1;
    int32_t m_currentTexture = -1;
    std::vector<vmesh::Float3> m_positions;
    std::vector<vmesh::Float3> m_normals;
    std::vector<vmesh::Float2> m_texCoords;
    std::vector<ParsedFace> m_faces;
    std::vector<Material> m_materials;
};

bool ObjReading::Run()
{
    m_mesh.Clear();
    if (m_withMaterials)
        LogHub::Log(QString("Loading OBJ file %1").arg(m_path), false);
    QByteArray bytes;
    if (!ReadFileBytes(m_path, bytes)) {
        vmesh::LogMeshErrorWithArg("Can't load Obj File: %s", m_path.toStdString());
        return false;
    }
    // The scanner only points into bytes, so the array must stay alive and unchanged while
    // scanning.
    ObjTokenScanner scanner(bytes.constData(), bytes.constData() + bytes.size());
    std::string word;
    while (scanner.ReadWord(word)) {
        // Preset to zero because the number of conversions is not checked: a coordinate that is
        // absent stays 0.
        float values[3] = {0.0f, 0.0f, 0.0f};
        if (word == "v") {
            scanner.Scan("%f %f %f\n", nullptr, values);
            m_positions.push_back({values[0], values[1], values[2]});
        } else if (word == "vt") {
            // A third texture coordinate is read so that it does not turn up as the next word, and
            // is then discarded.
            scanner.Scan("%f %f %f\n", nullptr, values);
            m_texCoords.push_back({values[0], values[1]});
        } else if (word == "vn") {
            scanner.Scan("%f %f %f\n", nullptr, values);
            m_normals.push_back({values[0], values[1], values[2]});
        } else if (word == "f") {
            if (!ReadFace(scanner))
                return false;
        } else if (m_withMaterials && word == "mtllib") {
            std::string name;
            if (scanner.Scan("%s\n", nullptr, nullptr, &name) == 1)
                ReadLibrary(QString::fromLocal8Bit(name.c_str()));
        } else if (m_withMaterials && word == "usemtl") {
            std::string name;
            scanner.Scan("%s\n", nullptr, nullptr, &name);
            const QString wanted = QString::fromLocal8Bit(name.c_str());
            // Reset first, so faces after an unknown material name get tag -1 instead of the
            // previous texture. If names repeat, the first match counts.
            m_currentTexture = -1;
            for (const Material& material : m_materials) {
                if (material.name == wanted) {
                    m_currentTexture = material.textureIndex;
                    break;
                }
            }
        }
    }
    // Building waits until the end so that a face may refer to elements written further down in
    // the file.
    BuildMesh();
    return true;
}

bool ObjReading::ReadFace(ObjTokenScanner& scanner)
{
    int32_t values[9];
    ParsedFace face;
    face.tag = m_withMaterials ? m_currentTexture : -1;
    if (m_faceForm < 0) {
        // A form that fails has already consumed text, so each attempt must start again from here.
        // On "1//7 2//7 3//7" the first form stops after one value, the position is restored, and
        // the second form reads all six.
        const size_t start = scanner.Position();
        for (int form = 0; form < 4; ++form) {
            if (scanner.Scan(kFaceForms[form].format, values, nullptr) == kFaceForms[form].values) {
                m_faceForm = form;
                break;
            }
            scanner.SetPosition(start);
        }
        if (m_faceForm < 0) {
            vmesh::LogMeshErrorWithArg(kInvalidObj, m_path.toStdString());
            return false;
        }
    } else if (scanner.Scan(kFaceForms[m_faceForm].format, values, nullptr) != kFaceForms[m_faceForm].values) {
        // Geometry is still in the local lists at this point; what this empties is the texture
        // names added by libraries.
        m_mesh.Clear(); // texturePath stays as a library set it
        vmesh::LogMeshErrorWithArg(kInvalidObj, m_path.toStdString());
        return false;
    }
    StoreFace(kFaceForms[m_faceForm], values, face);
    m_faces.push_back(face);
    return true;
}

void ObjReading::ReadLibrary(const QString& name)
{
    const QString objFolder = recmesh::FolderOf(m_path);
    const QString libraryPath = recmesh::ResolveNamedFile({objFolder}, name);
    LogHub::Log(QString("Loading MTL file %1").arg(libraryPath), false);
    QByteArray bytes;
    // An unreadable library does not stop the load. Materials from an earlier library stay in use,
    // since the list is cleared only after this check.
    if (!ReadFileBytes(libraryPath, bytes)) {
        vmesh::LogMeshErrorWithArg("Can't load Mtl File: %s", name.toStdString());
        return;
    }
    const QStringList textureFolders = {recmesh::FolderOf(libraryPath), objFolder};
    // A further library replaces the materials but not the mesh's texture names, so the tags of
    // faces already read keep their meaning.
    m_materials.clear();
    Material current;
    bool firstMaterial = true;
    bool firstTexture = true;
    ObjTokenScanner scanner(bytes.constData(), bytes.constData() + bytes.size());
    std::string word;
    while (scanner.ReadWord(word)) {
        if (word == "newmtl") {
            // A material is stored when the next one begins. At the first "newmtl" there is
            // nothing finished to store yet, only the blank starting value.
            if (firstMaterial)
                firstMaterial = false;
            else
                m_materials.push_back(current);
            current = Material();
            std::string materialName;
            scanner.Scan("%s", nullptr, nullptr, &materialName);
            current.name = QString::fromLocal8Bit(materialName.c_str());
        } else if (word == "map_Kd" || word == "map_Ka") {
            std::string fileName;
            if (scanner.Scan("%s", nullptr, nullptr, &fileName) != 1)
                continue;
            const QString texturePath =
                recmesh::ResolveNamedFile(textureFolders, QString::fromLocal8Bit(fileName.c_str()));
            current.texturePath = texturePath;
            current.textureIndex = -1;
            // Names are shared: two materials with the same resolved path get the same index, and
            // so their faces get the same tag.
            for (int32_t k = 0; k < m_mesh.TextureNameCount(); ++k) {
                if (m_mesh.TextureName(k) == texturePath) {
                    current.textureIndex = k;
                    break;
                }
            }
            if (current.textureIndex < 0) {
                m_mesh.AddTextureName(texturePath);
                current.textureIndex = m_mesh.TextureNameCount() - 1;
                // Only a name that is new to the mesh can set the texture path; one found in the
                // list above does not count.
                if (firstTexture) {
                    m_mesh.SetTexturePath(texturePath);
                    firstTexture = false;
                }
            }
        }
    }
    // The last material has no following "newmtl" to store it.
    m_materials.push_back(current);
}

// Every number the face's form filled must name an element of its list;
// relative (negative) numbers are not resolved.
bool ObjReading::FaceFitsLists(const ParsedFace& face) const
{
    const size_t counts[3] = {m_positions.size(), m_texCoords.size(), m_normals.size()};
    // Needs a chosen form. That holds because a face is listed only after ReadFace has settled
    // one.
    const FaceForm& form = kFaceForms[m_faceForm];
    for (int kind = 0; kind < 3; ++kind) {
        // Points are required in every form; the other kinds are checked only if the form supplies
        // them, as their slots otherwise hold -1.
        if (kind > 0 && form.firstSlot[kind] < 0)
            continue;
        for (int corner = 0; corner < 3; ++corner) {
            const int32_t number = face.numbers[kind * 3 + corner];
            // Numbers start at 1, so with 8 points 1 to 8 pass and 0 or 9 drop the face. The test
            // for values below 1 comes first because a negative number would turn into a huge one
            // in the cast.
            if (number < 1 || static_cast<size_t>(number) > counts[kind])
                return false;
        }
    }
    return true;
}

void ObjReading::BuildMesh()
{
    // Elements go in before faces and in file order, so number n becomes index n - 1 and AddFace
    // finds the arrays filled.
    for (const vmesh::Float3& position : m_positions)
        m_mesh.AddPoint(position);
    for (const vmesh::Float3& normal : m_normals)
        m_mesh.AddNormal(normal);
    for (const vmesh::Float2& texCoord : m_texCoords)
        m_mesh.AddTexCoord(texCoord);
    for (const ParsedFace& face : m_faces) {
        if (!FaceFitsLists(face))
            continue;
        const int32_t* s = face.numbers;
        // The numbers are grouped by kind while AddFace takes point, normal and texture coordinate
        // corner by corner, hence the order 0, 6, 3. A kind the form lacks arrives as -1 - 1 = -2,
        // which the setters treat as "none".
        m_mesh.AddFace(s[0] - 1, s[6] - 1, s[3] - 1, s[1] - 1, s[7] - 1, s[4] - 1, s[2] - 1, s[8] - 1, s[5] - 1,
                       face.tag);
    }
}

} // namespace

bool RecMesh2::LoadObj(const QString& path) { return ObjReading(*this, path, false).Run(); }

bool RecMesh2::LoadObjWithMaterials(const QString& path) { return ObjReading(*this, path, true).Run(); }
