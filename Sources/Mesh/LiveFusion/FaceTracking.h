#pragma once

class IRecDevice;

// What a depth camera's face tracking says about the subject. Intel
// cameras answer through their face module; a device that implements
// IFaceTrackingSource (a scripted or remote camera) answers for itself.
struct FaceResult
{
    bool found = false;
    bool centred = false;
    // Top-left and bottom-right corners, colour pixels; zeros without a face.
    float left = 0, top = 0, right = 0, bottom = 0;
};

class IFaceTrackingSource
{
public:
    virtual ~IFaceTrackingSource() = default;
    virtual bool HasFace() = 0;
    // The face lies in the centred guide box of the colour image.
    virtual bool IsFaceCentered() = 0;
    virtual void GetFaceRect(float topLeft[2], float bottomRight[2]) = 0;
};

// False for a device without face tracking (found and centred false then).
bool HasFaceTracking(IRecDevice* device);
FaceResult QueryFace(IRecDevice* device);
