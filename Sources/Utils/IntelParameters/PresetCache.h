#pragma once

#include "Sources/Utils/IntelParameters/FusionPreset.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>

class SettingsStore;

// The fusion presets of the section "VexaPresets" by full path
// ("VexaPresets/Turntable/Toy/R200"): each is loaded on its first request
// and refreshed from the tree on every later one, so a later change to the
// tree reaches the next request.
//
// Requests come from the GUI and from device threads: one lock guards the
// cache, and every answer is a copy of its own. A caller may change its copy
// freely; nobody else sees the change, and clearing the cache invalidates
// nothing handed out.
class PresetCache
{
public:
    static constexpr const char* kSection = "VexaPresets";

    // The store must outlive the cache.
    explicit PresetCache(const SettingsStore& store);
    PresetCache(const PresetCache&) = delete;
    PresetCache& operator=(const PresetCache&) = delete;

    // "VexaPresets/" + kind + "/" + object + "/" + model.
    static QString PresetPath(const QString& kind, const QString& object, const QString& model);

    // The preset at PresetPath, with its object name, kind and model set to
    // the arguments; empty when the tree lacks it (nothing is cached then).
    std::shared_ptr<Preset> Find(const QString& kind, const QString& object, const QString& model);
    // The preset at that full path; empty when the tree lacks it. A cached
    // preset whose node has gone from the tree keeps its last values.
    std::shared_ptr<Preset> FindByPath(const QString& path);

    // Forgets every cached preset; the next request loads it again.
    void Clear();
    size_t Size() const;

private:
    // The cached preset for the path, loaded or refreshed; null when the
    // tree lacks it. Called with m_mutex held.
    Preset* LoadLocked(const QString& path);

    const SettingsStore& m_store;
    mutable std::mutex m_mutex;
    std::map<QString, std::unique_ptr<Preset>> m_presets;
};
