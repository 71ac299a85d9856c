#pragma once

#include "video/engine/IVideoInfo.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vimage {
class IImage;
class IImageArray;
} // namespace vimage

namespace exportfixtures {

// The sRGB-to-Y'CbCr table of a description, as the pipeline's ".lut"
// files hold it: cell (B << 16) | (G << 8) | R is Y', Cb, Cr. Built once per
// description and test process.
const std::vector<uint8_t>& ForwardTable(const vvideo::ColorDescription& color);
// The Y'CbCr-to-sRGB table the decoding side takes, built once likewise.
const std::vector<uint8_t>& InverseTable(const vvideo::ColorDescription& color);
// A table of the right size that copies each pixel's three bytes to Y, U, V.
const std::vector<uint8_t>& CopyTable();

// Frame `index` of a test clip: bars that move 2 pixels a frame above a
// still colour chart. Every colour edge sits on even coordinates, so the
// 4:2:0 chroma of a block never mixes two colours.
std::shared_ptr<vimage::IImage> Picture(int index, int width, int height);
std::shared_ptr<vimage::IImage> Solid(int width, int height, int bytesPerPixel, uint8_t value);
std::shared_ptr<vimage::IImageArray> Clip(int count, int width, int height);
std::shared_ptr<vimage::IImageArray> ArrayOf(const std::vector<std::shared_ptr<vimage::IImage>>& images);

// PSNR in dB of two BGR images of one size (100 for equal images).
double Psnr(const vimage::IImage& a, const vimage::IImage& b);

// Runs a shell command; its standard output, or fails the test.
std::string Run(const std::string& command);
// ffprobe's stream and format entries of the first video stream, by name
// ("codec_name", "nb_read_frames", "format.duration", ...).
std::map<std::string, std::string> Probe(const std::string& path);
// Presentation indices of the key frames as ffprobe decodes them.
std::vector<int> KeyFrames(const std::string& path);
std::string TempPath(const std::string& name);

} // namespace exportfixtures
