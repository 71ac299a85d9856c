#include "tests/support/PinGlDriver.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Some suites make their own application object and reach OpenGL.
    velmoratest::PinGlDriverForLeakChecks();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
