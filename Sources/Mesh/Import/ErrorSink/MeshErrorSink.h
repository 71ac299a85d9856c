#pragma once

#include <string>

class QString;

namespace vmesh {

// The mesh code's error line for the user: "ERROR" and the message, both
// translated in the error context, the argument put in the translated
// message's "%s" (or "%1").
QString TranslatedMeshErrorLine(const std::string& messageKey, const std::string& argument);

// The same for a message with two "%d" (or "%1" and "%2") numbers.
QString TranslatedMeshErrorLine(const std::string& messageKey, int first, int second);

// Routes the mesh code's errors to the log hub, translated and shown to the
// user. Installing it again changes nothing.
void InstallMeshErrorSink();

} // namespace vmesh
