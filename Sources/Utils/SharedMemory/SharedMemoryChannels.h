#pragma once

#include "Sources/Utils/SharedMemory/SharedPicture.h"
#include "Sources/Utils/SharedMemory/SharedString.h"

#include <memory>
#include <mutex>

namespace sharedmemory {

// The process-wide registry of the three channels: pictures "LV" and "SR"
// (semaphore of 2 units, 5000 ms wait) and text "V" (2 units, 120000 ms).
// It builds the channels but opens none. When two channels share a name it
// builds none.
class SharedMemoryChannels
{
public:
    static constexpr int kMaximumCount = 2;
    static constexpr int kPictureTimeoutMs = 5000;
    static constexpr int kTextTimeoutMs = 120000;

    // Made on the first call; the same registry until Release.
    static std::shared_ptr<SharedMemoryChannels> Instance();
    // Lets the registry go; holders of it keep their copy.
    static void Release();

    SharedMemoryChannels(const SharedMemoryNames& pictureLV, const SharedMemoryNames& pictureSR,
                         const SharedMemoryNames& textV);

    // Empty when the channel was not built.
    std::shared_ptr<SharedPicture> PictureLV() const;
    std::shared_ptr<SharedPicture> PictureSR() const;
    std::shared_ptr<SharedString> TextV() const;

private:
    mutable std::mutex m_lvMutex;
    mutable std::mutex m_srMutex;
    mutable std::mutex m_vMutex;
    std::shared_ptr<SharedPicture> m_pictureLV;
    std::shared_ptr<SharedPicture> m_pictureSR;
    std::shared_ptr<SharedString> m_textV;
};

} // namespace sharedmemory
