#pragma once

#include <QString>

#include <opencv2/core.hpp>

#include <array>
#include <memory>
#include <vector>

class DeveloperCommandContext;
class IRecDevice;
class RecFrame;
class RecIntelFileDevice;

// What the depth-recording commands share: a recording opened at a typed
// frame, its intrinsics and colour frame, and OBJ point files.

// Chooses a recording, opens it for stepping and positions it at the typed
// frame (twice, as the file device settles on the second seek). Null when
// the choice is cancelled; a recording that does not open gives empty
// frames.
std::unique_ptr<RecIntelFileDevice> OpenRecordingAtFrame(const DeveloperCommandContext& context);

// One intrinsic of a device by its code (42-45 depth, 46-49 colour); 0 when
// the device has none.
float DeviceIntrinsic(IRecDevice& device, int code);

// A colour frame as an 8-bit BGR image of its own resolution; empty without
// data. Recordings keep four bytes a pixel and live cameras three, so the
// byte count per pixel tells the layout.
cv::Mat FrameAsBgr(RecFrame& frame);

// The frame's depth pixels (16-bit millimetres) when it holds a whole
// width x height of them; null otherwise.
const std::uint16_t* DepthPixels(RecFrame& frame, int& width, int& height);

using ObjPoint = std::array<float, 3>;

// A point's colour picked from an image; no colour when its pixel fell
// outside the image.
struct PointColour
{
    bool inside = false;
    int red = 0;
    int green = 0;
    int blue = 0;
};

// Writes one "v" line per point (x, -y, -z) into the developer folder, with
// the point's colour appended when `colours` holds one for it. False when
// the name is refused or the file cannot be written.
bool WriteObjPoints(const QString& name, const std::vector<ObjPoint>& points,
                    const std::vector<PointColour>& colours = {});
