/*
 * Turns a Wavefront OBJ file into the parts of a render object. ParseObj reads the text into flat
 * float arrays and triangles grouped by material, ParseMtlDiffuseMaps reads texture names from the
 * material library, and AssembleObjVertices expands the indexed corners into interleaved vertices.
 * LoadObjIntoRenderObject runs these in that order and asks the manager's pools for geometry,
 * textures and program. The parsers and the assembler work on plain data; only the loader touches
 * the GL context.
 */
#include "render/objects/ObjLoader.h"

#include "Sources/Utils/PathContainment/ContainedPath.h"
#include "render/core/IRenderManager.h"
#include "render/core/RenderRegistry.h"
#include "render/geometry/Geometry.h"
#include "render/geometrypool/GeometryPool.h"
#include "render/objects/RenderObjects.h"
#include "render/shaderspool/ShadersPool.h"
#include "render/texturepool/TexturePool.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QOpenGLTexture>
#include <QStringList>

namespace VexaRender {

namespace {

// The text 7 characters after the keyword's start, trimmed.
QString TextAfter(const QString& line, int keywordAt)
{
    // The keywords searched for are all six characters long, so 7 also skips the separator. A bare
    // keyword gives an empty string, since mid() past the end is empty.
    return line.mid(keywordAt + 7).trimmed();
}

// Splits a corner such as "5//7" into position 5, texture coordinate 0 and normal 7. A field that
// is left out or is no number becomes 0, which ResolveIndex later maps to -1.
void ParseCorner(const QString& token, int& position, int& texCoord, int& normal)
{
    const QStringList parts = token.split(QLatin1Char('/'));
    position = parts.value(0).toInt();
    texCoord = parts.size() >= 2 ? parts.value(1).toInt() : 0;
    normal = parts.size() >= 3 ? parts.value(2).toInt() : 0;
}

ObjTriangle MakeTriangle(const QString& a, const QString& b, const QString& c)
{
    ObjTriangle triangle;
    const QString* corners[3] = {&a, &b, &c};
    for (int corner = 0; corner < 3; ++corner)
        ParseCorner(*corners[corner], triangle.position[corner], triangle.texCoord[corner], triangle.normal[corner]);
    return triangle;
}

// One-based and negative (from the end) to zero-based; 0 (left out) to -1.
int ResolveIndex(int index, size_t count)
{
    // With 8 entries, 3 becomes 2 and -1 becomes 7. Nothing is clamped: 9 becomes 8 and -9 becomes
    // -1, both left for InRange to reject.
    if (index > 0)
        return index - 1;
    if (index < 0)
        return int(qint64(count) + index);
    return -1;
}

bool InRange(int index, size_t count)
{
    return index >= 0 && size_t(index) < count;
}

// A name read from a file becomes a path only inside the OBJ's folder.
QString PathInFolder(const QString& folder, const QString& name)
{
    // An empty result stands both for a refused name and for one that is no regular file, so
    // callers need a single isEmpty() test.
    std::string path;
    if (!vpath::ContainedPath(folder.toStdString(), name.toStdString(), path, vpath::NameKind::RelativePath))
        return {};
    const QString result = QString::fromStdString(path);
    return QFileInfo(result).isFile() ? result : QString();
}

} // namespace

ObjData ParseObj(const QByteArray& text)
{
    ObjData data;
    QString material = QStringLiteral("default");
    bool libraryFound = false;
    // Splitting at the line feed alone is enough for CRLF text, as trimmed() removes the carriage
    // return.
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.size() <= 2 || line.startsWith(QLatin1Char('#')))
            continue;
        const QChar first = line.at(0);
        if (first == QLatin1Char('m')) {
            const int at = line.indexOf(QLatin1String("mtllib"));
            // The first library with a non-empty name wins; an mtllib line without a name does not
            // block a later one.
            if (!libraryFound && at >= 0) {
                data.materialLibrary = TextAfter(line, at);
                libraryFound = !data.materialLibrary.isEmpty();
            }
        } else if (first == QLatin1Char('u')) {
            const int at = line.indexOf(QLatin1String("usemtl"));
            if (at >= 0)
                material = TextAfter(line, at);
        } else if (first == QLatin1Char('v') || first == QLatin1Char('f')) {
            // simplified() turns tabs and runs of spaces into single spaces, so the token count
            // can be relied on to tell the line kinds apart.
            const QStringList tokens = line.simplified().split(QLatin1Char(' '));
            const QString& kind = tokens.at(0);
            const int count = tokens.size();
            if (count == 4 && kind == QLatin1String("v")) {
                for (int i = 1; i <= 3; ++i)
                    data.positions.push_back(tokens.at(i).toFloat());
            } else if (count == 4 && kind == QLatin1String("vn")) {
                for (int i = 1; i <= 3; ++i)
                    data.normals.push_back(tokens.at(i).toFloat());
            } else if (count >= 3 && kind == QLatin1String("vt")) {
                data.texCoords.push_back(tokens.at(1).toFloat());
                data.texCoords.push_back(tokens.at(2).toFloat());
            } else if (count >= 4 && kind == QLatin1String("f")) {
                // The subscript creates the material's list at its first face, so a material that
                // is named but has no faces gets no entry and later no part.
                auto& list = data.faces[material];
                // Cuts a polygon into a fan around its first corner: five corners make count 6 and
                // give the triangles 1-2-3, 1-3-4 and 1-4-5. This suits convex faces.
                for (int c = 0; c <= count - 4; ++c)
                    list.push_back(MakeTriangle(tokens.at(1), tokens.at(c + 2), tokens.at(c + 3)));
            }
        }
    }
    const size_t positions = data.positions.size() / 3;
    const size_t normals = data.normals.size() / 3;
    const size_t texCoords = data.texCoords.size() / 2;
    // Must run once per triangle: a second pass would take the zero-based results for one-based
    // ones and shift them again.
    for (auto& entry : data.faces) {
        for (ObjTriangle& triangle : entry.second) {
            for (int corner = 0; corner < 3; ++corner) {
                triangle.position[corner] = ResolveIndex(triangle.position[corner], positions);
                triangle.normal[corner] = ResolveIndex(triangle.normal[corner], normals);
                triangle.texCoord[corner] = ResolveIndex(triangle.texCoord[corner], texCoords);
            }
        }
    }
    return data;
}

