#pragma once

#include "Sources/Utils/ExportSettings/ExportPhotoSettings.h"

class QString;

// The photo export's settings file (DataPaths::ExportSettingsFile(), a JSON
// object). Reading never fails: a missing, empty, malformed or empty-object
// file gives the defaults (dimensionsIndex 1), and keys missing from a
// non-empty object give false, empty, 0 or no angles (dimensionsIndex 0
// too). It creates the folder named by the path without
// "/exportsettings.json" when that folder is missing. The default path is
// returned in Unicode normalisation form C, the angles' paths as stored.
ExportPhotoSettings ReadExportSettingsFile(const QString& path);

// Replaces the file whole with the stored fields, paths in form C, keys
// sorted, indented. The new content goes to a temporary file renamed over
// the old one, so a failed write leaves the old file as it was; an existing
// file that may not be written is left alone. A failure is logged (not shown
// to the user) and gives false; the folder is not created.
bool WriteExportSettingsFile(const QString& path, const ExportPhotoSettings& settings);
