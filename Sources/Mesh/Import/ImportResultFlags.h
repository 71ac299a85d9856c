#pragma once

#include <QString>

#include <cstdint>

// Everything a mesh loader noticed in one file. Loaders start from these
// values, set flags while they read and return the record by copy; the
// import service settles ok and composes the translated texts.
struct ImportResultFlags
{
    enum Kind : uint32_t
    {
        KindObj = 0,
        KindStl = 1,
        KindUnknown = 2,
    };

    bool ok = false;
    // Decided by the import service; unknown until then.
    uint32_t kind = KindUnknown;
    bool fileOpened = true;
    bool openFailed = false;
    bool texturesFound = true;
    bool materialsDefined = true;
    bool mtlLibraryMissing = false;
    bool materialOptionsIgnored = false;
    bool meshReadFailed = false;
    bool mtlReadFailed = false;
    bool invalidIndices = false;
    bool unsupportedTextureFormat = false;
    bool unknownGeometryData = false;
    bool unknownMaterialData = false;
    bool freeFormIgnored = false;
    bool renderAttributesIgnored = false;
    bool pointsIgnored = false;
    bool linesIgnored = false;
    bool groupsIgnored = false;
    bool objectsIgnored = false;
    bool smoothGroupsIgnored = false;
    bool materialNameMissing = false;
    bool mappingIgnored = false;
    bool shortVertices = false;
    bool shortNormals = false;
    bool shortTexCoords = false;
    bool shortFaces = false;
    bool tilingTextures = false;
    bool materialsMissing = false;
    bool mtlErrors = false;
    bool meshEmpty = false;
    QString warnings;
    QString errors;

    // Fills warnings and errors with the translated texts of the flags set
    // (each line ends in "\n") and settles ok. A file that did not open,
    // has an unknown kind or could not be read gets that one error alone.
    void ComposeMessages();
    // The translated "Errors:" block followed by the "Warnings:" block;
    // empty when both lists are. A "\\n" written in a translation becomes a
    // line break.
    QString Report() const;
};
