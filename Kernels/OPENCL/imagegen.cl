// Grey preview images of a vertex and normal map, optionally tinted.
#include "fusion_volume_math.h"

#define IMAGE_PIXEL(cols, rows)                                                                                        \
    const int x = get_group_id(0) * 32 + get_local_id(0), y = get_group_id(1) * 8 + get_local_id(1);                   \
    if (x >= (cols) || y >= (rows))                                                                                    \
        return;                                                                                                        \
    __global uchar* pixel = (__global uchar*)(dst + y * dstStep + x);

__kernel void generateImage(int stride, int cols, int rows, __global const float* vmap, __global const float* nmap,
                            int dstStep, __global uchar4* dst, float3 lightPos)
{
    IMAGE_PIXEL(cols, rows)
    fk_generate_image(stride, rows, vmap, nmap, pixel, fk_vec(lightPos.x, lightPos.y, lightPos.z), 0,
                      fk_vec(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, x, y);
}

__kernel void generateImageWithColoringDist(int stride, int cols, int rows, __global const float* vmap,
                                            __global const float* nmap, int dstStep, __global uchar4* dst,
                                            float3 lightPos, float3 camPos, float4 distances)
{
    IMAGE_PIXEL(cols, rows)
    fk_generate_image(stride, rows, vmap, nmap, pixel, fk_vec(lightPos.x, lightPos.y, lightPos.z), 1,
                      fk_vec(camPos.x, camPos.y, camPos.z), distances.x, distances.y, distances.z, distances.w, 0.0f,
                      0.0f, 0.0f, -1.0f, x, y);
}

__kernel void generateImageWithColoringDistAndLevels(int stride, int cols, int rows, __global const float* vmap,
                                                     __global const float* nmap, int dstStep, __global uchar4* dst,
                                                     float3 lightPos, float3 camPos, float4 distances, float4 levels)
{
    IMAGE_PIXEL(cols, rows)
    fk_generate_image(stride, rows, vmap, nmap, pixel, fk_vec(lightPos.x, lightPos.y, lightPos.z), 2,
                      fk_vec(camPos.x, camPos.y, camPos.z), distances.x, distances.y, distances.z, distances.w,
                      levels.x, levels.y, levels.z, levels.w, x, y);
}
