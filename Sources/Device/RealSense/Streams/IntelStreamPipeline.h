#pragma once

#include "Sources/Device/RealSense/Simulated/PXCCapture.h"

#include <functional>

class PXCSenseManager;
class IntelSegmentation;

// The plain camera pipeline (streams without face tracking): chooses the
// profiles, enables the streams and starts the sense manager; each step
// hands the current sample on.
class IntelStreamPipeline
{
public:
    using SampleCallback = std::function<void(PXCCapture::Sample&)>;

    IntelStreamPipeline(const int* modeBits, PXCSenseManager* senseManager, IntelSegmentation* segmentation);

    bool Start(PXCCapture::Device* device);
    // Always true.
    bool Stop();
    // When active: the sense manager's current sample, if any, to `callback`.
    void Step(const SampleCallback& callback);
    bool IsActive() const { return m_active; }

private:
    bool m_active = false;
    const int* m_modeBits = nullptr;
    PXCSenseManager* m_senseManager = nullptr;
    IntelSegmentation* m_segmentation = nullptr;
    PXCCapture::Device* m_device = nullptr;
};
