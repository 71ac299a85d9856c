#pragma once

#include <algorithm>
#include <cstdint>

namespace netpacket {

// How long a writer waits for a byte block of n bytes to leave: 300 ms per
// whole percent of the largest block, never below the ordinary 10 ms. Whole
// percents keep small blocks from paying for a size they do not have.
constexpr std::int64_t ByteBlockWaitMs(std::int64_t bytes)
{
    return std::max<std::int64_t>(10, (bytes * 100 / 102400000) * 300);
}

} // namespace netpacket
