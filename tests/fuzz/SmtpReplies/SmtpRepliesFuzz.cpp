#include "screens/share/mail/SmtpReplyReader.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

// What an SMTP server sends, cut into lines as the client reads them: the
// reply assembly takes any bytes without crashing or growing without end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    SmtpReplyReader reader;
    for (const QByteArray& line : bytes.split('\n')) {
        if (reader.Feed(line + '\n')) {
            (void)reader.Code();
            (void)reader.Text();
        }
        if (reader.Overflowed())
            break;
    }
    return 0;
}
