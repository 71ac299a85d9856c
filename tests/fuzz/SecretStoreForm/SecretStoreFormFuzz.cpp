// A stored "ProxyPassword" value from the settings file, as the proxy
// settings read it: the first line is the value, the rest the proxy user.
// It decodes or fails with a reason; never a crash.
#include "Sources/Utils/Secrets/SecretStoreForm.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const int newline = input.indexOf('\n');
    const QString stored = QString::fromUtf8(newline < 0 ? input : input.left(newline));
    const QString user = newline < 0 ? QString() : QString::fromUtf8(input.mid(newline + 1));
    const QByteArray key(32, 'k');
    QString failure;
    if (SecretStoreForm::IsKeyedForm(stored))
        SecretStoreForm::Decode(stored, key, failure, user);
    else
        SecretStoreForm::DecodeLegacy(stored, user, failure);
    return 0;
}
