#include "Sources/Utils/IntelParameters/PresetCache.h"

#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <QLatin1Char>
#include <QLatin1String>

PresetCache::PresetCache(const SettingsStore& store)
    : m_store(store)
{
}

QString PresetCache::PresetPath(const QString& kind, const QString& object, const QString& model)
{
    const QLatin1Char slash('/');
    return QLatin1String(kSection) + slash + kind + slash + object + slash + model;
}

Preset* PresetCache::LoadLocked(const QString& path)
{
    const SettingsNode& node = m_store.FindNode(path);
    const auto cached = m_presets.find(path);
    if (cached != m_presets.end()) {
        // A node gone from the tree leaves the last values.
        cached->second->LoadFrom(node);
        return cached->second.get();
    }
    if (node.IsNull())
        return nullptr;
    auto preset = std::make_unique<Preset>();
    if (!preset->LoadFrom(node))
        return nullptr;
    Preset* loaded = preset.get();
    m_presets.emplace(path, std::move(preset));
    return loaded;
}

std::shared_ptr<Preset> PresetCache::Find(const QString& kind, const QString& object, const QString& model)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Preset* preset = LoadLocked(PresetPath(kind, object, model));
    if (!preset)
        return nullptr;
    preset->Kind = kind;
    preset->ObjectName = object;
    preset->Model = model;
    return std::make_shared<Preset>(*preset);
}

std::shared_ptr<Preset> PresetCache::FindByPath(const QString& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Preset* preset = LoadLocked(path);
    return preset ? std::make_shared<Preset>(*preset) : nullptr;
}

void PresetCache::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_presets.clear();
}

size_t PresetCache::Size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_presets.size();
}
