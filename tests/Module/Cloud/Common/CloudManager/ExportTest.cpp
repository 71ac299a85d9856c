/*
 * Runs CloudManager::ExportTo3D against a scripted cloud peer and checks what it returns, what it
 * signals and which requests it sent. A test first queues the peer's answers, then makes the
 * export call, which comes back once the export has ended, and then reads the recorded signals and
 * the peer's request log. The answers have to be queued before the call, since nothing else in the
 * test body runs until it returns. One test acts during the call through a script on the waiting
 * dialog, and the last one repeats the export with no dialogs installed.
 */
#include "tests/Module/Cloud/Common/CloudManager/ManagerFixture.h"

#include "widgets/waiting/WaitingDialogForm.h"
#include "widgets/waiting/WaitingForExportDialog.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using velmoratest::ChairBuffers;
using velmoratest::CloudPeer;
using velmoratest::ManagerFixture;
using velmoratest::Preview;
using velmoratest::ShowScript;
using velmoratest::UploadReply;
using velmoratest::UrlsReply;

// STL comes first and OBJ second. Format 2 is expected to pick the OBJ entry, so the format number
// is not a position in this two-item list.
const QByteArray kUrls = R"(["https://cdn.example/x/chair.stl.zip","https://cdn.example/x/chair.obj.zip"])";

using ExportTest = ManagerFixture;

TEST_F(ExportTest, BothModesEndWithTheUrlWhileTheGuiThreadKeepsServingItsTimers)
{
    struct Case
    {
        const char* name;
        bool bufferMode;
        int format;
        QString url;
    };
    const Case cases[] = {
        {"cloud mode, OBJ", false, 2, QStringLiteral("https://cdn.example/x/chair.obj.zip")},
        {"buffer mode, STL", true, 0, QStringLiteral("https://cdn.example/x/chair.stl.zip")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate id for each mode keeps the status counts apart: the request log is not
        // cleared between the passes, and the checks count by the id's own info path.
        const QByteArray id = c.bufferMode ? "m-buf" : "m-cloud";
        // Buffer mode uploads the mesh first, so it needs an upload reply with two storage
        // sessions, one for the binary and one for the preview. Cloud mode exports a model already
        // stored and needs an answer to the process request instead.
        if (c.bufferMode)
            m_peer.ScriptFiles({UploadReply(id, {m_peer.OpenStorageSession("export-bin"),
                                                 m_peer.OpenStorageSession("export-preview")})});
        else
            m_peer.ScriptProcess({CloudPeer::Json(200, "{}")});
        // Three "processing" answers before "processed" make four status requests with three
        // pauses between them, which the tick check below relies on.
        m_peer.ScriptInfo("user-7", id,
                          {CloudPeer::ModelStatus("processing"), CloudPeer::ModelStatus("processing"),
                           CloudPeer::ModelStatus("processing"), CloudPeer::ModelStatus("processed")});
        m_peer.ScriptDownload(id, {UrlsReply(kUrls)});

        // A 50 ms timer of the GUI thread notes how many status requests had
        // reached the cloud each time it fired.
        std::vector<size_t> seenAtTick;
        QTimer ticker;
        ticker.setInterval(50);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            seenAtTick.push_back(CountRequests("GET", CloudPeer::InfoPath("user-7", id)));
            QWidget* dialog = m_manager->ExportWaiter().Dialog();
            // Being static, the flag outlives the loop pass, so the two modes together save one
            // screenshot.
            static bool shot = false;
            if (!shot && dialog->isVisible()) {
                shot = true;
                velmoratest::SaveScreenshot(dialog, QStringLiteral("export-waiting-dialog"));
            }
        });
        ticker.start();
        // ChairBuffers() and Preview() return owners that die at the end of the statement. The
        // contents are copied into locals, as the buffer overload takes plain pointers that have
        // to stay valid through the whole call.
        const ExportedMeshBuffers buffers = *ChairBuffers();
        const QImage preview = *Preview();
        const bool ok = c.bufferMode ? m_manager->ExportTo3D(&buffers, &preview, c.format)
                                     : m_manager->ExportTo3D(QString::fromUtf8(id), c.format);
        ticker.stop();
        EXPECT_TRUE(ok);
        // A fatal check, because the next line indexes the first element.
        ASSERT_EQ(m_signals.exported.size(), 1u);
        EXPECT_EQ(m_signals.exported[0], std::make_pair(QString::fromUtf8(id), c.url));
        EXPECT_TRUE(m_signals.errors.isEmpty());
        // Without this the second mode would find two exports recorded and fail the size check.
        m_signals.exported.clear();
        EXPECT_FALSE(m_manager->ExportWaiter().Dialog()->isVisible());

        // Four status requests, and in each 300 ms pause between them the
        // 50 ms timer fired again and again (a sleeping GUI thread would
        // serve it once at most, when the next request's loop runs).
        EXPECT_EQ(CountRequests("GET", CloudPeer::InfoPath("user-7", id)), 4u);
        // A tick that saw `done` requests fell in the pause after that request. A 300 ms pause has
        // room for about six 50 ms ticks, so asking for three leaves slack on a busy machine.
        for (size_t done = 1; done < 4; ++done)
            EXPECT_GE(std::count(seenAtTick.begin(), seenAtTick.end(), done), 3) << done;
    }
    // Counted after both modes: one process request in total shows that buffer mode sends none.
    const auto process = m_peer.RequestsTo("POST", "/api/files/process");
    ASSERT_EQ(process.size(), 1u);
    EXPECT_TRUE(process[0].body.contains("m-cloud"));
}

