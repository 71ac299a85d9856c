#pragma once

#include "Sources/Utils/ExportSettings/ExportPhotoSettings.h"

#include <QSize>

// The photo export's remembered choices: the settings file under the data
// folder and the custom size in the user settings.
class ExportPhotoInteractor
{
public:
    ExportPhotoSettings LoadSettings() const;
    void SaveSettings(const ExportPhotoSettings& settings) const;
    // 0 for a side never stored.
    QSize GetCustomSize() const;
    void SaveCustomSize(const QSize& size) const;
};
