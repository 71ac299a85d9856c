// A user's client tokens file, current or earlier form, as the tokens store
// reads it: the tokens or a failure; never a crash.
#include "screens/account/tokens/TokensFileForm.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QJsonObject tokens;
    bool oldForm = false;
    QString failure;
    TokensFileForm::Read(content, QStringLiteral("id-ann"), QStringLiteral("Rv_client_tokens_5Hs8dQ2nW7xK4mB9tL3pZ"),
                         dir.filePath(QStringLiteral("secrets.key")), tokens, oldForm, failure);
    return 0;
}
