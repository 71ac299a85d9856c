/*
 * Passes one picture and its measurements through a shared mapping, as five header fields followed
 * by the picture bytes. Write and Read follow the same order: the data mutex first, then the local
 * mutex, released in reverse. That way the local mutex is not held while waiting for the data
 * mutex. Code that takes both must keep this order, or two threads could block each other.
 */
#include "Sources/Utils/SharedMemory/SharedPicture.h"

#include "Sources/Utils/SharedMemory/Diagnostics.h"

#include <limits>

namespace sharedmemory {

namespace {

// The fields start 32 bytes apart, so the text of each must fit in 32 bytes or it runs into the
// next; the last one covers bytes 128 to 159. Writer and reader must agree on these offsets, also
// across processes.
constexpr uint64_t kLengthOffset = 0;
constexpr uint64_t kWidthOffset = 32;
constexpr uint64_t kHeightOffset = 64;
constexpr uint64_t kFocalLengthOffset = 96;
constexpr uint64_t kFocalLengthPxOffset = 128;

// Reads a 64-bit number and accepts it only when it fits an int: 3000000000 is refused instead of
// wrapping to a negative width. On failure the value is left as it was.
bool ReadInt(SharedFileMapping& data, uint64_t offset, int& value)
{
    int64_t parsed = 0;
    if (!data.ReadSigned(offset, parsed) || parsed < std::numeric_limits<int>::min() ||
        parsed > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(parsed);
    return true;
}

} // namespace

bool SharedPicture::Write(const unsigned char* bytes, unsigned length, int width, int height, double focalLength,
                          double focalLengthPx)
{
    if (!DataMutex().Lock())
        return false;
    bool written = false;
    {
        std::lock_guard<std::mutex> lock(LocalMutex());
        // The open state is tested after both locks are taken, because the channel may have been
        // closed during the wait. The size test comes before the first write, so a picture that is
        // too large leaves the stored one untouched.
        if (IsOpenLocked() && CheckSizeLocked(length)) {
            SharedFileMapping& data = Data();
            // The chain stops at the first field that fails, so the picture bytes are copied only
            // after all five header fields are in place.
            if (!data.WriteUnsigned(kLengthOffset, length))
                Report("Cannot write data size.");
            else if (!data.WriteSigned(kWidthOffset, width))
                Report("Cannot write width.");
            else if (!data.WriteSigned(kHeightOffset, height))
                Report("Cannot write height.");
            else if (!data.WriteDouble(kFocalLengthOffset, focalLength))
                Report("Cannot write focalLength.");
            else if (!data.WriteDouble(kFocalLengthPxOffset, focalLengthPx))
                Report("Cannot write focalLengthPx.");
            else
                written = data.WriteBytes(kHeaderSize, bytes, length);
        }
    }
    // Every branch above must reach this line; an early return would keep the data mutex held and
    // block the next reader or writer.
    DataMutex().Unlock();
    return written;
}

bool SharedPicture::Read(std::vector<unsigned char>& bytes, unsigned& length, int& width, int& height,
                         double& focalLength, double& focalLengthPx)
{
    if (!DataMutex().Lock())
        return false;
    bool read = false;
    {
        std::lock_guard<std::mutex> lock(LocalMutex());
        if (IsOpenLocked()) {
            SharedFileMapping& data = Data();
            uint64_t storedLength = 0;
            int storedWidth = 0;
            int storedHeight = 0;
            double storedFocal = 0.0;
            double storedFocalPx = 0.0;
            if (!data.ReadUnsigned(kLengthOffset, storedLength))
                Report("Cannot read data size.");
            else if (!ReadInt(data, kWidthOffset, storedWidth))
                Report("Cannot read width.");
            else if (!ReadInt(data, kHeightOffset, storedHeight))
                Report("Cannot read height.");
            else if (!data.ReadDouble(kFocalLengthOffset, storedFocal))
                Report("Cannot read focalLength.");
            else if (!data.ReadDouble(kFocalLengthPxOffset, storedFocalPx))
                Report("Cannot read focalLengthPx.");
            // The stored length is bounded by the capacity before anything
            // is allocated for it.
            else if (CheckSizeLocked(storedLength)) {
                std::vector<unsigned char> picture(static_cast<size_t>(storedLength));
                if (data.ReadBytes(kHeaderSize, picture.data(), storedLength)) {
                    // The outputs are assigned only here, after the last read has succeeded; until
                    // then all values sit in locals.
                    bytes.swap(picture);
                    length = static_cast<unsigned>(storedLength);
                    width = storedWidth;
                    height = storedHeight;
                    focalLength = storedFocal;
                    focalLengthPx = storedFocalPx;
                    read = true;
                }
            }
        }
    }
    DataMutex().Unlock();
    return read;
}

} // namespace sharedmemory
