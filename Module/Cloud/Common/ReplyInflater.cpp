#include "Module/Cloud/Common/ReplyInflater.h"

#include <QtGlobal>

#include <zlib.h>

namespace cloud {

QByteArray UncompressReply(const QByteArray& body)
{
    if (body.size() <= 4) {
        qWarning("uncompress: Input data is truncated");
        return body;
    }
    z_stream stream{};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    stream.avail_in = static_cast<uInt>(body.size());
    // 15 window bits plus 32: a zlib or a gzip header, found automatically.
    if (inflateInit2(&stream, 47) != Z_OK)
        return body;
    QByteArray result;
    char buffer[1024];
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        const int code = inflate(&stream, Z_NO_FLUSH);
        if (code == Z_MEM_ERROR || code == Z_DATA_ERROR || code == Z_NEED_DICT || code == Z_STREAM_ERROR) {
            inflateEnd(&stream);
            return body;
        }
        const int produced = static_cast<int>(sizeof(buffer) - stream.avail_out);
        if (result.size() + produced > kMaxInflatedReply) {
            inflateEnd(&stream);
            qWarning("uncompress: Inflated reply exceeds %d bytes, kept as received", kMaxInflatedReply);
            return body;
        }
        result.append(buffer, produced);
        if (stream.avail_out != 0 || code == Z_STREAM_END) {
            inflateEnd(&stream);
            return result;
        }
    }
}

} // namespace cloud
