#include "screens/share/socialwire/SketchfabReplies.h"
#include "screens/share/socialwire/TwitterReplies.h"

#include <QByteArray>
#include <QUrl>

#include <cstddef>
#include <cstdint>

// One reply of Sketchfab (token, profile, upload, status), one token file
// and one address the sign-in page is sent to: every reader takes any
// bytes without crashing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    (void)socialwire::ReadOAuthTokenReply(bytes);
    (void)socialwire::ReadProcessingStatus(bytes);
    (void)socialwire::ReadJsonString(bytes, QStringLiteral("apiToken"));
    (void)socialwire::ReadJsonString(bytes, QStringLiteral("uid"));
    (void)socialwire::ReadTokenFileText(bytes);
    const QUrl address(QString::fromUtf8(bytes));
    (void)socialwire::AuthorizationCodeFromAddress(address, QUrl(QStringLiteral("http://www.maker.example/sketchfab/")),
                                                   QStringLiteral("0123456789abcdef"));
    return 0;
}
