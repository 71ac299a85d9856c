#pragma once

#include <QStringList>

class QIODevice;

// Reads lines (up to LF) until one is neither empty nor a "#" comment and
// replaces tokens by its runs of characters other than blank, tab and CR
// (Latin-1). At the end of the stream, or when only empty and comment
// lines were left, tokens stay as they were.
void ReadTokenLine(QIODevice& stream, QStringList& tokens);
