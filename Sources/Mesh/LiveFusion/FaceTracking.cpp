/*
 * Answers face queries by finding out at run time which kind of camera it was given. A device that
 * implements IFaceTrackingSource is asked first, then the Intel class, so a device that is both
 * answers through the interface.
 */
#include "Sources/Mesh/LiveFusion/FaceTracking.h"

#include "Sources/Device/RealSense/IntelDevice/RecIntelDevice.h"

bool HasFaceTracking(IRecDevice* device)
{
    return dynamic_cast<IFaceTrackingSource*>(device) != nullptr || dynamic_cast<RecIntelDevice*>(device) != nullptr;
}

FaceResult QueryFace(IRecDevice* device)
{
    FaceResult face;
    float topLeft[2] = {0, 0}, bottomRight[2] = {0, 0};
    // With neither type, or a null device, the defaults stay: nothing found, zero corners.
    if (auto* source = dynamic_cast<IFaceTrackingSource*>(device)) {
        face.found = source->HasFace();
        face.centred = source->IsFaceCentered();
        source->GetFaceRect(topLeft, bottomRight);
    } else if (auto* intel = dynamic_cast<RecIntelDevice*>(device)) {
        face.found = intel->IsFaceDetected();
        face.centred = intel->IsFaceInFrame();
        intel->GetFaceRect(topLeft, bottomRight);
    }
    face.left = topLeft[0];
    face.top = topLeft[1];
    face.right = bottomRight[0];
    face.bottom = bottomRight[1];
    return face;
}
