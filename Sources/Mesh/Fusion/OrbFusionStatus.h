#pragma once

#include "Sources/Mesh/Fusion/OrbFusion.h"

#include <QMetaType>

// A fusion event code as it crosses threads in a queued signal.
using OrbFusionStatus = FusionEvent;
Q_DECLARE_METATYPE(FusionEvent)
