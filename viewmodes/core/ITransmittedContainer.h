#pragma once

// The container interface lives with the session handlers, which the
// import service below the framework hands on in it; the framework's
// includers keep this path.
#include "formats/session/handlers/ITransmittedContainer.h"
