#pragma once

#include <QByteArray>
#include <QString>

// The gzip format (RFC 1952) in memory and between files, through zlib.
// Every function returns true on success and reports nothing else. An
// output array or destination file is replaced only on success (a failed
// compression to a file leaves it empty). A gzip stream that stops before
// its end, or is not gzip at all, fails; bytes after the first member are
// ignored.
namespace Gzip {

bool Compress(const QByteArray& input, QByteArray& output);
bool Decompress(const QByteArray& input, QByteArray& output);
bool CompressToFile(const QString& path, const QByteArray& input);
bool CompressFile(const QString& sourcePath, const QString& destinationPath);
bool DecompressFromFile(const QString& path, QByteArray& output);
bool DecompressFile(const QString& sourcePath, const QString& destinationPath);

} // namespace Gzip
