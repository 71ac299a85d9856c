#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE names a function at global scope, so it may not be called
// from inside a namespace. A static library drops the resource's own
// initialiser unless something refers to it.
static void InitDefaultsResource()
{
    Q_INIT_RESOURCE(globalsettings);
}

void RegisterBuiltInDefaults()
{
    static std::once_flag registered;
    std::call_once(registered, InitDefaultsResource);
}

bool LoadBuiltInDefaults()
{
    return LoadBuiltInDefaults(*SettingsStore::Instance(), FixedDataPaths::AppDir());
}

bool LoadBuiltInDefaults(SettingsStore& store, const QString& sectionFolder)
{
    RegisterBuiltInDefaults();
    return store.LoadDefaultsFrom(QString::fromLatin1(SettingsStore::kDefaultsResource), sectionFolder);
}
