// The account's upload record as the studio reads it back from the data
// folder: entries or none, never a crash; what was read writes a record
// within the reader's bound that reads back the same. So does a record
// written from texts no reader saw, each input line one entry's every text
// however JSON must escape it (control characters and lone surrogates, the
// longest escapes, included), and the cloud's information answer as the
// sweeps read it.
#include "Module/Cloud/Common/UploadRecord/SweepCloud.h"
#include "Module/Cloud/Common/UploadRecord/UploadRecordDocument.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace cloud::uploadrecord;

void CheckRoundTrip(const QString& account, const Document& document)
{
    Document written;
    const QByteArray text = WriteDocument(account, document, &written);
    if (text.size() > kMaxRecordBytes)
        std::abort();
    if (!(ReadDocument(text, account) == written))
        std::abort();
    if (written.uploads.size() > document.uploads.size() || written.replacements.size() > document.replacements.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QString account = QStringLiteral("user-7");
    const Document read = ReadDocument(bytes, account);
    if (int(read.uploads.size()) > kMaxUploads || int(read.replacements.size()) > kMaxReplacements)
        std::abort();
    CheckRoundTrip(account, read);

    // Each line's UTF-16 units as they come (odd bytes pair up, so lone
    // surrogates and control characters arrive as often as any other).
    Document made;
    int number = 0;
    for (const QByteArray& line : bytes.split('\n')) {
        QString text;
        for (int k = 0; k + 1 < line.size(); k += 2)
            text += QChar(ushort(uchar(line[k]) | (uchar(line[k + 1]) << 8)));
        text += QString::fromUtf8(line);
        const QString key = QStringLiteral("k-%1").arg(number++);
        PendingUpload upload;
        upload.key = key;
        upload.title = text.left(kMaxTitleLength);
        upload.startedMs = double(line.size());
        upload.modelId = text.left(kMaxModelIdLength);
        made.uploads.push_back(upload);
        PendingReplacement replacement;
        replacement.key = key + QStringLiteral("-r");
        replacement.sku = text.left(kMaxSkuLength);
        replacement.oldModel = {text.left(kMaxModelIdLength), text.left(kMaxSkuLength), text.left(kMaxTitleLength), {}};
        replacement.newModel = {text.left(kMaxModelIdLength - 1) + QLatin1Char('n'), {}, text.left(kMaxTitleLength), {}};
        made.replacements.push_back(replacement);
    }
    CheckRoundTrip(account, made);

    const ModelLook look = ReadModelLook(bytes);
    if (look.answer != Answer::found && look.answer != Answer::unknown)
        std::abort();
    return 0;
}
