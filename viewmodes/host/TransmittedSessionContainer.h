#pragma once

// The session container lives with the session handlers, which the import
// service below the framework fills; the framework's includers keep this
// path.
#include "formats/session/handlers/TransmittedSessionContainer.h"
