#pragma once

#include <cstddef>

namespace vvideo {

// Moves a colour table onto large pages in the background. The look-ups of
// one frame hop between thousands of the table's small pages, more than the
// address cache holds, so each hop waits for a page-table walk; on 2 MB
// pages the table needs two dozen entries. The move copies the pages and
// never changes a byte; where the kernel cannot do it, nothing happens.
namespace tablepages {

// Queues the move of [data, data + size); returns at once.
void MoveToLargePages(const void* data, size_t size);
// Drops a queued move of data, or waits for one under way, so that the
// memory can be freed.
void Forget(const void* data);

} // namespace tablepages
} // namespace vvideo
