#pragma once

#include <cstddef>
#include <cstdint>

namespace vutil {

// Walks 0..n-1 forth and back: for n = 4 successive Next calls give
// 1, 2, 3, 2, 1, 0, 1, 2, ... Over one position it stays at 0.
class BoomerangGenerator
{
public:
    explicit BoomerangGenerator(size_t n);

    int64_t Next();

private:
    uint64_t m_low = 0;
    uint64_t m_high = 0;
    int64_t m_current = 0;
    bool m_descending = false;
};

} // namespace vutil
