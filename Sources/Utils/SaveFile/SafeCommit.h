#pragma once

#include <QString>

class QSaveFile;

// Finishes a write through QSaveFile: flushes what Qt still holds, and puts
// the new file in place of the old one only when nothing failed. Otherwise
// the write is cancelled and its temporary removed at once, so the old file
// stays as it was. QSaveFile::commit() alone would not do: small writes wait
// in Qt's buffer, and a flush that the disc refuses (full, or over the
// file-size limit) does not stop commit() from renaming the cut-short file
// over the old one and reporting success.
//
// The file must have been opened; one the caller already cancelled is not
// committed either. A write that comes back short without an error (the
// disc took part of it) leaves no mark on the device: the caller must still
// compare write()'s count, as it must for any QIODevice. failureReason, when given, receives the device's own
// error text on failure (as "File too large"), which the cancel would
// otherwise replace.
bool SafeCommit(QSaveFile& file, QString* failureReason = nullptr);
