/*
 * Finds the first line with content and cuts it by hand into the runs between separators, touching
 * the caller's list only once such a line is found.
 */
#include "Sources/Mesh/ObjLineTokens/TokenLine.h"

#include <QByteArray>
#include <QIODevice>

namespace {

// Longer lines are read in pieces; no OBJ or MTL line comes near it.
constexpr qint64 kMaxLine = 1 << 20;

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

} // namespace

void ReadTokenLine(QIODevice& stream, QStringList& tokens)
{
    if (stream.atEnd())
        return;
    QByteArray line;
    while (!stream.atEnd()) {
        line = stream.readLine(kMaxLine);
        if (line.endsWith('\n'))
            line.chop(1);
        if (!line.isEmpty() && !line.startsWith('#'))
            break;
        // Without this a comment on the last line would outlive the loop and be split as content.
        line.clear();
    }
    if (line.isEmpty())
        return;
    // A line of blanks alone also gets here and yields an empty list.
    tokens.clear();
    int i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i]))
            ++i;
        const int start = i;
        while (i < line.size() && !IsSeparator(line[i]))
            ++i;
        if (i > start)
            tokens.append(QString::fromLatin1(line.constData() + start, i - start));
    }
}
