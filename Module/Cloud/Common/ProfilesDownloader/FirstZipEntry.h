#pragma once

#include <QByteArray>

// The bytes of the first entry of a ZIP archive held in memory, read at most
// limit bytes far: false for anything that is not such an archive, an entry
// that does not inflate whole, or one larger than limit (however its header
// states its size).
bool ReadFirstZipEntry(const QByteArray& archive, qint64 limit, QByteArray& entry);
