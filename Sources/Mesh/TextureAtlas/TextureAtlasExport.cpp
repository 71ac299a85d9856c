/*
 * Writes the finished atlas as OBJ with MTL or as VRML, into memory buffers or to disk. Both ways
 * share the same text builders and differ mainly in number format. The entry points split the
 * result path, set the layout's baseName, encode or save the pages and then build the texts. The
 * OBJ writers first sort the atlas's own faces by page, and that order stays. VRML takes exactly
 * one page: otherwise the buffer path fails, while the file path falls back to OBJ.
 */
#include "Sources/Mesh/TextureAtlas/TextureAtlas.h"

#include "Sources/Utils/DataPaths/Fixed/FileInfo.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/SaveFile/SafeCommit.h"

#include <QSaveFile>

#include <algorithm>

namespace {

constexpr const char* kProducerLine = "# Velmora texture atlas export\n";

// Buffers carry short numbers (six significant digits), files fixed ones
// with eleven decimals; neither depends on the locale.
enum class NumberForm
{
    Short,
    Fixed,
};

QByteArray Number(double x, NumberForm form)
{
    // 1234.5678 becomes 1234.57 in the short form and 1234.56780000000 in the fixed one. The short
    // form turns to an exponent for very large or small values: 1234567 becomes 1.23457e+06.
    return form == NumberForm::Short ? QByteArray::number(x, 'g', 6) : QByteArray::number(x, 'f', 11);
}

QString Beside(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : FixedDataPaths::Join(folder, name);
}

struct ResultName
{
    QString folder;
    QString base;
    // Compared without a leading dot, as in obj.
    QString suffix;
};

ResultName Split(const QString& path)
{
    ResultName name;
    FileInfo::SplitPath(path, name.folder, name.base, name.suffix);
    return name;
}

// A file replaced whole, or left as it was when writing fails.
bool WriteWhole(const QString& path, const QByteArray& text)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so the early
    // returns leave the old file alone.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A partial write and the -1 of a failed one both differ from the text size.
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return SafeCommit(file);
}

// A VRML string keeps a quotation mark or backslash of a file name.
QByteArray VrmlQuoted(const QString& text)
{
    QByteArray quoted = text.toUtf8();
    // Backslashes go first, or those added before quotation marks would be doubled too: a"b\c
    // becomes a\"b\\c.
    quoted.replace('\\', "\\\\");
    quoted.replace('"', "\\\"");
    return '"' + quoted + '"';
}

QByteArray MtlText(const TextureAtlasLayout& layout, bool file)
{
    QByteArray text = QByteArray(kProducerLine) + "\n";
    for (size_t i = 0; i < layout.pages.size(); ++i) {
        const QString page = layout.GetPageName(i);
        // The reference has no folder, so the images must lie beside the MTL.
        const QByteArray reference = FileInfo::FileName(page).toUtf8();
        // ObjText builds its usemtl names with the same expression; change both together, or the
        // faces lose their material.
        text += "newmtl " + FileInfo::BaseName(FileInfo::FileName(page)).toUtf8() + "\n";
        text += "\t Ka 1.0000 1.0000 1.0000\n"
                "\t Kd 1.0000 1.0000 1.0000\n"
                "\t Ks 0.0000 0.0000 0.0000\n"
                "\t Tr 0.0000\n"
                "\t Ns 10\n"
                "\t illum 2\n";
        text += "\t map_Ka " + reference + "\n";
        text += "\t map_Kd " + reference + (file ? "\n\n" : "\n");
    }
    return text;
}

} // namespace

