#pragma once

#include <QString>

namespace lockfile {

enum class StaleLockOutcome
{
    Removed,  // no process holds it any more: gone
    Live,     // a running process holds it: left in place
    Failed,   // unheld, but the file could not be deleted
};

// Deletes a ".lock" file only when no running process holds it. A lock
// whose holder cannot be read (empty, damaged) has no holder. A lock held
// by a process on another host counts as live: its process cannot be asked.
// holderText receives the holder's details, one "\n"-led line each.
StaleLockOutcome RemoveIfStale(const QString& lockPath, QString* holderText = nullptr);

} // namespace lockfile
