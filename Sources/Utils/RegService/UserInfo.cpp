#include "Sources/Utils/RegService/UserInfo.h"

#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <mutex>

WebSites BuiltInWebSites(); // generated from the build's cache values

namespace {

std::mutex g_sitesMutex;
bool g_sitesInstalled = false;
WebSites g_sites;

} // namespace

WebSites WebSites::BuiltIn()
{
    return BuiltInWebSites();
}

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

bool UserInfo::IsValid() const
{
    return !username.isEmpty() && !jwt.isEmpty();
}

QString UserInfo::GetAliasOrUserName() const
{
    return alias.isEmpty() ? username : alias;
}

QString UserInfo::MakeModelLink(const QString& modelId) const
{
    QString link = WebSites::Current().Base(IsRegionalEdition(), Settings::IsStagingMode());
    if (!IsRegionalEdition())
        link += QStringLiteral("u/");
    link += GetAliasOrFirst(*this) + QLatin1Char('/') + modelId;
    return link;
}

QString UserInfo::MakeModelLink(const QByteArray& modelIdUtf8) const
{
    return MakeModelLink(QString::fromUtf8(modelIdUtf8));
}

QString GetAliasOrFirst(const UserInfo& user)
{
    return user.alias.isEmpty() ? user.id : user.alias;
}
