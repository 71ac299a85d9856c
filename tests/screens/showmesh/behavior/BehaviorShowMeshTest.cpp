/*
 * Drives BehaviorShowMeshImpl with parts that note their calls in g_calls, and compares that list
 * with the expected order. The base fixture builds a new behaviour with new parts for each test
 * and answers message boxes through an observer. The cloud fixture adds a local peer with scripted
 * replies, a signed-in user and an event filter that answers upload dialogs, so an upload runs
 * from the behaviour through the dialog to the peer, whose recorded requests are then read back.
 * Settings, the current user and the sharing object are process-wide: what one test changes
 * reaches the next unless it is put back.
 */
#include "tests/screens/showmesh/behavior/ShowMeshTestParts.h"

#include "screens/account/SignInGate.h"
#include "screens/account/scanagain/AskScanOneMoreTime.h"
#include "screens/account/tokens/UserTokensManager.h"
#include "screens/account/tokens/UserTokensView.h"
#include "screens/cloud/upload/CloudDialogsInstall.h"
#include "screens/browser/meshdownloader/MeshDownloader.h"
#include "screens/cloud/upload/UploadDialogView.h"
#include "screens/showmesh/shareinteraction/ShowMeshAndShareInteraction.h"

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "formats/session/file/VexaSessionFile.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/WaitUntil.h"
#include "tests/widgets/barcode/PacedKeyboard.h"
#include "widgets/messagebox/MessageBoxObservers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QEvent>
#include <QMetaObject>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace {

// Constructed with the file's other globals, before main starts the tests, and destroyed at exit,
// so it is in place for every test here.
const velmoratest::SandboxHome g_home;

QStringList g_errors;
// Every line, from any thread: read once the work that logs has ended.
std::mutex g_linesMutex;
QStringList g_lines;

// An error line lands in both lists. TakeLines empties only g_lines, while g_errors is cleared by
// SetUp.
void RecordLog(const QString& text, bool error)
{
    {
        const std::lock_guard<std::mutex> lock(g_linesMutex);
        g_lines << text;
    }
    if (error)
        g_errors << text;
}

// Swapping under the lock hands over the lines and empties the list in one step, so the next call
// returns only what was logged since. A test can call it once to drop earlier lines and again to
// read its own.
QStringList TakeLines()
{
    const std::lock_guard<std::mutex> lock(g_linesMutex);
    QStringList lines;
    lines.swap(g_lines);
    return lines;
}

using namespace showmeshtest;

class ShowMeshBehaviorTest : public ::testing::Test
{
protected:
    // The derived fixtures inherit this, so gtest runs it again for each suite built on this
    // class. The checks on logged text look at content and not at the number of lines.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        LogHub::AddLogListener(&RecordLog);
    }

    void SetUp() override
    {
        // Cleared before the behaviour is built, so the calls made by its constructor are still in
        // the list when a test starts.
        g_calls.clear();
        g_errors.clear();
        answerer = std::make_shared<BoxAnswerer>();
        MessageBoxObservers().Add(answerer);
        // The lambda captures this fixture while the asker is static and outlives it, which is why
        // TearDown installs an empty one.
        BehaviorShowMeshImpl::SetModelNameAsker([this](int, const QString&) {
            ++nameQuestions;
            return askedName;
        });
        // Once SetUp returns, the behaviour's share is what keeps this object alive; the raw
        // pointer kind is valid only until the behaviour is reset.
        auto kindPart = std::make_shared<TestKind>();
        kind = kindPart.get();
        auto exportPart = std::make_unique<FixedExport>();
        // Taken before the unique_ptr is moved into the behaviour; afterwards exportPart is null.
        exporter = exportPart.get();
        behavior = std::make_unique<BehaviorShowMeshImpl>(std::make_unique<RecordingView>(),
                                                          std::make_unique<RecordingOptions>(), std::move(exportPart),
                                                          kindPart);
    }

    void TearDown() override
    {
        // Goes first, while the box answerer and the name asker are still installed, so a box
        // raised during destruction is still answered.
        behavior.reset();
        MessageBoxObservers().Remove(answerer);
        BehaviorShowMeshImpl::SetModelNameAsker({});
    }

    std::shared_ptr<BoxAnswerer> answerer;
    std::unique_ptr<BehaviorShowMeshImpl> behavior;
    TestKind* kind = nullptr;
    FixedExport* exporter = nullptr;
    // Null unless a test sets it, which plays a user who gives no name.
    QString askedName;
    int nameQuestions = 0;
};

