#pragma once

#include "imageprocessing/vimage/IImageArray.h"

#include <cstddef>
#include <memory>

namespace orbsession {
class Photo3DSessionHandler;
}

// The session's frames as the image viewer shows them (background, brush
// strokes, crop, turn, flip, shift and optionally the colour filter), with
// or without a mask per frame, built lazily over the process-wide
// image-processing engine: no image is computed until it is read.
struct HologramSourceFlags
{
    bool withFilter = true; // run the colour filter of the engine's settings
    bool withMasks = true;  // attach a mask to every frame as its alpha
};

// Empty without a session, without frames, or when the masks cannot be
// made or do not match the frames in number.
std::shared_ptr<vimage::IImageArray> BuildSessionImages(
    const std::shared_ptr<orbsession::Photo3DSessionHandler>& session, const HologramSourceFlags& flags);
// The processed frames by capture index; only withFilter counts. Empty
// when the engine holds no frame.
std::shared_ptr<vimage::IImageArray> BuildProcessedFrames(const HologramSourceFlags& flags);
// The session's stored user masks processed like the frames, or else one
// fully kept mask per frame of frame 0's size. Empty without frames.
std::shared_ptr<vimage::IImageArray> BuildSessionMasks(
    const std::shared_ptr<orbsession::Photo3DSessionHandler>& session,
    const std::shared_ptr<vimage::IImageArray>& frames);
// Stored masks through the frames' crop, turn, flip, shift and brush
// strokes over a black background, as one-channel images.
std::shared_ptr<vimage::IImageArray> ProcessUserMasks(const std::shared_ptr<vimage::IImageArray>& masks);
// `count` entries of one shared one-channel image, every byte 255. Empty
// for a non-positive size or no count.
std::shared_ptr<vimage::IImageArray> BuildWhiteMasks(int width, int height, size_t count);
