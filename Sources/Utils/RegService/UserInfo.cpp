/*
 * Reads users answers of the cloud into account records, merges them and derives display names and
 * model links. A compressed reply goes through FromReplyBody into FromJson, and MergeFrom can then
 * lay the fresh record over one already held. Model links take their base address from a
 * process-wide set of web sites, which Install can replace at any time. That set is the state
 * shared here and has its own mutex; the records have no lock.
 */
#include "Sources/Utils/RegService/UserInfo.h"

#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include "Module/Cloud/Common/ReplyInflater.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <cmath>
#include <limits>
#include <mutex>

WebSites BuiltInWebSites(); // generated from the build's cache values

namespace {

// Guards both the flag and the set below, which must change together.
std::mutex g_sitesMutex;
// A separate flag, so that an installed set counts as installed even when its texts are empty.
bool g_sitesInstalled = false;
WebSites g_sites;

// A missing member or one of another type gives an empty text: the number 42 reads as "", not
// "42".
QString Text(const QJsonObject& object, const char* name)
{
    return object.value(QLatin1String(name)).toString();
}

// A JSON number narrowed to float; one beyond float's range is no number.
float FloatOf(const QJsonValue& value)
{
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        return 0.0f;
    return static_cast<float>(number);
}

// A number or a decimal text as unsigned 64 bits; negative, fractional
// parts cut, beyond the range gives 0.
uint64_t Unsigned64Of(const QJsonValue& value)
{
    // A text must be a whole decimal number: "12" gives 12, but "12.7" gives 0, while the JSON
    // number 12.7 gives 12 below.
    if (value.isString())
        return value.toString().toULongLong();
    // Truncating first lets -0.5 pass as zero. The limit rounds to 2^64 as a double, so the test
    // has to be >=: 2^64 itself does not fit, and casting it would be undefined.
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number) || number < 0.0 || number >= 18446744073709551615.0)
        return 0;
    return static_cast<uint64_t>(number);
}

