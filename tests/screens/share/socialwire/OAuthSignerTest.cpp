/*
 * Compares the OAuth 1.0 signatures made by SignCall with those oauthlib computes from the
 * finished query, and checks the order and encoding of the parameters in detail. AccessTokenCall
 * supplies a complete call that the tests then vary. Agreement covers the base string as well as
 * the signature, so a mismatch shows which of the two steps went wrong.
 */
#include "screens/share/socialwire/OAuthSigner.h"

#include "tests/support/SocialPeer.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

using socialwire::OAuthCall;
using socialwire::SignCall;
using socialwire::SignedQuery;

const char* const kEndpoint = "https://api.example.test/oauth/access_token";

// Leaves nonce and timestamp unset, so SignCall fills in fresh ones and two signatures of this
// call differ.
OAuthCall AccessTokenCall()
{
    OAuthCall call;
    call.method = "GET";
    call.endpoint = QString::fromLatin1(kEndpoint);
    call.consumerKey = QStringLiteral("ck25lettersanddigits00001");
    call.consumerSecret = QStringLiteral("cs50lettersanddigits0000000000000000000000000000001");
    call.tokenSecret = QStringLiteral("request-secret");
    call.ownParameters = {{QStringLiteral("oauth_token"), QStringLiteral("RT-1")},
                          {QStringLiteral("oauth_verifier"), QStringLiteral("VF-1")}};
    return call;
}

// oauthlib reads the query as a server would and signs it again.
void ExpectOAuthLibAgrees(const OAuthCall& call, const SignedQuery& signedQuery)
{
    QString baseString;
    QString error;
    const QByteArray expected = velmoratest::OAuthLibSignature(
        call.method, call.endpoint, "/x?" + signedQuery.query, call.consumerSecret, call.tokenSecret, &baseString,
        &error);
    // An empty signature means the oauthlib side failed; without this stop the comparison below
    // would blame the signer.
    ASSERT_FALSE(expected.isEmpty()) << error.toStdString();
    EXPECT_EQ(signedQuery.signature, expected);
    EXPECT_EQ(QString::fromUtf8(signedQuery.baseString), baseString);
}

TEST(OAuthSigner, EverySignatureEqualsOAuthLibs)
{
    // The first step of the sign-in has no token yet: the parameter is absent and the token half
    // of the signing key is empty.
    OAuthCall requestToken = AccessTokenCall();
    requestToken.endpoint = QStringLiteral("https://api.example.test/oauth/request_token");
    requestToken.ownParameters.clear();
    requestToken.tokenSecret.clear();

    OAuthCall status = AccessTokenCall();
    status.method = "POST";
    status.endpoint = QStringLiteral("https://api.example.test/1.1/statuses/update.json");
    // The text mixes a non-ASCII letter with characters that have a meaning in a query, so a
    // missed or doubled encoding changes the signature.
    status.ownParameters = {{QStringLiteral("media_ids"), QStringLiteral("7001")},
                            {QStringLiteral("oauth_token"), QStringLiteral("AT-1")},
                            {QStringLiteral("status"), QStringLiteral("Scan of the day: caf\u00e9 & more + 100% #3d")}};

    for (const OAuthCall& call : {requestToken, AccessTokenCall(), status}) {
        SCOPED_TRACE(call.endpoint.toStdString());
        ExpectOAuthLibAgrees(call, SignCall(call));
    }
}

TEST(OAuthSigner, AccessTokenBaseStringListsTokenAndVerifierBeforeVersion)
{
    const SignedQuery signedQuery = SignCall(AccessTokenCall());
    const QByteArray base = signedQuery.baseString;
    EXPECT_TRUE(base.startsWith("GET&https%3A%2F%2Fapi.example.test%2Foauth%2Faccess_token&"));
    // Parameters are sorted by name in the base string, which puts oauth_verifier before
    // oauth_version. They are encoded there as a whole, so "=" appears as %3D.
    const int token = base.indexOf("oauth_token%3DRT-1");
    const int verifier = base.indexOf("oauth_verifier%3DVF-1");
    const int version = base.indexOf("oauth_version%3D1.0");
    // A missing text gives -1. Checking the token is enough, since the two comparisons below push
    // the other positions above it.
    ASSERT_GE(token, 0);
    EXPECT_LT(token, verifier);
    EXPECT_LT(verifier, version);
    // The signature comes last in the query.
    EXPECT_TRUE(signedQuery.query.contains("&oauth_version=1.0&oauth_signature="));
}

TEST(OAuthSigner, BracedNonceAndStatusAreEncodedOnceInTheQuery)
{
    OAuthCall call = AccessTokenCall();
    call.ownParameters = {{QStringLiteral("status"), QStringLiteral("two words \u00e9")}};
    const SignedQuery signedQuery = SignCall(call);
    // A fresh nonce is a braced UUID.
    EXPECT_TRUE(signedQuery.query.contains("oauth_nonce=%7B")) << signedQuery.query.constData();
    // The base string encodes the already encoded query again: "{" is %7B in the query and %257B
    // here.
    EXPECT_TRUE(signedQuery.baseString.contains("oauth_nonce%3D%257B"));
    EXPECT_TRUE(signedQuery.query.contains("status=two%20words%20%C3%A9"));
    EXPECT_TRUE(signedQuery.baseString.contains("status%3Dtwo%2520words%2520%25C3%25A9"));
    // Written into an address the encoding stays as it is.
    const QUrl address = socialwire::SignedAddress(call);
    // SignedAddress gets the call, not the signed query, and may use another nonce, so the
    // encoding is compared and not the signature.
    EXPECT_TRUE(address.toEncoded().contains("status=two%20words%20%C3%A9"));
    EXPECT_TRUE(address.toEncoded().contains("oauth_nonce=%7B"));
    ExpectOAuthLibAgrees(call, signedQuery);
}

TEST(OAuthSigner, FixedNonceAndTimeGiveTheSameSignatureEveryTime)
{
    OAuthCall call = AccessTokenCall();
    call.nonce = QStringLiteral("{5f0e2b8c-1111-2222-3333-444455556666}");
    call.timestamp = QStringLiteral("1700000000");
    EXPECT_EQ(SignCall(call).signature, SignCall(call).signature);
    // The secret is no query parameter but part of the signing key, so the changed value must
    // still agree with oauthlib.
    call.tokenSecret = QStringLiteral("other");
    ExpectOAuthLibAgrees(call, SignCall(call));
}

} // namespace
