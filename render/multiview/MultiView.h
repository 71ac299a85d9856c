#pragma once

#include "render/core/NamedObjectMap.h"
#include "render/multiview/MultiViewEventHandler.h"
#include "render/multiview/View.h"
#include "render/scheduler/IScheduler.h"

#include <QColor>
#include <QMargins>

#include <memory>
#include <vector>

class QPainter;
class QRect;

namespace VexaRender {

class IRenderManager;

// A grid of views the render widget shows.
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
    // Appended at the end of the grid; the panel keeps it.
    virtual std::shared_ptr<IView> AddView() = 0;
    // Empty outside the range.
    virtual std::shared_ptr<IView> GetView(int index) const = 0;
    virtual int ViewCount() const = 0;
    virtual bool RemoveView(int index) = 0;
    // False for a view of another panel.
    virtual bool RemoveView(const std::shared_ptr<IView>& view) = 0;
    virtual void RemoveAllViews() = 0;
};

// Draws its views' scenes side by side while active, paints their overlays
// and captions, and hands their input on through its event handler.
class MultiViewPanel : public IMultiViewPanel
{
public:
    // The manager is not owned and outlives the panel.
    explicit MultiViewPanel(IRenderManager* manager);
    ~MultiViewPanel() override;
    MultiViewPanel(const MultiViewPanel&) = delete;
    MultiViewPanel& operator=(const MultiViewPanel&) = delete;

    void SetColumns(int columns) override { m_columns = columns; }
    void SetBackgroundColor(const QColor& colour) override { m_background = colour; }
    void SetMargins(int top, int left, int bottom, int right) override;
    int GetColumns() const override { return m_columns; }
    QColor GetBackgroundColor() const override { return m_background; }
    QMargins GetMargins() const override;
    std::shared_ptr<IView> AddView() override;
    std::shared_ptr<IView> GetView(int index) const override;
    int ViewCount() const override { return int(m_views.size()); }
    bool RemoveView(int index) override;
    bool RemoveView(const std::shared_ptr<IView>& view) override;
    void RemoveAllViews() override;

    // Registers and removes the draw and paint tasks.
    void Activate();
    void Deactivate();
    // Whether its tasks are registered: it draws and paints.
    bool IsActive() const { return m_drawTask != nullptr; }
    // Lays out one view for the render widget's current size.
    void LayoutView(int index);

    const std::vector<std::shared_ptr<View>>& Views() const { return m_views; }
    IRenderManager* Manager() const { return m_manager; }
    MultiViewEventHandler* Handler() { return m_handler.get(); }
    std::shared_ptr<IEventHandler> SharedHandler() const { return m_handler; }
    static constexpr int CaptionSpacing = 2;

private:
    void Draw();
    void Paint(float dt, const QRect& rect, QPainter* painter);

    IRenderManager* m_manager;
    int m_columns = 0;
    int m_top = 0, m_left = 0, m_bottom = 0, m_right = 0;
    QColor m_background;
    TaskHandle m_drawTask = nullptr;
    TaskHandle m_paintTask = nullptr;
    std::vector<std::shared_ptr<View>> m_views;
    // Shared so the render window can hold it weakly.
    std::shared_ptr<MultiViewEventHandler> m_handler;
    std::shared_ptr<TaskUserData> m_userData;
    bool m_layoutChanged = true;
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
    ~MultiViewImp() override;

    std::shared_ptr<IMultiViewPanel> CreatePanel() override;
    void SetActivePanel(std::shared_ptr<IMultiViewPanel> panel) override;
    void DeactivatePanel() override;
    int Add(const QString& name, std::shared_ptr<IMultiViewPanel> panel) override;
    bool RemoveObject(const std::shared_ptr<IMultiViewPanel>& panel) override;
    bool RemoveByName(const QString& name) override;
    std::shared_ptr<IMultiViewPanel> Get(const QString& name) override;
    int Count() override;
    std::shared_ptr<IMultiViewPanel> GetActivePanel() override { return m_active.lock(); }
    // The live active panel's input handler, else null.
    std::shared_ptr<IEventHandler> ActivePanelHandler() const;

private:
    IRenderManager* m_manager;
    NamedObjectMap<IMultiViewPanel> m_named;
    std::weak_ptr<IMultiViewPanel> m_active;
};

} // namespace VexaRender
