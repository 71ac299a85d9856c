/*
 * Starts the simulated SDK, takes the first camera from its list and builds a controller on it, so
 * a test begins with a controller in hand.
 */
#pragma once

#include "Sources/Device/Canon/Controller/CameraController.h"
#include "Sources/Device/Canon/Sdk/SimEds.h"

#include <memory>

namespace canontest {

// The software camera SDK with its first camera handed to a controller.
struct CameraRig
{
    // Declared before the controller, which refers to it, so it is destroyed after it.
    canon::sdk::SimEds eds;
    std::unique_ptr<canon::CameraController> controller;

    explicit CameraRig(canon::sdk::SimProfile profile = canon::sdk::SimProfile::BuiltIn())
        : eds(std::move(profile))
    {
        canon::sdk::EdsRef list = nullptr;
        canon::sdk::EdsRef camera = nullptr;
        eds.InitializeSdk();
        eds.GetCameraList(&list);
        eds.GetChildAtIndex(list, 0, &camera);
        eds.Release(list);
        controller = std::make_unique<canon::CameraController>(eds, camera);
    }
};

} // namespace canontest
