/*
 * Prepares the devices, folders and live view of a home screen, and lets go of them again. The two
 * sensor helpers return before they make a view when InitForIntelDevices fails, while the 3D View
 * helper has no failing step. Release empties the device manager first and then drops the holder's
 * reference to the view.
 */
#include "screens/liveview/StartupHelpers.h"

#include "screens/liveview/CameraView.h"
#include "screens/liveview/SensorView.h"

#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <QDir>
#include <QString>

#include <initializer_list>

namespace {

// A folder that cannot be made is left to the step that writes into it.
void MakeFolders(std::initializer_list<QString> folders)
{
    // mkpath also makes missing parent folders and accepts a folder that exists, so Init can be
    // repeated.
    for (const QString& folder : folders)
        if (!folder.isEmpty())
            QDir().mkpath(folder);
}

// The steps both sensor helpers share after their live view is made.
void EnableIntelAndMakeFolders(std::initializer_list<QString> folders)
{
    RecDeviceManager::Instance().SetKindEnabled(RecDeviceInfo::DeviceType::Intel, true);
    MakeFolders(folders);
}

} // namespace

void LiveViewHolder::Release()
{
    RecDeviceManager& devices = RecDeviceManager::Instance();
    devices.CloseAllDevices();
    devices.ClearDevices();
    // GetLiveView hands out shared pointers, so a view that a screen still holds outlives this
    // reset.
    m_liveView.reset();
}

bool Init3DLook::Init()
{
    if (!InitForIntelDevices())
        return false;
    m_liveView = std::make_shared<liveview::SensorView>();
    EnableIntelAndMakeFolders(
        {DataPaths::Scans(), DataPaths::TurntableScans(), DataPaths::ImportedModels(), DataPaths::HeadScans()});
    return true;
}

bool Init3DModel::Init()
{
    if (!InitForIntelDevices())
        return false;
    m_liveView = std::make_shared<liveview::SensorView>();
    // Without a calibration instance the loading is skipped and Init still succeeds.
    if (CanonCalibration* canon = CanonCalibration::Instance())
        canon->LoadSettingsAndFile();
    EnableIntelAndMakeFolders({DataPaths::Scans(), DataPaths::TurntableScans(), DataPaths::ImportedModels(),
                               DataPaths::Selfies(), DataPaths::HeadScans()});
    return true;
}

void Init3DModel::Release()
{
    if (CanonCalibration* canon = CanonCalibration::Instance())
        canon->SaveFile();
    // The base call closes and clears the devices, so the calibration is written while they are
    // still registered.
    LiveViewHolder::Release();
}

bool Init3DView::Init()
{
    RecDeviceManager::Instance().ReselectDevices();
    m_liveView = std::make_shared<liveview::CameraView>();
    if (std::shared_ptr<VexaImgProc::ImgProcLib> engine = VexaImgProc::GetImgProcLib())
        engine->Reset();
    MakeFolders({DataPaths::View3D(), DataPaths::ImportedModels()});
    return true;
}
