#pragma once

#include "Sources/Device/Canon/Sdk/EdsTypes.h"

namespace canon {
namespace sdk {

// The constant name of an SDK result code for log lines; the whole 32-bit
// code is matched. "[unrecognized EdsError]" for codes without a name.
const char* EdsErrorName(EdsError code);

} // namespace sdk
} // namespace canon
