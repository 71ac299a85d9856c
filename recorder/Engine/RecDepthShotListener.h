#pragma once

#include "Sources/Device/RecFrame.h"
#include "Sources/Utils/Threads/CriticalLock.h"
#include "recorder/RecFrameData.h"

#include <atomic>
#include <cstdint>

// Keeps a device's latest depth frame together with its colour frame. A
// reader locks before reading the frame set.
class RecDepthShotListener : public RecFrame::INewDataListener
{
public:
    void OnNewData(RecFrame* frame) override;
    int GetCount() const { return mCount.load(); }
    void Lock() { mLock.LockSlow(); }
    void Unlock() { mLock.Unlock(); }
    RecFrameSet& FrameSet() { return mFrameSet; }

private:
    RecFrameSet mFrameSet;
    CriticalLock mLock;
    std::atomic<std::int32_t> mCount{0};
};
