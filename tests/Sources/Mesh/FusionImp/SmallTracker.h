#pragma once

// A small depth tracker on this machine's OpenCL device (PoCL in CI), for the
// tests of code that stores or restores one.
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"

#include <QBuffer>
#include <QByteArray>

#include <memory>

namespace smalltracker {

// The settings must be loaded first: the device choice reads them.
inline bool InitFusionLayer()
{
    if (!InitCLUtils(CLUtils::Handle()))
        return false;
    CLUtils& cl = CLUtils::Instance();
    return cl.LoadProgramsFromBinaries() || cl.LoadProgramsFromPackedSources();
}

inline void ReleaseFusionLayer() { ReleaseCLUtils(CLUtils::Handle()); }

// 32 x 24 frames into a 16³ volume of 0.4 m, reset at a pose off the
// identity; null when the device refuses it.
inline std::unique_ptr<FusionTracker> MakeSmallTracker()
{
    auto tracker = std::make_unique<FusionTracker>();
    if (!tracker->Init(nullptr, 32, 24, 16, 16, 16, {0.4f, 0.4f, 0.4f}))
        return nullptr;
    tracker->SetIntrinsics(26.25f, 26.25f, 16.0f, 12.0f);
    tracker->SetInitialPose({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.2f, 0.2f, -0.3f, 1});
    tracker->Reset(false);
    return tracker;
}

// The tracker's state stream; empty when it cannot be written.
inline QByteArray StateOf(FusionTracker& tracker)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !tracker.WriteState(&buffer))
        return {};
    buffer.close();
    return bytes;
}

} // namespace smalltracker
