#include "Sources/Utils/Helpers/SequentialFileNamer.h"

#include "Sources/Utils/Helpers/StringUtils.h"

#include <utility>

namespace vutil {

SequentialFileNamer::SequentialFileNamer(std::string prefix, int32_t width, std::string suffix)
    : m_prefix(std::move(prefix)), m_suffix(std::move(suffix)), m_width(width)
{
}

std::string SequentialFileNamer::Next()
{
    const std::string name =
        m_prefix + StringUtils::ZeroPadNumber(static_cast<uint64_t>(m_counter), m_width) + m_suffix;
    ++m_counter;
    return name;
}

} // namespace vutil
