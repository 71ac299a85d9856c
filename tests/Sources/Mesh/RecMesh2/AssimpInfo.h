#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <map>
#include <string>

namespace meshtest {

// Counts that `assimp info -r` (assimp-utils, a reader sharing no code with
// ours) reports for a file: "Meshes", "Vertices", "Faces", "Materials".
// Empty when the tool is missing or cannot import the file.
inline std::map<std::string, int> AssimpCounts(const QString& path)
{
    std::map<std::string, int> counts;
    QProcess process;
    process.start("assimp", {"info", path, "-r"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return counts;
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    for (const QString& line : output.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        bool ok = false;
        const int value = line.mid(colon + 1).trimmed().toInt(&ok);
        if (ok)
            counts.emplace(line.left(colon).trimmed().toStdString(), value);
    }
    return counts;
}

} // namespace meshtest
