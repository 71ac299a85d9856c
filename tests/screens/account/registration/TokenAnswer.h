#pragma once

#include "tests/support/CloudPeer.h"
#include "tests/support/UsersPeer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace registrationtest {

// The sign-up answer of a service that signs the new account in at once:
// the loopback peer never answers a token itself, so the account is added
// beforehand and its token handed out with the created record.
inline velmoratest::CloudPeer::Response CreatedWithToken(velmoratest::UsersPeer& users, const QString& email,
                                                         const QString& alias, QString* token)
{
    velmoratest::UsersPeer::Account account;
    account.username = email;
    account.alias = alias;
    const QString id = users.AddAccount(account);
    *token = users.IssueToken(email);
    const QJsonObject doc{
        {QStringLiteral("data"),
         QJsonObject{{QStringLiteral("type"), QStringLiteral("user")},
                     {QStringLiteral("id"), id},
                     {QStringLiteral("attributes"),
                      QJsonObject{{QStringLiteral("username"), email}, {QStringLiteral("alias"), alias}}}}},
        {QStringLiteral("meta"), QJsonObject{{QStringLiteral("jwt"), *token}}}};
    return velmoratest::CloudPeer::Json(201, QJsonDocument(doc).toJson(QJsonDocument::Compact));
}

} // namespace registrationtest
