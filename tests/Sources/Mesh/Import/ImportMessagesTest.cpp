/*
 * Sets the flags of an import result by hand, without loading a file, and checks the texts made
 * from them. ComposeMessages turns the flags into errors, warnings and the ok value, and Report
 * joins these under their headings, so the flags must be complete before ComposeMessages runs. The
 * tests cover which flags hide others, the order of the warnings, and a translated text with an
 * escaped line break.
 */
#include "Sources/Mesh/Import/ImportResultFlags.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds a composed result of the OBJ kind. The kind is set before the callback and the messages
// are composed after it, so a flag changed on the returned value no longer shows in its texts.
ImportResultFlags Obj(const std::function<void(ImportResultFlags&)>& set)
{
    ImportResultFlags flags;
    flags.kind = ImportResultFlags::KindObj;
    set(flags);
    flags.ComposeMessages();
    return flags;
}

TEST(ImportMessagesTest, ReportTexts)
{
    struct Case
    {
        const char* what;
        uint32_t kind;
        std::function<void(ImportResultFlags&)> set;
        bool ok;
        QString report;
    };
    // Each row names the flags it changes from their start values and gives the whole report. The
    // trailing breaks are part of the comparison: the failures to open, recognize or read a file
    // end without one, while the empty mesh error and the warnings end with one.
    const Case cases[] = {
        {"clean", ImportResultFlags::KindObj, [](ImportResultFlags&) {}, true, ""},
        {"not opened, whatever else", ImportResultFlags::KindUnknown,
         [](ImportResultFlags& f) {
             // A file that could not be opened hides the rest: the unknown kind, the failed read
             // and the ignored groups add no line.
             f.fileOpened = false;
             f.meshReadFailed = true;
             f.groupsIgnored = true;
         },
         false, "Errors:\nCould not open mesh file"},
        {"unknown kind", ImportResultFlags::KindUnknown, [](ImportResultFlags& f) { f.meshReadFailed = true; },
         false, "Errors:\nUnknown file format"},
        {"unreadable", ImportResultFlags::KindStl,
         [](ImportResultFlags& f) {
             // A failed read also ends the report, so the unrecognized data set with it gives no
             // warning.
             f.meshReadFailed = true;
             f.unknownGeometryData = true;
         },
         false, "Errors:\nCould not read mesh file, fatal error occured"},
        {"empty with groups", ImportResultFlags::KindObj,
         [](ImportResultFlags& f) {
             // An empty mesh is an error too, but it lets the warnings follow. The break after its
             // text puts the "Warnings:" heading on its own line.
             f.meshEmpty = true;
             f.groupsIgnored = true;
         },
         false, "Errors:\nThe mesh is empty\nWarnings:\nGroups and objects information was ignored\n"},
        {"groups and objects once", ImportResultFlags::KindObj,
         [](ImportResultFlags& f) {
             // Both flags lead to the same sentence, which must appear once and not twice.
             f.groupsIgnored = true;
             f.objectsIgnored = true;
         },
         true, "Warnings:\nGroups and objects information was ignored\n"},
        {"unreadable library hides the material rows", ImportResultFlags::KindObj,
         [](ImportResultFlags& f) {
             // With the library unreadable, the five material flags below say nothing more, so one
             // warning stands for them all.
             f.mtlReadFailed = true;
             f.unknownMaterialData = true;
             f.materialOptionsIgnored = true;
             f.mtlErrors = true;
             f.materialsDefined = false;
             f.materialsMissing = true;
         },
         true, "Warnings:\nCould not read mtl file, fatal error occured. Default material is used\n"},
        {"unsupported format excludes missing textures", ImportResultFlags::KindObj,
         [](ImportResultFlags& f) {
             // Cleared texturesFound has a warning of its own, as the next row shows, but the
             // unsupported format takes its place.
             f.unsupportedTextureFormat = true;
             f.texturesFound = false;
         },
         true, "Warnings:\nTextures of not supported format were found, default material will be used\n"},
        {"missing textures", ImportResultFlags::KindStl, [](ImportResultFlags& f) { f.texturesFound = false; },
         true, "Warnings:\nNot all required textures were found, default material will be used\n"},
        {"STL ignores the OBJ rows", ImportResultFlags::KindStl,
         [](ImportResultFlags& f) {
             // For the STL kind only the last of these four flags gives a line. The other three
             // have texts in OBJ reports.
             f.invalidIndices = true;
             f.groupsIgnored = true;
             f.shortFaces = true;
             f.unknownGeometryData = true;
         },
         true, "Warnings:\nNot all geometry data was recognized\n"},
        {"an empty STL fails too", ImportResultFlags::KindStl, [](ImportResultFlags& f) { f.meshEmpty = true; },
         false, "Errors:\nThe mesh is empty\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportResultFlags flags;
        flags.kind = c.kind;
        c.set(flags);
        flags.ComposeMessages();
        EXPECT_EQ(flags.ok, c.ok);
        EXPECT_EQ(flags.Report(), c.report);
    }
}

TEST(ImportMessagesTest, WarningsComeInTheirOrder)
{
    // Sets the flags that can show together. Left out are groupsIgnored, which shares its text
    // with objectsIgnored, mtlReadFailed, which would hide the material rows, and
    // unsupportedTextureFormat, which would replace the last line.
    const ImportResultFlags flags = Obj([](ImportResultFlags& f) {
        f.unknownGeometryData = f.invalidIndices = f.freeFormIgnored = f.pointsIgnored = f.linesIgnored = true;
        f.objectsIgnored = f.smoothGroupsIgnored = f.materialNameMissing = f.mappingIgnored = true;
        f.shortVertices = f.shortNormals = f.shortTexCoords = f.shortFaces = true;
        f.renderAttributesIgnored = f.tilingTextures = f.mtlLibraryMissing = f.unknownMaterialData = true;
        f.materialOptionsIgnored = f.mtlErrors = f.materialsMissing = true;
        f.materialsDefined = false;
        f.texturesFound = false;
    });
    // However many warnings there are, they do not make the import fail.
    EXPECT_TRUE(flags.ok);
    EXPECT_TRUE(flags.errors.isEmpty());
    // The last warning ends with a break as well, so a plain split would add an empty string at
    // the end.
    const QStringList lines = flags.warnings.split('\n', Qt::SkipEmptyParts);
    const QStringList expected = {
        "Not all geometry data was recognized",
        "Invalid indices were found, some faces were ignored",
        "The file includes free form data, it was ignored",
        "Isolated points were ignored",
        "Lines were ignored",
        "Groups and objects information was ignored",
        "Smooth groups information was ignored",
        "Some material names are missing, default material was used",
        "Mapping info was ignored",
        "Some vertices have less than 3 coordinates, they were ignored",
        "Some normals have less than 3 coordinates, they were ignored",
        "Some uvs have less than 2 coordinates, they were ignored",
        "Some faces have less than three vertices, they were ignored",
        "The file includes render attributes, it was ignored",
        "Tiling textures are not supported",
        "Some material libraries are missing",
        "Not all materials' data was recognized",
        "Some materials' options were ignored",
        "Errors were detected in mtl-file. Some materials could be ignored",
        "Some materials' definitions are missing. Default white material is used",
        "Some materials are missing. Default white material is used",
        "Not all required textures were found, default material will be used",
    };
    EXPECT_EQ(lines, expected);
}

// A catalogue whose texts carry "\n" written as two characters.
class EscapedBreakTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string tells Qt that there is no translation, and the source text is used.
        if (QByteArray(context) != "TranslatorMessage")
            return QString();
        // The doubled backslash in the literal gives a backslash and an n in the text, not a line
        // feed.
        if (QByteArray(source) == "Lines were ignored")
            return QStringLiteral("Linien\\nignoriert");
        if (QByteArray(source) == "Warnings:")
            return QStringLiteral("Warnungen:");
        return QString();
    }
    // No catalogue file is loaded, so the base class would call itself empty and installTranslator
    // would return false.
    bool isEmpty() const override { return false; }
};

TEST(ImportMessagesTest, EscapedLineBreakInATranslation)
{
    EscapedBreakTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    const ImportResultFlags flags = Obj([](ImportResultFlags& f) { f.linesIgnored = true; });
    // Taken while the translator is still installed, so that the heading can come out translated.
    // The translator is removed before the checks, because it is a local object.
    const QString report = flags.Report();
    QCoreApplication::removeTranslator(&translator);
    // The stored warning keeps the two characters, and only the report has a real line break in
    // their place.
    EXPECT_EQ(flags.warnings, "Linien\\nignoriert\n");
    EXPECT_EQ(report, "Warnungen:\nLinien\nignoriert\n");
}

} // namespace
