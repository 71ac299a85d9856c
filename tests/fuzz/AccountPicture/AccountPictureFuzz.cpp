#include "screens/share/video/picture/AccountPicture.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>

// The body of an account picture's reply: any bytes are read without
// crashing, and a picture that comes back fits the row.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QImage picture;
    if (ReadAccountPicture(bytes, picture) && (picture.width() > 70 || picture.height() > 70))
        __builtin_trap();
    return 0;
}
