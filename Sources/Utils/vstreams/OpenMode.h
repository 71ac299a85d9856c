#pragma once

#include <QIODevice>

#include <ios>

namespace vstreams {

// Flag bits of a stream's open mode, given when the stream is made.
namespace OpenMode {
constexpr int Read = 1;
constexpr int Write = 2;
constexpr int Text = 4;     // line ends translated; without it a file is binary
constexpr int Truncate = 8; // an existing file is emptied when opened
constexpr int Append = 16;  // every write goes to the end
} // namespace OpenMode

QIODevice::OpenMode ToQtOpenMode(int mode);
int FromQtOpenMode(QIODevice::OpenMode mode);
// Truncate wins over Append; a write-only mode without either truncates.
std::ios_base::openmode ToStdOpenMode(int mode);

} // namespace vstreams
