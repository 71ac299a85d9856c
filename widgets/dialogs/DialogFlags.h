#pragma once

#include <Qt>

// The window flags every dialog of the program passes to its dialog base.
inline constexpr Qt::WindowFlags DefaultDialogFlags = Qt::Tool;
