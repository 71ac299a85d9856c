/*
 * Turns the flags a loader has set into translated text for the user and settles whether the
 * import counts as a success. ComposeMessages tests the fatal outcomes first and then walks a
 * table that files each text under errors or warnings; Report joins the two lists into one block.
 * Report reads what ComposeMessages stored, so composing has to come first.
 */
#include "Sources/Mesh/Import/ImportResultFlags.h"

#include "Sources/Utils/Translator/TranslationContexts.h"

namespace {

QString Line(const char* key)
{
    return TranslatorMessage::Tr(QString::fromUtf8(key)) + QLatin1Char('\n');
}

} // namespace

// Table lines are appended and neither list is cleared first, so a second call on the same record
// would repeat them.
void ImportResultFlags::ComposeMessages()
{
    ok = true;
    // The open test comes before the kind test because kind starts as KindUnknown: a file that did
    // not open would otherwise be reported as an unknown format.
    if (!fileOpened) {
        ok = false;
        errors = TranslatorMessage::Tr(QStringLiteral("Could not open mesh file"));
        return;
    }
    if (kind == KindUnknown) {
        ok = false;
        errors = TranslatorMessage::Tr(QStringLiteral("Unknown file format"));
        return;
    }
    if (meshReadFailed) {
        ok = false;
        errors = TranslatorMessage::Tr(QStringLiteral("Could not read mesh file, fatal error occured"));
        return;
    }

    const bool obj = kind == KindObj;
    // The empty-mesh error applies to every kind: a file without a single
    // usable face is never an import.
    const struct
    {
        // Worked out when the table is built. The flags that start true, such as texturesFound,
        // are negated in their rows, so a record no loader has touched sets no row.
        bool set;
        bool objOnly;
        bool isError;
        const char* key;
    } rows[] = {
        {unknownGeometryData, false, false, "Not all geometry data was recognized"},
        {invalidIndices, true, false, "Invalid indices were found, some faces were ignored"},
        {freeFormIgnored, true, false, "The file includes free form data, it was ignored"},
        {pointsIgnored, true, false, "Isolated points were ignored"},
        {linesIgnored, true, false, "Lines were ignored"},
        {groupsIgnored || objectsIgnored, true, false, "Groups and objects information was ignored"},
        {smoothGroupsIgnored, true, false, "Smooth groups information was ignored"},
        {materialNameMissing, true, false, "Some material names are missing, default material was used"},
        {mappingIgnored, true, false, "Mapping info was ignored"},
        {shortVertices, true, false, "Some vertices have less than 3 coordinates, they were ignored"},
        {shortNormals, true, false, "Some normals have less than 3 coordinates, they were ignored"},
        {shortTexCoords, true, false, "Some uvs have less than 2 coordinates, they were ignored"},
        {shortFaces, true, false, "Some faces have less than three vertices, they were ignored"},
        {renderAttributesIgnored, true, false, "The file includes render attributes, it was ignored"},
        {tilingTextures, true, false, "Tiling textures are not supported"},
        {meshEmpty, false, true, "The mesh is empty"},
        {mtlLibraryMissing, true, false, "Some material libraries are missing"},
        {mtlReadFailed, true, false,
         "Could not read mtl file, fatal error occured. Default material is used"},
        // A library that could not be read says nothing about its materials.
        {!mtlReadFailed && unknownMaterialData, true, false, "Not all materials' data was recognized"},
        {!mtlReadFailed && materialOptionsIgnored, true, false, "Some materials' options were ignored"},
        {!mtlReadFailed && mtlErrors, true, false,
         "Errors were detected in mtl-file. Some materials could be ignored"},
        {!mtlReadFailed && !materialsDefined, true, false,
         "Some materials' definitions are missing. Default white material is used"},
        {!mtlReadFailed && materialsMissing, true, false,
         "Some materials are missing. Default white material is used"},
        {unsupportedTextureFormat, false, false,
         "Textures of not supported format were found, default material will be used"},
        {!unsupportedTextureFormat && !texturesFound, false, false,
         "Not all required textures were found, default material will be used"},
    };
    // Table order is the order of the lines shown. An OBJ record with invalidIndices and meshEmpty
    // set gets one warning line and one error line, and ok turns false; for an STL record the
    // invalidIndices row is skipped and the error remains.
    for (const auto& row : rows) {
        if (!row.set || (row.objOnly && !obj))
            continue;
        if (row.isError) {
            ok = false;
            errors += Line(row.key);
        } else {
            warnings += Line(row.key);
        }
    }
}

QString ImportResultFlags::Report() const
{
    QString text;
    if (!errors.isEmpty())
        text = TranslatorMessage::Tr(QStringLiteral("Errors:")) + QLatin1Char('\n') + errors;
    if (!warnings.isEmpty())
        text += TranslatorMessage::Tr(QStringLiteral("Warnings:")) + QLatin1Char('\n') + warnings;
    // The pattern is two characters, a backslash and the letter n. Replacing in the joined text
    // covers the headings as well as the lines.
    if (!text.isEmpty())
        text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return text;
}
