#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace stlimport {

struct PageRange
{
    const void* data = nullptr;
    size_t bytes = 0;
};

// Faults the whole pages of each range in, writable, spread over all cores.
// A fresh block of many MiB otherwise takes its page faults (and the
// system's zeroing of every page) on the one thread that first writes it.
// The contents do not change; where the system cannot do it, nothing
// happens and the first write faults the pages in as usual.
void PrefaultPages(const std::vector<PageRange>& ranges);

// Runs work on the calling thread while the other cores fault the ranges'
// pages in, last pieces first: work writing the same pages from their start
// meets the faulted ones halfway instead of taking every fault itself.
// On threads workers (0: one per core). Returns what work returned.
bool RunWhileFaulting(const std::vector<PageRange>& ranges, const std::function<bool()>& work, unsigned threads = 0);

} // namespace stlimport
