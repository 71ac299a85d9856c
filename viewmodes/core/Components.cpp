/*
 * Finds the mode behind an id by walking a small component tree. WinComposite forwards each
 * question to its root Composite, which asks its children in the order they were added and stops
 * at the first non-null mode. The tree is filled by the builder passed to SetComponentBuilder, so
 * that call has to come before Build; until a builder has run, the root is empty and lookups
 * return null.
 */
#include "viewmodes/core/Components.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "viewmodes/core/IVexaMode.h"

#include <QString>

namespace viewmode {

// A leaf drops the component it is handed, so the caller's share is simply released.
void IComponent::Add(std::shared_ptr<IComponent>)
{
}

IComponentImpl::IComponentImpl(ComponentCreationInfo info, int componentId)
    : m_info(std::move(info)), m_componentId(componentId)
{
}

IVexaMode* IComponentImpl::ModeForComponentId(int componentId) const
{
    return componentId == m_componentId ? m_mode.get() : nullptr;
}

void IComponentImpl::SetMode(std::shared_ptr<IVexaMode> mode)
{
    m_mode = std::move(mode);
}

IVexaMode* Composite::ModeForViewModeId(int viewId) const
{
    for (const auto& component : m_components)
        if (IVexaMode* mode = component->ModeForViewModeId(viewId))
            return mode;
    return nullptr;
}

IVexaMode* Composite::ModeForComponentId(int componentId) const
{
    for (const auto& component : m_components)
        if (IVexaMode* mode = component->ModeForComponentId(componentId))
            return mode;
    return nullptr;
}

void Composite::Add(std::shared_ptr<IComponent> component)
{
    // Null is filtered out here because both lookups dereference every child unchecked.
    if (component)
        m_components.push_back(std::move(component));
}

namespace {

ComponentBuilder& InstalledBuilder()
{
    // A local static is constructed on first use, so a builder can be installed even during static
    // initialization of another source file.
    static ComponentBuilder builder;
    return builder;
}

} // namespace

void SetComponentBuilder(ComponentBuilder builder)
{
    InstalledBuilder() = std::move(builder);
}

WinComposite::WinComposite()
    : m_root(std::make_unique<Composite>())
{
}

WinComposite::~WinComposite() = default;

void WinComposite::Build(std::shared_ptr<CommonInfo> commonInfo, SharedToolBar toolBarA, SharedToolBar toolBarB,
                         ModeStartupObject startupObject)
{
    const ComponentBuilder& builder = InstalledBuilder();
    if (!builder) {
        LogHub::Log(QStringLiteral("View modes: no component builder installed, no screens built"), false);
        return;
    }
    ComponentCreationInfo info{std::move(commonInfo), std::move(toolBarA), std::move(toolBarB),
                               std::move(startupObject)};
    builder(*m_root, info);
}

IVexaMode* WinComposite::ModeForViewModeId(int viewId) const
{
    return m_root->ModeForViewModeId(viewId);
}

IVexaMode* WinComposite::ModeForComponentId(int componentId) const
{
    return m_root->ModeForComponentId(componentId);
}

} // namespace viewmode
