#pragma once

#include <string>

namespace sharedmemory {

// Channels report every problem as one line on Qt's debug stream and
// nowhere else.
void Report(const std::string& line);
void Report(const std::string& text, long code);

} // namespace sharedmemory
