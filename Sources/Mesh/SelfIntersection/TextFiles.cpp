/*
 * Reads whole files into memory piece by piece and writes text through a QSaveFile, which leaves
 * the target as it was until the commit.
 */
#include "Sources/Mesh/SelfIntersection/TextFiles.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/SaveFile/SafeCommit.h"

#include <QSaveFile>

#include <cstdio>

namespace selfx {

bool ReadWholeFile(const QString& path, std::vector<char>& bytes)
{
    bytes.clear();
    std::FILE* file = FixedDataPaths::OpenFile(path, QStringLiteral("rb"));
    if (file == nullptr)
        return false;
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // fread returns 0 both at the end and on an error; only ferror tells them apart. After an
    // error, bytes keeps the part already read.
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

bool WriteTextFile(const QString& path, const std::string& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    return SafeCommit(file);
}

} // namespace selfx
