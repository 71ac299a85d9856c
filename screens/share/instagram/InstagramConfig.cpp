#include "screens/share/instagram/InstagramConfig.h"

#include "Module/Cloud/Common/TransferLinks.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <mutex>

namespace insta_api {

namespace {

const char* const kSocialNode = "VexaSettings/Social/";

struct Installed
{
    bool active = false;
    InstagramConfig config;
};

std::mutex& ConfigMutex()
{
    static std::mutex mutex;
    return mutex;
}

Installed& InstalledConfig()
{
    static Installed installed;
    return installed;
}

void Overlay(QString& value, const char* name)
{
    SettingsStore* store = SettingsStore::Instance();
    std::lock_guard<std::recursive_mutex> lock(store->TreeMutex());
    const QString setting =
        store->FindNode(QString::fromLatin1(kSocialNode) + QString::fromLatin1(name)).GetString().trimmed();
    if (!setting.isEmpty())
        value = setting;
}

// The hosts get the user's password and session: a setting naming one in
// the clear is not taken.
void OverlayHost(QString& value, const char* name)
{
    QString host = value;
    Overlay(host, name);
    if (host == value)
        return;
    if (!cloudlinks::IsUsableLink(host)) {
        LogHub::Log(QStringLiteral("VexaSettings/Social/%1 is not an https address; it is not used")
                        .arg(QString::fromLatin1(name)),
                    false);
        return;
    }
    value = host;
}

QString WithoutTrailingSlash(QString text)
{
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

} // namespace

QString InstagramConfig::ApiBase() const
{
    return WithoutTrailingSlash(apiHost) + QStringLiteral("/api/v1");
}

bool InstagramConfig::IsComplete() const
{
    return !apiHost.trimmed().isEmpty() && !signingKey.isEmpty();
}

InstagramConfig InstagramConfig::Defaults()
{
    InstagramConfig config;
    config.webHost = QStringLiteral("https://www.instagram.com");
    config.keyVersion = QStringLiteral("4");
    config.userAgent = QStringLiteral(
        "Instagram 10.3.2 Android (18/4.3; 320dpi; 720x1280; Huawei; HWEVA; EVA-L19; qcom; en_US)");
    config.capabilities = QStringLiteral("7NhDSY==");
    config.connectionType = QStringLiteral("WIFI");
    return config;
}

InstagramConfig InstagramConfig::Current()
{
    {
        std::lock_guard<std::mutex> lock(ConfigMutex());
        if (InstalledConfig().active)
            return InstalledConfig().config;
    }
    InstagramConfig config = Defaults();
    OverlayHost(config.apiHost, "InstagramApiHost");
    OverlayHost(config.webHost, "InstagramWebHost");
    Overlay(config.signingKey, "InstagramSigningKey");
    Overlay(config.userAgent, "InstagramUserAgent");
    Overlay(config.capabilities, "InstagramCapabilities");
    Overlay(config.connectionType, "InstagramConnectionType");
    return config;
}

void InstagramConfig::Install(const InstagramConfig& config)
{
    std::lock_guard<std::mutex> lock(ConfigMutex());
    InstalledConfig().active = true;
    InstalledConfig().config = config;
}

void InstagramConfig::Uninstall()
{
    std::lock_guard<std::mutex> lock(ConfigMutex());
    InstalledConfig() = Installed();
}

} // namespace insta_api
