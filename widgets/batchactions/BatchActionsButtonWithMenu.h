#pragma once

#include "widgets/batchactions/BatchActions.h"

#include <QPushButton>
#include <QSize>

#include <map>

class QMenu;

// A button that opens the batch actions of the current kind in a menu just
// above itself; every chosen action is only re-emitted as a signal.
class BatchActionsButtonWithMenu : public QPushButton
{
    Q_OBJECT
public:
    explicit BatchActionsButtonWithMenu(QWidget* parent = nullptr);

    // 0 access, 1 motion, 2 remove only; any other value keeps the kind.
    void SetMenuKind(int kind);
    int MenuKind() const { return m_kind; }
    // New actions with freshly translated texts, in the same menus.
    void Retranslate();

    QMenu* Menu(int kind) const;
    // The width the menu items get (at least 130) and the height of the
    // kind's rows plus 6, as last measured by SetMenuKind.
    QSize MenuSize() const { return m_menuSize; }
    int MenuHeight() const { return m_menuHeight; }

signals:
    void SignalSetPublic();
    void SignalSetUnlisted();
    void SignalSetPrivate();
    void SignalSetStatic();
    void SignalSetMotion();
    void SignalRemove();

public slots:
    void OnHandleButton();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateActions();
    void FillMenus();
    void UpdateMenuSize();
    void ApplyMenuStyle();

    BatchActionSet m_actions;
    const QSize m_baseSize = QSize(130, 33);
    QSize m_menuSize = QSize(130, 33);
    int m_menuHeight = 0;
    int m_kind = BatchActionsAccess;
    std::map<int, QMenu*> m_menus;
};
