#pragma once

#include "viewmodes/core/CreationInfo.h"

#include <functional>
#include <memory>
#include <vector>

class IVexaMode;

namespace viewmode {

// A registry entry: finds modes by view-mode id or by component id.
class IComponent
{
public:
    virtual ~IComponent() = default;
    // The mode serving the view-mode id; null when none.
    virtual IVexaMode* ModeForViewModeId(int viewId) const = 0;
    // The mode of the component id; null when none.
    virtual IVexaMode* ModeForComponentId(int componentId) const = 0;
    // Adds a child component; only a composite keeps it.
    virtual void Add(std::shared_ptr<IComponent> component);
};

// A component that owns one mode behind one or more view-mode ids.
// Concrete components create their mode in their constructor (SetMode) and
// answer ModeForViewModeId for the ids they serve.
class IComponentImpl : public IComponent
{
public:
    IComponentImpl(ComponentCreationInfo info, int componentId);

    IVexaMode* ModeForComponentId(int componentId) const override;

    int GetComponentId() const { return m_componentId; }
    const ComponentCreationInfo& GetCreationInfo() const { return m_info; }
    IVexaMode* GetMode() const { return m_mode.get(); }
    std::shared_ptr<IVexaMode> GetSharedMode() const { return m_mode; }

protected:
    // Stores the mode, releasing one stored before.
    void SetMode(std::shared_ptr<IVexaMode> mode);

private:
    std::shared_ptr<IVexaMode> m_mode;
    ComponentCreationInfo m_info;
    int m_componentId;
};

// An ordered list of components; the first non-null answer wins.
class Composite : public IComponent
{
public:
    IVexaMode* ModeForViewModeId(int viewId) const override;
    IVexaMode* ModeForComponentId(int componentId) const override;
    void Add(std::shared_ptr<IComponent> component) override;

private:
    std::vector<std::shared_ptr<IComponent>> m_components;
};

class IComposite
{
public:
    virtual ~IComposite() = default;
    virtual void Build(std::shared_ptr<CommonInfo> commonInfo, SharedToolBar toolBarA, SharedToolBar toolBarB,
                       ModeStartupObject startupObject) = 0;
    virtual IVexaMode* ModeForViewModeId(int viewId) const = 0;
    virtual IVexaMode* ModeForComponentId(int componentId) const = 0;
};

// Creates the program's components, in their fixed order, and adds them to
// the root. The mode classes sit above this library, so the program
// installs the builder before the components are built.
using ComponentBuilder = std::function<void(Composite& root, const ComponentCreationInfo& info)>;
void SetComponentBuilder(ComponentBuilder builder);

// The composite the view-mode manager owns.
class WinComposite : public IComposite
{
public:
    WinComposite();
    ~WinComposite() override;

    // Runs the installed component builder; without one nothing is built
    // (and a log line says so).
    void Build(std::shared_ptr<CommonInfo> commonInfo, SharedToolBar toolBarA, SharedToolBar toolBarB,
               ModeStartupObject startupObject) override;
    IVexaMode* ModeForViewModeId(int viewId) const override;
    IVexaMode* ModeForComponentId(int componentId) const override;

private:
    std::unique_ptr<Composite> m_root;
};

} // namespace viewmode
