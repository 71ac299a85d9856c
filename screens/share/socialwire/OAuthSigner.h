#pragma once

#include "screens/share/socialwire/QueryText.h"

#include <QByteArray>
#include <QString>

// OAuth 1.0a with HMAC-SHA1 (RFC 5849) as Twitter takes it: every protocol
// parameter travels in the query, sorted by name, and the signature comes
// last.
namespace socialwire {

struct OAuthCall
{
    QByteArray method;          // "GET", "POST"
    QString endpoint;           // the address without query
    QString consumerKey;
    QString consumerSecret;
    QString tokenSecret;        // empty for the request-token call
    QueryItems ownParameters;   // oauth_token, oauth_verifier, status, ...
    // Fixed by tests; a fresh braced UUID and the current time when empty.
    QString nonce;
    QString timestamp;
};

struct SignedQuery
{
    QByteArray query;           // the sorted items, oauth_signature last
    QByteArray baseString;
    QByteArray signature;       // Base64, not yet percent-encoded
};

SignedQuery SignCall(const OAuthCall& call);
// The signed call's full address.
QUrl SignedAddress(const OAuthCall& call);

} // namespace socialwire
