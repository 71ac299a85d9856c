#pragma once

#include "Module/Cloud/Common/UploadRecord/UploadRecordDocument.h"

#include <QString>

#include <functional>

// The account's record in the data folder, which two processes of the
// program (both editions may run at once) read and change side by side.
// Every change is one read, edit and write under a lock held across
// processes and never across a network wait. Each entry has a lock file
// of its own that the process working on it (the upload, the replacement,
// or a sweep finishing it) holds: the kernel lets go of it when that
// process ends, however it ends, so a later process cannot mistake a
// running writer for a gone one, nor the other way round.
namespace cloud {
namespace uploadrecord {

// A fresh entry key: the prefix, a dash and a random UUID's hex digits.
QString NewEntryKey(const char* prefix);

// Reads the account's record, hands it to `edit` and writes what it left,
// all under the record's lock. A record file that cannot be read as the
// account's is kept beside it (".broken") rather than written over. An
// entry that could not be written (the disc refused, or the record is
// full) is kept in this process and written with the next change; until
// then this process reads it as recorded. False when what `edit` left is
// not all on disc.
bool EditRecord(const QString& account, const std::function<void(Document&)>& edit);
// The account's record as this process reads it, under the lock.
Document LoadRecord(const QString& account);

// Takes the entry's lock for this process without waiting: false when a
// process holds it (this one included) or its lock file cannot be made.
bool HoldEntry(const QString& account, const QString& key);
// Lets go of the entry's lock this process holds; removeFile also removes
// its lock file (the entry is gone from the record).
void ReleaseEntry(const QString& account, const QString& key, bool removeFile);
// Whether some process holds the entry's lock, this one included.
bool IsEntryHeld(const QString& account, const QString& key);
// Removes the lock files that no entry of the record names and no process
// holds (left by a process that ended between the two steps).
void RemoveUnnamedLockFiles(const QString& account, const Document& record);

} // namespace uploadrecord
} // namespace cloud
