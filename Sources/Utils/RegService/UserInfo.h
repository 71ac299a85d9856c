#pragma once

#include "Sources/Utils/RegService/PlanData.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class UserInfo;
using SharedUserInfo = std::shared_ptr<UserInfo>;

// The cloud account the studio works for: the signed-in user, a user being
// registered, or the account of a client token. Filled from the users
// answers of the cloud API, edited by the account forms. Plain data passed
// by shared pointer; changed only by the thread that owns the operation.
class UserInfo
{
public:
    // credentials
    QString id;                                // "data"."id" of a users answer
    QString jwt;                               // "meta"."jwt"
    QString tokenType = QStringLiteral("JWT"); // "Bearer" for a client token
    QString password;                          // as typed; never read from an answer

    // profile
    QString username; // percent-decoded from the answer
    QString alias;    // public, part of model links
    QString firstName;
    QString lastName;
    QString birthday;
    QString name;
    QString companyName;
    QString companyEmail;
    QString shortDescription;
    QString longDescription;
    QString country;
    QString state;
    QString zipCode;
    QString addressLine1;
    QString addressLine2;
    QString website;
    QString city;
    QString phone;

    // plan
    QString plan = QStringLiteral("free");
    SharedPlanData planInfo; // the first "plan" the answer includes
    uint64_t nextCycle = 0;
    int32_t models = 0;
    float modelPrice = -1.0f;
    bool optin = false; // set by the registration form only

    // extras
    QString facebookId;
    QString facebookDisplayName;
    QString facebookFirstName;
    QString facebookLastName;
    QString settings; // the account's settings, one text on the server
    QString selfLink;

    // A record of a users answer body; a body that is not JSON gives a
    // record of empty values (models 0, modelPrice 0, plan empty). Never
    // empty.
    static SharedUserInfo FromJson(const QByteArray& body);
    // FromJson of the body inflated when it is gzip or zlib data.
    static SharedUserInfo FromReplyBody(const QByteArray& body);

    // Takes a fresh answer over this record: identity and secrets (jwt, id,
    // user name, password, alias, self link, plan name, Facebook id) only
    // when the answer has them, the profile always, the plan details when
    // the answer has one; tokenType and optin never.
    void MergeFrom(const SharedUserInfo& other);
    // Empties every field but optin; modelPrice becomes -1.
    void Clear();

    // A user name and a token.
    bool IsValid() const;
    QString GetAliasOrUserName() const;
    // "First Last", else name, else alias, else user name.
    QString GetDisplayName() const;
    // The model's public page: the web site of the edition and staging
    // mode, "u/" in the world edition, the alias (else the id), "/", the
    // model id; both names percent-encoded as one path segment each. An
    // alias "." or ".." gives way to the id; an id or model id "." or ".."
    // gives an empty link, as do an empty owner (neither alias nor id) and
    // an empty model id. Callers show, copy or open no link then.
    QString MakeModelLink(const QString& modelId) const;
    QString MakeModelLink(const QByteArray& modelIdUtf8) const;
};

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
