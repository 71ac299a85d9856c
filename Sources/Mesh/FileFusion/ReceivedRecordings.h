#pragma once

#include <QString>

namespace receivedrecordings {

// The path a peer named, as a path inside `folder` (through the
// containment helper, so ".." and links that leave the folder are refused);
// empty when it does not lie inside, or for an empty folder.
QString ContainedRecordingPath(const QString& folder, const QString& path);

} // namespace receivedrecordings
