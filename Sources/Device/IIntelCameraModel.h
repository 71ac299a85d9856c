#pragma once

// The model of a live Intel camera, for screens that adapt their controls to
// it without depending on the camera's implementation.
class IIntelCameraModel
{
public:
    virtual ~IIntelCameraModel() = default;
    // 0 F200, 1 R200, 2 SR300, 3 other or no camera.
    virtual int GetCameraModel() const = 0;
    // "F200", "R200", "SR300" or the camera's own name.
    virtual const char* GetModelName() const = 0;
};
