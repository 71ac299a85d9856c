/*
 * Exercises CloudManager's uploads against the scripted cloud: quick uploads, uploads through the
 * dialog, cancelling, progress and replacing a model by its SKU. A test queues the upload reply
 * and status answers, runs the upload to its end, and then compares the request bodies, the
 * recorded signals and the model cache. For dialog uploads a ShowScript must be alive during the
 * call, because it fills in and closes the dialog from inside it. Signals, requests and cached
 * models add up within a test, so later checks count on top of earlier uploads unless a record is
 * cleared.
 */
#include "tests/Module/Cloud/Common/CloudManager/ManagerFixture.h"

#include "screens/cloud/upload/UploadDialogView.h"
#include "widgets/choosers/ColorWidget.h"

#include <QPushButton>
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/progress/ProgressPlate.h"
#include "widgets/progress/ProgressPlateDialog.h"
#include "widgets/progress/ProgressPlatePresenter.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace {

using screentest::ScriptedBoxes;
using velmoratest::ChairBuffers;
using velmoratest::CloudPeer;
using velmoratest::ManagerFixture;
using velmoratest::MakeCloudUser;
using velmoratest::Preview;
using velmoratest::ShowScript;
using velmoratest::WaitUntil;

// Guards g_progress, and is taken by the listener as well as by the test.
std::mutex g_progressMutex;
std::vector<float> g_progress;

// Registered with LogHub as a plain function pointer, which cannot carry captured state. That is
// why the values go to a variable at file level.
void RecordProgress(float fraction, const char*)
{
    std::lock_guard<std::mutex> lock(g_progressMutex);
    g_progress.push_back(fraction);
}

// The kinds of content the last upload request announced.
QStringList AnnouncedTypes(const velmoratest::CloudPeer& peer)
{
    QStringList types;
    const auto posts = peer.RequestsTo("POST", "/api/files");
    if (posts.empty())
        return types;
    const QJsonArray files = QJsonDocument::fromJson(posts.back().body)
                                 .object()["data"].toObject()["attributes"].toObject()["files"].toArray();
    for (const QJsonValue& file : files)
        types << file.toObject()["type"].toString();
    return types;
}

// Builds a dialog step that picks a colour, enters a title and presses Upload. The cast relies on
// the script being registered for "UploadDialogView".
ShowScript::Step AcceptWithColour(const QString& colour)
{
    return [colour](QWidget* widget) {
        auto* view = static_cast<UploadDialogView*>(widget);
        view->ColorRow()->SetColor(QColor(colour));
        view->TitleEdit()->setText(QStringLiteral("Chair"));
        view->UploadButton()->click();
    };
}

using ModelUploadTest = ManagerFixture;

