#pragma once

namespace vexawidgets {

// Registers the play bar's icons (":/vexawidgets/Icons/..."); the linker
// drops a static library's resources unless something calls this. Cheap
// after the first call.
void InitPlayBarResources();

} // namespace vexawidgets
