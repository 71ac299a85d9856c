#pragma once

#include "render/core/NamedObjectMap.h"

#include <QColor>
#include <QMargins>

#include <memory>

namespace VexaRender {

class IRenderManager;

// A grid of views the render widget shows; its layout settings so far.
class IMultiViewPanel
{
public:
    virtual ~IMultiViewPanel() = default;
    virtual void SetColumns(int columns) = 0;
    virtual void SetBackgroundColor(const QColor& colour) = 0;
    virtual void SetMargins(int top, int left, int bottom, int right) = 0;
    virtual int GetColumns() const = 0;
    virtual QColor GetBackgroundColor() const = 0;
    virtual QMargins GetMargins() const = 0;
};

class IMultiView
{
public:
    virtual ~IMultiView() = default;
    // Empty when the context cannot be made current.
    virtual std::shared_ptr<IMultiViewPanel> CreatePanel() = 0;
    virtual void SetActivePanel(std::shared_ptr<IMultiViewPanel> panel) = 0;
    // The panel stays the active one for a later SetActivePanel.
    virtual void DeactivatePanel() = 0;
    virtual int Add(const QString& name, std::shared_ptr<IMultiViewPanel> panel) = 0;
    virtual bool RemoveObject(const std::shared_ptr<IMultiViewPanel>& panel) = 0;
    virtual bool RemoveByName(const QString& name) = 0;
    virtual std::shared_ptr<IMultiViewPanel> Get(const QString& name) = 0;
    virtual int Count() = 0;
    // The active panel while it lives, else empty.
    virtual std::shared_ptr<IMultiViewPanel> GetActivePanel() = 0;
};

class MultiViewImp : public IMultiView
{
public:
    // The manager is not owned and outlives the multi view.
    explicit MultiViewImp(IRenderManager* manager);

    std::shared_ptr<IMultiViewPanel> CreatePanel() override;
    void SetActivePanel(std::shared_ptr<IMultiViewPanel> panel) override;
    void DeactivatePanel() override;
    int Add(const QString& name, std::shared_ptr<IMultiViewPanel> panel) override;
    bool RemoveObject(const std::shared_ptr<IMultiViewPanel>& panel) override;
    bool RemoveByName(const QString& name) override;
    std::shared_ptr<IMultiViewPanel> Get(const QString& name) override;
    int Count() override;
    std::shared_ptr<IMultiViewPanel> GetActivePanel() override { return m_active.lock(); }

private:
    IRenderManager* m_manager;
    NamedObjectMap<IMultiViewPanel> m_named;
    std::weak_ptr<IMultiViewPanel> m_active;
};

} // namespace VexaRender
