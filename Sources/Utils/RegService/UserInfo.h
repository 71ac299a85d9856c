#pragma once

#include <QString>

#include <memory>

// The cloud account the studio works for: who it is, and the token its
// authorised requests carry. Plain data passed by shared pointer; changed
// only by the thread that owns the operation.
class UserInfo
{
public:
    QString id;                           // "data"."id" of a users answer
    QString jwt;                          // "meta"."jwt"
    QString tokenType = QStringLiteral("JWT"); // "Bearer" for a client token
    QString username;
    QString alias;                        // public, part of model links

    // A user name and a token.
    bool IsValid() const;
    QString GetAliasOrUserName() const;
    // The model's public page: the web site of the edition and staging
    // mode, "u/" in the world edition, the alias (else the id), "/", the id.
    QString MakeModelLink(const QString& modelId) const;
    QString MakeModelLink(const QByteArray& modelIdUtf8) const;
};

using SharedUserInfo = std::shared_ptr<UserInfo>;

// The alias when not empty, else the account id.
QString GetAliasOrFirst(const UserInfo& user);

// The public web sites that model links point to, per edition and staging
// mode (each ending in "/"). Configuration: the build fills them from its
// cache values (VELMORA_WEB_SITE_*), and Install replaces them for the whole
// process.
struct WebSites
{
    QString world;
    QString worldStaging;
    QString regional;
    QString regionalStaging;

    static WebSites BuiltIn();
    static WebSites Current();
    static void Install(const WebSites& sites);
    QString Base(bool regional, bool staging) const;
};
