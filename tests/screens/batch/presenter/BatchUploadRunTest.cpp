// The SKU check and the upload run of the real main window's batch mode
// against the loopback cloud; message boxes are answered by an observer.
#include "tests/screens/batch/presenter/BatchViewFixture.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/WaitUntil.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "Module/Cloud/Common/Model3DView/GeneratorTypes.h"
#include "screens/account/SignInGate.h"
#include "screens/account/tokens/UserTokensPresenter.h"
#include "screens/batch/list/BatchModel.h"
#include "screens/batch/list/VexaTableViewWithDragAndDrop.h"
#include "screens/batch/log/VexaBatchLog.h"
#include "screens/batch/presenter/BatchPresenter.h"
#include "screens/cloud/uploadprogress/VexaUploadProgress.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModeClasses.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QItemSelectionModel>
#include <QNetworkProxy>
#include <QPushButton>
#include <QTableWidget>

#include <set>

namespace modetest {
namespace {

using velmoratest::CloudPeer;

const bool kOnXServer = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

const QByteArray kUserId = "user-7";

CloudPeer::Response ModelFound(const QByteArray& id)
{
    return CloudPeer::Json(200, R"({"data":{"type":"file","id":")" + id + R"("}})");
}

class BatchUploadRunTest : public ProgramModesTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kOnXServer);
        QDir(DataPaths::VXMDir()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(DataPaths::VXMDir()));
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(peer.Start());
        peer.Install();
        boxes = screentest::ScriptedBoxes::Install({}, screentest::BoxAnswer::First);
        ProgramModesTest::SetUp();
        user = std::make_shared<UserInfo>();
        user->id = QString::fromLatin1(kUserId);
        user->username = QStringLiteral("operator");
        user->alias = QStringLiteral("operator-a");
        user->jwt = QStringLiteral("token-1");
        user->tokenType = QStringLiteral("JWT");
        RegService::Instance().SetCurrentUser(user);
        SignInGate::Instance().SetState(1);
    }
    void TearDown() override
    {
        SignInGate::Instance().SetState(0);
        RegService::Instance().SetCurrentUser(nullptr);
        ProgramModesTest::TearDown();
        boxes.reset();
    }

    BatchPresenter* OpenBatch()
    {
        ModeHistory::Global().Reset({0, 15});
        SwitchViewMode(37);
        QApplication::processEvents();
        auto* mode = ModeAs<BatchMode>(37);
        if (!mode || !mode->GetScreen())
            return nullptr;
        BatchPresenter* presenter = mode->GetScreen();
        const bool loaded = velmoratest::WaitUntil([&] {
            QApplication::processEvents();
            return presenter->GetView()->GetTableView() != nullptr;
        });
        if (!loaded)
            return nullptr;
        presenter->GetUserTokensPresenter()->OnLogIn(user);
        return presenter;
    }

    // Session records with these SKUs; their files are under /sessions and
    // do not exist unless a test writes them.
    void Fill(BatchPresenter& presenter, const QStringList& skus)
    {
        BatchItems items = batchtest::MakeRecords(Sessions, skus.size());
        for (int i = 0; i < skus.size(); ++i)
            std::dynamic_pointer_cast<CloudItemData>(items[size_t(i)])->sku = skus[i];
        BatchView* view = presenter.GetView();
        view->CloseTable();
        view->SetViewMode(Sessions);
        view->AddItems(items);
        view->UpdateControls(false);
    }

    // The SKUs the cloud was asked about, each once however often it was
    // asked.
    std::set<QByteArray> AskedSkus(size_t from) const
    {
        std::set<QByteArray> asked;
        const QByteArray prefix = "/api/files/info/" + kUserId + "/";
        const auto requests = peer.RequestsTo("GET", prefix);
        for (size_t i = from; i < requests.size(); ++i)
            asked.insert(requests[i].target.mid(prefix.size()));
        return asked;
    }
    size_t LookUps() const { return peer.RequestsTo("GET", "/api/files/info/" + kUserId + "/").size(); }

    CloudPeer peer;
    SharedUserInfo user;
    std::shared_ptr<screentest::ScriptedBoxes> boxes;
};

