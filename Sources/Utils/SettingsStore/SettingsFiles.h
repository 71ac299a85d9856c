#pragma once

#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <QByteArray>
#include <QString>

namespace settingsfiles {

// The whole file (a resource path works too); false when it cannot be
// opened or is larger than maxSize.
bool ReadWholeFile(const QString& path, qint64 maxSize, QByteArray& content);

// Writes a new file beside the old one and renames it over it, so a failed
// write leaves the old file whole. False when any step fails.
bool ReplaceFile(const QString& path, const QByteArray& content, SettingsFileAccess access);

} // namespace settingsfiles
