#pragma once

#include <QString>
#include <QUrl>

// What a sign-in or share page hands back through the address it moves to.
// Each check trusts only the peer that should be speaking, so a page of
// another site cannot plant a token, a verifier or a post.
namespace socialwire {

// The Facebook user token of an address on one of the two trusted origins
// (the relay's and the product site's): the token travels in the query or
// in the fragment ("?#access_token=", "#access_token="). Empty otherwise.
QString FacebookTokenFromAddress(const QUrl& address, const QUrl& relayOrigin, const QUrl& siteOrigin);
// The OAuth verifier of the authorize page's last address, only when it
// carries the request token as oauth_token. Empty otherwise.
QString TwitterVerifierFromAddress(const QUrl& address, const QString& requestToken);
// Whether the address, query and fragment aside, is the intent completion.
bool IsIntentCompletion(const QUrl& address, const QString& completionAddress);
// Scheme, host and port agree.
bool SameOrigin(const QUrl& a, const QUrl& b);

} // namespace socialwire
