#pragma once

#include "Sources/Utils/Indexers/IIndexer.h"

#include <cstddef>

namespace revidovuz {

// The order an export plays n processed frames in: forward and back when
// boomerang, turned to begin at the start offset, then reversed keeping
// that first frame first. Empty for n = 0.
vutil::IndexerPtr MakePlaybackOrder(size_t n, size_t startOffset, bool boomerang, bool reverse);

// Whether MakePlaybackOrder gives anything other than 0..n-1.
bool ChangesOrder(size_t startOffset, bool boomerang, bool reverse);

} // namespace revidovuz
