/*
 * Runs one SDK session: the constructor calls Enumerate, which starts the SDK, fetches the camera
 * list and wraps the cameras in controllers, and the destructor takes this down again. The
 * controllers are collected once and not refreshed, so an index means the same camera for the
 * manager's lifetime. Devices are made on request around a plain pointer to a controller that
 * stays owned here.
 */
#include "Sources/Device/Canon/CanonManager.h"

#include "Sources/Device/Canon/Controller/CameraController.h"
#include "Sources/Device/Canon/ProcessEds.h"
#include "Sources/Device/Canon/RecCanonDevice.h"
#include "Sources/Device/Canon/Sdk/EdsErrorName.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"

#include <QString>

namespace {

void LogSdkError(canon::sdk::EdsError code)
{
    LogHub::Log(QStringLiteral("----- error %1").arg(QString::fromLatin1(canon::sdk::EdsErrorName(code)), 0), false);
}

} // namespace

CanonManager::CanonManager()
    : CanonManager(canon::sdk::ProcessEds())
{
}

CanonManager::CanonManager(canon::sdk::IEds& eds)
    : m_eds(eds)
{
    Enumerate();
}

void CanonManager::Enumerate()
{
    using canon::sdk::EdsError;
    using canon::sdk::code::kOk;

    LogHub::LogCString("EdsInitializeSdk", false);
    EdsError error = m_eds.InitializeSdk();
    if (error != kOk) {
        LogSdkError(error);
        LogTranslatedError(QStringLiteral("Fail Initialize Canon SDK"));
        return;
    }
    // Tells the destructor that the SDK must be ended. The early returns below rely on it, and on
    // m_cameraList, for their cleanup.
    m_sdkStarted = true;

    LogHub::LogCString("EdsGetCameraList", false);
    error = m_eds.GetCameraList(&m_cameraList);
    if (error != kOk) {
        LogSdkError(error);
        return;
    }
    LogHub::LogCString("EdsGetChildCount", false);
    uint32_t count = 0;
    error = m_eds.GetChildCount(m_cameraList, &count);
    if (error != kOk) {
        LogSdkError(error);
        return;
    }
    LogHub::Log(QStringLiteral("----- device count %1").arg(count), false);

    for (uint32_t index = 0; index < count; ++index) {
        LogHub::LogCString("EdsGetChildAtIndex", false);
        canon::sdk::EdsRef camera = nullptr;
        error = m_eds.GetChildAtIndex(m_cameraList, static_cast<int32_t>(index), &camera);
        if (error != kOk) {
            LogSdkError(error);
            continue;
        }
        if (!camera)
            continue;
        // The controller takes the camera reference and releases it when it
        // is dropped.
        auto controller = std::make_unique<canon::CameraController>(m_eds, camera);
        // An unusable controller is destroyed at the end of this round, and later ones move up: if
        // camera 1 of 0, 1 and 2 is dropped, camera 2 becomes device 1.
        if (controller->IsAvailable())
            m_controllers.push_back(std::move(controller));
    }
    if (count != 0)
        LogHub::LogCString("Initialize Canon SDK was successful", false);
}

CanonManager::~CanonManager()
{
    if (m_cameraList) {
        m_eds.Release(m_cameraList);
        m_cameraList = nullptr;
    }
    // Dropped by hand because the member itself is destroyed only after this body, when
    // TerminateSdk has already run, and the controllers still have camera references to release.
    for (std::unique_ptr<canon::CameraController>& controller : m_controllers)
        controller.reset();
    m_controllers.clear();
    if (m_sdkStarted) {
        LogHub::LogCString("EdsTerminateSdk", false);
        const canon::sdk::EdsError error = m_eds.TerminateSdk();
        if (error != canon::sdk::code::kOk)
            LogSdkError(error);
    }
}

std::shared_ptr<IRecDevice> CanonManager::CreateDevice(std::uint64_t index)
{
    if (index >= m_controllers.size())
        return {};
    return std::make_shared<RecCanonDevice>(m_controllers[index].get());
}

std::shared_ptr<IRecDevice> CanonManager::GetDevice(int index)
{
    // Negative values are answered before the cast, which would turn -1 into 18446744073709551615.
    return index < 0 ? std::shared_ptr<IRecDevice>() : CreateDevice(static_cast<std::uint64_t>(index));
}
