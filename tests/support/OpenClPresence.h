#pragma once

// GPU suites skip on machines without an OpenCL device. A test run that
// declares one present (VELMORA_REQUIRE_OPENCL=1, set by the full test
// script, which installs PoCL) fails them instead, so a broken driver set-up
// cannot pass as a quiet row of skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace velmoratest {

inline bool OpenClDeclaredPresent()
{
    const char* value = std::getenv("VELMORA_REQUIRE_OPENCL");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

} // namespace velmoratest

// Use where the test body (or SetUp) would skip for want of a device.
#define VELMORA_SKIP_WITHOUT_OPENCL(message)                                                                     \
    do {                                                                                                         \
        if (::velmoratest::OpenClDeclaredPresent())                                                              \
            GTEST_FAIL() << "VELMORA_REQUIRE_OPENCL=1 declares an OpenCL device, but: " << message;              \
        else                                                                                                     \
            GTEST_SKIP() << message;                                                                             \
    } while (0)
