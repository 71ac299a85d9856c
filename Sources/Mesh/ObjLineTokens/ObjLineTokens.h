#pragma once

#include <QStringList>

class QIODevice;

// Reads the next meaningful line of an OBJ or MTL file: empty lines and
// lines starting with "#" are skipped, the line is split at spaces, tabs and
// carriage returns, and the bytes are taken as Latin-1. At the end of the
// stream tokens stay empty.
void ReadObjLineTokens(QIODevice& stream, QStringList& tokens);
