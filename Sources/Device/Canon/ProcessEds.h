#pragma once

#include "Sources/Device/Canon/Sdk/IEds.h"

#include <memory>

namespace canon {
namespace sdk {

// The process's camera SDK: the software camera, set up from the JSON
// profile the user setting "CanonSdkProfile" names (empty: one built-in
// camera in movie mode). Made on first use; a profile that cannot be read is logged and
// the built-in camera used.
IEds& ProcessEds();
// Replaces the process's SDK (tests, or another SDK layer); null restores
// the default on next use.
void SetProcessEds(std::shared_ptr<IEds> eds);

} // namespace sdk
} // namespace canon
