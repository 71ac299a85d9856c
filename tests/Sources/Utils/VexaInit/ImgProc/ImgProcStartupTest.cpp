/*
 * Exercises StartImgProcLib against a real render manager, through success and through its failure
 * exits. The fixture loads default settings, creates the render manager and an engine, and gathers
 * log lines and progress reports in static lists that the tests inspect. Start passes the
 * fixture's manager and widget together with an installer callback, and the failure tests call
 * StartImgProcLib directly to leave some of these out. Without an X display the tests are skipped.
 */
#include "Sources/Utils/VexaInit/ImgProc/ImgProcStartup.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "imageprocessing/VexaImgProc/engine/EditingContext.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/engine/Signaler.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewView.h"
#include "render/core/RenderRegistry.h"
#include "render/system/RenderManager.h"
#include "render/widget/RenderWidget.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A function-local static lets the capture-less listener lambdas reach the list and keeps it alive
// for as long as they may be called.
QStringList& Logged()
{
    static QStringList lines;
    return lines;
}

std::vector<std::pair<float, std::string>>& Progressed()
{
    static std::vector<std::pair<float, std::string>> reports;
    return reports;
}

class ImgProcStartup : public ::testing::Test
{
protected:
    // Registered once for the suite rather than in SetUp: the listeners outlive a single test,
    // while SetUp empties the lists they write to.
    static void SetUpTestSuite()
    {
        LogHub::AddLogListener([](const QString& text, bool) { Logged() << text; });
        LogHub::AddProgressListener([](float fraction, const char* text) { Progressed().emplace_back(fraction, text ? text : ""); });
    }
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        // Reloads the defaults before each test, because the first test writes to the shared
        // Settings.
        ASSERT_TRUE(LoadBuiltInDefaults());
        ASSERT_TRUE(VexaRender::RenderRegistry::CreateManagerList());
        manager = VexaRender::RenderRegistry::CreateManager();
        ASSERT_TRUE(manager && manager->MakeCurrent());
        Logged().clear();
        Progressed().clear();
    }
    // GoogleTest calls this even when SetUp skipped or failed, so Shutdown also meets an engine
    // that was never started. The engine goes before the managers because it was handed a pointer
    // to one of them.
    void TearDown() override
    {
        engine->Shutdown();
        engine.reset();
        VexaRender::RenderRegistry::DestroyManagers();
    }

    int Start(const ImgProcProcessorInstaller& installer)
    {
        return StartImgProcLib(*engine, manager, manager->GetWidget(), installer);
    }

    // Not owned here: DestroyManagers ends its life.
    VexaRender::RenderManager* manager = nullptr;
    std::unique_ptr<VexaImgProc::ImgProcLib> engine = std::make_unique<VexaImgProc::ImgProcLib>();
};

TEST_F(ImgProcStartup, ConfiguresEveryPartFromTheSettingsBeforeTheProcessors)
{
    Settings::Image3DView().EnableZoom = true;
    Settings::Image3DView().CropRectInnerHorLines = 3;
    Settings::Image3DView().SourceSaveQuality = 77;
    bool installedLast = false;
    // The installer runs inside StartImgProcLib, so what it sees is the state at that moment. A
    // margin of 20 and permitted zoom prove that the configuration came before the processors;
    // checking after the return could not show the order.
    const int status = Start([&](VexaImgProc::ImgProcLib& started) {
        installedLast = started.GetTransform().GetMargin() == 20 && started.GetEditingContext()->ZoomInAllowed();
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(installedLast);
    EXPECT_TRUE(engine->IsComplete());
    EXPECT_EQ(engine->Caches().JpegQuality(), 77);
    EXPECT_EQ(engine->Caches().ProfileStore().FilePath(), DataPaths::ImgProcProfileFile());
    EXPECT_EQ(engine->GetPreviewRenderer()->View().Overlay().GuideColumns(), 3);
    EXPECT_EQ(engine->GetPreviewRenderer()->View().BackgroundColor(), QColor(Qt::white));

    // Progress reaches the log hub with the labels of its kinds.
    for (int kind : {0, 1, 2, 3})
        emit engine->GetSignaler()->OnSignalProgress(kind, 0.5f);
    // SetUp emptied the list and Start may add nothing to it, so the four signals alone make up
    // the count. Kinds 0 and 2 share one label.
    ASSERT_EQ(Progressed().size(), 4u);
    EXPECT_EQ(Progressed()[0].second, "#OrbSessionLoadingProgress");
    EXPECT_EQ(Progressed()[1].second, "Processing");
    EXPECT_EQ(Progressed()[2].second, "#OrbSessionLoadingProgress");
    EXPECT_EQ(Progressed()[3].second, "#OrbSessionSavingProgress");
}

TEST_F(ImgProcStartup, AFailingProcessorFactoryEndsWithTheImageProcessingStatus)
{
    // No GPU check ran in this process, so no build is kept for the factory.
    EXPECT_EQ(Start(InstallGpuProcessors), 42);
    // The status 42 is shared by several failures in this suite, so the log line tells which step
    // ended the start.
    EXPECT_TRUE(Logged().contains("Error. Can't create special img proc factory"));
    EXPECT_FALSE(engine->GetColorSettings().GetImageProcessor());
}

TEST_F(ImgProcStartup, AnEngineThatCannotInitEndsWith42BeforeAnyConfiguration)
{
    // Stays false if the start ends before the installer. The installer itself returns 0, so the
    // 42 cannot come from it.
    bool installed = false;
    const int status = StartImgProcLib(*engine, nullptr, nullptr, [&](VexaImgProc::ImgProcLib&) {
        installed = true;
        return 0;
    });
    EXPECT_EQ(status, 42);
    EXPECT_FALSE(installed);
    EXPECT_TRUE(Logged().contains("LibImProc Init Failed"));
}

TEST_F(ImgProcStartup, AnIncompleteEngineEndsWith42)
{
    // The manager is valid and only the widget is null, so Init passes and the later completeness
    // check is what fails.
    const int status = StartImgProcLib(*engine, manager, nullptr, [](VexaImgProc::ImgProcLib&) { return 0; });
    EXPECT_EQ(status, 42);
    EXPECT_TRUE(Logged().contains("LibImProc Check Failed"));
}

} // namespace