// The texts go into the buffers, while the paths serve as names and log text. With a wrong suffix
// or no base name, the buffers are left unchanged.
bool TextureAtlas::CreateObjBuffers(TextureAtlasLayout* layout, ObjExportBuffers* buffers, const QString& resultPath)
{
    if (layout == nullptr || buffers == nullptr)
        return false;
    LogHub::Log("Creating obj buffer...", false);
    const ResultName name = Split(resultPath);
    if (name.base.isEmpty() || name.suffix != "obj") {
        LogTranslatedError("Error. Invalid result filename.");
        return false;
    }
    // A base name of model gives the prefix model_atlas_. The layout and EncodePages get the same
    // prefix, because the page names in the texts must agree with those in imageFileNames.
    const QString prefix = Beside(name.folder, name.base + "_atlas_");
    layout->baseName = prefix;
    layout->EncodePages(&buffers->images, buffers->imageFileNames, prefix);
    const QString objPath = Beside(name.folder, name.base + ".obj");
    const QString mtlPath = Beside(name.folder, name.base + ".mtl");
    // The OBJ gets the bare MTL name, since readers look for mtllib relative to the OBJ.
    if (!WriteMtlBuffer(*layout, buffers->mtl, mtlPath) || !WriteObjBuffer(*layout, buffers->obj, name.base + ".mtl", objPath))
        return false;
    buffers->objFileName = objPath;
    buffers->mtlFileName = mtlPath;
    return true;
}

bool TextureAtlas::WriteMtlBuffer(const TextureAtlasLayout& layout, QByteArray& mtl, const QString& mtlPath) const
{
    mtl = MtlText(layout, false);
    LogHub::Log(QString("Created mtl %1").arg(mtlPath), false);
    return true;
}

namespace {

// The OBJ text of both forms; faces must already be grouped by page.
QByteArray ObjText(const TextureAtlas& atlas, const TextureAtlasLayout& layout, const QString& mtlLib,
                   NumberForm form)
{
    QByteArray text = QByteArray(kProducerLine) + "\n";
    text += "mtllib " + mtlLib.toUtf8() + "\n\n";
    for (const auto& p : atlas.positions)
        text += "v " + Number(p[0], form) + ' ' + Number(p[1], form) + ' ' + Number(p[2], form) + '\n';
    text += "# " + QByteArray::number(qulonglong(atlas.positions.size())) + " vertices\n\n";
    for (const auto& n : atlas.normals)
        text += "vn " + Number(n[0], form) + ' ' + Number(n[1], form) + ' ' + Number(n[2], form) + '\n';
    text += "# " + QByteArray::number(qulonglong(atlas.normals.size())) + " vertex normals\n\n";
    const QByteArray zero = Number(0.0, form);
    for (const auto& t : atlas.atlasTexCoords)
        text += "vt " + Number(t.first, form) + ' ' + Number(t.second, form) + ' ' + zero + '\n';
    text += "# " + QByteArray::number(qulonglong(atlas.atlasTexCoords.size())) + " texture coords\n\n";
    int32_t lastPage = 0;
    for (size_t f = 0; f < atlas.faces.size(); ++f) {
        const AtlasFace& face = atlas.faces[f];
        const int32_t page = face.textureIndex == -1 ? 0 : face.textureIndex;
        // lastPage starts at 0, so without the f == 0 test faces on page 0 would get no usemtl.
        // Pages 0, 0, 1 give two usemtl lines.
        if (f == 0 || page != lastPage)
            text += "\nusemtl " + FileInfo::BaseName(FileInfo::FileName(layout.GetPageName(page))).toUtf8() + '\n';
        lastPage = page;
        // A corner without a normal index would read as normal 0, which
        // no reader accepts; such faces go out without normals.
        const bool withNormals = face.normals[0] >= 0 && face.normals[1] >= 0 && face.normals[2] >= 0;
        text += 'f';
        for (int k = 0; k < 3; ++k) {
            // OBJ counts from 1, the arrays from 0. Positions 0, 1, 2 with UVs 4, 5, 6 and no
            // normals give "f 1/5 2/6 3/7".
            text += ' ' + QByteArray::number(face.positions[k] + 1) + '/' + QByteArray::number(face.texCoords[k] + 1);
            if (withNormals)
                text += '/' + QByteArray::number(face.normals[k] + 1);
        }
        text += '\n';
    }
    if (form == NumberForm::Fixed)
        text += '\n';
    text += "# " + QByteArray::number(qulonglong(atlas.faces.size())) + " faces\n\n";
    return text;
}

} // namespace

