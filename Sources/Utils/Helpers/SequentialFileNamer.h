#pragma once

#include <cstdint>
#include <string>

namespace vutil {

// Names frame files prefix + counter + suffix, the counter zero-filled to
// width digits and starting at 0: "img_0000.jpg", "img_0001.jpg", ...
class SequentialFileNamer
{
public:
    SequentialFileNamer(std::string prefix, int32_t width, std::string suffix);

    // The next name; each call advances the counter.
    std::string Next();

private:
    std::string m_prefix;
    std::string m_suffix;
    int32_t m_width;
    int64_t m_counter = 0;
};

} // namespace vutil
