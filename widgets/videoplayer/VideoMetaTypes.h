#pragma once

#include "video/engine/VideoShared.h"

#include <QMetaType>

// The engine's shared frames and fragments travel through queued signals.
Q_DECLARE_METATYPE(vvideo::SharedVideoFrame)
Q_DECLARE_METATYPE(vvideo::SharedVideoFragment)

namespace vexawidgets {

// Registers both under their own names ("vvideo::SharedVideoFrame",
// "vvideo::SharedVideoFragment"); safe to call any number of times.
void RegisterVideoMetaTypes();

} // namespace vexawidgets
