#pragma once

#include "Sources/Utils/SharedMemory/ISharedData.h"

#include <string>

namespace sharedmemory {

// A channel carrying one byte string: its length as a text field, then the
// bytes at 32 (no terminating zero).
class SharedString : public ISharedData
{
public:
    using ISharedData::ISharedData;

    bool Write(const std::string& text);
    // `text` is replaced only on success.
    bool Read(std::string& text);
};

} // namespace sharedmemory
