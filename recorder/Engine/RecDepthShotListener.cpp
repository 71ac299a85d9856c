/*
 * Stores the newest depth frame with its owner's colour frame under a lock, counting the stored
 * pairs.
 */
#include "recorder/Engine/RecDepthShotListener.h"

#include "Sources/Device/IRecDevice.h"

void RecDepthShotListener::OnNewData(RecFrame* frame)
{
    // While a reader holds the lock the new frame is dropped, so the device's thread does not
    // wait.
    if (!mLock.TryLock())
        return;
    if (frame->Info().PixelType() == RecFrameInfo::Depth16) {
        // The frame is locked for its listeners: read it directly.
        mFrameSet.depth.Assign(frame->Data().data(), static_cast<int>(frame->Data().size()), frame->Info());
        if (IRecDevice* device = frame->Owner())
            mFrameSet.color.AssignFromFrame(device->GetColorFrame());
        ++mCount;
    }
    mLock.Unlock();
}
