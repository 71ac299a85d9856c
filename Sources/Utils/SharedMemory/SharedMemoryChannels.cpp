/*
 * Keeps one process-wide set of two picture channels and one text channel. Instance builds the set
 * on first use and Release drops it, both under the same mutex. The constructor reports invalid
 * names instead of throwing and leaves null pointers, which the accessors hand on, so callers must
 * check what they get.
 */
#include "Sources/Utils/SharedMemory/SharedMemoryChannels.h"

#include "Sources/Utils/SharedMemory/Diagnostics.h"

#include <stdexcept>

namespace sharedmemory {

namespace {

std::mutex& InstanceMutex()
{
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<SharedMemoryChannels>& InstanceSlot()
{
    static std::shared_ptr<SharedMemoryChannels> instance;
    return instance;
}

} // namespace

std::shared_ptr<SharedMemoryChannels> SharedMemoryChannels::Instance()
{
    std::lock_guard<std::mutex> lock(InstanceMutex());
    auto& instance = InstanceSlot();
    if (!instance) {
        instance = std::make_shared<SharedMemoryChannels>(SharedMemoryNames::ForPrefix("LV"),
                                                          SharedMemoryNames::ForPrefix("SR"),
                                                          SharedMemoryNames::ForPrefix("V"));
    }
    return instance;
}

void SharedMemoryChannels::Release()
{
    std::lock_guard<std::mutex> lock(InstanceMutex());
    // Only the slot lets go: callers that still hold the set keep it alive, and the next Instance
    // builds a new one.
    InstanceSlot().reset();
}

SharedMemoryChannels::SharedMemoryChannels(const SharedMemoryNames& pictureLV, const SharedMemoryNames& pictureSR,
                                           const SharedMemoryNames& textV)
{
    if (pictureLV.SharesAnyWith(pictureSR) || textV.SharesAnyWith(pictureLV) || textV.SharesAnyWith(pictureSR)) {
        Report("Incorrect shared memory names");
        return;
    }
    try {
        m_pictureLV = std::make_shared<SharedPicture>(pictureLV, kMaximumCount, kPictureTimeoutMs);
        m_pictureSR = std::make_shared<SharedPicture>(pictureSR, kMaximumCount, kPictureTimeoutMs);
        m_textV = std::make_shared<SharedString>(textV, kMaximumCount, kTextTimeoutMs);
    } catch (const std::invalid_argument& error) {
        // Pointers assigned before the throw stay set: if the text channel fails, both pictures
        // remain.
        Report(std::string("Invalid argument: ") + error.what());
    }
}

std::shared_ptr<SharedPicture> SharedMemoryChannels::PictureLV() const
{
    // The lock covers only the copying of the pointer; a caller that keeps the copy keeps the
    // channel alive after Release.
    std::lock_guard<std::mutex> lock(m_lvMutex);
    return m_pictureLV;
}

std::shared_ptr<SharedPicture> SharedMemoryChannels::PictureSR() const
{
    std::lock_guard<std::mutex> lock(m_srMutex);
    return m_pictureSR;
}

std::shared_ptr<SharedString> SharedMemoryChannels::TextV() const
{
    std::lock_guard<std::mutex> lock(m_vMutex);
    return m_textV;
}

} // namespace sharedmemory
