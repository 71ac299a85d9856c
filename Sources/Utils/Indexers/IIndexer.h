#pragma once

#include <cstddef>
#include <memory>

namespace vutil {

// The index returned for a position outside an indexer.
constexpr size_t kInvalidIndex = static_cast<size_t>(-1);

// Immutable map from a playback position to a frame index. Orders are
// composed by wrapping one indexer in another instead of copying frame
// lists; an indexer never changes once made and may be read from any thread.
class IIndexer
{
public:
    virtual ~IIndexer() = default;
    // The frame index at a position, kInvalidIndex outside the indexer.
    virtual size_t Index(size_t position) const = 0;
    virtual size_t Count() const = 0;
};

using IndexerPtr = std::shared_ptr<IIndexer>;

} // namespace vutil
