/*
 * Steps an index between two bounds, keeping position and direction from call to call.
 */
#include "Sources/Utils/Indexers/BoomerangGenerator.h"

#include <algorithm>

namespace vutil {

// The zero test keeps n - 1 from wrapping.
BoomerangGenerator::BoomerangGenerator(size_t n) : m_high(n == 0 ? 0 : n - 1) {}

int64_t BoomerangGenerator::Next()
{
    if (m_low == m_high)
        return m_current;
    const int64_t low = static_cast<int64_t>(m_low);
    const int64_t high = static_cast<int64_t>(m_high);
    // The turn comes before the step, so an end is given once: at 3 with n = 4 the next value is
    // 2.
    if ((m_descending && m_current <= low) || (!m_descending && m_current >= high)) {
        m_current = std::clamp(m_current, low, high);
        m_descending = !m_descending;
    }
    m_current += m_descending ? -1 : 1;
    return m_current;
}

} // namespace vutil
