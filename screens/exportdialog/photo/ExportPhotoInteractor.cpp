/*
 * Moves the photo export's choices between the dialog and two stores: a settings file for the full
 * record and two integer user settings for the custom size. It holds no state, so each call goes
 * to the store again.
 */
#include "screens/exportdialog/photo/ExportPhotoInteractor.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/ExportSettings/ExportSettingsFile.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

namespace {

const QString kWidthKey = QStringLiteral("PhotoCustomWidth");
const QString kHeightKey = QStringLiteral("PhotoCustomHeight");

} // namespace

ExportPhotoSettings ExportPhotoInteractor::LoadSettings() const
{
    return ReadExportSettingsFile(FixedDataPaths::ExportSettingsFile());
}

void ExportPhotoInteractor::SaveSettings(const ExportPhotoSettings& settings) const
{
    // A file that can't be written is logged by the writer; the export goes on.
    WriteExportSettingsFile(FixedDataPaths::ExportSettingsFile(), settings);
}

// With width 1920 stored and no height, the result is 1920 by 0, which QSize::isEmpty() reports as
// empty.
QSize ExportPhotoInteractor::GetCustomSize() const
{
    UserSettings* settings = UserSettings::Instance();
    return QSize(settings->GetInt(kWidthKey, 0), settings->GetInt(kHeightKey, 0));
}

void ExportPhotoInteractor::SaveCustomSize(const QSize& size) const
{
    UserSettings* settings = UserSettings::Instance();
    settings->SetValue(kWidthKey, size.width());
    settings->SetValue(kHeightKey, size.height());
}
