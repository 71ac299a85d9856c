#include "tests/support/PinGlDriver.h"
#if defined(VELMORA_SEEN_PARALLEL_LOOPS)
#include "tests/support/SeenParallelLoops.h"
#endif
#include "tests/support/UserFolderSandbox.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Before anything asks Qt for a standard path.
    const velmoratest::ProgramSandbox sandbox;
    if (!sandbox.Ready())
        return 1;
    // Some suites make their own application object and reach OpenGL.
    velmoratest::PinGlDriverForSanitizers();
#if defined(VELMORA_SEEN_PARALLEL_LOOPS)
    velmoratest::RunOpenCvLoopsOnSeenThreads();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
