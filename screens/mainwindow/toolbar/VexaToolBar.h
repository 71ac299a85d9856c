#pragma once

#include "viewmodes/host/IVexaToolBar.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <string>
#include <unordered_map>

class QGraphicsOpacityEffect;
class QScrollArea;
class QToolButton;
class QWidget;

// A node of one of the main window's two tool-bar trees. It wraps one
// widget of the form (the bar's container, a sub-bar frame or a button)
// under an integer index, fades it through an opacity effect, keeps its
// children by index and, on a leaf, the buttons below its widget by object
// name. It never creates widgets. Nodes are held by shared pointer only:
// roots by the main window, every other node by its parent.
//
// The widget owns the opacity effect (it is installed as the widget's
// graphics effect); the node only watches it, as it watches the widget, the
// buttons and the scroll area: whatever the form deletes reads as absent.
class VexaToolBar : public IVexaToolBar, public std::enable_shared_from_this<VexaToolBar>
{
public:
    // The widget part of a node, made for one widget.
    struct ToolBar
    {
        explicit ToolBar(QWidget* widget);

        QPointer<QWidget> widget;
        QPointer<QGraphicsOpacityEffect> opacityEffect;
        std::unordered_map<int, std::shared_ptr<VexaToolBar>> children;
        std::unordered_map<std::string, QPointer<QToolButton>> buttons;
    };

    // An empty parent makes a root.
    explicit VexaToolBar(const std::shared_ptr<VexaToolBar>& parent = nullptr);

    // A new record for the widget (its opacity effect at 1.0 installed on
    // it), replacing the old record with its children and buttons.
    void SetWidget(QWidget* widget);
    // A child node for the widget under the index, with this node's scroll
    // area. False, with nothing changed, when the index is taken (the first
    // child stays), when this node has no record yet, when the widget is
    // null, or when this node is not held by a shared pointer.
    bool AddButton(int index, QWidget* widget);

    // Owners set the scroll area on each root before adding children.
    void SetScrollArea(QScrollArea* area);
    QScrollArea* GetScrollArea() const;
    std::shared_ptr<VexaToolBar> GetParent() const;

    // The typed forms of GetChild and FindChild, for the tree's owner.
    std::shared_ptr<VexaToolBar> GetChildNode(int index) const;
    std::shared_ptr<VexaToolBar> FindChildNode(int index) const;

    // Fills the buttons of every leaf of the tree from its widget's
    // descendants: a tool button is entered under its object name (the
    // first of a name stays) and not walked further.
    void CollectButtons();

    // The total width the last FitWidth gave the scroll area; -1 before.
    int GetWidth() const { return m_width; }
    void SetChildOpaque(int index, bool opaque);
    // Lifts a fixed width: maximum 16777215, minimum 0, adjustSize.
    void UnfixWidth();
    // FitWidth measures every tool button except these: the names
    // "btnSaveCutParams", "btnCustomUpload", "btnExternalCamera" and
    // "btnImportObj", and any name containing "turntable" (case ignored).
    static bool IsMeasuredButton(const QString& objectName);

    QWidget* GetWidget() const override;
    std::shared_ptr<IVexaToolBar> GetChild(int index) const override;
    std::shared_ptr<IVexaToolBar> FindChild(int index) const override;
    QToolButton* GetButton(const std::string& objectName) const override;
    bool IsLocked() const override { return m_locked; }
    void SetLocked(bool locked) override { m_locked = locked; }
    void SetVisible(bool visible) override;
    void SetChildVisible(int index, bool visible) override;
    void SetVisibleTree(bool visible) override;
    void SetEnabled(bool enabled) override;
    void SetOpaque(bool opaque) override;
    void SetAreaVisible(bool visible) override;
    void HideScrollBar() override;
    void ShowScrollBar() override;
    void FitWidth(int minimumWidth) override;

private:
    std::shared_ptr<ToolBar> m_record;
    std::weak_ptr<VexaToolBar> m_parent;
    QPointer<QScrollArea> m_scrollArea;
    bool m_locked = false;
    int m_width = -1;
};