// The check walks every row with a SKU, tells "ABC" from "abc", asks the
// cloud nothing for empty SKUs and stops at the first problem, selecting
// its row; a failed look-up is told and the check goes on.
TEST_F(BatchUploadRunTest, SkuCheckStopsAtTheFirstProblemAndSelectsItsRow)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    const auto info = [](const char* sku) { return CloudPeer::InfoPath(kUserId, sku); };
    peer.Server().Script("GET", info("ABC"), CloudPeer::ApiError(404, "not found", 404));
    peer.Server().Script("GET", info("abc"), CloudPeer::ApiError(404, "not found", 404));
    peer.Server().Script("GET", info("USED"), ModelFound("m-1"));
    peer.Server().Script("GET", info("BROKEN"), CloudPeer::ApiError(500, "server down", 500));

    struct Case
    {
        QStringList skus;
        QString lastText;
        std::set<QByteArray> asked;
        int selectedRow;
    };
    const QString finished = TranslatorMessage::Tr(QStringLiteral("#SKUCheckFinished"));
    const std::vector<Case> cases = {
        {{QString(), QString()}, finished, {}, -1},
        {{QStringLiteral("ABC"), QStringLiteral("abc")}, finished, {"ABC", "abc"}, -1},
        {{QStringLiteral("ABC"), QString(), QStringLiteral("ABC")},
         TranslatorMessage::Tr(QStringLiteral("#SKUAlreadyInBatchList")).arg(QStringLiteral("ABC")), {"ABC"}, 2},
        {{QStringLiteral("abc"), QStringLiteral("USED"), QStringLiteral("ABC")},
         TranslatorMessage::Tr(QStringLiteral("#SKUAlreadyInUse")).arg(QStringLiteral("USED")), {"abc", "USED"}, 1},
        {{QStringLiteral("BROKEN"), QStringLiteral("ABC")}, finished, {"BROKEN", "ABC"}, -1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.skus.join(QLatin1Char(',')).toStdString());
        Fill(*presenter, row.skus);
        presenter->GetView()->GetTableView()->clearSelection();
        const size_t before = LookUps();
        const size_t shown = boxes->Texts().size();
        presenter->CheckSku();
        EXPECT_FALSE(presenter->IsJobRunning());
        EXPECT_EQ(AskedSkus(before), row.asked);
        ASSERT_GT(boxes->Texts().size(), shown);
        EXPECT_EQ(boxes->Texts().back(), row.lastText);
        const QModelIndexList selected = presenter->GetView()->GetTableView()->selectionModel()->selectedRows();
        if (row.selectedRow < 0) {
            EXPECT_TRUE(selected.isEmpty());
        } else {
            ASSERT_EQ(selected.size(), 1);
            EXPECT_EQ(selected.front().row(), row.selectedRow);
        }
    }
    // The failed look-up was told before the check went on.
    bool problemTold = false;
    for (const QString& text : boxes->Texts())
        problemTold |= text.startsWith(TranslatorMessage::Tr(QStringLiteral("#SKUCheckProblem")));
    EXPECT_TRUE(problemTold);

    Fill(*presenter, {});
    presenter->CheckSku();
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#EmptyProcessingList"));
}

// Rows whose session does not load fail, a row whose SKU the account has
// is skipped when the operator says so; the log shows both, and both stay
// for another try. The run then ends without models to check.
TEST_F(BatchUploadRunTest, UploadRunRecordsEachRowsOutcomeAndKeepsTheUnfinishedRows)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    presenter->Upload();
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#EmptyProcessingList"));

    peer.Server().Script("GET", CloudPeer::InfoPath(kUserId, "NEW-1"), CloudPeer::ApiError(404, "not found", 404));
    peer.Server().Script("GET", CloudPeer::InfoPath(kUserId, "TAKEN"), ModelFound("m-9"));
    Fill(*presenter, {QStringLiteral("NEW-1"), QStringLiteral("TAKEN")});
    // The conflict question: Skip.
    boxes = screentest::ScriptedBoxes::Install({screentest::BoxAnswer::Third}, screentest::BoxAnswer::First);
    int logRows = -1;
    screentest::DialogScript log("VexaBatchLog", {[&](QWidget* w) {
                                     auto* batchLog = static_cast<VexaBatchLog*>(w);
                                     logRows = batchLog->Table()->rowCount();
                                     batchLog->Form().btnOk->click();
                                 }});
    presenter->Upload();
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        QApplication::processEvents();
        return !presenter->IsJobRunning() && log.StepsRun() == 1;
    }));
    EXPECT_EQ(logRows, 2);
    BatchModel* model = presenter->GetView()->GetBatchModel();
    ASSERT_EQ(model->GetItemsCount(), 2);
    const auto first = std::dynamic_pointer_cast<StatusedItemData>(model->GetSpItem(0));
    const auto second = std::dynamic_pointer_cast<StatusedItemData>(model->GetSpItem(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->status, int32_t(BatchItemStatus::Failed));
    EXPECT_EQ(first->statusInfo, TranslatorMessage::Tr(QStringLiteral("#LoadSessionDataError")));
    EXPECT_EQ(second->status, int32_t(BatchItemStatus::Skipped));
    EXPECT_EQ(second->statusInfo,
              TranslatorStatus::Tr(QStringLiteral("The SKU \"%1\" already exists")).arg(QStringLiteral("TAKEN")));
    EXPECT_TRUE(peer.RequestsTo("DELETE", "/api/files").empty()) << "a skipped model is not deleted";
}

