#pragma once

#include <QString>

// The version of this build of the program, read by the update check, the
// start-up code, crash notes and error events.
namespace AppVersion {

// Dotted decimal program version, "1.2.0".
QString String();
// Build number, "16".
QString Build();

} // namespace AppVersion