// "ann%40mail" becomes "ann@mail"; a "+" stays a plus sign.
QString PercentDecoded(const QString& text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

bool IsDotSegment(const QString& text)
{
    return text == QLatin1String(".") || text == QLatin1String("..");
}

// Encodes "/" as well, so "a/b" becomes "a%2Fb" and stays one segment. Dots are left as they are,
// which is why IsDotSegment is a separate test. The result is ASCII, so Latin-1 loses nothing.
QString Segment(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

WebSites WebSites::BuiltIn()
{
    return BuiltInWebSites();
}

// Returns a copy made under the lock, so a later Install does not change what the caller holds.
// BuiltIn may run with the lock held, and std::mutex is not recursive: code behind it must not
// call Current or Install.
WebSites WebSites::Current()
{
    std::lock_guard<std::mutex> lock(g_sitesMutex);
    return g_sitesInstalled ? g_sites : BuiltIn();
}

void WebSites::Install(const WebSites& sites)
{
    std::lock_guard<std::mutex> lock(g_sitesMutex);
    g_sites = sites;
    g_sitesInstalled = true;
}

QString WebSites::Base(bool regionalEdition, bool staging) const
{
    if (regionalEdition)
        return staging ? regionalStaging : regional;
    return staging ? worldStaging : world;
}

SharedUserInfo UserInfo::FromJson(const QByteArray& body)
{
    auto user = std::make_shared<UserInfo>();
    // Qt gives an empty object or array for a missing or wrongly typed member, so the lookups
    // below need no checks and a broken body simply runs through to empty values.
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    user->jwt = Text(root.value(QStringLiteral("meta")).toObject(), "jwt");
    for (const QJsonValue& entry : root.value(QStringLiteral("included")).toArray()) {
        const QJsonObject included = entry.toObject();
        // The type is compared without regard to case. When no entry matches, planInfo stays null,
        // which MergeFrom takes as "keep the old one".
        if (Text(included, "type").toLower() == QLatin1String("plan")) {
            user->planInfo = ParsePlan(included);
            break;
        }
    }

    const QJsonObject data = root.value(QStringLiteral("data")).toObject();
    user->id = Text(data, "id");
    user->selfLink = Text(data.value(QStringLiteral("links")).toObject(), "self");

    const QJsonObject a = data.value(QStringLiteral("attributes")).toObject();
    user->alias = Text(a, "alias");
    user->username = PercentDecoded(Text(a, "username"));
    user->firstName = Text(a, "firstName");
    user->lastName = Text(a, "lastName");
    user->birthday = Text(a, "birthday");
    user->name = Text(a, "name");
    user->companyName = Text(a, "companyName");
    user->companyEmail = Text(a, "companyEmail");
    user->shortDescription = Text(a, "shortDescription");
    user->longDescription = Text(a, "longDescription");
    user->website = Text(a, "website");
    user->country = Text(a, "country");
    user->state = Text(a, "state");
    user->zipCode = Text(a, "zipCode");
    user->addressLine1 = Text(a, "addressLine1");
    user->addressLine2 = Text(a, "addressLine2");
    user->city = Text(a, "city");
    user->phone = Text(a, "phone");
    // Replaces the default "free" even when the answer names no plan; MergeFrom then keeps the
    // plan name it has.
    user->plan = Text(a, "plan");
    // toInt gives 0 for a number that is not whole, such as 2.5.
    user->models = a.value(QStringLiteral("models")).toInt();
    user->modelPrice = FloatOf(a.value(QStringLiteral("modelPrice")));
    user->nextCycle = Unsigned64Of(a.value(QStringLiteral("nextCycle")));
    user->settings = Text(a, "settings");
    const QJsonObject facebook = a.value(QStringLiteral("facebook")).toObject();
    user->facebookId = Text(facebook, "id");
    user->facebookDisplayName = Text(facebook, "displayName");
    const QJsonObject facebookName = facebook.value(QStringLiteral("name")).toObject();
    user->facebookFirstName = Text(facebookName, "first");
    user->facebookLastName = Text(facebookName, "last");
    return user;
}

SharedUserInfo UserInfo::FromReplyBody(const QByteArray& body)
{
    return FromJson(cloud::UncompressReply(body));
}

void UserInfo::MergeFrom(const SharedUserInfo& other)
{
    if (!other || other.get() == this)
        return;
    // FromJson leaves absent texts empty and never fills the password, so a plain copy would wipe
    // the token or password held here.
    for (auto field : {&UserInfo::jwt, &UserInfo::selfLink, &UserInfo::id, &UserInfo::plan, &UserInfo::username,
                       &UserInfo::password, &UserInfo::alias, &UserInfo::facebookId}) {
        if (!((*other).*field).isEmpty())
            this->*field = (*other).*field;
    }
    // Zero is a valid value for these, so it cannot mark an absent one: an answer without them
    // sets them to 0.
    models = other->models;
    modelPrice = other->modelPrice;
    nextCycle = other->nextCycle;
    // Empty texts are copied too, so a field that was cleared in the account is cleared here as
    // well.
    for (auto field : {&UserInfo::firstName, &UserInfo::lastName, &UserInfo::companyName, &UserInfo::companyEmail,
                       &UserInfo::shortDescription, &UserInfo::longDescription, &UserInfo::country,
                       &UserInfo::state, &UserInfo::zipCode, &UserInfo::addressLine1, &UserInfo::addressLine2,
                       &UserInfo::website, &UserInfo::city, &UserInfo::birthday, &UserInfo::name, &UserInfo::phone,
                       &UserInfo::settings, &UserInfo::facebookDisplayName, &UserInfo::facebookFirstName,
                       &UserInfo::facebookLastName})
        this->*field = (*other).*field;
    if (other->planInfo)
        planInfo = other->planInfo;
}

void UserInfo::Clear()
{
    // Saved first because the assignment resets it. The assignment also brings back the defaults
    // "JWT" and "free", hence the two clear() calls after it.
    const bool keptOptin = optin;
    *this = UserInfo();
    tokenType.clear();
    plan.clear();
    optin = keptOptin;
}

bool UserInfo::IsValid() const
{
    return !username.isEmpty() && !jwt.isEmpty();
}

QString UserInfo::GetAliasOrUserName() const
{
    return alias.isEmpty() ? username : alias;
}

QString UserInfo::GetDisplayName() const
{
    QString display;
    // The last name is used only together with a first name: with last name "Lee" alone, no name
    // and alias "jl", the result is "jl".
    if (!firstName.isEmpty()) {
        display = firstName;
        if (!lastName.isEmpty())
            display += QLatin1Char(' ') + lastName;
    } else {
        display = name;
    }
    if (display.isEmpty())
        display = alias.isEmpty() ? username : alias;
    return display;
}

QString UserInfo::MakeModelLink(const QString& modelId) const
{
    // Both names come from the cloud: each stays one segment of the address.
    // A "." or ".." segment would lead to another page of the site however
    // it is encoded (browsers read "%2E" as "."), so such an alias gives way
    // to the id, and such an id or model id gives no link. An empty segment
    // ("//") names no page either: a reply with neither alias nor id, or no
    // model id, gives no link.
    const QString owner = IsDotSegment(alias) ? id : GetAliasOrFirst(*this);
    if (owner.isEmpty() || modelId.isEmpty() || IsDotSegment(owner) || IsDotSegment(modelId))
        return QString();
    // No separator is added, so the base must end in "/". For alias "ann" and model "a b" the
    // world edition appends "u/ann/a%20b", the regional one "ann/a%20b".
    QString link = WebSites::Current().Base(IsRegionalEdition(), Settings::IsStagingMode());
    if (!IsRegionalEdition())
        link += QStringLiteral("u/");
    link += Segment(owner) + QLatin1Char('/') + Segment(modelId);
    return link;
}

QString UserInfo::MakeModelLink(const QByteArray& modelIdUtf8) const
{
    return MakeModelLink(QString::fromUtf8(modelIdUtf8));
}

// Falls back to the id where GetAliasOrUserName falls back to the user name, so MakeModelLink puts
// no user name into a public address.
QString GetAliasOrFirst(const UserInfo& user)
{
    return user.alias.isEmpty() ? user.id : user.alias;
}
