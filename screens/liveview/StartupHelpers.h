#pragma once

#include "screens/liveview/InitializingApp.h"

#include <memory>

namespace liveview {
class ILiveView;
}

// The start-up helpers of the home screens that show a live picture. Each
// keeps the live view its last successful Init made.
class LiveViewHolder : public InitializingApp
{
public:
    std::shared_ptr<liveview::ILiveView> GetLiveView() const override { return m_liveView; }
    // Closes and drops every device; the live view goes with them.
    void Release() override;

protected:
    std::shared_ptr<liveview::ILiveView> m_liveView;
};

// The base of the helpers of the depth-sensor screens.
class InitializingSensorApp : public LiveViewHolder
{
};

// The 3Z Orov screen's devices and folders.
class Init3DLook : public InitializingSensorApp
{
public:
    // False, with the start-up status already reported and the previous
    // live view kept, when the depth-fusion set-up failed.
    bool Init() override;
};

// The 3D Model screen's devices, folders and Canon calibration.
class Init3DModel : public InitializingSensorApp
{
public:
    bool Init() override;
    // Writes the Canon calibration file first.
    void Release() override;
};

// The 3D View screen's colour camera and folders; it cannot fail.
class Init3DView : public LiveViewHolder
{
public:
    bool Init() override;
};
