/*
 * Feeds the same bytes in twice, first as a reply body and then as an address. The two halves meet
 * in the token: what the body yields is what the address is matched against. Return values are
 * dropped, so only a crash or sanitizer report counts as failure.
 */
#include "screens/share/socialwire/FacebookReplies.h"
#include "screens/share/socialwire/SignInCapture.h"
#include "screens/share/socialwire/TwitterReplies.h"

#include <QByteArray>
#include <QUrl>

#include <cstddef>
#include <cstdint>

// One reply of the Graph or of Twitter, and one address a sign-in page ends
// on: every reader takes any bytes without crashing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    (void)socialwire::GraphErrorText(bytes);
    QJsonObject object;
    // The object readers run only on a body accepted as a Graph object.
    if (socialwire::ReadGraphObject(bytes, object)) {
        (void)socialwire::ReadPageAccounts(object);
        (void)socialwire::ReadGroups(object);
        (void)socialwire::ReadPictureUrl(object);
        (void)socialwire::GraphString(object, QStringLiteral("id"));
    }
    // Kept for the verifier check below, which falls back to "RT" when the token is empty.
    const socialwire::TokenReply token = socialwire::ReadTokenReply(bytes);
    (void)socialwire::ReadJsonString(bytes, QStringLiteral("id_str"));

    const QUrl address(QString::fromUtf8(bytes));
    const QUrl relay(QStringLiteral("https://api.example.test/"));
    const QUrl site(QStringLiteral("https://www.example.test/"));
    (void)socialwire::FacebookTokenFromAddress(address, relay, site);
    (void)socialwire::TwitterVerifierFromAddress(address, token.token.isEmpty() ? QStringLiteral("RT") : token.token);
    (void)socialwire::IsIntentCompletion(address, QStringLiteral("https://twitter.example.test/intent/tweet/complete"));
    return 0;
}
