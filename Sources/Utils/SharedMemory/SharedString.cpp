/*
 * Passes one byte string through a shared mapping, as a length field followed by the bytes. Write
 * and Read take the data mutex before the local one, and both must go on to the final unlock, so
 * no branch in between returns.
 */
#include "Sources/Utils/SharedMemory/SharedString.h"

#include "Sources/Utils/SharedMemory/Diagnostics.h"

namespace sharedmemory {

namespace {

constexpr uint64_t kLengthOffset = 0;
// Leaves 32 bytes for the text of the length.
constexpr uint64_t kTextOffset = 32;

} // namespace

bool SharedString::Write(const std::string& text)
{
    if (!DataMutex().Lock())
        return false;
    bool written = false;
    {
        std::lock_guard<std::mutex> lock(LocalMutex());
        // Tested before the length is written, so a text that is too long leaves the stored one
        // untouched.
        if (IsOpenLocked() && CheckSizeLocked(text.size())) {
            // The length alone marks the end of the text, so zero bytes inside it survive.
            if (!Data().WriteUnsigned(kLengthOffset, text.size()))
                Report("Cannot write data size.");
            else
                written = Data().WriteBytes(kTextOffset, text.data(), text.size());
        }
    }
    DataMutex().Unlock();
    return written;
}

bool SharedString::Read(std::string& text)
{
    if (!DataMutex().Lock())
        return false;
    bool read = false;
    {
        std::lock_guard<std::mutex> lock(LocalMutex());
        if (IsOpenLocked()) {
            uint64_t length = 0;
            if (!Data().ReadUnsigned(kLengthOffset, length)) {
                Report("Cannot read data size.");
            } else if (CheckSizeLocked(length)) {
                // Bounded by the capacity above before the string grows.
                std::string stored(static_cast<size_t>(length), '\0');
                if (Data().ReadBytes(kTextOffset, &stored[0], length)) {
                    text.swap(stored);
                    read = true;
                }
            }
        }
    }
    DataMutex().Unlock();
    return read;
}

} // namespace sharedmemory
