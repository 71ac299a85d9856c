#include "screens/share/SocialEndpoints.h"

#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "Sources/Utils/WebLinks/LinkMarkup.h"

#include <mutex>

// Generated from the build's cache values.
SocialEndpoints BuiltInSocialEndpoints();

namespace {

const char* const kSocialNode = "VexaSettings/Social/";
constexpr int kDefaultSilenceMs = 60000;

std::mutex& EndpointsMutex()
{
    static std::mutex mutex;
    return mutex;
}

struct Installed
{
    bool active = false;
    SocialEndpoints endpoints;
};

Installed& InstalledEndpoints()
{
    static Installed installed;
    return installed;
}

const SettingsNode& SocialNode(const char* name)
{
    return SettingsStore::Instance()->FindNode(QString::fromLatin1(kSocialNode) + QString::fromLatin1(name));
}

QString SettingText(const char* name)
{
    SettingsStore* store = SettingsStore::Instance();
    std::lock_guard<std::recursive_mutex> lock(store->TreeMutex());
    return SocialNode(name).GetString().trimmed();
}

void Overlay(QString& value, const char* name)
{
    const QString setting = SettingText(name);
    if (setting.isEmpty())
        return;
    // These hosts get the user's tokens: a setting naming a host in the
    // clear (or no web address at all) is not taken.
    if (!LinkMarkup::IsWebLink(setting)) {
        LogHub::Log(QStringLiteral("VexaSettings/Social/%1 is not an https address; the built-in host is used")
                        .arg(QString::fromLatin1(name)),
                    false);
        return;
    }
    value = setting;
}

} // namespace

SocialEndpoints SocialEndpoints::BuiltIn()
{
    return BuiltInSocialEndpoints();
}

SocialEndpoints SocialEndpoints::Current()
{
    {
        std::lock_guard<std::mutex> lock(EndpointsMutex());
        if (InstalledEndpoints().active)
            return InstalledEndpoints().endpoints;
    }
    SocialEndpoints endpoints = BuiltIn();
    Overlay(endpoints.graphHost, "GraphHost");
    Overlay(endpoints.graphVideoHost, "GraphVideoHost");
    Overlay(endpoints.facebookSite, "FacebookSite");
    Overlay(endpoints.relayWorld, "FacebookRelayWorld");
    Overlay(endpoints.relayRegional, "FacebookRelayRegional");
    Overlay(endpoints.productSite, "ProductSite");
    Overlay(endpoints.twitterApi, "TwitterApi");
    Overlay(endpoints.twitterSignIn, "TwitterSignIn");
    Overlay(endpoints.twitterUpload, "TwitterUpload");
    Overlay(endpoints.twitterSite, "TwitterSite");
    return endpoints;
}

void SocialEndpoints::Install(const SocialEndpoints& endpoints)
{
    std::lock_guard<std::mutex> lock(EndpointsMutex());
    InstalledEndpoints().active = true;
    InstalledEndpoints().endpoints = endpoints;
}

void SocialEndpoints::Uninstall()
{
    std::lock_guard<std::mutex> lock(EndpointsMutex());
    InstalledEndpoints() = Installed();
}

QString SocialEndpoints::RelayHost() const
{
    return IsRegionalEdition() ? relayRegional : relayWorld;
}

QString SocialCredential(const char* name)
{
    return SettingText(name);
}

int FacebookSilenceLimitMs()
{
    SettingsStore* store = SettingsStore::Instance();
    std::lock_guard<std::recursive_mutex> lock(store->TreeMutex());
    const int value = SocialNode("FacebookSilenceMs").GetInt();
    return value > 0 ? value : kDefaultSilenceMs;
}
