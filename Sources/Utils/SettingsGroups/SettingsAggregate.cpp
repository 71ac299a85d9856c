#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"

#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <initializer_list>

namespace {

// A missing node leaves the group's zeros; nobody reports it.
void LoadGroup(SettingsFieldGroup& group, const SettingsStore& store)
{
    group.LoadFrom(store.FindNode(group.NodePath()));
}

} // namespace

SettingsAggregate& SettingsAggregate::Instance()
{
    static SettingsAggregate instance(*SettingsStore::Instance());
    return instance;
}

SettingsAggregate::SettingsAggregate(const SettingsStore& store)
    : IntelModel(store)
    , Presets(store)
{
    for (SettingsFieldGroup* group : std::initializer_list<SettingsFieldGroup*>{
             &General, &Sizes, &HotKey, &Chessboard, &AutomaticTable, &Network, &Selfie, &Controls,
             &ExternalColorCamera, &Render, &Openni, &Image3DView, &Turntable, &FacebookVideo, &InstagramVideo})
        LoadGroup(*group, store);
}
