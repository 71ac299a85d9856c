// The record of an account's unfinished replacements by SKU, as the studio
// reads it back from the data folder at sign-in: replacements or none,
// never a crash; what was read writes a record within the bound that reads
// back the same.
#include "Module/Cloud/Common/UploadService/ReplacementRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace cloud::replacementrecord;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QString account = QStringLiteral("user-7");
    const std::vector<cloud::PendingReplacement> replacements = Read(bytes, account);
    if (int(replacements.size()) > kMaxReplacements)
        std::abort();
    const QByteArray written = Write(account, replacements);
    if (written.size() > kMaxRecordBytes || Read(written, account) != replacements)
        std::abort();
    return 0;
}
