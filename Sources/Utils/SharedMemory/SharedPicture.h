#pragma once

#include "Sources/Utils/SharedMemory/ISharedData.h"

#include <vector>

namespace sharedmemory {

// A channel carrying one picture: its length, width, height, focal length
// and focal length in pixels as text fields, then the picture bytes at 160.
class SharedPicture : public ISharedData
{
public:
    using ISharedData::ISharedData;

    // False for a closed channel or a picture larger than the capacity.
    bool Write(const unsigned char* bytes, unsigned length, int width, int height, double focalLength,
               double focalLengthPx);
    // `bytes` is resized to the stored length; the outputs change only on
    // success.
    bool Read(std::vector<unsigned char>& bytes, unsigned& length, int& width, int& height, double& focalLength,
              double& focalLengthPx);
};

} // namespace sharedmemory
