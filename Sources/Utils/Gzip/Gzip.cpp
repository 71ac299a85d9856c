#include "Sources/Utils/Gzip/Gzip.h"

#include <QFile>

#include <zlib.h>

#include <limits>
#include <vector>

namespace Gzip {

namespace {

constexpr int kWorkArea = 262144;       // 256 KiB, one output step
constexpr int kGzipWindowBits = 15 + 16; // 32 KiB window, gzip header and trailer
// A decoded result must still fit in one QByteArray; a stream that inflates
// beyond that fails instead of exhausting memory.
constexpr qint64 kMaxOutput = std::numeric_limits<int>::max() - (1 << 20);

bool ReadWhole(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > kMaxOutput)
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Writes into an already open file and tells whether every byte reached it.
bool WriteAndClose(QFile& file, const QByteArray& bytes)
{
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

} // namespace

bool Compress(const QByteArray& input, QByteArray& output)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = static_cast<uInt>(input.size());

    std::vector<char> area(kWorkArea);
    QByteArray result;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(area.data());
        stream.avail_out = kWorkArea;
        const int status = deflate(&stream, Z_FINISH);
        if (status == Z_STREAM_ERROR) {
            deflateEnd(&stream);
            return false;
        }
        const int produced = kWorkArea - static_cast<int>(stream.avail_out);
        if (result.size() + qint64(produced) > kMaxOutput) {
            deflateEnd(&stream);
            return false;
        }
        result.append(area.data(), produced);
        if (stream.avail_out != 0 || status == Z_STREAM_END) {
            const bool ended = status == Z_STREAM_END;
            if (deflateEnd(&stream) != Z_OK || !ended)
                return false;
            output = result;
            return true;
        }
    }
}

bool Decompress(const QByteArray& input, QByteArray& output)
{
    z_stream stream{};
    // 31 accepts gzip only: zlib-wrapped and raw deflate data fail.
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = static_cast<uInt>(input.size());

    std::vector<char> area(kWorkArea);
    QByteArray result;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(area.data());
        stream.avail_out = kWorkArea;
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_STREAM_ERROR) {
            inflateEnd(&stream);
            return false;
        }
        const int produced = kWorkArea - static_cast<int>(stream.avail_out);
        if (result.size() + qint64(produced) > kMaxOutput) {
            inflateEnd(&stream);
            return false;
        }
        result.append(area.data(), produced);
        if (status == Z_STREAM_END || stream.avail_out != 0) {
            // Input that stops before the gzip trailer leaves the stream
            // unfinished: that is a failure, not a shorter result.
            const bool ended = status == Z_STREAM_END;
            if (inflateEnd(&stream) != Z_OK || !ended)
                return false;
            output = result;
            return true;
        }
    }
}

bool CompressToFile(const QString& path, const QByteArray& input)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray compressed;
    if (!Compress(input, compressed))
        return false;
    return WriteAndClose(file, compressed);
}

bool CompressFile(const QString& sourcePath, const QString& destinationPath)
{
    QByteArray input;
    if (!ReadWhole(sourcePath, input))
        return false;
    QFile destination(destinationPath);
    if (!destination.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray compressed;
    if (!Compress(input, compressed))
        return false;
    return WriteAndClose(destination, compressed);
}

bool DecompressFromFile(const QString& path, QByteArray& output)
{
    QByteArray input;
    if (!ReadWhole(path, input))
        return false;
    return Decompress(input, output);
}

bool DecompressFile(const QString& sourcePath, const QString& destinationPath)
{
    QByteArray input;
    QByteArray decoded;
    if (!ReadWhole(sourcePath, input) || !Decompress(input, decoded))
        return false;
    QFile destination(destinationPath);
    if (!destination.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return WriteAndClose(destination, decoded);
}

} // namespace Gzip
