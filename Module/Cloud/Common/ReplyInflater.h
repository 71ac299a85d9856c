#pragma once

#include <QByteArray>

namespace cloud {

// Every cloud reply body passes through here before it is parsed: a gzip
// or zlib body comes back inflated; anything else (plain text, damaged
// data, 4 bytes or fewer) comes back unchanged. A body that would inflate
// past kMaxInflatedReply is no real answer: it comes back unchanged too,
// with a log line, and is never inflated whole.
QByteArray UncompressReply(const QByteArray& body);

constexpr int kMaxInflatedReply = 64 * 1024 * 1024;

} // namespace cloud
