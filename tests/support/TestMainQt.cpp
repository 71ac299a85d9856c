#include "tests/support/ApplicationEnd.h"
#include "tests/support/PinGlDriver.h"
#if defined(VELMORA_SEEN_PARALLEL_LOOPS)
#include "tests/support/SeenParallelLoops.h"
#endif
#include "tests/support/UserFolderSandbox.h"
#include "widgets/messagebox/MessageBoxPromptHook.h"
#include "widgets/progress/ProgressDisplayHooks.h"

#include <QApplication>
#include <gtest/gtest.h>

// Widget tests run without a screen unless the test asks for another
// platform (the OpenGL tests use the X server of the test command).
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // As start-up does: the lower libraries' messages and questions come up
    // as the styled boxes the suites answer, their progress in the holders.
    InstallMessageBoxPromptHook();
    InstallProgressDisplayHooks();
    const int status = RUN_ALL_TESTS();
    velmoratest::DeliverDeferredDeletions();
    return status;
}
