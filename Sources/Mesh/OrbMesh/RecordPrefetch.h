#pragma once

#include <cstddef>

namespace vmesh {

// Asks for every cache line of one record, for a walk that will read it a
// few steps on: its misses then overlap the steps before it instead of
// stalling the step that reads it. A record need not start on a line, so
// its last byte may lie one line past the others. Only a hint: no value
// changes. ForWrite says the walk will write the record.
template <bool ForWrite = false, class Record>
inline void PrefetchRecord(const Record& record)
{
    const char* bytes = reinterpret_cast<const char*>(&record);
    for (std::size_t at = 0; at < sizeof(Record); at += 64)
        __builtin_prefetch(bytes + at, ForWrite ? 1 : 0);
    __builtin_prefetch(bytes + sizeof(Record) - 1, ForWrite ? 1 : 0);
}

} // namespace vmesh