TEST_F(ExportTest, CancellingTheWaitEndsItBeforeTheNextRequest)
{
    m_peer.ScriptProcess({CloudPeer::Json(200, "{}")});
    m_peer.ScriptInfo("user-7", "m-slow", {CloudPeer::ModelStatus("processing")});
    ShowScript script("WaitingForExportDialog", {[this](QWidget* widget) {
                          auto* dialog = static_cast<WaitingForExportDialog*>(widget);
                          // Cancel once the first status request has been answered.
                          auto* poll = new QTimer(dialog);
                          QObject::connect(poll, &QTimer::timeout, dialog, [this, dialog, poll] {
                              if (CountRequests("GET", CloudPeer::InfoPath("user-7", "m-slow")) >= 1) {
                                  // Stopped before the click, so that a later tick does not click
                                  // Cancel a second time.
                                  poll->stop();
                                  dialog->Form().btnCancel->click();
                              }
                          });
                          poll->start(10);
                      }});
    EXPECT_FALSE(m_manager->ExportTo3D(QStringLiteral("m-slow"), 1));
    EXPECT_EQ(m_signals.errors, QStringList{QStringLiteral("#CantWaitForExport")});
    EXPECT_TRUE(m_signals.exported.empty());
    const size_t requests = CountRequests("GET", CloudPeer::InfoPath("user-7", "m-slow"));
    // The click comes from a timer tick and not from the answer itself, so one more request is
    // tolerated.
    EXPECT_LE(requests, 2u);
    // Nothing asks again once the wait has ended.
    QTest::qWait(2 * UploadService::kPollPauseMs);
    EXPECT_EQ(CountRequests("GET", CloudPeer::InfoPath("user-7", "m-slow")), requests);
}

TEST_F(ExportTest, ARefusedExportOrAFailedOneReportsTheServicesError)
{
    // The refusal comes at the process request, before any polling, which is why no status request
    // may be logged below.
    m_peer.ScriptProcess({CloudPeer::ApiError(422, "Unsupported format", 422)});
    EXPECT_FALSE(m_manager->ExportTo3D(QStringLiteral("m-x"), 2));
    ASSERT_EQ(m_signals.errors.size(), 1);
    EXPECT_FALSE(m_signals.errors[0].isEmpty());
    // A refusal must stay distinguishable from a wait that was cancelled, which has this text as
    // its error.
    EXPECT_NE(m_signals.errors[0], QStringLiteral("#CantWaitForExport"));
    EXPECT_EQ(CountRequests("GET", "/api/files/info/"), 0u);

    m_peer.ScriptProcess({CloudPeer::Json(200, "{}")});
    m_peer.ScriptInfo("user-7", "m-y", {CloudPeer::ModelStatus("failed", "Export timed out")});
    EXPECT_FALSE(m_manager->ExportTo3D(QStringLiteral("m-y"), 2));
    // The errors are not cleared between the two halves, so the second failure is entry 1 of two.
    ASSERT_EQ(m_signals.errors.size(), 2);
    EXPECT_EQ(m_signals.errors[1], QStringLiteral("Export timed out"));
}

// A run without screens (nothing installed) keeps its cloud work: the export
// waits on an event loop of its own and ends with the URL, and a flow that
// needs a dialog counts it as left and sends nothing.
TEST_F(ExportTest, WithoutTheScreensTheExportStillEndsAndDialogsCountAsLeft)
{
    // The fixture built m_manager while the dialogs were still installed, so this test makes its
    // own manager after removing them, with its own signal record.
    clouddialogs::Install({});
    CloudManager manager;
    manager.SetUserInfo(m_user);
    velmoratest::ManagerSignals seen;
    seen.Watch(manager);
    EXPECT_EQ(manager.ExportWaiter().Dialog(), nullptr);

    m_peer.ScriptProcess({CloudPeer::Json(200, "{}")});
    m_peer.ScriptInfo("user-7", "m-bare", {CloudPeer::ModelStatus("processing"), CloudPeer::ModelStatus("processed")});
    m_peer.ScriptDownload("m-bare", {UrlsReply(kUrls)});
    EXPECT_TRUE(manager.ExportTo3D(QStringLiteral("m-bare"), 0));
    ASSERT_EQ(seen.exported.size(), 1u);
    EXPECT_EQ(seen.exported[0].second, QStringLiteral("https://cdn.example/x/chair.stl.zip"));
    EXPECT_EQ(CountRequests("GET", CloudPeer::InfoPath("user-7", "m-bare")), 2u);

    // Taken after the export, so that the comparison at the end covers just the two calls that
    // would need a dialog.
    const size_t posts = m_peer.RequestsTo("POST", "/api/files").size();
    CloudModelParams attributes;
    attributes.access = 2;
    EXPECT_FALSE(manager.Upload3DModel(ChairBuffers(), Preview(), attributes, false));
    EXPECT_FALSE(manager.ChangeListingType(attributes));
    EXPECT_EQ(attributes.access, 2);
    EXPECT_EQ(m_peer.RequestsTo("POST", "/api/files").size(), posts);
}

} // namespace
