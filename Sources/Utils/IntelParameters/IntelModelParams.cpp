/*
 * Fills the per-model camera records from one section of the settings tree and finds a record by
 * its model text. Reload goes through LoadFrom, so both read under the same lock.
 */
#include "Sources/Utils/IntelParameters/IntelModelParams.h"

#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <QLatin1String>

#include <mutex>

bool IntelModelParams::LoadFrom(const SettingsStore& store)
{
    // Held until the return: section refers to a node of the tree, and the reads below must see
    // one state of it.
    std::lock_guard<std::recursive_mutex> treeLock(store.TreeMutex());
    const SettingsNode& section = store.FindNode(QLatin1String(kSection));
    CurrentModel = section.Child(QStringLiteral("CurrentModel")).GetString();
    F200.LoadFrom(section.Child(QStringLiteral("F200")));
    R200.LoadFrom(section.Child(QStringLiteral("R200")));
    SR300.LoadFrom(section.Child(QStringLiteral("SR300")));
    return !section.IsNull();
}

bool IntelModelParams::Reload()
{
    return LoadFrom(*SettingsStore::Instance());
}

const IntelParams* IntelModelParams::ByModel(const QString& model) const
{
    if (model == QLatin1String("F200"))
        return &F200;
    if (model == QLatin1String("R200"))
        return &R200;
    if (model == QLatin1String("SR300"))
        return &SR300;
    return nullptr;
}

IntelParams* IntelModelParams::ByModel(const QString& model)
{
    // Reuses the const lookup; casting const away is valid because this object is not const here.
    return const_cast<IntelParams*>(static_cast<const IntelModelParams*>(this)->ByModel(model));
}
