#pragma once

// The sharpening step, shared word for word by the OpenCL kernel (as text)
// and the CPU reference: the laplacian is the sum of the eight neighbours
// minus eight times the centre; the result is the centre minus the
// laplacian times the amount, rounded and clamped to a byte.
#define VELMORA_SHARPEN_MATH                                                                                 \
    static inline float SharpenChannel(int centre, int neighbourSum, float amount)                          \
    {                                                                                                        \
        const float laplacian = (float)(neighbourSum - 8 * centre);                                          \
        const float scaled = amount * laplacian;                                                             \
        return (float)centre - scaled;                                                                       \
    }                                                                                                        \
    static inline int SharpenToByte(float value)                                                             \
    {                                                                                                        \
        return value <= 0.0f ? 0 : (value >= 255.0f ? 255 : (int)(value + 0.5f));                           \
    }

#define VELMORA_TEXT_OF(...) #__VA_ARGS__
#define VELMORA_TEXT(x) VELMORA_TEXT_OF(x)
