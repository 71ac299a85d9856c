#pragma once

#include "imageprocessing/vimagecodecs/IImageDecoder.h"
#include "imageprocessing/vimagecodecs/IImageEncoder.h"

#include <map>
#include <string>

namespace vimage {

// By lower-cased extension without a dot: "jpg"/"jpeg" the JPEG decoder,
// "png" the PNG decoder, "raw" the raw decoder; empty otherwise.
std::shared_ptr<IImageDecoder> CreateDecoder(const char* extension);
// "jpg"/"jpeg": the libjpeg encoder with "quality" (100 when absent),
// "optimize" > 0 and "progressive" > 0; "png": compression level 1 whatever
// the map holds; "raw": the raw encoder; empty otherwise.
std::shared_ptr<IImageEncoder> CreateEncoder(const char* extension, const std::map<std::string, int>& parameters);

// Opens the file read-only and decodes all of it; empty when it does not
// open or decode, or without a decoder.
std::shared_ptr<IImage> LoadImage(const std::string& path, std::shared_ptr<IImageDecoder> decoder);
// Opens the file for writing (truncated) and encodes into it; true when any
// byte was written.
bool SaveImage(std::shared_ptr<IImage> image, const std::string& path, std::shared_ptr<IImageEncoder> encoder);

} // namespace vimage
