#pragma once

#include <memory>

namespace VexaRender {
class IMultiViewPanel;
}

namespace VexaImgProc {

// Stores the choice and makes the engine's first (0) or second (1) panel
// the active panel of the render record's multi view; the panels are made
// and named in the multi view on first use, so they live and die with it.
// Any other value, or no render record, only stores the choice. GUI thread.
void SelectViewPanel(int panel);
// The last choice, 0 before any.
int GetSelectedViewPanel();
// The engine's panel 0 or 1 of the render record's multi view, made on
// first use; empty without a record or for another index.
std::shared_ptr<VexaRender::IMultiViewPanel> GetViewPanel(int panel);

} // namespace VexaImgProc
