// Line tokens of arbitrary bytes: every call ends, tokens never hold a
// separator, and the stream is read to its end.
#include "Sources/Mesh/ObjLineTokens/TokenLine.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray input(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QBuffer stream(&input);
    if (!stream.open(QIODevice::ReadOnly))
        return 0;
    QStringList tokens;
    // Each call takes at least one line, so the loop ends.
    for (size_t calls = 0; !stream.atEnd(); ++calls) {
        if (calls > size)
            std::abort();
        ReadTokenLine(stream, tokens);
        for (const QString& token : tokens)
            if (token.isEmpty() || token.contains(' ') || token.contains('\t') || token.contains('\r'))
                std::abort();
    }
    return 0;
}