TEST_F(ShowMeshBehaviorTest, OperationsReachTheirPartsAndEveryOpenRenewsTheCloudManager)
{
    // These three come from the constructor, which SetUp has already run.
    EXPECT_EQ(g_calls, QStringList({"view SetOwner", "options SetOwner", "export SetOwner"}));
    g_calls.clear();
    behavior->OpenResult(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(g_calls, QStringList({"view Init", "view CreateView", "view InitView", "view ShowSharePanel",
                                    "view UpdateTextureTunePanel"}));
    CloudManager* first = behavior->GetCloudManager();
    ASSERT_NE(first, nullptr);
    behavior->OpenSavedResult(nullptr, nullptr, nullptr, nullptr);
    // The two pointers are not compared: a renewed manager may be given the address of the one
    // just freed, so equality would prove nothing.
    EXPECT_NE(behavior->GetCloudManager(), nullptr);
    EXPECT_EQ(behavior->findChildren<QObject*>().size(), 0); // the manager has no parent, one is owned

    g_calls.clear();
    behavior->OnCheckEnableMeasurements();
    behavior->OnClickRestore();
    behavior->OnClickExportModel();
    behavior->OnClickOptions();
    behavior->OnClickFlipZ();
    behavior->CloseSession();
    behavior->Reshow();
    // Seven operations leave ten entries, because some reach more than one part. FlipZ arrives as
    // Flip 2, and CloseSession tells the view before the processing.
    EXPECT_EQ(g_calls, QStringList({"view OnMeasurementsToggled", "view ResizeView", "processing Restore",
                                    "export ExportModel", "options ShowOptions", "processing Flip 2",
                                    "view RefreshView", "view CloseSession", "processing CloseSession",
                                    "view Reshow"}));
}

TEST_F(ShowMeshBehaviorTest, EveryOpenRegistersItsResultForSharingUntilTheResultGoes)
{
    ShowMeshAndShareInteraction& sharing = ShowMeshAndShareInteraction::Instance();
    // The instance is shared by the whole process, so an empty start also shows that results
    // opened by earlier tests took themselves out when they were destroyed.
    EXPECT_EQ(sharing.GetCurrentResult(), nullptr);
    EXPECT_FALSE(sharing.IsImportedModel());
    behavior->OpenResult(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(sharing.GetCurrentResult(), kind);
    EXPECT_TRUE(sharing.IsImportedModel());

    // The last opened result wins; the one replaced going leaves it alone.
    auto otherKind = std::make_shared<TestKind>();
    auto other = std::make_unique<BehaviorShowMeshImpl>(std::make_unique<RecordingView>(),
                                                        std::make_unique<RecordingOptions>(),
                                                        std::make_unique<FixedExport>(), otherKind);
    other->OpenResult(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(sharing.GetCurrentResult(), otherKind.get());
    // Destroys the first result after it has been replaced. Its cleanup must clear the entry only
    // if the entry is still its own, or the newer result would be lost.
    behavior.reset();
    EXPECT_EQ(sharing.GetCurrentResult(), otherKind.get());
    // The test holds a share of the second result as well, so both pointers have to go before it
    // is destroyed and the entry becomes null.
    other.reset();
    otherKind.reset();
    EXPECT_EQ(sharing.GetCurrentResult(), nullptr);
    EXPECT_FALSE(sharing.IsImportedModel());
}

TEST_F(ShowMeshBehaviorTest, ProcessingEventsSetTheViewStateAndStopWorksOnlyWhileRunning)
{
    int cancels = 0;
    QObject::connect(behavior.get(), &BehaviorShowMeshImpl::SignalCancelProcessing, [&] { ++cancels; });
    g_calls.clear();
    // Nothing is running yet, so the click must neither touch the view nor emit the cancel signal.
    behavior->OnClickStopProcessing();
    EXPECT_TRUE(g_calls.isEmpty());
    EXPECT_EQ(cancels, 0);

    emit kind->StartedMeshProcessingWithCancelSignal();
    behavior->OnClickStopProcessing();
    // Stopping is only a request: the processing counts as running until its finished signal
    // arrives.
    EXPECT_TRUE(behavior->IsProcessingRunning());
    emit kind->FinishedMeshProcessingSignal();
    emit kind->StartedMeshProcessingSignal();
    EXPECT_EQ(cancels, 1);
    // The states come in the order 2, 3, 0, 1: started with cancel, stop requested, finished,
    // started without cancel. Every message is preceded by HideProgress, so the progress display
    // is taken down before the text appears.
    EXPECT_EQ(g_calls, QStringList({"view SetProcessingState 2", "view ShowProgress Remeshing|",
                                    "view HideProgress", "view ShowProgressMessage Canceling operation...",
                                    "view SetProcessingState 3", "view SetProcessingState 0", "view HideProgress",
                                    "view HideProgress", "view ShowProgressMessage Processing...",
                                    "view SetProcessingState 1"}));
}

TEST_F(ShowMeshBehaviorTest, DefaultNames)
{
    // The name is cut at the first dot, not the last, so ".v2" goes too; the blank becomes an
    // underscore and format 2 adds "_OBJ".
    EXPECT_EQ(behavior->MakeExportName(QStringLiteral("my scan.v2.vxm"), 2), QStringLiteral("my_scan_OBJ"));
    // The folder is dropped before blanks are replaced, so "/a b/" leaves no trace; format 0 adds
    // "_STL".
    EXPECT_EQ(behavior->MakeExportName(QStringLiteral("/a b/x y.vxm"), 0), QStringLiteral("x_y_STL"));
    // With no format argument the name takes the export part's current one, here 1 for "_WRL".
    exporter->format = 1;
    EXPECT_EQ(behavior->MakeExportName(QStringLiteral("a.vxm")), QStringLiteral("a_WRL"));
    EXPECT_EQ(nameQuestions, 0);
    // The static form returns an empty name for an empty path and doesn't ask the user.
    EXPECT_EQ(BehaviorShowMeshImpl::MakeFileName(QString()), QString());
    EXPECT_EQ(BehaviorShowMeshImpl::MakeFileName(QStringLiteral("/d/my scan.v2.vxm")), QStringLiteral("my_scan"));
    EXPECT_EQ(nameQuestions, 0);

    // Without a session path the asker is called. It returns null here, and the result stays empty
    // instead of becoming a bare "_OBJ".
    EXPECT_EQ(behavior->MakeExportName(QString(), 2), QString());
    askedName = QStringLiteral("chair one");
    EXPECT_EQ(behavior->MakeExportName(QString(), 2), QStringLiteral("chair_one_OBJ"));
    // One question for each of the two calls with an empty path; the answer is not remembered
    // between them.
    EXPECT_EQ(nameQuestions, 2);
}

TEST_F(ShowMeshBehaviorTest, AutoSaveWritesOneSessionPerOpeningAndNeverOverwrites)
{
    Settings::General().AutoSaveSession = true;
    // Earlier sessions would upset the exact file counts below.
    QDir(DataPaths::Scans()).removeRecursively();
    behavior->OpenResult(nullptr, nullptr, nullptr, nullptr);
    behavior->AfterOpen();
    behavior->AfterOpen(); // the same opening: no second save
    EXPECT_EQ(kind->saves, 1);
    // Called on the kind directly, this goes round the once-per-opening check in AfterOpen and
    // forces a second file.
    kind->AutoSave(); // within the same second as a rule: a second name
    const QStringList files = QDir(DataPaths::Scans()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    // The "_2" is optional because the two saves may fall on either side of a second, and then
    // both names are plain.
    EXPECT_TRUE(QRegExp("autoSavedSession_\\d{6}_\\d{6}(_2)?\\.vxm").exactMatch(files[0]));
    VexaSessionFile reopened;
    // Reading the file back shows that a whole session was written and not just a file with the
    // right name.
    ASSERT_TRUE(reopened.Open(DataPaths::Scans(files[0]), true));
    EXPECT_EQ(reopened.GetKind(), 4);

    Settings::General().AutoSaveSession = false;
    // A new opening would be due its own save, so the count staying at 2 is down to the setting
    // alone.
    behavior->OpenResult(nullptr, nullptr, nullptr, nullptr);
    behavior->AfterOpen();
    EXPECT_EQ(QDir(DataPaths::Scans()).entryList(QDir::Files).size(), 2);
}

// Hidden files are included because the export keeps a dot file in the folder. Sorting by name
// gives a fixed order to compare with.
QStringList ViveFiles()
{
    return QDir(DataPaths::ViveModels()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST_F(ShowMeshBehaviorTest, ViveExportReplacesThePreviousExportAndKeepsUserFiles)
{
    QDir(DataPaths::ViveModels()).removeRecursively();
    behavior->OpenResult(nullptr, nullptr, nullptr, nullptr);
    kind->textures = QStringList({QStringLiteral("old0.jpg"), QStringLiteral("old1.jpg")});
    behavior->OnClickExportToVive();
    // Placed in the folder between the two exports, as a file the export did not write and so must
    // leave alone.
    QFile user(DataPaths::ViveModels() + QStringLiteral("/mine.txt"));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("keep");
    user.close();

    kind->textures.clear(); // a buffer without textures: the main file alone
    kind->sessionPath = QStringLiteral("/scans/second.vxm");
    behavior->OnClickExportToVive();
    // The first export's main file and both old textures are gone, while the user's file stays
    // beside the new main file.
    EXPECT_EQ(ViveFiles(), QStringList({".vive-export-files", "mine.txt", "second.json"}));
    EXPECT_EQ(answerer->texts, QStringList({"Export to VIVE succeeded", "Export to VIVE succeeded"}));

    // A short write (file size limit) fails and leaves the last export.
    kind->sessionPath = QStringLiteral("/scans/third.vxm");
    // 1 << 20 is 1048576 bytes, far above the 4096 allowed below, so the write is bound to stop
    // short.
    kind->mainSize = 1 << 20;
    // By default this signal ends the process when a write passes the size limit. With it ignored
    // the write fails with an error instead, which is the path under test.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered. Lowering the hard one as well would keep an ordinary user
    // from raising it again.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    behavior->OnClickExportToVive();
    // The limit holds for every file this process writes, so it is lifted straight after the
    // export and before the checks.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(answerer->texts.last(), QStringLiteral("Export to VIVE failed"));
    EXPECT_EQ(ViveFiles(), QStringList({".vive-export-files", "mine.txt", "second.json"}));
    // The failed attempt must not leave its working folder next to the real one.
    EXPECT_EQ(QDir(QFileInfo(DataPaths::ViveModels()).absolutePath()).entryList({"ViveModels.new-*"}, QDir::Dirs),
              QStringList());
}

TEST_F(ShowMeshBehaviorTest, CancelledQualityStopsUploadsAndFailsTheViveExport)
{
    behavior->OpenResult(nullptr, nullptr, nullptr, nullptr);
    // A quality of -1 means the choice was cancelled. The upload then stops before anything is
    // built, and the VIVE export logs an error but shows no box.
    kind->quality = -1;
    behavior->UploadModel(QString());
    EXPECT_FALSE(kind->built);
    behavior->OnClickExportToVive();
    EXPECT_TRUE(g_errors.join('\n').contains(QStringLiteral("Couldn't create binary file."))) << g_errors.join('\n').toStdString();
    EXPECT_TRUE(answerer->texts.isEmpty());
}

// Answers every upload dialog as it appears: with the test's answer when it
// has one, otherwise by accepting the values the screen filled in, as the
// user would.
class AcceptUploadDialogs : public QObject
{
public:
    // A filter on the application object sees the events of all objects in the main thread, so a
    // test needs no pointer to a dialog that the behaviour creates itself.
    AcceptUploadDialogs() { qApp->installEventFilter(this); }
    ~AcceptUploadDialogs() override { qApp->removeEventFilter(this); }
    // Counts Show events, so a dialog hidden and shown again would count twice.
    int shown = 0;
    std::function<void(UploadDialogView*)> answer;

protected:
    // The filter runs before the dialog has handled its own Show event. The answer is therefore
    // queued and runs on a later turn of the event loop, when the dialog is up and can be clicked
    // or closed.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && object->inherits("UploadDialogView")) {
            ++shown;
            if (answer) {
                // The queued call may come after the dialog is gone; the QPointer is null by then
                // and the step is skipped. The step is copied, so a later change to answer does
                // not affect it.
                QPointer<UploadDialogView> view(static_cast<UploadDialogView*>(object));
                QMetaObject::invokeMethod(
                    this, [view, step = answer] { if (view) step(view.data()); }, Qt::QueuedConnection);
            } else {
                QMetaObject::invokeMethod(object, "accept", Qt::QueuedConnection);
            }
        }
        // Returning false passes the event on; true would keep the dialog from ever handling its
        // Show event.
        return false;
    }
};

class CloudUploadTest : public ShowMeshBehaviorTest
{
protected:
    using CloudPeer = velmoratest::CloudPeer;

    void SetUp() override
    {
        // The base has to run first: it creates the behaviour, kind and answerer that the cloud
        // tests use.
        ShowMeshBehaviorTest::SetUp();
        // As start-up does: the cloud flows show the screens' dialogs.
        InstallCloudDialogs();
        // A proxy set for the application could otherwise catch the requests meant for the local
        // peer.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(peer.Start());
        peer.Install();
        peer.Server().Script("GET", "/probe", CloudPeer::Json(200, "ok"));
        // Read after the peer is installed and changed in one field only, so the other endpoints
        // stay as they stand at that point.
        CloudEndpoints endpoints = CloudEndpoints::Current();
        endpoints.probeSite = peer.Server().Url(QStringLiteral("/probe"));
        CloudEndpoints::Install(endpoints);
        WebSites sites = WebSites::Current();
        // Both editions' sites point at the peer, so links can be checked whichever edition was
        // built.
        sites.world = sites.regional = peer.Server().Url(QStringLiteral("/m/"));
        WebSites::Install(sites);
        Settings::General().StagingMode = false;
        user = std::make_shared<UserInfo>();
        user->id = QStringLiteral("u-1");
        user->username = QStringLiteral("anna");
        user->jwt = QStringLiteral("token");
        RegService::Instance().SetCurrentUser(user);
        // No cloud model has the session's SKU yet.
        peer.ScriptInfo("u-1", "SKU-1", {CloudPeer::ApiError(404, "Not found", 404)});
    }

    void TearDown() override
    {
        // The current user is process-wide, and the tests on the base fixture that follow must not
        // find one signed in.
        RegService::Instance().SetCurrentUser(nullptr);
        // Destroys the behaviour while the peer and the dialog filter, both members of this class,
        // still exist.
        ShowMeshBehaviorTest::TearDown();
    }

    // The upload request's reply with a storage session for the binary and
    // the texture, and the model's status.
    void ScriptUpload(const QByteArray& id, const std::vector<CloudPeer::Response>& statuses)
    {
        const QString bin = peer.OpenStorageSession(QString::fromUtf8(id) + QStringLiteral("-bin"));
        const QString texture = peer.OpenStorageSession(QString::fromUtf8(id) + QStringLiteral("-tex"));
        peer.ScriptFiles({CloudPeer::Json(201, R"({"data":{"id":")" + id + R"(","links":[")" + bin.toUtf8() +
                                                   R"(",")" + texture.toUtf8() + R"("]}})")});
        peer.ScriptInfo("u-1", id, statuses);
    }

    // Needs at least one recorded upload, since back() on an empty list is undefined; the tests
    // check the count first.
    QJsonObject LastUploadMeta() const
    {
        return QJsonDocument::fromJson(peer.RequestsTo("POST", "/api/files").back().body)
            .object()["data"].toObject()["attributes"].toObject()["meta"].toObject();
    }

    // Connects before the upload starts, so the signal can't be missed, and disconnects at the end
    // because the lambda writes to a local. There is no time limit: an upload that never emits the
    // signal keeps the test waiting.
    void UploadAndWait()
    {
        bool finished = false;
        const QMetaObject::Connection connection = QObject::connect(
            kind, &IBehaviorShowMeshDataProcessing::FinishedUploadingBinarySignal, [&] { finished = true; });
        behavior->UploadModel(QString());
        while (!finished)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QObject::disconnect(connection);
    }

    CloudPeer peer;
    AcceptUploadDialogs dialogs;
    SharedUserInfo user;
};

TEST_F(CloudUploadTest, UploadIsTitledBySessionNameAndLinksTheUserName)
{
    // The id holds a blank so that the link has to be encoded: "m 1" must appear as "m%201".
    ScriptUpload("m 1", {CloudPeer::ModelStatus("processed")});
    behavior->OpenResult(nullptr, nullptr, nullptr, nullptr);
    UploadAndWait();

    EXPECT_EQ(dialogs.shown, 1);
    ASSERT_EQ(peer.RequestsTo("POST", "/api/files").size(), 1u);
    const QJsonObject meta = LastUploadMeta();
    EXPECT_EQ(meta.value("name").toString(), QStringLiteral("my scan"));
    EXPECT_EQ(meta.value("backgroundColor").toString(), QStringLiteral("#FFFFFF"));
    EXPECT_FALSE(meta.contains("type")); // kind 7 names no model type
    // The user's own account signs with the JWT scheme; an upload through a client token uses
    // Bearer instead.
    EXPECT_EQ(peer.RequestsTo("POST", "/api/files").front().headers.value("authorization"), QByteArray("JWT token"));
    ASSERT_EQ(answerer->texts.size(), 1);
    // The model's page as every other upload road shows it: in the world
    // edition under the site's "u/" section.
    EXPECT_TRUE(answerer->texts[0].contains(user->MakeModelLink(QStringLiteral("m 1"))))
        << answerer->texts[0].toStdString();
    if (!IsRegionalEdition()) {
        EXPECT_TRUE(answerer->texts[0].contains(peer.Server().Url(QStringLiteral("/m/u/anna/m%201"))))
            << answerer->texts[0].toStdString();
    }
}

// The title retyped in the dialog with BackSpace and Ctrl+A at a reader's
// pace and at a person's: the cloud gets what the field shows, and that is
// what the user typed.
class RetitledUpload : public CloudUploadTest, public testing::WithParamInterface<int>
{
};

TEST_P(RetitledUpload, TheCloudGetsTheTitleTheFieldShows)
{
    ScriptUpload("m 1", {CloudPeer::ModelStatus("processed")});
    behavior->OpenResult(nullptr, nullptr, nullptr, nullptr);
    QString shown;
    // Runs from the dialog filter's queued call, inside UploadAndWait; shown carries the field's
    // text out to the checks below.
    dialogs.answer = [&shown](UploadDialogView* view) {
        shown = barcodetest::RetitleFormAt(GetParam(), view->TitleEdit());
        ASSERT_FALSE(shown.isNull()) << "the scanner kept keys";
        QTest::mouseClick(view->UploadButton(), Qt::LeftButton);
    };
    UploadAndWait();

    // Two comparisons tell two failures apart: this one finds a wrong text in the field, the last
    // one a cloud title that differs from the field.
    EXPECT_EQ(shown.toStdString(), barcodetest::kRetitled.toStdString());
    ASSERT_EQ(peer.RequestsTo("POST", "/api/files").size(), 1u);
    EXPECT_EQ(LastUploadMeta().value("name").toString().toStdString(), shown.toStdString());
}

// Each gap in milliseconds is a run of its own. Names such as "8ms" keep to letters and digits,
// which gtest requires of a parameter's name.
INSTANTIATE_TEST_SUITE_P(KeyGaps, RetitledUpload, testing::Values(0, 8, 24, 150),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "ms"; });

// Control characters that came in another way (pasted, set by a flow) are
// taken out of the title, the description and the tags before anything is
// sent, and the user is told and sees the cleaned texts first; line breaks
// stay in the description.
TEST_F(CloudUploadTest, ControlCharactersAreRemovedAndToldBeforeTheUpload)
{
    ScriptUpload("m 1", {CloudPeer::ModelStatus("processed")});
    behavior->OpenResult(nullptr, nullptr, nullptr, nullptr);
    QStringList shownAfterFirstClick;
    // Starts at -1, so a dialog that was never answered can't pass for one that sent 0 requests.
    int postsAfterFirstClick = -1;
    dialogs.answer = [&](UploadDialogView* view) {
        // The blank after \x01 ends the escape and belongs to the text, so removing the control
        // character leaves "Oak chair" with its single space.
        view->TitleEdit()->setText(QStringLiteral("Oak\x01 chair\b"));
        view->DescriptionEdit()->setPlainText(QStringLiteral("Hand-waxed\x1b\nby hand\x7f"));
        view->TagsEdit()->setText(QStringLiteral("oak\x08,chair"));
        // The first click only cleans the fields and tells the user. Requests and texts are
        // recorded before the second click, which is the one that sends.
        view->UploadButton()->click();
        postsAfterFirstClick = static_cast<int>(peer.RequestsTo("POST", "/api/files").size());
        shownAfterFirstClick << view->TitleEdit()->text() << view->DescriptionEdit()->toPlainText()
                             << view->TagsEdit()->text();
        view->UploadButton()->click();
    };
    UploadAndWait();

    EXPECT_EQ(postsAfterFirstClick, 0) << "nothing is sent before the user saw the cleaned texts";
    EXPECT_EQ(shownAfterFirstClick, QStringList({QStringLiteral("Oak chair"), QStringLiteral("Hand-waxed\nby hand"),
                                                 QStringLiteral("oak,chair")}));
    ASSERT_FALSE(answerer->texts.isEmpty());
    // The notice has to be the first box, ahead of whatever the upload itself reports.
    EXPECT_EQ(answerer->texts.front(), TranslatorMessage::Tr(QStringLiteral("#ControlCharactersRemoved")));
    ASSERT_EQ(peer.RequestsTo("POST", "/api/files").size(), 1u);
    const QJsonObject meta = LastUploadMeta();
    EXPECT_EQ(meta.value("name").toString(), QStringLiteral("Oak chair"));
    EXPECT_EQ(meta.value("description").toString(), QStringLiteral("Hand-waxed\nby hand"));
    // The tags field is split at its commas: "oak,chair" goes out as an array of two.
    EXPECT_EQ(meta.value("tags").toArray(), QJsonArray({QStringLiteral("oak"), QStringLiteral("chair")}));
}

// Saves what the screen shows of the dialog below the build folder.
void SaveScreenshot(QWidget* widget, const QString& name)
{
    // Grabs the top-level window, so passing a child widget still saves the whole dialog.
    const QImage image = widget->window()->grab().toImage();
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(!image.isNull() && image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")))
        << name.toStdString();
}

TEST_F(CloudUploadTest, AChosenClientTokenTakesTheModelToItsAccount)
{
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    velmoratest::UsersPeer::Account shop;
    shop.username = QStringLiteral("shop@x.org");
    shop.alias = QStringLiteral("shop-owner");
    const QByteArray shopId = peer.Users().AddAccount(shop).toUtf8();
    const QString token = peer.Users().IssueToken(shop.username);
    // Tokens stored by an earlier run would otherwise be offered in the dialog as well.
    QDir(DataPaths::AccountsDir()).removeRecursively();
    SignInGate::Instance().SetState(1);
    {
        // The store is saved and goes out of scope before the upload, so the dialog does not
        // depend on this object.
        UserTokensManager store;
        store.SetUser(*user);
        store.Load();
        ASSERT_TRUE(store.AddToken(QStringLiteral("shop"), token));
        ASSERT_TRUE(store.Save());
    }
    // The shop's account has no model with the SKU yet; the upload lands there.
    peer.ScriptInfo(shopId, "SKU-1", {CloudPeer::ApiError(404, "Not found", 404)});
    const QString bin = peer.OpenStorageSession(QStringLiteral("s1-bin"));
    const QString texture = peer.OpenStorageSession(QStringLiteral("s1-tex"));
    peer.ScriptFiles({CloudPeer::Json(201, R"({"data":{"id":"s1","links":[")" + bin.toUtf8() + R"(",")" +
                                               texture.toUtf8() + R"("]}})")});
    peer.ScriptInfo(shopId, "s1", {CloudPeer::ModelStatus("processed")});
    // Drops the lines logged during preparation, so the check for the token at the end covers the
    // upload alone.
    TakeLines();

    QString shownTitle;
    dialogs.answer = [&shownTitle](UploadDialogView* view) {
        shownTitle = view->TitleEdit()->text();
        // The tokens widget may be absent, and findText gives -1 for a missing entry, so both
        // cases end in the same branch.
        auto* accounts = view->TokensWidget() ? view->TokensWidget()->findChild<QComboBox*>() : nullptr;
        const int choice = accounts ? accounts->findText(QStringLiteral("shop")) : -1;
        if (choice < 0) {
            // Records the failure without stopping the test, and the dialog is then rejected so
            // that it does not stay open.
            ADD_FAILURE() << "the client token is not offered";
            view->reject();
            return;
        }
        accounts->setCurrentIndex(choice); // checked at the peer while the dialog is open
        if (auto* area = view->findChild<QScrollArea*>())
            area->ensureWidgetVisible(view->TokensWidget());
        SaveScreenshot(view, QStringLiteral("upload-client-token"));
        view->UploadButton()->click();
    };
    behavior->OpenResult(nullptr, nullptr, nullptr, nullptr);
    UploadAndWait();

    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_EQ(shownTitle, QStringLiteral("my scan"));
    // Every API request of the upload went out on the shop's account.
    const QByteArray bearer = "Bearer " + token.toUtf8();
    // The signed-in user is still anna; the Bearer header shows that the chosen token replaced her
    // JWT for this request.
    const auto posts = peer.RequestsTo("POST", "/api/files");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].headers.value("authorization"), bearer);
    EXPECT_EQ(LastUploadMeta().value("name").toString(), QStringLiteral("my scan"));
    const auto me = peer.RequestsTo("GET", "/api/users/me");
    ASSERT_FALSE(me.empty());
    for (const auto& request : me)
        EXPECT_EQ(request.headers.value("authorization"), bearer);
    const auto infos = peer.RequestsTo("GET", "/api/files/info/" + shopId + "/");
    ASSERT_GE(infos.size(), 2u); // the SKU check and the model's status
    for (const auto& request : infos)
        EXPECT_EQ(request.headers.value("authorization"), bearer);
    // No look-up may go to the signed-in user's own models: a SKU found there would belong to the
    // wrong account.
    EXPECT_TRUE(peer.RequestsTo("GET", "/api/files/info/u-1/").empty());
    // The model's files landed at the storage, and the link names the shop.
    EXPECT_TRUE(peer.Storage().IsStored(QStringLiteral("s1-bin")));
    EXPECT_TRUE(peer.Storage().IsStored(QStringLiteral("s1-tex")));
    ASSERT_EQ(answerer->texts.size(), 1);
    // The link carries the shop's alias, not its username and not the signed-in user's name.
    EXPECT_TRUE(answerer->texts[0].contains(peer.Server().Url(
        QLatin1String(IsRegionalEdition() ? "/m/" : "/m/u/") + QStringLiteral("shop-owner/s1"))))
        << answerer->texts[0].toStdString();
    const QStringList lines = TakeLines();
    EXPECT_FALSE(lines.isEmpty()); // the upload was logged, without the token
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(token)) << line.toStdString();
    // The gate and the accounts folder outlive the test, so both are put back for the tests that
    // follow.
    SignInGate::Instance().SetState(0);
    QDir(DataPaths::AccountsDir()).removeRecursively();
}

