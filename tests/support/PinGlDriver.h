#pragma once

#include <dlfcn.h>

#include "tests/support/AddressSanitizerBuild.h"

namespace velmoratest {

// Mesa unloads its OpenGL driver when the display closes; what the driver
// leaves at exit then has no name, and the leak checker's suppressions
// (tests/support/lsan.supp) cannot match it. Sanitizer builds keep it loaded.
inline void PinGlDriverForLeakChecks()
{
#if defined(VELMORA_TEST_ADDRESS_SANITIZER)
    ::dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
#endif
}

} // namespace velmoratest
