#pragma once

class QWidget;

// One node of a main-window tool bar, as the view-mode manager drives it
// during a switch. The main window's tool-bar tree implements it; an entry
// of a bar acts on its bar's scroll area for the area operations.
class IVexaToolBar
{
public:
    virtual ~IVexaToolBar() = default;

    // The node's widget; null when it has none.
    virtual QWidget* GetWidget() const = 0;
    // Opacity of the node's widget: 1.0 (true) or 0.0 (false) at once.
    virtual void SetOpaque(bool opaque) = 0;
    // setVisible on every child widget, recursively, except locked ones.
    virtual void SetVisibleTree(bool visible) = 0;
    // setVisible on the scroll area around the bar.
    virtual void SetAreaVisible(bool visible) = 0;
    // Vertical scroll bar of the bar's area: always off, or as needed.
    virtual void HideScrollBar() = 0;
    virtual void ShowScrollBar() = 0;
    // Fixes the area's width to the widest button text; -1: no minimum.
    virtual void FitWidth(int minimumWidth) = 0;
};
