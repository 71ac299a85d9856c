/*
 * Finds the files an OBJ or MTL text refers to, by reading it line by line as tokens and looking
 * only at the first two of each line. Both readers share the same steps: OpenText checks the
 * suffix and opens the file, NextTokens yields the lines that hold something, and Beside turns a
 * name into a path in the text's own folder. Whether the files found exist is not tested here.
 */
#include "Module/Cloud/Common/ModelArchive/ModelMaterials.h"

#include "Sources/Utils/LogHub/LogErrorWithArg.h"
#include "Sources/Mesh/ObjLineTokens/TokenLine.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/PathContainment/ContainedPath.h"

#include <QFile>
#include <QFileInfo>

#include <string>

namespace {

// QFileInfo gives "." for a bare file name; empty stands for that case here, and Beside relies on
// it.
QString FolderOf(const QFileInfo& info)
{
    const QString folder = info.path();
    return folder == QLatin1String(".") ? QString() : folder;
}

// The name as a file beside the model; empty when it would leave the folder.
QString Beside(const QString& folder, const QString& name)
{
    // The check needs a real base folder, so "." stands in for an empty one, and the "./" it may
    // bring is cut off again: "a.mtl" beside "a.obj" stays "a.mtl".
    std::string path;
    const std::string base = folder.isEmpty() ? std::string(".") : folder.toStdString();
    if (!vpath::ContainedPath(base, name.toStdString(), path))
        return QString();
    const QString joined = QString::fromStdString(path);
    return folder.isEmpty() && joined.startsWith(QLatin1String("./")) ? joined.mid(2) : joined;
}

// The suffix is compared with case, so "model.OBJ" is refused before the file is touched. The
// messages come from the caller; cannotLoad must hold one %s for the path.
bool OpenText(const QString& path, const char* suffix, const char* badSuffix, const char* cannotLoad, QFile& file)
{
    if (QFileInfo(path).suffix() != QLatin1String(suffix)) {
        LogTranslatedError(QString::fromLatin1(badSuffix));
        return false;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LogErrorWithArg(QString::fromLatin1(cannotLoad), path.toUtf8().constData());
        return false;
    }
    return true;
}

// The next line that holds tokens; blank-only lines are skipped like
// comments. False at the end of the file.
bool NextTokens(QIODevice& file, QStringList& tokens)
{
    // A true result promises at least one token, which lets the callers use first() unchecked.
    while (!file.atEnd()) {
        tokens.clear();
        ReadTokenLine(file, tokens);
        if (!tokens.isEmpty())
            return true;
    }
    return false;
}

} // namespace

QString ReadObjMaterialLibrary(const QString& objPath)
{
    QFile file;
    if (!OpenText(objPath, "obj", "Error. Invalid input file extension (expected .obj)", "Could not load OBJ file: %s",
                  file))
        return QString();
    const QString folder = FolderOf(QFileInfo(objPath));
    QStringList tokens;
    // The first "mtllib" line decides, and only its first name is taken; the rest of the file is
    // not read.
    while (NextTokens(file, tokens)) {
        if (tokens.first() != QLatin1String("mtllib"))
            continue;
        if (tokens.size() < 2) {
            LogErrorWithArg(QStringLiteral("Invalid OBJ file: %s"), objPath.toUtf8().constData());
            return QString();
        }
        return Beside(folder, tokens.at(1));
    }
    return QString();
}

QStringList ReadMtlTextures(const QString& mtlPath)
{
    QFile file;
    if (!OpenText(mtlPath, "mtl", "Error. Invalid input file extension (expected .mtl)", "Could not load MTL file: %s",
                  file))
        return {};
    const QString folder = FolderOf(QFileInfo(mtlPath));
    QStringList textures;
    QStringList tokens;
    while (NextTokens(file, tokens)) {
        if (tokens.first() != QLatin1String("map_Kd") && tokens.first() != QLatin1String("map_Ka"))
            continue;
        if (tokens.size() < 2) {
            LogErrorWithArg(QStringLiteral("Invalid MTL file: %s"), mtlPath.toUtf8().constData());
            return {};
        }
        const QString texture = Beside(folder, tokens.at(1));
        // A texture named by both map_Kd and map_Ka, or by several materials, is listed once, so
        // the archive does not get the same file twice.
        if (!texture.isEmpty() && !textures.contains(texture))
            textures.append(texture);
    }
    return textures;
}
