#include "tests/support/ApplicationEnd.h"
#include "tests/support/PinGlDriver.h"
#if defined(VELMORA_SEEN_PARALLEL_LOOPS)
#include "tests/support/SeenParallelLoops.h"
#endif
#include "tests/support/UserFolderSandbox.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// Suites whose code needs an application object and its event loops (the
// network clients) but no windowing platform.
int main(int argc, char** argv)
{
    // Before anything asks Qt for a standard path.
    const velmoratest::ProgramSandbox sandbox;
    if (!sandbox.Ready())
        return 1;
    velmoratest::PinGlDriverForSanitizers();
#if defined(VELMORA_SEEN_PARALLEL_LOOPS)
    velmoratest::RunOpenCvLoopsOnSeenThreads();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    const int status = RUN_ALL_TESTS();
    velmoratest::DeliverDeferredDeletions();
    return status;
}
