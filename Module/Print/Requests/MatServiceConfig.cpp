#include "Module/Print/Requests/MatServiceConfig.h"

#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <QHostAddress>

#include <mutex>

namespace {

QString GroupValue(SettingsStore& store, const char* name)
{
    return store.FindNode(QString::fromLatin1(kMatServiceSettingsGroup) + QLatin1Char('/') + QLatin1String(name))
        .GetString()
        .trimmed();
}

} // namespace

MatServiceConfig MatServiceConfig::Read()
{
    SettingsStore* store = SettingsStore::Instance();
    std::lock_guard<std::recursive_mutex> lock(store->TreeMutex());
    MatServiceConfig config;
    config.baseAddress = GroupValue(*store, "BaseAddress");
    config.materialsAddress = GroupValue(*store, "MaterialsAddress");
    config.serviceUser = GroupValue(*store, "ServiceUser");
    config.accessCode = GroupValue(*store, "AccessCode");
    config.toolId = GroupValue(*store, "ToolId");
    return config;
}

bool IsAllowedServiceAddress(const QUrl& url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}
