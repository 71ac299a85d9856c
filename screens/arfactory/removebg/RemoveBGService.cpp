/*
 * Decides which service address is in force and builds request URLs from it. An installed record
 * wins over the user setting, which wins over the built-in address. ResourceUrl works on the
 * record it is given and answers a refusal with an invalid URL, so callers must test isValid.
 */
#include "screens/arfactory/removebg/RemoveBGService.h"

#include "Sources/Utils/UserSettings/UserSettings.h"

#include <QHostAddress>

#include <mutex>

QString BuiltInRemoveBGServiceUrl();

namespace removeBG {
namespace {

std::mutex g_mutex;
bool g_installed = false;
ServiceConfig g_config;

bool IsLoopbackHost(const QString& host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

ServiceConfig ServiceConfig::BuiltIn()
{
    ServiceConfig config;
    config.baseUrl = BuiltInRemoveBGServiceUrl();
    return config;
}

ServiceConfig ServiceConfig::Current()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_installed)
            return g_config;
    }
    // The lock is already released here, so g_mutex is not held while the settings are read. Only
    // the address can be overridden; the timeouts keep their defaults.
    ServiceConfig config = BuiltIn();
    config.baseUrl = UserSettings::Instance()->GetString(QStringLiteral("RemoveBGServiceUrl"), config.baseUrl);
    return config;
}

void ServiceConfig::Install(const ServiceConfig& config)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_config = config;
    g_installed = true;
}

void ServiceConfig::Uninstall()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_installed = false;
}

QUrl ResourceUrl(const ServiceConfig& config, const QString& resource)
{
    QString base = config.baseUrl;
    // A base ending in "v1.0" and the resource "account" join as "v1.0/account". An empty base
    // gets no slash, so a relative resource has no host and is refused below.
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QUrl url(base + resource, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return url;
    if (scheme == QLatin1String("http") && IsLoopbackHost(url.host()))
        return url;
    return QUrl();
}

QString InsecureAddressReason()
{
    return QStringLiteral("The background-removal service address is not an https address");
}

} // namespace removeBG
