#pragma once

#include <memory>
#include <vector>

class QWidget;
class RevidovuzClass;
class VexaToolBar;

// The tool-bar trees are the only way the rest of the program reaches a bar,
// a sub-bar or a right panel: by index, 0 to 39 on the left, 40 to 43 on the
// right. The indices are an interface of the whole program.

// One registration: the form widget under `index`, below the node registered
// under `parent` (kRootNode: the tree's root).
struct ToolBarNode
{
    static constexpr int kRootNode = -1;

    int index;
    int parent;
    QWidget* (*widget)(const RevidovuzClass& form);
};

// The registrations of each tree, in the order they are made (a parent
// always before its children).
const std::vector<ToolBarNode>& LeftToolBarNodes();
const std::vector<ToolBarNode>& RightToolBarNodes();

// Both functions expect a built form and a fresh root held by a shared
// pointer; they answer false, with the tree possibly partly built, when a
// registration fails (a taken index, a missing widget or parent).

// Registers the left bars under `root` over `leftToolBar`/`leftScroll`, then
// collects the buttons and leaves the whole bar transparent, every bar and
// the scroll area hidden.
bool RegisterLeftToolBar(const RevidovuzClass& form, const std::shared_ptr<VexaToolBar>& root);

// Registers the four right panels under `root` over
// `rightToolBar`/`rightScroll`, collects the buttons and hides every panel
// and the scroll area; the opacity stays at 1.
bool RegisterRightToolBar(const RevidovuzClass& form, const std::shared_ptr<VexaToolBar>& root);
