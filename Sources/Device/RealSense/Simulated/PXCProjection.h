#pragma once

#include "Sources/Device/RealSense/Scene/CameraPath.h"
#include "Sources/Device/RealSense/Scene/LensModel.h"
#include "Sources/Device/RealSense/Simulated/PXCImage.h"

struct PXCPointF32
{
    float x = 0.0f;
    float y = 0.0f;
};

struct PXCPoint3DF32
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// The lens and placement of the colour and depth streams.
class PXCCalibration
{
public:
    static constexpr int CUID = 0x494A8538;
    struct StreamCalibration
    {
        PXCPointF32 focalLength;
        PXCPointF32 principalPoint;
        float radialDistortion[3] = {0, 0, 0};
        float tangentialDistortion[2] = {0, 0};
        int32_t model = 0;
    };
    struct StreamTransform
    {
        float translation[3] = {0, 0, 0}; // millimetres
        float rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    };
};

// Mapping between the depth and colour images of one camera, from the
// stream lenses at their chosen sizes and the colour camera's placement. The
// point calls answer the camera's scripted status (0, or 105 for a mapping
// the SDK reports as approximate); image coordinates are pixels, camera
// points millimetres, and depth 0 maps to minus infinity (camera points) or
// (-1, -1) (pixels).
class PXCProjection : public PXCBase, public PXCCalibration
{
public:
    PXCProjection(const simscene::Intrinsics& depth, const simscene::Intrinsics& colour,
                  const simscene::Extrinsic& colourFromDepth, pxcStatus pointStatus);

    // The calibration interface (CUID); null for others.
    PXCCalibration* QueryCalibration(int cuid) { return cuid == PXCCalibration::CUID ? this : nullptr; }
    // Stream type 1 colour, 2 depth. The colour transform places depth
    // points in the colour camera; the depth transform is the identity.
    pxcStatus QueryStreamProjectionParameters(int streamType, StreamCalibration* calibration,
                                              StreamTransform* transform) const;

    // Per depth pixel its colour pixel divided by the colour size; (-1, -1)
    // without depth.
    pxcStatus QueryUVMap(PXCImage* depth, PXCPointF32* uvmap) const;
    // Per colour pixel (ColourWidth x ColourHeight entries) the depth pixel
    // divided by the depth size; (-1, -1) where no depth pixel lands.
    pxcStatus QueryInvUVMap(PXCImage* depth, PXCPointF32* invUvmap) const;
    pxcStatus MapColorToDepth(PXCImage* depth, int count, const PXCPointF32* colour, PXCPointF32* depthPixels) const;
    pxcStatus ProjectDepthToCamera(int count, const PXCPoint3DF32* uvz, PXCPoint3DF32* camera) const;
    pxcStatus MapDepthToColor(int count, const PXCPoint3DF32* uvz, PXCPointF32* colour) const;
    // Depth-camera points (millimetres) to colour pixels; (-1, -1) for a
    // point on or behind the colour camera.
    pxcStatus ProjectCameraToColor(int count, const PXCPoint3DF32* camera, PXCPointF32* colour) const;
    // Colour pixels with their depth (millimetres) to depth-camera points;
    // minus infinity without depth.
    pxcStatus ProjectColorToCamera(int count, const PXCPoint3DF32* colourUvz, PXCPoint3DF32* camera) const;
    int ColourWidth() const { return m_colour.width; }
    int ColourHeight() const { return m_colour.height; }

    // The colour image seen from the depth camera, depth size, RGB32.
    PXCImage* CreateColorImageMappedToDepth(PXCImage* depth, PXCImage* colour) const;

private:
    bool DepthToColour(double u, double v, double zMm, Eigen::Vector2d& colourPixel) const;

    simscene::Intrinsics m_depth;
    simscene::Intrinsics m_colour;
    simscene::Extrinsic m_colourFromDepth;
    pxcStatus m_pointStatus = 0;
};
