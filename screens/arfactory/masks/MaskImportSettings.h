#pragma once

#include "imageprocessing/vexaprocess/ComplexActionArray.h"
#include "imageprocessing/vimage/IImageArray.h"
#include "Sources/Utils/vstreams/IStream.h"

#include <cstdint>
#include <memory>

// Where the imported masks go in the session's unprocessed frames: the
// frames' size, the crop the export cut out of them (left and top as
// fractions of size - 1, width and height as fractions of the size), and
// the processing profile whose "transform" member says how the exported
// frames were turned, flipped and shifted. Only the profile's text is read.
struct MaskImportSettings
{
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    double cropX = 0.0;
    double cropY = 0.0;
    double cropWidth = 1.0;
    double cropHeight = 1.0;
    vexaprocess::ProcessingProfile pipeline;
};

// What the hologram interactor hands to a mask import.
struct MaskImporterParams
{
    std::shared_ptr<vimage::IImageArray> frames; // the unprocessed frames, one per mask
    std::shared_ptr<vstreams::IStream> output;   // open; receives the mask container
    MaskImportSettings settings;
};

// The crop of the settings in frame pixels, truncated toward zero; false
// when it is empty or leaves the frame.
struct MaskCropPixels
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};
bool ComputeMaskCrop(const MaskImportSettings& settings, MaskCropPixels& crop);
