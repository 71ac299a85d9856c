#pragma once

// The legacy librealsense C interface as far as the program reads it: the
// depth stream's intrinsics and five distortion coefficients of a camera.
// Served by the simulated cameras (device i is the desk's camera i).

struct rs_context;
struct rs_device;
struct rs_error;

enum rs_stream { RS_STREAM_DEPTH = 0, RS_STREAM_COLOR = 1, RS_STREAM_INFRARED = 2 };
enum rs_preset { RS_PRESET_BEST_QUALITY = 0, RS_PRESET_LARGEST_IMAGE = 1, RS_PRESET_HIGHEST_FRAMERATE = 2 };
enum rs_distortion { RS_DISTORTION_NONE = 0, RS_DISTORTION_MODIFIED_BROWN_CONRADY = 1, RS_DISTORTION_INVERSE_BROWN_CONRADY = 2 };

struct rs_intrinsics
{
    int width;
    int height;
    float ppx;
    float ppy;
    float fx;
    float fy;
    rs_distortion model;
    float coeffs[5]; // k1, k2, p1, p2, k3
};

// Every call may fill *error (when error is not null); read it with
// rs_get_error_message and free it with rs_free_error.
rs_context* rs_create_context(int api_version, rs_error** error);
void rs_delete_context(rs_context* context, rs_error** error);
int rs_get_device_count(const rs_context* context, rs_error** error);
rs_device* rs_get_device(rs_context* context, int index, rs_error** error);
void rs_enable_stream_preset(rs_device* device, rs_stream stream, rs_preset preset, rs_error** error);
void rs_start_device(rs_device* device, rs_error** error);
void rs_stop_device(rs_device* device, rs_error** error);
void rs_get_stream_intrinsics(const rs_device* device, rs_stream stream, rs_intrinsics* intrin, rs_error** error);
const char* rs_get_error_message(const rs_error* error);
void rs_free_error(rs_error* error);
