#pragma once

#include <dlfcn.h>

#include "tests/support/AddressSanitizerBuild.h"

namespace velmoratest {

// Mesa unloads its OpenGL driver when the display closes. What the driver
// leaves at exit then has no name, and the leak checker's suppressions
// (tests/support/lsan.supp) cannot match it; and ThreadSanitizer can no
// longer say which library a frame of the driver's in a later report
// belongs to. Sanitizer builds keep it loaded.
inline void PinGlDriverForSanitizers()
{
#if defined(VELMORA_TEST_ADDRESS_SANITIZER) || defined(VELMORA_TEST_THREAD_SANITIZER)
    ::dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
#endif
}

} // namespace velmoratest
