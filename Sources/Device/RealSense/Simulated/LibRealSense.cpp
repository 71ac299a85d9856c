#include "Sources/Device/RealSense/Simulated/LibRealSense.h"

#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"

#include <memory>
#include <string>
#include <vector>

struct rs_error
{
    std::string message;
};

struct rs_device
{
    simrs::CameraDesc camera;
    bool depthEnabled = false;
    bool colorEnabled = false;
    bool started = false;
};

struct rs_context
{
    std::vector<std::unique_ptr<rs_device>> devices;
};

namespace {

constexpr int kApiVersion = 5;

void SetError(rs_error** error, const char* message)
{
    if (error)
        *error = new rs_error{message};
}

void ClearError(rs_error** error)
{
    if (error)
        *error = nullptr;
}

} // namespace

rs_context* rs_create_context(int api_version, rs_error** error)
{
    ClearError(error);
    if (api_version != kApiVersion) {
        SetError(error, "librealsense: the API version does not match the library");
        return nullptr;
    }
    auto* context = new rs_context();
    const auto description = simrs::SimulatedHardware::Instance().Description();
    for (const simrs::CameraDesc& camera : description->cameras) {
        auto device = std::make_unique<rs_device>();
        device->camera = camera;
        context->devices.push_back(std::move(device));
    }
    return context;
}

void rs_delete_context(rs_context* context, rs_error** error)
{
    ClearError(error);
    delete context;
}

int rs_get_device_count(const rs_context* context, rs_error** error)
{
    ClearError(error);
    if (!context) {
        SetError(error, "librealsense: null context");
        return 0;
    }
    return static_cast<int>(context->devices.size());
}

rs_device* rs_get_device(rs_context* context, int index, rs_error** error)
{
    ClearError(error);
    if (!context || index < 0 || index >= static_cast<int>(context->devices.size())) {
        SetError(error, "librealsense: no device at that index");
        return nullptr;
    }
    return context->devices[size_t(index)].get();
}

void rs_enable_stream_preset(rs_device* device, rs_stream stream, rs_preset, rs_error** error)
{
    ClearError(error);
    if (!device) {
        SetError(error, "librealsense: null device");
        return;
    }
    if (stream == RS_STREAM_DEPTH)
        device->depthEnabled = true;
    else if (stream == RS_STREAM_COLOR)
        device->colorEnabled = true;
}

void rs_start_device(rs_device* device, rs_error** error)
{
    ClearError(error);
    if (!device || (!device->depthEnabled && !device->colorEnabled)) {
        SetError(error, "librealsense: no stream enabled");
        return;
    }
    device->started = true;
}

void rs_stop_device(rs_device* device, rs_error** error)
{
    ClearError(error);
    if (device)
        device->started = false;
}

void rs_get_stream_intrinsics(const rs_device* device, rs_stream stream, rs_intrinsics* intrin, rs_error** error)
{
    ClearError(error);
    if (!device || !intrin || !device->started ||
        (stream == RS_STREAM_DEPTH ? !device->depthEnabled : !device->colorEnabled)) {
        SetError(error, "librealsense: the stream is not running");
        return;
    }
    // The best-quality preset's size: the first profile of the stream.
    const int kind = stream == RS_STREAM_COLOR ? simrs::kStreamColor
                     : stream == RS_STREAM_DEPTH ? simrs::kStreamDepth
                                                 : simrs::kStreamInfrared;
    int w = 0, h = 0;
    for (const simrs::StreamProfileDesc& p : device->camera.profiles) {
        if (p.stream == kind) {
            w = p.width;
            h = p.height;
            break;
        }
    }
    const simscene::Intrinsics in =
        stream == RS_STREAM_COLOR ? device->camera.colorLens.At(w, h) : device->camera.depthLens.DepthAt(w, h);
    intrin->width = in.width;
    intrin->height = in.height;
    intrin->ppx = float(in.ppx);
    intrin->ppy = float(in.ppy);
    intrin->fx = float(in.fx);
    intrin->fy = float(in.fy);
    intrin->model = in.model == simscene::Distortion::BrownConrady          ? RS_DISTORTION_MODIFIED_BROWN_CONRADY
                    : in.model == simscene::Distortion::InverseBrownConrady ? RS_DISTORTION_INVERSE_BROWN_CONRADY
                                                                             : RS_DISTORTION_NONE;
    for (int i = 0; i < 5; ++i)
        intrin->coeffs[i] = float(in.coeffs[size_t(i)]);
}

const char* rs_get_error_message(const rs_error* error)
{
    return error ? error->message.c_str() : "";
}

void rs_free_error(rs_error* error)
{
    delete error;
}