// Keys are cut out by the same TextAfter as the usemtl names, so they match the keys of
// ObjData::faces. A second map_Kd for a material replaces the first, and one before any newmtl
// goes to "default".
std::map<QString, QString> ParseMtlDiffuseMaps(const QByteArray& text)
{
    std::map<QString, QString> maps;
    QString material = QStringLiteral("default");
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.size() <= 2 || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('n'))) {
            const int at = line.indexOf(QLatin1String("newmtl"));
            if (at >= 0)
                material = TextAfter(line, at);
        } else if (line.startsWith(QLatin1Char('m'))) {
            const int at = line.indexOf(QLatin1String("map_Kd"));
            if (at >= 0)
                maps[material] = TextAfter(line, at);
        }
    }
    return maps;
}

// Expects indices already resolved by ParseObj. The result holds 10 floats per vertex, so its size
// divided by 10 is the vertex count.
std::vector<float> AssembleObjVertices(const ObjData& data, const std::vector<ObjTriangle>& triangles)
{
    const size_t positions = data.positions.size() / 3;
    const size_t normals = data.normals.size() / 3;
    const size_t texCoords = data.texCoords.size() / 2;
    std::vector<float> vertices;
    vertices.reserve(triangles.size() * 30);
    for (const ObjTriangle& triangle : triangles) {
        // All three positions are checked before anything is written; dropping a single corner
        // would shift the following vertices into wrong triangles.
        bool valid = true;
        for (int corner = 0; corner < 3; ++corner)
            valid = valid && InRange(triangle.position[corner], positions);
        if (!valid)
            continue;
        for (int corner = 0; corner < 3; ++corner) {
            const float* p = &data.positions[size_t(triangle.position[corner]) * 3];
            // With w at 1 a point is moved by a matrix's translation; the 0 after a normal keeps a
            // direction free of it.
            vertices.insert(vertices.end(), {p[0], p[1], p[2], 1.0f});
            if (InRange(triangle.normal[corner], normals)) {
                const float* n = &data.normals[size_t(triangle.normal[corner]) * 3];
                vertices.insert(vertices.end(), {n[0], n[1], n[2], 0.0f});
            } else {
                vertices.insert(vertices.end(), {0.0f, 0.0f, 0.0f, 0.0f});
            }
            if (InRange(triangle.texCoord[corner], texCoords)) {
                const float* t = &data.texCoords[size_t(triangle.texCoord[corner]) * 2];
                vertices.insert(vertices.end(), {t[0], t[1]});
            } else {
                vertices.insert(vertices.end(), {0.0f, 0.0f});
            }
        }
    }
    return vertices;
}

bool LoadObjIntoRenderObject(IRenderManager* manager, const QString& path, IRenderObject* object)
{
    if (!manager || !object)
        return false;
    // Comes first because the pools called below create GL resources.
    EnsureCurrent(manager);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    const ObjData data = ParseObj(file.readAll());
    file.close();

    // A library that is missing, refused or unreadable only leaves this map empty; the parts are
    // then built without textures.
    std::map<QString, QString> diffuseMaps;
    if (!data.materialLibrary.isEmpty()) {
        QFile library(PathInFolder(folder, data.materialLibrary));
        if (!library.fileName().isEmpty() && library.open(QIODevice::ReadOnly | QIODevice::Text))
            diffuseMaps = ParseMtlDiffuseMaps(library.readAll());
    }

    IGeometryPool* geometries = manager->GetGeometryPool();
    IShadersPool* shaders = manager->GetShadersPool();
    ITexturePool* textures = manager->GetTexturePool();
    // The map iterates in name order, so part indices follow the sorted material names, not their
    // order in the file.
    for (const auto& entry : data.faces) {
        const std::vector<float> vertices = AssembleObjVertices(data, entry.second);
        // Added even when all triangles were dropped, so there is one part per material. Its
        // geometry is then never built.
        IRenderPart* part = object->AddPart();
        if (geometries) {
            std::shared_ptr<IGeometry> geometry = geometries->NewGeometry();
            if (geometry && !vertices.empty())
                geometry->Build(26, int(vertices.size() / 10), vertices.data(), 0, 0, nullptr);
            part->SetGeometry(geometry);
        }
        // A material without a diffuse map, or whose file is not found, keeps slot 0 empty, and
        // loading goes on.
        const auto map = diffuseMaps.find(entry.first);
        if (textures && map != diffuseMaps.end()) {
            const QString texturePath = PathInFolder(folder, map->second);
            if (!texturePath.isEmpty())
                part->SetTexture(0, textures->LoadTexture(texturePath, QOpenGLTexture::DontGenerateMipMaps));
        }
        if (shaders)
            part->SetShader(shaders->GetBuiltInProgram(1));
    }
    return true;
}

} // namespace VexaRender
