#pragma once

#include "Sources/Device/IColorDeviceProperties.h"

namespace canon {

class CameraController;

// A camera's settings by kind for screens that know no camera property
// ids. Does nothing (and answers 0 or an empty description) without a
// controller.
class CanonDeviceProperties : public IColorDeviceProperties
{
public:
    explicit CanonDeviceProperties(CameraController* controller) : m_controller(controller) {}

    void SetValue(int kind, int value) override;
    int GetValue(int kind) override;
    ColorDevicePropertyDesc GetValueDesc(int kind) override;
    void SetValueChangedCallback(ValueChangedCallback callback) override;
    void SetDescChangedCallback(DescChangedCallback callback) override;

    // Both callbacks on behalf of owner, and their removal only while they
    // are still the owner's (a later settings object may have taken over).
    void SetOwnedCallbacks(const void* owner, ValueChangedCallback value, DescChangedCallback desc);
    void ReleaseOwnedCallbacks(const void* owner);

private:
    CameraController* m_controller;
};

} // namespace canon
