#include "Sources/Utils/vpack/FirstSubpack.h"

namespace vpack {

void SplitFirstSubpack(const std::vector<int32_t>& list, int32_t start, int32_t count,
                       std::vector<int32_t>& first, std::vector<int32_t>& rest)
{
    first.clear();
    rest.clear();
    const int64_t n = static_cast<int64_t>(list.size());
    if (n == 0 || count <= 0) {
        rest = list;
        return;
    }
    if (count >= n) {
        first = list;
        return;
    }
    // The screens pass -1 when the content has no display order.
    const int64_t s = (start < 0 || start >= n) ? 0 : start;
    const double step = static_cast<double>(n) / count;
    int64_t target = s;
    double e = static_cast<double>(s);
    for (int64_t i = 0; i < n; ++i) {
        const int64_t position = (i + s) % n;
        if (position == target && static_cast<int64_t>(first.size()) < count) {
            first.push_back(list[position]);
            e += step;
            target = static_cast<int64_t>(e) % n;
        } else {
            rest.push_back(list[position]);
        }
    }
}

} // namespace vpack