// A cancel pressed while a row's session loads, whose load then fails,
// ends the run at the next row: that row and the rest are canceled, no
// model checking runs and the progress window goes.
TEST_F(BatchUploadRunTest, ACancelDuringALoadThatFailsCancelsTheRest)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    Fill(*presenter, {QString(), QString(), QString()});
    QObject::connect(presenter, &BatchPresenter::SignalUploadFailed, presenter,
                     [presenter] { presenter->CancelProcessing(); });
    screentest::DialogScript log("VexaBatchLog", {[&](QWidget* w) {
                                     static_cast<VexaBatchLog*>(w)->Form().btnOk->click();
                                 }});
    presenter->Upload();
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        QApplication::processEvents();
        return !presenter->IsJobRunning() && log.StepsRun() == 1;
    }));
    BatchModel* model = presenter->GetView()->GetBatchModel();
    ASSERT_EQ(model->GetItemsCount(), 3);
    const QString canceled = TranslatorStatus::Tr(QStringLiteral("Upload canceled by user"));
    const auto first = std::dynamic_pointer_cast<StatusedItemData>(model->GetSpItem(0));
    const auto third = std::dynamic_pointer_cast<StatusedItemData>(model->GetSpItem(2));
    ASSERT_TRUE(first && third);
    EXPECT_EQ(first->status, int32_t(BatchItemStatus::Failed));
    EXPECT_EQ(third->status, int32_t(BatchItemStatus::Canceled));
    EXPECT_EQ(third->statusInfo, canceled);
    BatchView* view = presenter->GetView();
    EXPECT_TRUE(!view->UploadProgress() || !view->UploadProgress()->isVisible());
}

// Checking answers become the rows' last status: a model the cloud has
// processed gets its link, a failed one its error, one still pending or
// with nobody signed in keeps the warning, one out of attempts is left.
TEST_F(BatchUploadRunTest, CheckingResultsSetTheFinalStatus)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    Fill(*presenter, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    BatchModel* model = presenter->GetView()->GetBatchModel();
    const auto item = [&](int row) { return std::dynamic_pointer_cast<StatusedItemData>(model->GetSpItem(row)); };
    for (int row = 0; row < 4; ++row)
        batchitems::SetItemStatus(model->GetSpItem(row), BatchItemStatus::Warning, QStringLiteral("pending"));

    cloud::ModelCheckingResult processed;
    processed.itemIndex = 0;
    processed.modelId = "m-1";
    processed.checkingFinished = true;
    presenter->SetModelCheckingStatus(processed);
    EXPECT_EQ(item(0)->status, int32_t(BatchItemStatus::Uploaded));
    EXPECT_EQ(item(0)->statusInfo, user->MakeModelLink(QByteArray("m-1")));

    cloud::ModelCheckingResult failed = processed;
    failed.itemIndex = 1;
    failed.error = orbqApi::OrbError(QStringLiteral("bad pack"), QStringLiteral("bad pack"), 422);
    presenter->SetModelCheckingStatus(failed);
    EXPECT_EQ(item(1)->status, int32_t(BatchItemStatus::Failed));
    EXPECT_EQ(item(1)->statusInfo, QStringLiteral("bad pack"));

    cloud::ModelCheckingResult pending;
    pending.itemIndex = 2;
    pending.modelId = "m-3";
    presenter->SetModelCheckingStatus(pending);
    EXPECT_EQ(item(2)->status, int32_t(BatchItemStatus::Warning));
    EXPECT_EQ(item(2)->statusInfo, VexaPhrases::Error());

    cloud::ModelCheckingResult exhausted = pending;
    exhausted.itemIndex = 3;
    exhausted.outOfAttempts = true;
    presenter->SetModelCheckingStatus(exhausted);
    EXPECT_EQ(item(3)->statusInfo, QStringLiteral("pending")) << "left as it was";

    // Nobody signed in: a processed model stays a warning.
    RegService::Instance().SetCurrentUser(nullptr);
    presenter->GetUserTokensPresenter()->OnLogIn(SharedUserInfo());
    processed.itemIndex = 3;
    presenter->SetModelCheckingStatus(processed);
    EXPECT_EQ(item(3)->status, int32_t(BatchItemStatus::Warning));
}

