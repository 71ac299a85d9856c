#pragma once

#include "render/modes/RenderMode.h"

// The selected colour camera at a fixed picture size (render mode 12).
class ColorCameraMode : public RenderMode
{
public:
    using RenderMode::RenderMode;

    // A view of the selected colour device at width x height, cropped from
    // the centre of its image; no view when there is no such device.
    virtual void ShowColorDevice(int width, int height);
    virtual void ClearDevice();
};

// Every registered device side by side, three views a row, each titled with
// its identifier; depth sensors show colour and depth (render mode 2).
class MultiSensorViewMode : public RenderMode
{
public:
    using RenderMode::RenderMode;

    // Three columns, 10-pixel margins, white background.
    void Init() override;
    void BuildDeviceViews();
};
