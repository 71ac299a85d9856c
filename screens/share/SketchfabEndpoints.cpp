/*
 * Decides which Sketchfab addresses the process uses at the moment of asking. An installed set
 * wins whole, without a look at the settings; otherwise each build value is replaced by its
 * non-blank setting. Results are copies, so a later Install does not change a set already fetched.
 */
#include "screens/share/SketchfabEndpoints.h"

#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <mutex>

// Generated from the build's cache values.
SketchfabEndpoints BuiltInSketchfabEndpoints();

namespace {

std::mutex& EndpointsMutex()
{
    static std::mutex mutex;
    return mutex;
}

struct Installed
{
    bool active = false;
    SketchfabEndpoints endpoints;
};

Installed& InstalledEndpoints()
{
    static Installed installed;
    return installed;
}

void Overlay(QString& value, const char* name)
{
    SettingsStore* store = SettingsStore::Instance();
    // Held until the text is copied out, so the node cannot change between lookup and reading.
    std::lock_guard<std::recursive_mutex> lock(store->TreeMutex());
    const QString setting =
        store->FindNode(QStringLiteral("VexaSettings/Social/") + QString::fromLatin1(name)).GetString().trimmed();
    if (!setting.isEmpty())
        value = setting;
}

} // namespace

SketchfabEndpoints SketchfabEndpoints::BuiltIn()
{
    return BuiltInSketchfabEndpoints();
}

SketchfabEndpoints SketchfabEndpoints::Current()
{
    {
        // The block releases this mutex before Overlay takes the settings lock, so the two are
        // never held together.
        std::lock_guard<std::mutex> lock(EndpointsMutex());
        if (InstalledEndpoints().active)
            return InstalledEndpoints().endpoints;
    }
    SketchfabEndpoints endpoints = BuiltIn();
    Overlay(endpoints.webHost, "SketchfabWeb");
    Overlay(endpoints.apiHost, "SketchfabApi");
    Overlay(endpoints.redirectUri, "SketchfabRedirect");
    return endpoints;
}

void SketchfabEndpoints::Install(const SketchfabEndpoints& endpoints)
{
    std::lock_guard<std::mutex> lock(EndpointsMutex());
    InstalledEndpoints().active = true;
    InstalledEndpoints().endpoints = endpoints;
}

void SketchfabEndpoints::Uninstall()
{
    std::lock_guard<std::mutex> lock(EndpointsMutex());
    InstalledEndpoints() = Installed();
}
