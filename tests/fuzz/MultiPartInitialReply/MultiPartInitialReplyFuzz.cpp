// The multi-part upload's initial reply from arbitrary bytes: instructions or
// an error text, and its dump; never a crash.
#include "Module/Cloud/Common/MultiPart/MultiPartDumps.h"
#include "Module/Cloud/Common/MultiPart/MultiPartExchanges.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace multipart::internal;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QString id;
    QVector<FileInstructions> files;
    QString error;
    if (!ParseInitialReply(QString::fromUtf8(bytes), id, files, error) && error.isEmpty())
        std::abort();
    HttpResponse response;
    response.statusCode = 200;
    response.text = QString::fromUtf8(bytes);
    ReplyDump(response);
    for (const FileInstructions& file : files) {
        QMap<int, QString> etags;
        for (const PartInstruction& part : file.parts)
            etags.insert(part.partNumber, part.signedUrl);
        BuildCompleteBody(file, etags);
    }
    return 0;
}
