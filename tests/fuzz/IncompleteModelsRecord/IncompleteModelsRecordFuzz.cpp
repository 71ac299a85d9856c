// The record of the models uploads may have left in an account, as the
// studio reads it back from the data folder: entries or none, never a
// crash; what was read writes a record within the reader's bound that reads
// back the same.
#include "Module/Cloud/Common/Model3DView/IncompleteModelsRecord.h"

#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace cloud::model3dview::incompleterecord;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QString account = QStringLiteral("user-7");
    const Contents contents = ReadContents(bytes, account);
    if (int(contents.models.size()) > kMaxModels || int(contents.uploads.size()) > kMaxModels)
        std::abort();
    Contents written;
    const QByteArray text = WriteContents(account, contents, &written);
    if (text.size() > kMaxRecordBytes)
        std::abort();
    if (!(ReadContents(text, account) == written))
        std::abort();
    // The same holds for a record written from entries no reader saw: each
    // input line one model id, however it would have to be escaped.
    std::vector<QByteArray> ids;
    for (const QByteArray& line : bytes.split('\n'))
        ids.push_back(line);
    std::vector<QByteArray> kept;
    const QByteArray listed = Write(account, ids, &kept);
    if (listed.size() > kMaxRecordBytes || Read(listed, account) != kept)
        std::abort();
    return 0;
}
