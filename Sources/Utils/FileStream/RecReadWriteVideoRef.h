#pragma once

#include "Sources/Utils/FileStream/RecReadWriteShot.h"

#include "Sources/Utils/Threads/CriticalLock.h"

// Video shots ("VideoShots\<stamp>.3dvideo"): written frame by frame as the
// devices deliver them (each frame set freed once written), read back one
// frame at a time.
class RecReadWriteVideoRef : public RecReadWriteShot
{
public:
    using RecReadWriteShot::RecReadWriteShot;
    using RecReadWriteShot::WriteDeviceFrames;

    void MakeFileName() override;
    bool ReadFrame(int frameIndex) override;
    bool ReadDeviceFrame(BiString identifier, int frameIndex) override;
    bool WriteNextDeviceFrame(IRecDevice& device) override;
    bool BeginRead() override { return false; }
    bool WriteDeviceFrames(IRecDevice&) override { return false; }

private:
    CriticalLock m_lock;
};
