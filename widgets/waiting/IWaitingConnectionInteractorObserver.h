#pragma once

// The cancel interface belongs to the cloud layer, whose services implement
// it; the dialog only calls it.
#include "Module/Cloud/Common/IWaitingConnectionInteractorObserver.h"