TEST_F(CloudUploadTest, AliasMarkupAndServerErrorsShowAsPlainText)
{
    // The alias takes the username's place in the link. Its markup must arrive percent-encoded,
    // including the slash as %2F, so that it stays one segment of the path.
    user->alias = QStringLiteral("<b>x</b>");
    ScriptUpload("7", {CloudPeer::ModelStatus("processed")});
    behavior->OpenResult(nullptr, nullptr, nullptr, nullptr);
    UploadAndWait();
    ASSERT_EQ(answerer->texts.size(), 1);
    EXPECT_FALSE(answerer->texts[0].contains(QStringLiteral("<b>")));
    EXPECT_TRUE(answerer->texts[0].contains(QStringLiteral("%3Cb%3Ex%3C%2Fb%3E/7"))) << answerer->texts[0].toStdString();

    // The same opening is uploaded again, now with a refusal. The server's text has to appear with
    // its tags as literal characters, which holds because the box is not rich text.
    peer.ScriptFiles({CloudPeer::ApiError(400, "<i>quota</i>", 400)});
    UploadAndWait();
    ASSERT_EQ(answerer->texts.size(), 2);
    EXPECT_TRUE(answerer->texts[1].contains(QStringLiteral("<i>quota</i>"))) << answerer->texts[1].toStdString();
    EXPECT_FALSE(answerer->richText[1]);
}