TEST_F(ModelUploadTest, QuickUploadNamesTheModelAfterTheBinaryAndCachesItWithItsPreview)
{
    // Comes before the upload, so that the statistics sent at its end reach the peer and can be
    // read back.
    ReportErrorsToPeer();
    ScriptUpload("user-7", "m-q", {"bin", "preview"},
                 {CloudPeer::ModelStatus("pending"), CloudPeer::ModelStatus("processed")});
    CloudModelParams attributes;
    EXPECT_TRUE(m_manager->QuickUpload(ChairBuffers(), Preview(), attributes, false));
    // No name was given, so it is taken from the binary's file name: "chair.bin.gz" gives "chair",
    // with both suffixes cut.
    EXPECT_EQ(LastUploadMeta()["name"].toString(), QStringLiteral("chair"));
    EXPECT_EQ(AnnouncedTypes(m_peer), (QStringList{"c-bin", "c-preview"}));
    ASSERT_EQ(m_signals.finished.size(), 1u);
    EXPECT_EQ(m_signals.finished[0].first, m_user);
    EXPECT_EQ(m_signals.finished[0].second, QStringLiteral("m-q"));
    EXPECT_TRUE(m_signals.errors.isEmpty());

    const std::vector<CloudModelData> cached = CloudModelCache::Instance().Models();
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(cached[0].Id, QStringLiteral("m-q"));
    EXPECT_EQ(cached[0].Owner, QStringLiteral("ann-a"));
    const QFileInfo saved(cached[0].Preview);
    // The digits differ from run to run, so the name is checked by pattern: exactly thirteen
    // digits between the prefix and ".jpg".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^model_preview_[0-9]{13}\\.jpg$")).match(saved.fileName()).hasMatch())
        << saved.fileName().toStdString();
    EXPECT_EQ(saved.absolutePath(), QFileInfo(DataPaths::ScreenShots(saved.fileName())).absolutePath());
    // Loading the file again shows that the cached path leads to a readable image of the size
    // Preview() made.
    EXPECT_EQ(QImage(cached[0].Preview).size(), QSize(32, 24));
    EXPECT_TRUE(QFile::exists(DataPaths::Join(FixedDataPaths::DataRoot(), QStringLiteral("models.xml"))));

    // The statistics of the upload reached the error-report store.
    ASSERT_TRUE(WaitUntil([&] { return !ErrorReports().empty(); }));
    EXPECT_TRUE(ErrorReports()[0]["extra"].toObject()["upload"].toString().endsWith(QStringLiteral("ann-a/m-q")));

    // Without a preview the model is cached with an empty preview path; a
    // given name is kept.
    ScriptUpload("user-7", "m-r", {"bin"}, {CloudPeer::ModelStatus("processed")});
    attributes.name = QStringLiteral("Oak chair");
    EXPECT_TRUE(m_manager->QuickUpload(ChairBuffers(), nullptr, attributes, false));
    EXPECT_EQ(LastUploadMeta()["name"].toString(), QStringLiteral("Oak chair"));
    ASSERT_EQ(CloudModelCache::Instance().Models().size(), 2u);
    // The count of two above shows that m-r was added, so the empty path belongs to a cached model
    // and not to a missing one.
    EXPECT_TRUE(CloudModelCache::Instance().GetPreview(QStringLiteral("m-r")).isEmpty());
}

TEST_F(ModelUploadTest, NoUserOrNoBuffersEndAtOnce)
{
    // Without a user the three calls fail silently, with no error signal, and the URL argument
    // keeps its value.
    m_manager->SetUserInfo(nullptr);
    EXPECT_FALSE(m_manager->QuickUpload(ChairBuffers(), Preview(), CloudModelParams(), false));
    EXPECT_FALSE(m_manager->ExportTo3D(QStringLiteral("m-1"), 0));
    QString url = QStringLiteral("kept");
    EXPECT_FALSE(m_manager->UploadBackground(QStringLiteral("/nowhere.jpg"), url));
    EXPECT_EQ(url, QStringLiteral("kept"));
    EXPECT_TRUE(m_signals.errors.isEmpty());

    m_manager->SetUserInfo(m_user);
    // With a user signed in, a missing binary does raise an error in QuickUpload.
    EXPECT_FALSE(m_manager->QuickUpload(nullptr, Preview(), CloudModelParams(), false));
    EXPECT_EQ(m_signals.errors, QStringList{QStringLiteral("Binary buffer is empty")});
    EXPECT_FALSE(m_manager->ExportTo3D(nullptr, nullptr, 0));
    // Still one error: the export with null buffers returns false without adding its own.
    EXPECT_EQ(m_signals.errors.size(), 1);
    EXPECT_TRUE(m_peer.RequestsTo("POST", "/api/files").empty());
}

