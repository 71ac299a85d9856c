#include "widgets/batchactions/BatchActionsButtonWithMenu.h"

#include "widgets/style/StyleAppliers.h"

#include <QFontMetrics>
#include <QMenu>

#include <algorithm>

BatchActionsButtonWithMenu::BatchActionsButtonWithMenu(QWidget* parent)
    : QPushButton(parent)
{
    for (int kind : {BatchActionsAccess, BatchActionsMotion, BatchActionsRemoveOnly})
        m_menus[kind] = new QMenu(this);
    CreateActions();
    FillMenus();
    connect(this, &QPushButton::clicked, this, &BatchActionsButtonWithMenu::OnHandleButton);
}

QMenu* BatchActionsButtonWithMenu::Menu(int kind) const
{
    const auto found = m_menus.find(kind);
    return found == m_menus.end() ? nullptr : found->second;
}

void BatchActionsButtonWithMenu::CreateActions()
{
    m_actions.Recreate(this);
    ConnectBatchActions(m_actions, this);
}

void BatchActionsButtonWithMenu::FillMenus()
{
    for (auto& [kind, menu] : m_menus) {
        menu->clear();
        menu->addActions(m_actions.OfKind(kind));
    }
}

void BatchActionsButtonWithMenu::SetMenuKind(int kind)
{
    // Only the three kinds have menus.
    if (!Menu(kind))
        return;
    m_kind = kind;
    const bool blocked = blockSignals(true);
    UpdateMenuSize();
    ApplyMenuStyle();
    blockSignals(blocked);
}

void BatchActionsButtonWithMenu::Retranslate()
{
    CreateActions();
    FillMenus();
}

void BatchActionsButtonWithMenu::UpdateMenuSize()
{
    m_menuSize = m_baseSize;
    QMenu* menu = Menu(m_kind);
    int widest = 0;
    int rowsHeight = 0;
    for (QAction* action : menu->actions()) {
        widest = std::max(widest, QFontMetrics(action->font()).horizontalAdvance(action->text()));
        rowsHeight += menu->actionGeometry(action).height();
    }
    if (widest > 0)
        m_menuSize.setWidth(std::max(m_baseSize.width(), static_cast<int>(static_cast<float>(widest) * 1.1f)));
    if (rowsHeight > 0)
        m_menuHeight = rowsHeight + 6;
}

void BatchActionsButtonWithMenu::ApplyMenuStyle()
{
    for (auto& entry : m_menus)
        ::ApplyMenuStyle(entry.second, m_menuSize, QColor(255, 255, 255), QColor(241, 242, 242));
}

void BatchActionsButtonWithMenu::OnHandleButton()
{
    // The menu's bottom edge on the button's top edge, left edges aligned.
    // The menu's own height is used: the rows plus a fixed margin differ
    // from it by the style's frame, and rows measured before the menu
    // style went on are shorter than styled ones.
    QMenu* menu = Menu(m_kind);
    menu->exec(mapToGlobal(QPoint(0, -menu->sizeHint().height())));
}

void BatchActionsButtonWithMenu::showEvent(QShowEvent* event)
{
    QPushButton::showEvent(event);
    ApplyMenuStyle();
}
