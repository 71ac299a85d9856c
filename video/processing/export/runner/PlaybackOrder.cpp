#include "video/processing/export/runner/PlaybackOrder.h"

#include "Sources/Utils/Indexers/Indexers.h"

namespace revidovuz {

bool ChangesOrder(size_t startOffset, bool boomerang, bool reverse)
{
    return boomerang || startOffset != 0 || reverse;
}

vutil::IndexerPtr MakePlaybackOrder(size_t n, size_t startOffset, bool boomerang, bool reverse)
{
    vutil::IndexerPtr order = vutil::MakeIdentityIndexer(n);
    if (order && boomerang)
        order = vutil::MakeBoomerangIndexer(order);
    // The offset counts in the order as it now is, so a start in the
    // backward half of a boomerang stays where it was asked for.
    if (order && startOffset != 0)
        order = vutil::MakeOffsetIndexer(order, startOffset % order->Count());
    if (order && reverse)
        order = vutil::MakeReverseIndexer(order, true);
    return order;
}

} // namespace revidovuz