TEST_F(ModelUploadTest, AColourChangedOnlyInLetterCaseRendersNoNewPreview)
{
    // Same colour in other letter case: the given preview is uploaded and kept.
    ScriptUpload("user-7", "m-c", {"bin", "preview"}, {CloudPeer::ModelStatus("processed")});
    CloudModelParams attributes;
    // "#ffffff" and the "#FFFFFF" set in the dialog make equal QColor values; just their text
    // differs. A plain string comparison would take this for a change and render a new preview.
    attributes.backgroundColor = QStringLiteral("#ffffff");
    attributes.previewSize = QSize(32, 24);
    {
        ShowScript script("UploadDialogView", {AcceptWithColour(QStringLiteral("#FFFFFF"))});
        EXPECT_TRUE(m_manager->Upload3DModel(ChairBuffers(), Preview(), attributes, false));
        // Makes sure the dialog was shown and the step ran, since an upload that skipped the
        // dialog could also return true.
        EXPECT_EQ(script.StepsRun(), 1);
    }
    EXPECT_EQ(AnnouncedTypes(m_peer), (QStringList{"c-bin", "c-preview"}));
    EXPECT_EQ(LastUploadMeta()["pWidth"].toInt(), 32);
    EXPECT_EQ(QImage(CloudModelCache::Instance().GetPreview(QStringLiteral("m-c"))).size(), QSize(32, 24));

    // Another colour: the render view (not showing a mesh here) renders a
    // null preview, which replaces the given one and empties its size.
    ScriptUpload("user-7", "m-d", {"bin"}, {CloudPeer::ModelStatus("processed")});
    {
        ShowScript script("UploadDialogView", {AcceptWithColour(QStringLiteral("#102030"))});
        EXPECT_TRUE(m_manager->Upload3DModel(ChairBuffers(), Preview(), attributes, false));
    }
    // The preview passed in is not announced, because the null one rendered for the new colour
    // took its place.
    EXPECT_EQ(AnnouncedTypes(m_peer), (QStringList{"c-bin"}));
    // Tests for the key itself, as toInt() would give 0 for a missing width and for a stored zero
    // alike.
    EXPECT_FALSE(LastUploadMeta().contains(QStringLiteral("pWidth")));
    EXPECT_EQ(LastUploadMeta()["backgroundColor"].toString(), QStringLiteral("#102030"));
    EXPECT_TRUE(CloudModelCache::Instance().GetPreview(QStringLiteral("m-d")).isEmpty());
}

TEST_F(ModelUploadTest, ALeftDialogUploadsNothing)
{
    // Installed so that a message box raised by leaving the dialog would be recorded and fail the
    // last check.
    auto boxes = ScriptedBoxes::Install();
    ShowScript script("UploadDialogView", {[](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); }});
    EXPECT_FALSE(m_manager->Upload3DModel(ChairBuffers(), Preview(), CloudModelParams(), false));
    EXPECT_TRUE(m_peer.RequestsTo("POST", "/api/files").empty());
    EXPECT_TRUE(m_signals.errors.isEmpty());
    EXPECT_TRUE(boxes->Texts().empty());
}

