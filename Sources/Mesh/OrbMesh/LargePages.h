#pragma once

#include <cstddef>

namespace vmesh {

// Asks the system to back the whole pages of a large, freshly allocated and
// not yet touched block with large pages, so that filling it takes a few
// page faults instead of one per 4 KiB. Only a hint: nothing changes where
// the system does not offer it, and blocks under a few MiB are left alone.
void AdviseLargePages(void* data, size_t bytes);

} // namespace vmesh
