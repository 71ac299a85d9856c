#pragma once

#include <QString>

// Fixed developer file names ("Test/outfile.bin", "vexaout2.xml") and names
// taken from records live in the developer folder, never in the working
// folder or at a drive letter.
namespace vdeveloper {

// DataPaths::DocumentsRoot("Developer"); not created.
QString DeveloperFolder();

// The name (folders below allowed, "Test/outfile.bin") joined below the
// developer folder through the containment helper. An absolute name, "..",
// a drive letter or a zero byte is refused: false, one log line, and
// `path` cleared.
bool DeveloperFile(const QString& name, QString& path);

} // namespace vdeveloper