TEST_F(CloudUploadTest, CloudExportSendsTheFormatAndDownloadsTheModelIntoTheChosenZip)
{
    // The lengths are given explicitly because zero bytes are part of the content: 4 + 18 makes 22
    // bytes, all of which must reach the saved file.
    const QByteArray archive = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
    const QString bin = peer.OpenStorageSession(QStringLiteral("e1-bin"));
    const QString texture = peer.OpenStorageSession(QStringLiteral("e1-tex"));
    peer.ScriptFiles({CloudPeer::Json(201, R"({"data":{"id":"e1","links":[")" + bin.toUtf8() + R"(",")" +
                                               texture.toUtf8() + R"("]}})")});
    // The first status is still "processing", so the export has to ask again before it may
    // download.
    peer.ScriptInfo("u-1", "e1", {CloudPeer::ModelStatus("processing"), CloudPeer::ModelStatus("processed")});
    const QString url = peer.Server().Url(QStringLiteral("/files/e1.obj.zip"));
    peer.ScriptDownload("e1", {CloudPeer::Json(200, R"({"data":{"attributes":{"urls":[")" + url.toUtf8() + R"("]}}})")});
    velmoratest::LoopbackWebServer::Response zip;
    zip.body = archive;
    zip.contentType = "application/zip";
    peer.Server().Script("GET", "/files/e1.obj.zip", zip);
    const QString target = DataPaths::DocumentsRoot(QStringLiteral("chosen.zip"));
    QDir().mkpath(DataPaths::DocumentsRoot());
    QString proposed;
    // Takes the place of the file dialog: it notes the proposed path and returns a different one,
    // so the test can tell the proposal from the place where the file is saved.
    MeshDownloader::SetPathChooser([&](QWidget*, const QString& path) {
        proposed = path;
        return target;
    });
    behavior->OpenResult(nullptr, nullptr, nullptr, nullptr);

    kind->quality = -1; // a cancelled choice sends nothing
    behavior->ExportWithOptions(std::make_shared<ExportOptions>());
    // Stricter than counting uploads: a cancelled choice must not cause any request at all, not
    // even the probe.
    EXPECT_TRUE(peer.Server().Requests().empty());

    kind->quality = 80;
    behavior->ExportWithOptions(std::make_shared<ExportOptions>());
    // The download goes on after ExportWithOptions returns, so the test waits for the target file
    // to appear.
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return QFile::exists(target); }));
    // The chooser is static and refers to locals of this test, so it must not stay installed after
    // they are gone.
    MeshDownloader::SetPathChooser({});
    const auto posts = peer.RequestsTo("POST", "/api/files");
    ASSERT_EQ(posts.size(), 1u);
    const QJsonObject exportMeta = QJsonDocument::fromJson(posts[0].body)
                                       .object()["data"].toObject()["attributes"].toObject()["meta"].toObject();
    EXPECT_EQ(exportMeta["export"].toObject()["format"].toString(), QStringLiteral("obj"));
    EXPECT_EQ(exporter->GetExportPath(), QStringLiteral("my_scan_OBJ"));
    // The proposal is the export name with ".zip" added, while the archive itself is stored under
    // the chosen path.
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/my_scan_OBJ.zip"))) << proposed.toStdString();
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), archive);
}

