#include "render/multiview/MultiView.h"

#include "render/core/IRenderManager.h"
#include "render/core/RenderRegistry.h"

namespace VexaRender {

namespace {

class MultiViewPanel : public IMultiViewPanel
{
public:
    void SetColumns(int columns) override { m_columns = columns; }
    void SetBackgroundColor(const QColor& colour) override { m_background = colour; }
    void SetMargins(int top, int left, int bottom, int right) override
    {
        m_margins = QMargins(left, top, right, bottom);
    }
    int GetColumns() const override { return m_columns; }
    QColor GetBackgroundColor() const override { return m_background; }
    QMargins GetMargins() const override { return m_margins; }

private:
    int m_columns = 1;
    QColor m_background = Qt::white;
    QMargins m_margins;
};

} // namespace

MultiViewImp::MultiViewImp(IRenderManager* manager)
    : m_manager(manager)
{
}

std::shared_ptr<IMultiViewPanel> MultiViewImp::CreatePanel()
{
    if (!EnsureCurrent(m_manager))
        return nullptr;
    return std::make_shared<MultiViewPanel>();
}

void MultiViewImp::SetActivePanel(std::shared_ptr<IMultiViewPanel> panel)
{
    m_active = panel;
    if (m_manager)
        m_manager->RequestUpdate();
}

void MultiViewImp::DeactivatePanel()
{
    if (m_manager)
        m_manager->RequestUpdate();
}

int MultiViewImp::Add(const QString& name, std::shared_ptr<IMultiViewPanel> panel)
{
    return m_named.Add(name, std::move(panel));
}

bool MultiViewImp::RemoveObject(const std::shared_ptr<IMultiViewPanel>& panel)
{
    return m_named.RemoveObject(panel);
}

bool MultiViewImp::RemoveByName(const QString& name)
{
    return m_named.RemoveByName(name);
}

std::shared_ptr<IMultiViewPanel> MultiViewImp::Get(const QString& name)
{
    return m_named.Get(name);
}

int MultiViewImp::Count()
{
    return m_named.Count();
}

} // namespace VexaRender
