#pragma once

#include "Sources/Device/RealSense/Simulated/PXCSenseManager.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <functional>
#include <vector>

// The range alerts of the segmentation module, written to the log.
class SegHandler : public PXC3DSeg::AlertHandler
{
public:
    void OnAlert(const PXC3DSeg::AlertData& data) override { OnAlert(data.label); }
    // Label 0 in range, 1 too close, 2 too far; other labels log nothing.
    void OnAlert(int label);
    // The line logged for a label; null for labels without one.
    static const char* AlertText(int label);
};

// The person/background separation of the Intel camera: turns each segmented
// image into a black-and-white mask and, with background replacement, puts
// the person seen by the colour camera over a stored background.
class IntelSegmentation
{
public:
    IntelSegmentation() = default;
    IntelSegmentation(const IntelSegmentation&) = delete;
    IntelSegmentation& operator=(const IntelSegmentation&) = delete;

    using ImageCallback = std::function<void(PXCImage*)>;

    bool IsEnabled() const { return m_enabled; }
    // Enables the module on the sense manager and subscribes to its alerts;
    // a refusal is logged and leaves segmentation off.
    void Enable(PXCSenseManager* senseManager);
    void Disable()
    {
        m_enabled = false;
        m_module = nullptr;
    }
    // The frame's segmented image as a mask, handed to `callback`.
    void Step(const ImageCallback& callback);

    // Colour over background into `dst` (R, G, B per pixel): where any of
    // the mask's three bytes is non-zero the colour pixel (B, G, R, A) is
    // written, elsewhere the background's. False and `dst` untouched without
    // a background, mask or colour, or when the background is smaller than
    // the image.
    bool Compose(const int size[2], const uint8_t* colour, const uint8_t* mask, uint8_t* dst);
    // Keeps a copy of `len` bytes of B, G, R, A pixels at colour size.
    void SetBackground(const void* bytes, size_t len);
    // Whether the last composition put any colour pixel through.
    bool IsPersonVisible() const;

    // Rewrites an RGB32 image in place: alpha 255 -> white, any other alpha
    // -> black (alpha kept). True when any pixel had a non-zero alpha.
    static bool MaskAndDetect(PXCImage* image);
    // The same on raw rows `pitch` bytes apart.
    static bool MaskRows(uint8_t* pixels, int width, int height, int pitch);

    SegHandler& Handler() { return m_handler; }

private:
    bool m_enabled = false;
    PXC3DSeg* m_module = nullptr;
    bool m_personVisible = false;
    std::vector<uint8_t> m_background;
    bool m_hasBackground = false;
    std::mutex m_backgroundLock;
    mutable std::mutex m_visibleLock;
    SegHandler m_handler;
};
