// The per-pixel arithmetic of the GPU filter kernels. The same text is
// compiled by OpenCL (inlined into the program) and by the CPU reference,
// so both produce the same bytes. Pixels are bytes in the order blue,
// green, red (alpha); a fourth byte passes through unchanged.
#ifndef FILTERS_MATH_H
#define FILTERS_MATH_H

#ifdef __OPENCL_VERSION__
#define FILTER_GLOBAL __global
#else
#define FILTER_GLOBAL
typedef unsigned char uchar;
#endif

// The look-up-table kernels, by the tables and steps they apply.
#define FILTER_LUT 0
#define FILTER_LUT_LUT 1
#define FILTER_LUT_SV 2
#define FILTER_LUT_SV_LUT 3

// Whether the work-item lies on the image (the launch is rounded up to whole
// work-groups, so the last groups reach past the edges).
static inline bool FilterInside(int x, int y, int width, int height)
{
    return x < width && y < height;
}

// Byte offset of pixel (x, y) in a row-padded image.
static inline int FilterPixelOffset(int x, int y, int stride, int channels)
{
    return y * stride + x * channels;
}

// A signed 32-bit little-endian value at any byte position.
static inline int FilterReadInt(FILTER_GLOBAL const uchar* bytes)
{
    return (int)((unsigned int)bytes[0] | ((unsigned int)bytes[1] << 8) | ((unsigned int)bytes[2] << 16)
                 | ((unsigned int)bytes[3] << 24));
}

static inline int FilterClampByte(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// n / d rounded to the nearest integer, halves away from zero (d > 0).
static inline int FilterDivRound(int n, int d)
{
    return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}

// One table of three planes (red, green, blue) on the bytes blue, green, red.
static inline void FilterLookUp(FILTER_GLOBAL const uchar* table, int* bgr)
{
    bgr[0] = table[512 + bgr[0]];
    bgr[1] = table[256 + bgr[1]];
    bgr[2] = table[bgr[2]];
}

// Integer luma (Rec. 601 weights in 1/256ths).
static inline int FilterLuma(const int* bgr)
{
    return (29 * bgr[0] + 150 * bgr[1] + 77 * bgr[2] + 128) >> 8;
}

// Saturation moves each colour byte from the pixel's luma by amount/100 of
// its distance; vibrance does the same on the result, weighted by how little
// colour the pixel has (1 - chroma / 255). Amounts run -100..100.
static inline void FilterSaturationVibrance(int* bgr, int saturation, int vibrance)
{
    int luma = FilterLuma(bgr);
    for (int c = 0; c < 3; ++c) {
        const int distance = bgr[c] - luma;
        bgr[c] = FilterClampByte(bgr[c] + FilterDivRound(distance * saturation, 100));
    }
    luma = FilterLuma(bgr);
    const int high = max(max(bgr[0], bgr[1]), bgr[2]);
    const int low = min(min(bgr[0], bgr[1]), bgr[2]);
    const int weight = vibrance * (255 - (high - low));
    for (int c = 0; c < 3; ++c) {
        const int distance = bgr[c] - luma;
        bgr[c] = FilterClampByte(bgr[c] + FilterDivRound(distance * weight, 100 * 255));
    }
}

// One pixel of a look-up-table kernel. The parameter bytes are the first
// table, the second table when the kernel has one, and the two amounts
// when it has the saturation and vibrance step.
static inline void FilterColourPixel(FILTER_GLOBAL const uchar* input, FILTER_GLOBAL const uchar* parameters,
                                     FILTER_GLOBAL uchar* output, int offset, int channels, int kind)
{
    int bgr[3] = {input[offset], input[offset + 1], input[offset + 2]};
    FilterLookUp(parameters, bgr);
    if (kind == FILTER_LUT_SV || kind == FILTER_LUT_SV_LUT) {
        FILTER_GLOBAL const uchar* amounts = parameters + (kind == FILTER_LUT_SV ? 768 : 1536);
        FilterSaturationVibrance(bgr, FilterReadInt(amounts), FilterReadInt(amounts + 4));
    }
    if (kind == FILTER_LUT_LUT || kind == FILTER_LUT_SV_LUT)
        FilterLookUp(parameters + 768, bgr);
    for (int c = 0; c < 3; ++c)
        output[offset + c] = (uchar)bgr[c];
    if (channels == 4)
        output[offset + 3] = input[offset + 3];
}

// The sharpening step: the laplacian is the sum of the eight neighbours
// minus eight times the centre; the result is the centre minus the
// laplacian times the weight, rounded and clamped to a byte.
static inline float SharpenChannel(int centre, int neighbourSum, float weight)
{
    const float laplacian = (float)(neighbourSum - 8 * centre);
    const float scaled = weight * laplacian;
    return (float)centre - scaled;
}

static inline int SharpenToByte(float value)
{
    return value <= 0.0f ? 0 : (value >= 255.0f ? 255 : (int)(value + 0.5f));
}

// One pixel of "ApplySharpness": the weight is the amount (0..100) / 100;
// neighbours outside the image repeat the edge pixel.
static inline void FilterSharpenPixel(FILTER_GLOBAL const uchar* input, FILTER_GLOBAL const uchar* parameters,
                                      FILTER_GLOBAL uchar* output, int x, int y, int width, int height, int stride,
                                      int channels)
{
    const float weight = (float)FilterReadInt(parameters) / 100.0f;
    const int offset = FilterPixelOffset(x, y, stride, channels);
    for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0)
                    continue;
                const int sx = clamp(x + dx, 0, width - 1);
                const int sy = clamp(y + dy, 0, height - 1);
                sum += input[FilterPixelOffset(sx, sy, stride, channels) + c];
            }
        output[offset + c] = (uchar)SharpenToByte(SharpenChannel(input[offset + c], sum, weight));
    }
    if (channels == 4)
        output[offset + 3] = input[offset + 3];
}

#endif
