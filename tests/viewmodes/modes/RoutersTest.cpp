/*
 * Checks where the program goes after a photo import or a video load has ended. The routers are
 * called from the test's own thread or from a worker, and their effect arrives through the event
 * loop, so the tests pump events until the expected box or view mode appears. Each test starts in
 * view mode 15 with a disabled import window, which makes both a switch and a re-enabling visible.
 */
#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"
#include "viewmodes/core/ModeHistory.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/routers/ModeRouters.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <chrono>

namespace modetest {
namespace {

using velmoratest::Answer;
using velmoratest::ScopedAnswerer;

// Expected texts go through the translator too, so the comparison does not depend on the active
// language.
QString TranslatorText(const char* key)
{
    return TranslatorMessage::Tr(QString::fromLatin1(key));
}

// Runs the event loop on the calling thread until the condition holds or 30 seconds have passed.
// The condition is tested once more at the end, so success on the last pass still counts.
bool WaitFor(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class Routers : public ProgramModesTest
{
protected:
    void SetUp() override
    {
        ProgramModesTest::SetUp();
        SwitchViewMode(15);
        importView = std::make_unique<IVexaDialogWidget>(nullptr, Qt::Tool);
        router = std::make_unique<ImportPhotosRouter>(importView.get());
        importView->setEnabled(false);
    }
    void TearDown() override
    {
        // The router holds a raw pointer to the import window, so it goes first.
        router.reset();
        importView.reset();
        ProgramModesTest::TearDown();
    }

    std::unique_ptr<IVexaDialogWidget> importView;
    std::unique_ptr<ImportPhotosRouter> router;
};

TEST_F(Routers, FailuresShowWhyAndStayOnTheImportScreen)
{
    // A successful result without a session is treated like a failed import and shows the same
    // text. The cache message has 10000 filled into its placeholder.
    const struct
    {
        const char* name;
        bool withSession;
        PhotoImportResult result;
        QString text;
    } table[] = {
        {"failed", true, PhotoImportFailed, TranslatorText("#ImportPhotosFailed")},
        {"no session", false, PhotoImportSucceeded, TranslatorText("#ImportPhotosFailed")},
        {"cache", true, PhotoImportCacheFailed, TranslatorText("#CacheGenerationFail").arg(10000)},
    };
    for (const auto& row : table) {
        ScopedAnswerer answerer(Answer::FirstButton);
        // An earlier row ends with the window enabled, so it is disabled again to prove that this
        // row enables it.
        importView->setEnabled(false);
        router->NextMode(row.withSession ? std::make_shared<orbsession::Photo3DSessionHandler>() : nullptr,
                         row.result);
        ASSERT_TRUE(WaitFor([&] { return !answerer->Seen().empty(); })) << row.name;
        EXPECT_EQ(answerer->Seen().front().text, row.text) << row.name;
        EXPECT_TRUE(WaitFor([&] { return importView->isEnabled(); })) << row.name;
        EXPECT_EQ(GetCurrentViewModeId(), 15) << row.name;
    }
}

TEST_F(Routers, ImportEndingOnAWorkerOpensTheCropScreenWithTheSession)
{
    auto session = std::make_shared<orbsession::Photo3DSessionHandler>();
    session->CreateSession();
    QThread* worker = QThread::create([&] { router->NextMode(session, PhotoImportSucceeded); });
    worker->start();
    ASSERT_TRUE(WaitFor([] { return GetCurrentViewModeId() == 13; }));
    // A QThread must have finished before it is deleted, and its function uses the local session
    // by reference.
    worker->wait();
    delete worker;
    EXPECT_EQ(session->GetCropAspectRatioFlag(), 2);
    EXPECT_EQ(ModeAs<CropViewMode>(13)->GetScreen()->Session(), session);
    EXPECT_TRUE(ModeAs<CropViewMode>(13)->IsOpenedWithSession());
    EXPECT_TRUE(importView->isEnabled());
    EXPECT_FALSE(importView->isVisible());
}

TEST_F(Routers, EveryVideoLoadResetsTheImageLibraryBeforeThePlayerOpens)
{
    VideosLoaderRouter videos;
    auto engine = VexaImgProc::GetImgProcLib();
    // Loads twice, since a single pass could not tell a reset per load from one made only the
    // first time.
    for (int load = 0; load < 2; ++load) {
        // Taken per pass, so the wait below demands exactly one more reset for this load.
        const int resetsBefore = engine->ResetCount();
        auto data = std::make_shared<mode::TransmittedSessionContainer>(nullptr);
        QThread* worker = QThread::create([&] { videos.SwitchToNextMode(data); });
        worker->start();
        ASSERT_TRUE(WaitFor([&] { return engine->ResetCount() == resetsBefore + 1 && GetCurrentViewModeId() == 10; }));
        worker->wait();
        delete worker;
        // A container without videos opens the screen empty.
        EXPECT_FALSE(ModeAs<VideoPlayerMode>(10)->GetScreen()->Session());
        EXPECT_TRUE(ModeAs<VideoPlayerMode>(10)->GetScreen()->Fragments().empty());
        // Leaves view mode 10; otherwise the next pass would find it current before its own load
        // had switched to it.
        SwitchViewMode(15);
    }
}

} // namespace
} // namespace modetest
