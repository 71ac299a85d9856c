// In-memory ZIP archives: every entry extracted, and the single-file helper.
#include "Sources/Utils/ZipBuffer/ZipBuffer.h"
#include "tests/fuzz/support/FuzzInput.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = velmorafuzz::Bytes(data, size);
    {
        ZipBuffer buffer;
        if (buffer.SetData(bytes) && buffer.Open(ZipBuffer::Reading)) {
            std::vector<ZipBuffer::Entry> entries;
            buffer.ExtractAll(entries);
            // Run whether or not the archive has such an entry, so the lookup of a missing name is
            // covered as well.
            buffer.ReadFile(QStringLiteral("model.obj"));
            buffer.Close();
        }
    }
    // Outside the if, so bytes that SetData or Open refused still reach this helper.
    ZipBuffer::UnzipSingleFile(bytes, QString());
    return 0;
}
