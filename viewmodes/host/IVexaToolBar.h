#pragma once

#include <memory>
#include <string>

class QToolButton;
class QWidget;

// One node of a main-window tool bar, as the view-mode framework, the modes
// and the screens drive it. The main window's tool-bar tree implements it.
// A node wraps one widget of the form (a bar, a sub-bar or a button) under
// an integer index; every node of a tree acts on its bar's scroll area for
// the area operations. GUI thread only.
class IVexaToolBar
{
public:
    virtual ~IVexaToolBar() = default;

    // The node's widget; null when it has none.
    virtual QWidget* GetWidget() const = 0;
    // The direct child under the index; empty when there is none.
    virtual std::shared_ptr<IVexaToolBar> GetChild(int index) const = 0;
    // The node under the index anywhere below this one (direct children
    // first, then each child's subtree); empty when there is none.
    virtual std::shared_ptr<IVexaToolBar> FindChild(int index) const = 0;
    // The button of that object name collected on this node (only leaves
    // collect buttons); null when there is none.
    virtual QToolButton* GetButton(const std::string& objectName) const = 0;

    // While locked, SetVisible, SetChildVisible and the tree-wide
    // visibility leave the node's widget alone. A screen that must keep a
    // button hidden clears the lock, hides it and locks it again.
    virtual bool IsLocked() const = 0;
    virtual void SetLocked(bool locked) = 0;

    // setVisible on the node's widget, unless locked.
    virtual void SetVisible(bool visible) = 0;
    // setVisible on the direct child's widget, unless this node or the
    // child is locked.
    virtual void SetChildVisible(int index, bool visible) = 0;
    // setVisible on every child widget, recursively, except locked ones
    // (whose own children are still reached).
    virtual void SetVisibleTree(bool visible) = 0;
    // setEnabled on the node's widget; the lock does not apply.
    virtual void SetEnabled(bool enabled) = 0;
    // Opacity of the node's widget: 1.0 (true) or 0.0 (false) at once; the
    // lock does not apply.
    virtual void SetOpaque(bool opaque) = 0;
    // setVisible on the scroll area around the bar.
    virtual void SetAreaVisible(bool visible) = 0;
    // Vertical scroll bar of the bar's area: always off, or as needed.
    virtual void HideScrollBar() = 0;
    virtual void ShowScrollBar() = 0;
    // Fixes the area's width to the widest measured button text; a minimum
    // of 0 or less: none.
    virtual void FitWidth(int minimumWidth) = 0;
};
