#pragma once

namespace vexawidgets {

// Registers the video shaders (":/vexawidgets/Shaders/..."); the linker
// drops a static library's resources unless something calls this.
void InitVideoWidgetResources();

} // namespace vexawidgets