bool TextureAtlas::WriteObjBuffer(const TextureAtlasLayout& layout, QByteArray& obj, const QString& mtlLib,
                                  const QString& objPath)
{
    // Grouping yields one usemtl per page, and a stable sort keeps the face order within a page.
    // Afterwards the faces no longer line up with those of the mesh, so ApplyToMesh has to run
    // before any OBJ export.
    std::stable_sort(faces.begin(), faces.end(), FacesByTextureIndex());
    obj = ObjText(*this, layout, mtlLib, NumberForm::Short);
    LogHub::Log(QString("Created file %1").arg(objPath), false);
    return true;
}

bool TextureAtlas::CreateFiles(TextureAtlasLayout* layout, const QString& resultPath)
{
    if (layout == nullptr)
        return false;
    LogHub::Log("Creating new files...", false);
    const ResultName name = Split(resultPath);
    if (name.base.isEmpty() || (name.suffix != "obj" && name.suffix != "wrl")) {
        LogTranslatedError("Error. Invalid result filename.");
        return false;
    }
    layout->baseName = Beside(name.folder, name.base + "_atlas_");
    // The results are collected first and combined at the end, so a failed page or MTL does not
    // keep the other files from being written.
    const bool pages = layout->SavePages();
    if (name.suffix == "obj") {
        const bool mtl = WriteMtlFile(Beside(name.folder, name.base + ".mtl"), *layout);
        const bool obj = WriteObjFile(name.base + ".mtl", Beside(name.folder, name.base + ".obj"), *layout);
        return pages && mtl && obj;
    }
    // The write stands before the test of pages; the other way round, failed pages would skip it.
    return WriteWrlFile(Beside(name.folder, name.base + ".wrl"), layout) && pages;
}

bool TextureAtlas::WriteMtlFile(const QString& mtlPath, const TextureAtlasLayout& layout) const
{
    if (!WriteWhole(mtlPath, MtlText(layout, true))) {
        LogTranslatedError("Error. Failed to create new MTL file.");
        return false;
    }
    LogHub::Log(QString("Created file %1").arg(mtlPath), false);
    return true;
}

bool TextureAtlas::WriteObjFile(const QString& mtlLib, const QString& objPath, const TextureAtlasLayout& layout)
{
    std::stable_sort(faces.begin(), faces.end(), FacesByTextureIndex());
    if (!WriteWhole(objPath, ObjText(*this, layout, mtlLib, NumberForm::Fixed))) {
        LogTranslatedError("Error. Failed to create new OBJ file.");
        return false;
    }
    LogHub::Log(QString("Created file %1").arg(objPath), false);
    return true;
}

// ---- VRML 2.0 ----

