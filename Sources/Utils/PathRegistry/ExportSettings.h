#pragma once

class PathRegistry;

// The process-wide path registry of the export, batch, hologram and
// data-folders screens, created empty on the first call. The export
// settings file it is synchronised with is read by ReadExportSettingsFile
// (Sources/Utils/ExportSettings).
PathRegistry& ExportSettingsRegistry();
