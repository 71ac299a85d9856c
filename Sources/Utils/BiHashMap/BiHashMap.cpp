/*
 * Does the parts of the table that do not depend on the record type: hashing a text, searching the
 * sorted keys and refusing overlong names. The refusal reporter is shared by the whole process
 * under one mutex.
 */
#include "Sources/Utils/BiHashMap/BiHashMap.h"

#include <mutex>
#include <utility>

namespace bihash {

namespace {

std::mutex& ReporterMutex()
{
    static std::mutex mutex;
    return mutex;
}

RefusalReporter& InstalledReporter()
{
    static RefusalReporter reporter;
    return reporter;
}

void ReportRefusal(const std::string& line)
{
    // The reporter is copied under the lock and called after its release, so it may itself install
    // another reporter without deadlock.
    RefusalReporter reporter;
    {
        std::lock_guard<std::mutex> lock(ReporterMutex());
        reporter = InstalledReporter();
    }
    if (reporter)
        reporter(line);
}

} // namespace

void SetRefusalReporter(RefusalReporter reporter)
{
    std::lock_guard<std::mutex> lock(ReporterMutex());
    InstalledReporter() = std::move(reporter);
}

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
    // In keys 10, 20, 30 a search for 25 ends at 2, where an insertion keeps the order; with no
    // keys the loop is skipped and 0 returned.
    return low;
}

bool NameFits(const std::string& name)
{
    if (name.size() <= kMaxNameBytes)
        return true;
    ReportRefusal("Serial of " + std::to_string(name.size()) + " bytes refused: at most " +
                  std::to_string(kMaxNameBytes) + " are kept");
    return false;
}

} // namespace bihash