TEST_F(ModelUploadTest, AnotherAccountsUploadIsNotCachedAndAPendingOneReportsItsError)
{
    ReportErrorsToPeer();
    const SharedUserInfo other = MakeCloudUser(QStringLiteral("u-9"), QStringLiteral("bob"));
    m_manager->SetUserInfo(other);
    ScriptUpload("u-9", "m-o", {"bin"}, {CloudPeer::ModelStatus("processed")});
    EXPECT_TRUE(m_manager->QuickUpload(ChairBuffers(), nullptr, CloudModelParams(), false));
    ASSERT_EQ(m_signals.finished.size(), 1u);
    EXPECT_EQ(m_signals.finished[0].first, other);
    // The upload succeeded and was signalled, yet the cache stays empty, so finishing an upload
    // does not by itself mean caching it.
    EXPECT_TRUE(CloudModelCache::Instance().Models().empty());

    // Still pending after every poll: the statistics go out and the error is
    // the service's.
    m_manager->SetUserInfo(m_user);
    ScriptUpload("user-7", "m-p", {"bin"}, {CloudPeer::ModelStatus("pending")});
    EXPECT_FALSE(m_manager->QuickUpload(ChairBuffers(), nullptr, CloudModelParams(), false));
    // The one entry is from the other account's upload above; the pending one adds none.
    EXPECT_EQ(m_signals.finished.size(), 1u);
    EXPECT_EQ(m_signals.errors, QStringList{QStringLiteral("#PendingStatusString")});
    EXPECT_TRUE(CloudModelCache::Instance().Models().empty());
    ASSERT_TRUE(WaitUntil([&] { return ErrorReports().size() >= 2; }));
    QStringList pages;
    // Reports are matched by their owner and model text and not by position, so the order in which
    // they arrive does not matter.
    for (const QJsonObject& event : ErrorReports())
        pages << event["extra"].toObject()["upload"].toString();
    EXPECT_TRUE(pages.filter(QStringLiteral("bob/m-o")).size() == 1) << pages.join(' ').toStdString();
    EXPECT_TRUE(pages.filter(QStringLiteral("ann-a/m-p")).size() == 1) << pages.join(' ').toStdString();

    // A failed upload sends no statistics.
    ScriptUpload("user-7", "m-f", {"bin"}, {CloudPeer::ModelStatus("failed", "Broken mesh")});
    EXPECT_FALSE(m_manager->QuickUpload(ChairBuffers(), nullptr, CloudModelParams(), false));
    // Earlier errors are still in the list, so the newest is read from its end.
    EXPECT_EQ(m_signals.errors.back(), QStringLiteral("Broken mesh"));
}

