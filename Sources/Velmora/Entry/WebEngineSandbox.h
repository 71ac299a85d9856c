#pragma once

#include <QString>

// The web engine's sandbox cannot start for the root user: without its
// switch the engine's helper ends the whole process on the first web page,
// silently. For root the engine is started without its sandbox
// (QTWEBENGINE_DISABLE_SANDBOX), unless the environment already chose.
// Answers the line to log when it switched the sandbox off, else empty.
// Call before the application object is made.
QString PrepareWebEngineSandbox(bool runningAsRoot);
