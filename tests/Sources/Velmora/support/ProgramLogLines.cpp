/*
 * Reads the log file whole and strips a fixed prefix from each line.
 */
#include "tests/Sources/Velmora/support/ProgramLogLines.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace velmoratest {

QStringList ProgramLogLines()
{
    QFile file(FixedDataPaths::LogFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    // Turns "1:02: 0x1f: DEBUG: ready" into "ready"; a line without this prefix stays whole.
    const QRegularExpression prefix(QStringLiteral("^[0-9:.]+: 0x[0-9a-f]+: (DEBUG|ERROR): "));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        lines.append(QString(line).remove(prefix));
    return lines;
}

} // namespace velmoratest