TEST_F(ModelUploadTest, CancelFromAnotherThreadEmitsOneCancelAndNoError)
{
    // The 800 ms delay keeps the upload request open long enough for the other thread to see it
    // and cancel while it is in flight.
    m_peer.ScriptFiles({CloudPeer::Slow(CloudPeer::Json(503, "{}"), 800)});
    std::atomic<bool> cancelled{false};
    // The thread uses locals by reference and has to be joined before they go out of scope.
    std::thread canceller([&] {
        // As soon as the upload request has reached the cloud.
        while (m_peer.RequestsTo("POST", "/api/files").empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_manager->CancelUpload();
        cancelled = true;
    });
    EXPECT_FALSE(m_manager->QuickUpload(ChairBuffers(), nullptr, CloudModelParams(), true));
    canceller.join();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(m_signals.canceled, 1);
    // The scripted answer is a 503, yet no error may be signalled: a cancelled upload reports just
    // the cancel.
    EXPECT_TRUE(m_signals.errors.isEmpty());
    EXPECT_TRUE(m_signals.finished.empty());

    // The next upload starts clean.
    ScriptUpload("user-7", "m-n", {"bin"}, {CloudPeer::ModelStatus("processed")});
    EXPECT_TRUE(m_manager->QuickUpload(ChairBuffers(), nullptr, CloudModelParams(), false));
    // The count stays at one on the same manager, so the earlier cancel has not carried over to
    // this upload.
    EXPECT_EQ(m_signals.canceled, 1);
}

TEST_F(ModelUploadTest, ProgressSlotsPassOnlyWhatTheyKnow)
{
    LogHub::AddProgressListener(&RecordProgress);
    // Pairs the status numbers with the names that ManagerSignals records, so a status routed to
    // the wrong signal shows up as a wrong name.
    const std::pair<int, const char*> statuses[] = {{0, "upload"}, {1, "export"},  {2, "postProcess"},
                                                    {3, "binary"}, {4, "preview"}, {5, "texture"}};
    for (const auto& status : statuses) {
        m_signals.progress.clear();
        m_manager->OnSpecificProgress(0.5f, static_cast<UploadService::ProgressStatus>(status.first));
        ASSERT_EQ(m_signals.progress.size(), 1u);
        // 0.5 has an exact float form, so comparing for equality is sound here.
        EXPECT_EQ(m_signals.progress[0], std::make_pair(QString::fromLatin1(status.second), 0.5f));
    }
    m_signals.progress.clear();
    // Numbers outside the table, above and below it, must emit nothing at all.
    m_manager->OnSpecificProgress(0.5f, static_cast<UploadService::ProgressStatus>(7));
    m_manager->OnSpecificProgress(0.5f, static_cast<UploadService::ProgressStatus>(-1));
    EXPECT_TRUE(m_signals.progress.empty());

    {
        // The lock sits in its own block because the listener takes the same mutex. Holding it
        // while reporting progress on this thread would deadlock, as std::mutex is not recursive.
        std::lock_guard<std::mutex> lock(g_progressMutex);
        g_progress.clear();
    }
    // Of the five values, 1.5 and -0.1 lie outside 0 to 1 and are dropped. Both ends of the range
    // pass, which leaves 0, 0.25 and 1 in their order.
    for (float value : {1.5f, -0.1f, 0.0f, 0.25f, 1.0f})
        m_manager->OnUploadModelProgress(value, QStringLiteral("Uploading"));
    std::lock_guard<std::mutex> lock(g_progressMutex);
    EXPECT_EQ(g_progress, (std::vector<float>{0.0f, 0.25f, 1.0f}));
}

TEST_F(ModelUploadTest, ScreenshotOfTheProgressPlateDuringAnUpload)
{
    QWidget window;
    window.resize(900, 600);
    // The plate has to exist before the upload starts, since the slot below looks it up through
    // its presenter.
    CreateProgressPlate(GetProgressPlate(), &window);
    window.show();
    QImage shot;
    QString caption;
    // The plate is a tool window over the main window: the shot draws it
    // where it stands.
    QObject::connect(m_manager.get(), &CloudManager::postProcessProgress, &window, [&](float) {
        // One picture is enough. If the plate is not visible yet, the slot returns without a shot
        // and a later progress signal tries again.
        if (!shot.isNull())
            return;
        // Lets pending events run, so that the plate can appear and be painted before it is
        // grabbed.
        QCoreApplication::processEvents();
        ProgressPlateDialog* plate = GetProgressPlate().Presenter()->Plate();
        if (!plate->isVisible())
            return;
        caption = plate->CaptionLabel()->text();
        shot = window.grab().toImage();
        QPainter painter(&shot);
        // The difference of the two global origins is the plate's place inside the window's
        // picture. With the window at (100, 100) and the plate at (350, 400), it is drawn at (250,
        // 300).
        painter.drawImage(plate->mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0)),
                          plate->grab().toImage());
        // Ends painting before the image is saved, as the painter is still active on it until
        // then.
        painter.end();
        const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/upload-progress-plate.png")));
    });
    ScriptUpload("user-7", "m-s", {"bin"}, {CloudPeer::ModelStatus("pending"), CloudPeer::ModelStatus("processed")});
    EXPECT_TRUE(m_manager->QuickUpload(ChairBuffers(), nullptr, CloudModelParams(), true));
    // The checks inside the slot never run if the plate was never seen, so this one makes that
    // case fail.
    EXPECT_FALSE(shot.isNull());
    EXPECT_EQ(caption, VexaPhrases::Uploading());
    EXPECT_FALSE(GetProgressPlate().Presenter()->Plate()->isVisible());
    DestroyProgressPlate(GetProgressPlate());
}

