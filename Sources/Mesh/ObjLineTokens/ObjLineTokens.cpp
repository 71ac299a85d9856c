/*
 * Takes lines off the stream until one yields a token; the list is cleared first, so running out
 * leaves it empty.
 */
#include "Sources/Mesh/ObjLineTokens/ObjLineTokens.h"

#include <QIODevice>
#include <QRegularExpression>

void ReadObjLineTokens(QIODevice& stream, QStringList& tokens)
{
    static const QRegularExpression separators(QStringLiteral("[ \\t\\r]+"));
    tokens.clear();
    while (!stream.atEnd()) {
        QByteArray line = stream.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Separators alone give no tokens, so such a line is passed over too.
        tokens = QString::fromLatin1(line).split(separators, Qt::SkipEmptyParts);
        if (!tokens.isEmpty())
            return;
    }
}
