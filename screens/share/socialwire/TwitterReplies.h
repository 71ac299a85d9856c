#pragma once

#include <QByteArray>
#include <QString>

// Readers of Twitter's replies; any bytes give an answer, never a crash.
namespace socialwire {

struct TokenReply
{
    QString token;
    QString secret;
};

// oauth_token and oauth_token_secret of a token reply (a query string).
TokenReply ReadTokenReply(const QByteArray& body);
// A string member of the reply's JSON object; empty when there is none.
QString ReadJsonString(const QByteArray& body, const QString& name);

} // namespace socialwire