// The progress window while the uploaded models are checked: the total
// line tells it, the bars start over.
TEST_F(BatchUploadRunTest, ScreenshotShowsTheProgressWindowWhileChecking)
{
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    Fill(*presenter, {QStringLiteral("A")});
    BatchView* view = presenter->GetView();
    view->ShowUploadProgress();
    presenter->StartModelChecking();
    QApplication::processEvents();
    VexaUploadProgress* window = view->UploadProgress();
    ASSERT_TRUE(window && window->isVisible());
    EXPECT_EQ(window->TotalLabel()->text(), VexaPhrases::Checking());
    EXPECT_EQ(window->TotalProgress(), 100);
    EXPECT_EQ(window->CurrentProgress(), 0);
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/batch_upload");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QImage shot = window->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/checking_progress.png")));
    EXPECT_NE(VexaPhrases::Checking(), QStringLiteral("#Checking")) << "the catalogue's text is shown";
    view->HideUploadProgress();
    Translator::Instance()->SetLanguage(QStringLiteral("en"));
}

TEST(BatchUploadTexts, EveryShownKeyHasATextInEachCatalogue)
{
    const struct
    {
        const char* context;
        const char* source;
    } keys[] = {{"TranslatorMessage", "#SKUAlreadyInBatchList"}, {"TranslatorMessage", "#SKUAlreadyInUse"},
                {"TranslatorMessage", "#SKUCheckFinished"},      {"TranslatorMessage", "#SKUCheckCanceled"},
                {"TranslatorMessage", "#SKUCheckProblem"},       {"TranslatorMessage", "#UploadingNotSupported"},
                {"TranslatorMessage", "#CantDeleteModel"},       {"TranslatorMessage", "#UploadModelAnyway"},
                {"TranslatorMessage", "#PendingStatusString"},   {"TranslatorStatus", "Upload canceled by user"},
                {"TranslatorStatus", "The SKU \"%1\" already exists"}};
    for (const char* language : {"ru", "en"}) {
        QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/Resources/translations/%1.ts").arg(QString::fromLatin1(language)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << language;
        // Quotes may be written either way in the catalogue's XML.
        const QString text = QString::fromUtf8(file.readAll()).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        for (const auto& key : keys) {
            const QRegularExpression entry(
                QStringLiteral("<name>%1</name>(?:(?!</context>).)*<source>%2</source>\\s*<translation>[^<]+</translation>")
                    .arg(QRegularExpression::escape(QString::fromLatin1(key.context)),
                         QRegularExpression::escape(QString::fromLatin1(key.source))),
                QRegularExpression::DotMatchesEverythingOption);
            EXPECT_TRUE(entry.match(text).hasMatch()) << language << " " << key.context << " " << key.source;
        }
    }
}

TEST(BatchUploadResultText, SixCrLfLinesWithUnknownOutsideTheTables)
{
    cloud::model3dview::GeneratorResult result;
    EXPECT_EQ(BatchPresenter::GeneratorResultToText(result),
              QByteArray("overall: ok\r\npolling: ok\r\npreparing: ok\r\npacking: ok\r\nuploading: ok\r\nchecking: ok\r\n"));
    result.code = 9;
    result.pollingCode = 7;
    result.uploadingCode = 3;
    result.checkingCode = 2;
    EXPECT_EQ(BatchPresenter::GeneratorResultToText(result),
              QByteArray("overall: unknown\r\npolling: arInvalidBoundary\r\npreparing: ok\r\npacking: ok\r\n"
                         "uploading: invalidLinksData\r\nchecking: pending\r\n"));
}

} // namespace
} // namespace modetest
