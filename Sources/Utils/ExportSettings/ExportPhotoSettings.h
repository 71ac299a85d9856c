#pragma once

#include <QString>

#include <vector>

// One camera angle of a photo export: where its photo goes.
struct AngleFolder
{
    QString path; // the folder chosen for the angle; empty when none
    QString file; // the photo's full path, set when the export is confirmed; never stored
    int angle = 0; // degrees; -1: the row has no angle and is not exported
};

// The photo export's choices as the dialog, its presenter, the settings file
// and the exporter pass them on. width, height, accepted, addLogo and the
// angles' files are not kept in the settings file.
struct ExportPhotoSettings
{
    int width = 0;
    int height = 0;
    bool fitToResize = false; // upscale into the size
    bool multipleAngles = false;
    bool accepted = false; // the caller exports only when set
    bool allFoldersSelected = false;
    bool addLogo = false;
    int dimensionsIndex = 1; // 0 "Custom", k >= 1 the k-th preset
    QString defaultPath;
    std::vector<AngleFolder> aspects; // in row order
};
