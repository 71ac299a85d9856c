#include "Sources/Utils/BiHashMap/BiHashMap.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

namespace bihash {

std::uint32_t KeyOf(const char* text, std::size_t length)
{
    // The low half of FNV-1a 64: the multiplication's low 32 bits depend
    // only on the low halves of the basis and the prime.
    std::uint32_t key = 0x84222325u;
    for (std::size_t i = 0; i < length; ++i) {
        key ^= static_cast<unsigned char>(text[i]);
        key *= 0x1b3u;
    }
    return key;
}

std::int32_t FindSortedIndex(const std::uint32_t* keys, std::int32_t count, std::uint32_t key, bool& found)
{
    found = false;
    std::int32_t low = 0, high = count;
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        if (keys[middle] == key) {
            found = true;
            return middle;
        }
        if (keys[middle] < key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

bool NameFits(const std::string& name)
{
    if (name.size() <= kMaxNameBytes)
        return true;
    LogHub::Log(QStringLiteral("Serial of %1 bytes refused: at most %2 are kept")
                    .arg(name.size())
                    .arg(kMaxNameBytes),
                false);
    return false;
}

} // namespace bihash
