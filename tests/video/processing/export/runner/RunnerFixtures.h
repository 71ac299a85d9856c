#pragma once

#include "imageprocessing/vimage/IImage.h"
#include "imageprocessing/vimage/IImageArray.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// What the video export tests share: solid frames, the colour tables
// folder of the build tree (each table is generated once per tree), index-
// coded clips written with the ffmpeg tool, and the decoded output read
// back frame by frame.
namespace runnerfixtures {

using Rgb = std::array<uint8_t, 3>;

// Three channels, stored B, G, R.
std::shared_ptr<vimage::IImage> Solid(int width, int height, Rgb colour);
std::shared_ptr<vimage::IImageArray> ArrayOf(const std::vector<std::shared_ptr<vimage::IImage>>& images);

std::string TablesFolder();
// A BT.709 limited-range H.264 clip of 64 x 64 at 30 fps whose frame n has
// the luma base + 8 n and neutral chroma; made once per build tree.
std::string IndexClip(const std::string& name, int frames, int base);

// ffprobe's stream entries of the first video stream ("codec_name",
// "nb_read_frames", ...) and "format.<entry>" for the container's.
std::map<std::string, std::string> Probe(const std::string& path);
// The middle eighth of every frame scaled to 4 x 4 in the pixel format
// ("rgb24", "gray"): the first pixel's bytes of each.
std::vector<std::vector<uint8_t>> DecodeFirstPixels(const std::string& path, const std::string& pixelFormat,
                                                    int channels);
// The index of the colour nearest the pixel.
int Nearest(const std::vector<uint8_t>& pixel, const std::vector<Rgb>& colours);

} // namespace runnerfixtures
