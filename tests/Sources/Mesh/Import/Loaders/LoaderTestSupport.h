/*
 * Helpers shared by the loader tests: they write input files and turn the flags of an import
 * result into a list of names. Comparing such lists checks the expected flags and the absence of
 * the others in one step, and a failure prints names.
 */
#pragma once

#include "Sources/Mesh/Import/ImportResultFlags.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "tests/support/TempDir.h"

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace importtest {

// Every flag a loader sets on a problem (start value false), by name.
inline std::vector<std::pair<const char*, bool ImportResultFlags::*>> ProblemFlags()
{
    // Pointers to members let one table serve any result object. SetFlags follows the order of
    // this table, so moving a row changes the lists that tests compare with. A flag without a row
    // here goes unnoticed by those tests.
    return {
        {"openFailed", &ImportResultFlags::openFailed},
        {"mtlLibraryMissing", &ImportResultFlags::mtlLibraryMissing},
        {"materialOptionsIgnored", &ImportResultFlags::materialOptionsIgnored},
        {"meshReadFailed", &ImportResultFlags::meshReadFailed},
        {"mtlReadFailed", &ImportResultFlags::mtlReadFailed},
        {"invalidIndices", &ImportResultFlags::invalidIndices},
        {"unsupportedTextureFormat", &ImportResultFlags::unsupportedTextureFormat},
        {"unknownGeometryData", &ImportResultFlags::unknownGeometryData},
        {"unknownMaterialData", &ImportResultFlags::unknownMaterialData},
        {"freeFormIgnored", &ImportResultFlags::freeFormIgnored},
        {"renderAttributesIgnored", &ImportResultFlags::renderAttributesIgnored},
        {"pointsIgnored", &ImportResultFlags::pointsIgnored},
        {"linesIgnored", &ImportResultFlags::linesIgnored},
        {"groupsIgnored", &ImportResultFlags::groupsIgnored},
        {"objectsIgnored", &ImportResultFlags::objectsIgnored},
        {"smoothGroupsIgnored", &ImportResultFlags::smoothGroupsIgnored},
        {"materialNameMissing", &ImportResultFlags::materialNameMissing},
        {"mappingIgnored", &ImportResultFlags::mappingIgnored},
        {"shortVertices", &ImportResultFlags::shortVertices},
        {"shortNormals", &ImportResultFlags::shortNormals},
        {"shortTexCoords", &ImportResultFlags::shortTexCoords},
        {"shortFaces", &ImportResultFlags::shortFaces},
        {"tilingTextures", &ImportResultFlags::tilingTextures},
        {"materialsMissing", &ImportResultFlags::materialsMissing},
        {"mtlErrors", &ImportResultFlags::mtlErrors},
        {"meshEmpty", &ImportResultFlags::meshEmpty},
    };
}

// The names of the problem flags set, plus "!materialsDefined",
// "!texturesFound" and "!fileOpened" when those are cleared.
inline std::vector<std::string> SetFlags(const ImportResultFlags& flags)
{
    // An untouched result gives an empty list. The three flags below start as true, so they are
    // named when cleared, and they come after the table's names: an unsupported format with
    // textures not found gives "unsupportedTextureFormat", "!texturesFound".
    std::vector<std::string> names;
    for (const auto& flag : ProblemFlags()) {
        if (flags.*(flag.second))
            names.emplace_back(flag.first);
    }
    if (!flags.materialsDefined)
        names.emplace_back("!materialsDefined");
    if (!flags.texturesFound)
        names.emplace_back("!texturesFound");
    if (!flags.fileOpened)
        names.emplace_back("!fileOpened");
    return names;
}

inline void WriteBytes(const std::string& path, const std::string& content)
{
    // Binary mode keeps LF and CR LF as the test wrote them on every platform. The length comes
    // from the string, so NUL bytes are written too. A file that cannot be opened is skipped
    // without a message, and the test then fails on what it loads.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
}

// A PNG of one colour.
inline bool WritePng(const std::string& path, int width, int height, QColor colour)
{
    // The result is false if the image cannot be saved, so callers assert it before they load
    // anything that needs the picture.
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(colour);
    return image.save(QString::fromStdString(path), "PNG");
}

inline size_t LiveFaces(const OrbMesh& mesh)
{
    return mesh.LiveFaceCount();
}

} // namespace importtest
