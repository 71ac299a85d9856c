#pragma once

#include <QString>

#include <vector>

class PathRegistry;

// The part of the export dialogs' settings file that the path registry
// reads: the default export folder and the folder of every angle.
struct ExportSettings
{
    struct Aspect
    {
        QString path;
        int angle = 0;
    };

    QString defaultPath; // in Unicode normalisation form C
    std::vector<Aspect> aspects;

    // Reads "<folder>/exportsettings.json", creating the folder when it is
    // missing. A missing, empty or malformed file gives empty fields; nothing
    // is reported.
    static ExportSettings Load(const QString& path);
};

// The process-wide path registry of the export, batch, hologram and
// data-folders screens, created empty on the first call.
PathRegistry& ExportSettingsRegistry();
