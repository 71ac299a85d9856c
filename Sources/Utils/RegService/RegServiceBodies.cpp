/*
 * Turns an account record into the JSON bodies for sign-up and for profile changes. Sign-up leaves
 * out texts that are empty, while a profile change names them in a "remove" list, so the two treat
 * an empty field differently. Both end in Compact, which puts the finished object under a
 * top-level "data" key. A null record gives an empty byte array instead of a body without fields.
 */
#include "Sources/Utils/RegService/RegService.h"

#include "Sources/Utils/Languages/Edition.h"

#include <QJsonDocument>
#include <QLocale>

namespace {

QByteArray Compact(const QJsonObject& data)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson(QJsonDocument::Compact);
}

} // namespace

QByteArray RegService::BuildSignUpBody(const SharedUserInfo& user, bool termsAccepted)
{
    if (!user)
        return QByteArray();
    QJsonObject attributes;
    // Captures attributes by reference, so it fills the object declared above. A null QString
    // counts as empty too, and its key is then absent from the body.
    const auto addWhenSet = [&attributes](const char* name, const QString& value) {
        if (!value.isEmpty())
            attributes.insert(QLatin1String(name), value);
    };
    addWhenSet("password", user->password);
    // The record holds a single password, so the repeat is a copy of it; two differing entries in
    // a form cannot be noticed here.
    addWhenSet("passwordRepeat", user->password);
    addWhenSet("firstName", user->firstName);
    addWhenSet("lastName", user->lastName);
    addWhenSet("companyName", user->companyName);
    addWhenSet("companyEmail", user->companyEmail);
    addWhenSet("shortDescription", user->shortDescription);
    addWhenSet("longDescription", user->longDescription);
    addWhenSet("website", user->website);
    addWhenSet("country", user->country);
    addWhenSet("state", user->state);
    addWhenSet("zipCode", user->zipCode);
    addWhenSet("city", user->city);
    addWhenSet("addressLine1", user->addressLine1);
    addWhenSet("addressLine2", user->addressLine2);
    addWhenSet("birthday", user->birthday);
    addWhenSet("phone", user->phone);
    addWhenSet("alias", user->alias);
    addWhenSet("name", user->name);
    addWhenSet("settings", user->settings);
    // From here on values are inserted without the empty test. The BCP 47 tag separates its parts
    // with a dash, unlike the underscore of QLocale::name().
    attributes.insert(QStringLiteral("i18nLocale"),
                      IsRegionalEdition() ? QStringLiteral("ru") : QLocale::system().bcp47Name());
    attributes.insert(QStringLiteral("terms"), termsAccepted);
    // A JSON number is a double: a count beyond 2^53 loses its last digits,
    // as it would on the server's side.
    attributes.insert(QStringLiteral("nextCycle"), static_cast<double>(user->nextCycle));
    attributes.insert(QStringLiteral("regSource"),
                      IsRegionalEdition() ? QStringLiteral("VelmoraWindows") : QStringLiteral("RevidovuzWin"));

    QJsonObject data;
    data.insert(QStringLiteral("type"), QStringLiteral("user"));
    // The id of a sign-up is the user name, not user->id, which FromJson fills from an answer.
    data.insert(QStringLiteral("id"), user->username);
    data.insert(QStringLiteral("attributes"), attributes);
    return Compact(data);
}

QByteArray RegService::BuildProfileBody(const SharedUserInfo& user)
{
    if (!user)
        return QByteArray();
    // The table points into the record, which the caller's shared pointer keeps alive during the
    // call. Password, alias and settings are not listed, so a profile change neither sets nor
    // removes them.
    const std::pair<const char*, const QString*> fields[] = {
        {"name", &user->name},
        {"firstName", &user->firstName},
        {"lastName", &user->lastName},
        {"companyName", &user->companyName},
        {"companyEmail", &user->companyEmail},
        {"shortDescription", &user->shortDescription},
        {"longDescription", &user->longDescription},
        {"website", &user->website},
        {"state", &user->state},
        {"zipCode", &user->zipCode},
        {"country", &user->country},
        {"addressLine1", &user->addressLine1},
        {"addressLine2", &user->addressLine2},
        {"city", &user->city},
        {"birthday", &user->birthday},
        {"phone", &user->phone},
    };
    QJsonObject attributes;
    QJsonArray remove;
    for (const auto& field : fields) {
        // With city "Oslo" and website empty, attributes gets "city": "Oslo" and remove gets
        // "website".
        if (field.second->isEmpty())
            remove.append(QLatin1String(field.first));
        else
            attributes.insert(QLatin1String(field.first), *field.second);
    }
    return BuildUserPatchBody(attributes, remove);
}

QByteArray RegService::BuildUserPatchBody(const QJsonObject& attributes, const QJsonArray& remove)
{
    QJsonObject data;
    data.insert(QStringLiteral("type"), QStringLiteral("user"));
    data.insert(QStringLiteral("attributes"), attributes);
    // The key is left out when nothing is to be removed, so a caller that only sets attributes can
    // pass an empty array.
    if (!remove.isEmpty())
        data.insert(QStringLiteral("remove"), remove);
    return Compact(data);
}
