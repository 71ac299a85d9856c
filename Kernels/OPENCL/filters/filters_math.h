// Shared helpers of the GPU filter kernels: image addressing and bounds.
#ifndef FILTERS_MATH_H
#define FILTERS_MATH_H

// Whether the work-item lies on the image (the launch is rounded up to whole
// work-groups, so the last groups reach past the edges).
inline bool FilterInside(int x, int y, int width, int height)
{
    return x < width && y < height;
}

// Byte offset of pixel (x, y) in a row-padded image.
inline int FilterPixelOffset(int x, int y, int stride, int channels)
{
    return y * stride + x * channels;
}

// Copies one pixel's bytes from input to output unchanged.
inline void FilterCopyPixel(__global const uchar* input, __global uchar* output, int offset, int channels)
{
    for (int c = 0; c < channels; ++c)
        output[offset + c] = input[offset + c];
}

#endif