// The mesh result's upload onto a SKU the account holds, "Yes" to replace
// it. The cloud refuses the first upload: the old model stays, and the
// operator is told so. The next upload is stored whole without the SKU,
// then the old model goes, then the new one takes the SKU. A failure of
// either step after a stored upload says what happened and keeps the new
// model.
TEST_F(ModelUploadTest, AModelReplacedByItsSkuGoesOnlyOnceTheNewOneIsStored)
{
    const QString sku = QStringLiteral("CH-9");
    // Answers a status request with a processed model that carries the SKU as its alias. The id in
    // the answer is the argument, which may differ from the id that was asked for.
    const auto ofModel = [&sku](const QByteArray& id) {
        return CloudPeer::Json(200, R"({"data":{"id":")" + id + R"(","attributes":{"status":"processed","alias":")"
                                        + sku.toUtf8() + R"("}}})");
    };
    const auto enterSku = [&sku](QWidget* widget) {
        auto* view = static_cast<UploadDialogView*>(widget);
        view->TitleEdit()->setText(QStringLiteral("Chair"));
        view->SkuEdit()->setText(sku);
        view->UploadButton()->click();
    };
    // The dialog's own background colour: the given preview is uploaded.
    CloudModelParams attributes;
    attributes.backgroundColor = QStringLiteral("#FFFFFF");
    attributes.previewSize = QSize(32, 24);
    // Asking for the SKU in place of an id returns m-old, which is how the manager learns which
    // model holds it.
    m_peer.ScriptInfo("user-7", sku.toUtf8(), {ofModel("m-old")});
    m_peer.ScriptInfo("user-7", "m-old", {ofModel("m-old")});
    m_peer.ScriptDelete("m-old", {CloudPeer::Json(204, QByteArray())});
    m_peer.ScriptUpdate({CloudPeer::Json(200, "{}")});
    auto boxes = ScriptedBoxes::Install();

    // Refused: nothing stored, nothing deleted.
    m_peer.ScriptFiles({CloudPeer::ApiError(400, "Upload refused", 400)});
    {
        ShowScript script("UploadDialogView", {enterSku});
        EXPECT_FALSE(m_manager->Upload3DModel(ChairBuffers(), Preview(), attributes, false));
        EXPECT_EQ(script.StepsRun(), 1);
    }
    // Exactly one box: the replace question. The refusal itself arrives through the error signal.
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_TRUE(boxes->Texts()[0].startsWith(QStringLiteral("#OverrideModelQuestion"))) << "the replace question";
    EXPECT_EQ(CountRequests("DELETE", "/api/files/m-old"), 0u) << "the old model stays";
    EXPECT_EQ(CountRequests("PATCH", "/api/files/update"), 0u);
    ASSERT_EQ(m_signals.errors.size(), 1);
    // The expected text is built from the same translation key with the SKU filled in, so the
    // check holds in whatever language is loaded.
    EXPECT_TRUE(m_signals.errors[0].contains(TranslatorMessage::Tr(QStringLiteral("#ReplacedModelKept")).arg(sku)))
        << m_signals.errors[0].toStdString();
    EXPECT_TRUE(m_signals.finished.empty());

    // Stored: without the SKU, then the old model goes, then the SKU follows.
    m_signals.errors.clear();
    // Puts the old model in the cache so that its removal after the replacement can be observed.
    CloudModelCache::Instance().Add(std::make_shared<CloudModelData>(QStringLiteral("m-old"), QString(),
                                                                     QStringLiteral("ann-a")));
    ScriptUpload("user-7", "m-new", {"bin", "preview"}, {CloudPeer::ModelStatus("processed")});
    {
        ShowScript script("UploadDialogView", {enterSku});
        EXPECT_TRUE(m_manager->Upload3DModel(ChairBuffers(), Preview(), attributes, false));
    }
    EXPECT_TRUE(m_signals.errors.isEmpty()) << m_signals.errors.join('\n').toStdString();
    ASSERT_EQ(m_signals.finished.size(), 1u);
    EXPECT_EQ(m_signals.finished[0].second, QStringLiteral("m-new"));
    const auto posts = m_peer.RequestsTo("POST", "/api/files");
    ASSERT_FALSE(posts.empty());
    // A missing alias and an empty one both read as an empty string, so either form of "no SKU"
    // passes.
    EXPECT_EQ(QJsonDocument::fromJson(posts.back().body)
                  .object()["data"].toObject()["attributes"].toObject()["postAction"].toObject()["update"]
                  .toObject()["alias"].toString(),
              QString()) << "the cloud holds one model per SKU: the new one comes without it";
    // -1 means the request was not found. The refused attempt logged no DELETE and no PATCH, as
    // checked above, so those two positions can come just from the upload that followed.
    int stored = -1;
    int deleted = -1;
    int skuSet = -1;
    const auto& requests = m_peer.Server().Requests();
    for (int k = 0; k < int(requests.size()); ++k) {
        const auto& request = requests[size_t(k)];
        // Later matches overwrite earlier ones, so this ends at the last status request for the
        // new model, after which its state was known.
        if (request.method == "GET" && request.target.startsWith(CloudPeer::InfoPath("user-7", "m-new")))
            stored = k;
        if (request.method == "DELETE" && request.target == "/api/files/m-old")
            deleted = k;
        if (request.method == "PATCH" && request.target == "/api/files/update") {
            skuSet = k;
            const QJsonObject data = QJsonDocument::fromJson(request.body).object()["data"].toObject();
            EXPECT_EQ(data["id"].toString(), QStringLiteral("m-new"));
            EXPECT_EQ(data["attributes"].toObject()["meta"].toObject()["alias"].toString(), sku);
        }
    }
    // Needed on its own: with `stored` left at -1, any DELETE would pass the order check that
    // follows.
    EXPECT_GE(stored, 0);
    EXPECT_GT(deleted, stored) << "the old model goes once the new one is processed";
    EXPECT_GT(skuSet, deleted) << "the SKU follows once the old model is gone";
    const std::vector<CloudModelData> cached = CloudModelCache::Instance().Models();
    EXPECT_TRUE(std::none_of(cached.begin(), cached.end(), [](const CloudModelData& model) {
        return model.Id == QStringLiteral("m-old");
    })) << "the deleted model leaves the cache";

    // The old model cannot be deleted: the new one stays without the SKU,
    // and the operator is told.
    struct Step
    {
        const char* name;
        CloudPeer::Response deletion;
        CloudPeer::Response update;
        const char* key;
    };
    // The first row fails the deletion, so its update answer should go unused. The second lets the
    // deletion through and fails the SKU update after it.
    const Step steps[] = {
        {"old model refused", CloudPeer::ApiError(403, "Not yours", 403), CloudPeer::Json(200, "{}"),
         "#ReplacementOldModelKept"},
        {"SKU refused", CloudPeer::Json(204, QByteArray()), CloudPeer::ApiError(409, "Alias already taken by x", 409),
         "#ReplacementSkuNotSet"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        m_signals.errors.clear();
        m_signals.finished.clear();
        // The request log keeps growing across the passes, so the check at the end compares with
        // the count from before this upload.
        const size_t updates = CountRequests("PATCH", "/api/files/update");
        m_peer.ScriptDelete("m-old", {step.deletion});
        m_peer.ScriptUpdate({step.update});
        ScriptUpload("user-7", "m-next", {"bin", "preview"}, {CloudPeer::ModelStatus("processed")});
        {
            ShowScript script("UploadDialogView", {enterSku});
            // True even though a later step fails: the result speaks for the stored upload, and
            // the failure is reported through the error signal.
            EXPECT_TRUE(m_manager->Upload3DModel(ChairBuffers(), Preview(), attributes, false));
        }
        ASSERT_EQ(m_signals.finished.size(), 1u) << "the new model is stored";
        ASSERT_EQ(m_signals.errors.size(), 1);
        // Compares just the start, which leaves room for further text after the translated
        // message.
        EXPECT_TRUE(m_signals.errors[0].startsWith(TranslatorMessage::Tr(QString::fromLatin1(step.key)).arg(sku)))
            << m_signals.errors[0].toStdString();
        const bool deletionRefused = std::string(step.key) == "#ReplacementOldModelKept";
        // If one PATCH was logged before the pass, a refused deletion must leave the count at one,
        // and a refused SKU must bring it to two.
        EXPECT_EQ(CountRequests("PATCH", "/api/files/update"), updates + (deletionRefused ? 0u : 1u))
            << "no SKU is asked for while the old model holds it";
    }
}

} // namespace