TEST_F(CloudUploadTest, BackAsksToScanAgainAndANoSignsTheUserOutBeforeTheNextScan)
{
    Settings::General().AutoRegistration = true;
    SignInGate::Instance().SetState(1);
    behavior->OnClickBack(); // this kind does not ask
    EXPECT_TRUE(answerer->texts.isEmpty());

    kind->asksScanAgain = true;
    // The answerer gives the first answer by default, which is yes here; setting answerSecond
    // turns the next one into no.
    behavior->OnClickBack(); // yes
    EXPECT_FALSE(IsSignOutBeforeNextScan());
    answerer->answerSecond = true;
    behavior->OnClickBack(); // no
    EXPECT_TRUE(IsSignOutBeforeNextScan());
    // The flag outlives this call, so it is cleared before the signed-out case and before later
    // tests.
    ClearSignOutBeforeNextScan();

    SignInGate::Instance().SetState(0); // nobody to sign out: no question
    behavior->OnClickBack();
    // Four clicks, two questions: neither the kind that doesn't ask nor the signed-out state added
    // a box.
    EXPECT_EQ(answerer->texts.size(), 2);
    Settings::General().AutoRegistration = false;
}

TEST_F(ShowMeshBehaviorTest, DestroyingTheBehaviourWaitsForTheUploadTask)
{
    std::promise<void> release;
    std::atomic<bool> finished{false};
    // The upload task waits on this gate, so it can't finish before the test releases it.
    kind->gate = release.get_future().share();
    kind->finishedFlag = &finished;
    behavior->OpenResult(nullptr, nullptr, nullptr, nullptr);
    behavior->UploadModel(QStringLiteral("x"));
    // Released from a second thread because the reset below blocks this one; releasing here first
    // could let the task end early, and the wait would go untested.
    std::thread releaser([&] { release.set_value(); });
    behavior.reset(); // the task still waits for its release here
    // Already true when reset() returns, which shows that the destructor waited. Without that wait
    // the task could still write to finished after this function has ended.
    EXPECT_TRUE(finished);
    // Destroying a thread that is still joinable would terminate the process.
    releaser.join();
}

} // namespace
