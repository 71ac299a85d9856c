#pragma once

#include <functional>
#include <string>

namespace vmesh {

// Error lines of the mesh code. They are meant for the user ("ERROR: " +
// message, shown in a box), so the application routes them to its log hub
// and translator by installing a sink at start-up. The sink receives the
// untranslated message key and the argument that replaces its "%s" (empty
// when the message has none), so translation can happen before the
// argument is put in. Without a sink the composed line goes to stderr.
using MeshErrorSink = std::function<void(const std::string& messageKey, const std::string& argument)>;

// Installs the sink (an empty one restores the stderr default) and returns
// the previous one. Safe to call from any thread.
MeshErrorSink SetMeshErrorSink(MeshErrorSink sink);

void LogMeshError(const std::string& messageKey);
void LogMeshErrorWithArg(const std::string& messageKey, const std::string& argument);

// "ERROR: " + the message with its first "%s" replaced by the argument; the
// form the default sink prints and the one the log hub shows after
// translation.
std::string ComposeMeshErrorLine(const std::string& messageKey, const std::string& argument);

// Error lines whose message carries two numbers in "%d" placeholders, put in
// in order. The sink receives the untranslated key and both numbers, so the
// translated text can place them; without one the composed line goes to
// stderr.
using MeshErrorNumbersSink = std::function<void(const std::string& messageKey, int first, int second)>;
MeshErrorNumbersSink SetMeshErrorNumbersSink(MeshErrorNumbersSink sink);
void LogMeshErrorWithArg(const std::string& messageKey, int first, int second);
// "ERROR: " + the message with its first two "%d" replaced by the numbers.
std::string ComposeMeshErrorLine(const std::string& messageKey, int first, int second);

} // namespace vmesh