namespace {

QByteArray WrlText(const TextureAtlas& atlas, const TextureAtlasLayout& layout, NumberForm form)
{
    // VRML readers recognise the format by the very first line, so the producer comment has to
    // follow it.
    QByteArray text = "#VRML V2.0 utf8\n";
    text += QByteArray(kProducerLine) + "\n";
    text += "Shape {\n"
            "\tappearance Appearance {\n"
            "\t\tmaterial Material {\n"
            "\t\t\tdiffuseColor 1 1 1\n"
            "\t\t}\n"
            "\t\ttexture ImageTexture {\n";
    // Only page 0 is referenced, so the layout must have exactly one page.
    text += "\t\t\turl [" + VrmlQuoted(FileInfo::FileName(layout.GetPageName(0))) + "]\n";
    text += "\t\t}\n"
            "\t}\n"
            "\tgeometry IndexedFaceSet {\n"
            "\t\tcoord Coordinate {\n"
            "\t\t\tpoint [";
    for (const auto& p : atlas.positions)
        text += ' ' + Number(p[0], form) + ' ' + Number(p[1], form) + ' ' + Number(p[2], form) + ", ";
    text += "]\n\t\t }\n\t\tcoordIndex [";
    // VRML counts from 0 and closes each polygon with -1, so the indices go out unchanged: face 0,
    // 1, 2 becomes "0 1 2 -1".
    for (const AtlasFace& face : atlas.faces)
        text += ' ' + QByteArray::number(face.positions[0]) + ' ' + QByteArray::number(face.positions[1]) + ' '
                + QByteArray::number(face.positions[2]) + " -1 ";
    text += "]\n\t\ttexCoord TextureCoordinate {\n\t\t\tpoint [";
    for (const auto& t : atlas.atlasTexCoords)
        text += ' ' + Number(t.first, form) + ' ' + Number(t.second, form);
    text += "]\n\t\t }\n\t\ttexCoordIndex [";
    // Must visit the faces in the same order as coordIndex, since the two lists are matched entry
    // by entry.
    for (const AtlasFace& face : atlas.faces)
        text += ' ' + QByteArray::number(face.texCoords[0]) + ' ' + QByteArray::number(face.texCoords[1]) + ' '
                + QByteArray::number(face.texCoords[2]) + " -1 ";
    // solid FALSE tells viewers to draw both sides of a face.
    text += "]\n\t\tsolid FALSE\n\t}\n}\n";
    return text;
}

} // namespace

bool TextureAtlas::CreateWrlBuffers(TextureAtlasLayout* layout, WrlExportBuffers* buffers, const QString& resultPath)
{
    if (layout == nullptr || buffers == nullptr)
        return false;
    LogHub::Log("Creating wrl buffer...", false);
    const ResultName name = Split(resultPath);
    if (name.base.isEmpty() || name.suffix != "wrl") {
        LogTranslatedError("Error. Invalid result filename.");
        return false;
    }
    const QString prefix = Beside(name.folder, name.base + "_atlas_");
    layout->baseName = prefix;
    layout->EncodePages(&buffers->images, buffers->imageFileNames, prefix);
    // The pages are already encoded here, so on this failure the images and their names are handed
    // over while wrl and wrlFileName keep their old content.
    if (layout->pages.size() != 1) {
        LogTranslatedError("Exactly one atlas required for export to WRL format.");
        return false;
    }
    if (!WriteWrlBuffer(*layout, buffers->wrl))
        return false;
    buffers->wrlFileName = Beside(name.folder, name.base + ".wrl");
    return true;
}

// Does not check the page count itself; CreateWrlBuffers does so before the call.
bool TextureAtlas::WriteWrlBuffer(const TextureAtlasLayout& layout, QByteArray& wrl) const
{
    wrl = WrlText(*this, layout, NumberForm::Short);
    return true;
}

bool TextureAtlas::WriteWrlFile(const QString& wrlPath, TextureAtlasLayout* layout)
{
    if (layout == nullptr)
        return false;
    if (layout->pages.size() == 1) {
        if (!WriteWhole(wrlPath, WrlText(*this, *layout, NumberForm::Fixed))) {
            LogTranslatedError("Failed to create new WRL file.");
            return false;
        }
        LogHub::Log(QString("Created file %1").arg(wrlPath), false);
        return true;
    }
    // Reached with no page as well as with several.
    LogTranslatedError("Exactly one atlas required for export to WRL format. Saving in OBJ format.");
    const QString folder = FileInfo::DirPath(wrlPath);
    // Given the obj suffix, CreateFiles does not call back into this method, so the fallback ends
    // after one step. It saves the pages itself, even if a wrl call to CreateFiles has already
    // done so.
    return CreateFiles(layout, Beside(folder, FileInfo::BaseName(wrlPath) + ".obj"));
}
