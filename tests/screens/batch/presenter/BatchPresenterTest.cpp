/*
 * Drives the batch screen through its presenter, mostly inside the real main window, and checks
 * what the user would see: list rows, message boxes, check boxes, progress and the closing log.
 * The fixture empties the session folder and scripts the message boxes, then a test opens the
 * screen by switching modes and fills the list with made-up records. Results that arrive through
 * the event loop are seen only after events are processed, so the tests pump events or wait on a
 * condition before they check. Run tests pair BeginRun with EndRun by hand to look at progress and
 * late outcomes without starting a job. The interactor and destruction tests need no main window
 * and build their objects directly, and the last test reads the translation files as text.
 */
#include "tests/screens/batch/presenter/BatchViewFixture.h"
#include "tests/screens/browser/support/SessionTree.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/WaitUntil.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Filtering/Profiles/Widgets/ChoosePresetParams.h"
#include "screens/account/SignInGate.h"
#include "screens/batch/list/BatchModel.h"
#include "screens/batch/list/VexaTableViewWithDragAndDrop.h"
#include "screens/batch/log/VexaBatchLog.h"
#include "screens/batch/presenter/BatchInteractor.h"
#include "screens/batch/presenter/BatchPresenter.h"
#include "screens/batch/presenter/IBatchInteractorDelegate.h"
#include "screens/browser/items/IBrowsingManager.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModeClasses.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTableWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <atomic>
#include <chrono>
#include <thread>

namespace modetest {
namespace {

// Runs during static initialization, because Qt reads QT_QPA_PLATFORM when the application object
// is constructed and a later change has no effect. A platform chosen from outside is kept, and
// without a DISPLAY nothing is set.
const bool kOnXServer = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

// Compares whole strings, so a longer text that merely contains the key is not counted.
int Count(const std::vector<QString>& texts, const QString& text)
{
    return int(std::count(texts.begin(), texts.end(), text));
}

// The batch screen as the real main window's batch mode makes and opens it,
// over a 3D View folder the test fills.
class BatchPresenterTest : public ProgramModesTest
{
protected:
    // The folder and the scripted boxes have to be ready before the base SetUp builds the window,
    // so that nothing raised there waits for a person. A failed assertion here makes the test body
    // be skipped, while TearDown still runs.
    void SetUp() override
    {
        root = DataPaths::VXMDir();
        // Whatever the folder holds is deleted, so a test starts with no sessions and the tile
        // counts passed to OpenBatch depend only on the files that test writes.
        QDir(root).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(root));
        boxes = screentest::ScriptedBoxes::Install({}, screentest::BoxAnswer::Second);
        ProgramModesTest::SetUp();
    }
    // The sign-in state sits in a process-wide instance and would leak into the next test if it
    // were left at 1. The boxes go last, so they still answer while the base class takes the
    // window down.
    void TearDown() override
    {
        SignInGate::Instance().SetState(0);
        ProgramModesTest::TearDown();
        boxes.reset();
    }

    // Opens the screen through its mode and waits until the browser pane
    // has loaded.
    BatchPresenter* OpenBatch(int expectedTiles)
    {
        // 3D View sessions are listed under the 3D View home.
        ModeHistory::Global().Reset({0, 15});
        // The history is reset before the switch, since the mode looks at it to decide which
        // home's sessions to list.
        SwitchViewMode(37);
        QApplication::processEvents();
        auto* mode = ModeAs<BatchMode>(37);
        // A missing mode or screen gives null, as does a load that times out, so callers assert
        // the pointer before using it.
        if (!mode || !mode->GetScreen())
            return nullptr;
        BatchPresenter* presenter = mode->GetScreen();
        // Loading finishes through the event loop, so each poll processes events. The count must
        // match exactly: with three files and an expectation of two, the wait can only succeed in
        // passing and otherwise runs out.
        const bool loaded = velmoratest::WaitUntil([&] {
            QApplication::processEvents();
            return presenter->GetBrowsingManager()->GetItemsCount() == expectedTiles &&
                   presenter->GetView()->GetTableView() != nullptr;
        });
        return loaded ? presenter : nullptr;
    }

    // Replaces the whole content of the screen: the table is closed before the mode changes, so no
    // rows of the old kind stay under the new one. Closing also drops loaded tiles, so a test that
    // needs both tiles and rows must not use this.
    void Fill(BatchPresenter& presenter, int viewMode, int rows)
    {
        BatchView* view = presenter.GetView();
        view->CloseTable();
        view->SetViewMode(viewMode);
        view->AddItems(batchtest::MakeRecords(viewMode, rows));
        view->UpdateControls(false);
    }

    // Makes the given rows the entire selection. Clearing first matters because the rows are then
    // added one by one with the Select flag, which keeps what is already selected; the Rows flag
    // widens column 0 to the full row.
    void Select(BatchPresenter& presenter, std::initializer_list<int> rows)
    {
        VexaTableViewWithDragAndDrop* table = presenter.GetView()->GetTableView();
        table->clearSelection();
        for (int row : rows)
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QString root;
    // Texts() grows with each box shown during a test, which is why tests compare its size before
    // and after an action or look at its last entry.
    std::shared_ptr<screentest::ScriptedBoxes> boxes;
};

// An empty 3D View folder is told once and the screen still opens; saved
// sessions become tiles; closing leaves an empty session list.
TEST_F(BatchPresenterTest, OpensThroughItsModeWithTheSavedSessionsAsTiles)
{
    BatchPresenter* presenter = OpenBatch(0);
    ASSERT_TRUE(presenter);
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        QApplication::processEvents();
        return Count(boxes->Texts(), QStringLiteral("#VexaBrowserNoSavedScans")) == 1;
    }));
    // One more round of events gives a second, queued message the chance to appear, so the check
    // that follows proves "once" and not just "at least once so far".
    QApplication::processEvents();
    EXPECT_EQ(Count(boxes->Texts(), QStringLiteral("#VexaBrowserNoSavedScans")), 1);

    browsertest::WriteContainer(root + QStringLiteral("/a.vxm"), "SKU-A", 120, 90);
    browsertest::WriteContainer(root + QStringLiteral("/b.vxm"), "SKU-B", 120, 90);
    // Loads the folder again on the open screen. It now holds two sessions, so the count of the
    // empty-folder message must stay at one.
    presenter->OnWindowLoaded();
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        QApplication::processEvents();
        return presenter->GetBrowsingManager()->GetItemsCount() == 2;
    }));
    EXPECT_EQ(Count(boxes->Texts(), QStringLiteral("#VexaBrowserNoSavedScans")), 1);

    // Video rows put the screen in a state that differs from the closed one in both mode and row
    // count, so the checks after OnClose cannot pass by doing nothing.
    Fill(*presenter, Videos, 2);
    presenter->OnClose();
    EXPECT_EQ(presenter->GetView()->GetViewMode(), Sessions);
    EXPECT_EQ(presenter->GetView()->GetBatchModel()->GetItemsCount(), 0);
    EXPECT_EQ(presenter->GetInteractor()->GetUserInfo(), nullptr);
}

// The list actions that start no run.
TEST_F(BatchPresenterTest, ListActionsKeepTheScreenConsistent)
{
    BatchPresenter* presenter = OpenBatch(0);
    ASSERT_TRUE(presenter);
    BatchView* view = presenter->GetView();
    BatchModel* model = view->GetBatchModel();

    Fill(*presenter, Videos, 2);
    Select(*presenter, {0, 1});
    presenter->RemoveSelected();
    EXPECT_EQ(model->GetItemsCount(), 0);
    EXPECT_EQ(view->GetViewMode(), Sessions) << "the last video rows went";

    // The list is already empty here, so the argument alone decides: true stays silent, false adds
    // exactly one box.
    const size_t before = boxes->Texts().size();
    presenter->RemoveAll(true);
    EXPECT_EQ(boxes->Texts().size(), before) << "quiet";
    presenter->RemoveAll(false);
    ASSERT_EQ(boxes->Texts().size(), before + 1);
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#EmptyProcessingList"));

    Fill(*presenter, Sessions, 3);
    QCheckBox* checkAll = view->GetCheckAllBox();
    // The spy is attached before the first selection change and so covers both directions: ticked
    // at three of three rows, unticked at two of three.
    QSignalSpy toggled(checkAll, &QCheckBox::toggled);
    Select(*presenter, {0, 1, 2});
    presenter->OnSelectionChanged();
    EXPECT_TRUE(checkAll->isChecked());
    Select(*presenter, {0, 2});
    presenter->OnSelectionChanged();
    EXPECT_FALSE(checkAll->isChecked());
    EXPECT_EQ(toggled.count(), 0) << "ticked silently";

    // Signed out, and the sign-in question answered no.
    view->GetHDZoomBox()->setChecked(true);
    // The box is ticked in code first, as a click would leave it, and then the handler runs. The
    // fixture answers with the second button, so the handler has to take the tick back.
    presenter->OnHDZoomClicked();
    EXPECT_FALSE(view->GetHDZoomBox()->isChecked());
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#LoginToAccount"));

    // No run has begun, and the request still sets the stop flag. Stop and cancel are separate
    // flags, and this action touches only the first.
    presenter->CancelProcessing();
    EXPECT_TRUE(presenter->IsStopRequested());
    EXPECT_FALSE(presenter->IsCancelRequested());

    presenter->RemoveAll(false);
    EXPECT_EQ(model->GetItemsCount(), 0);
    EXPECT_EQ(view->GetViewMode(), Sessions);
}

// Gives null when the row holds another kind of item. The callers dereference the result
// unchecked, so use it only on rows filled with session records.
std::shared_ptr<CloudItemData> Record(BatchModel& model, int row)
{
    return std::dynamic_pointer_cast<CloudItemData>(model.GetSpItem(row));
}

// Searches display text and tooltip in each column, so a test does not depend on the column
// layout. The text must not be empty: a cell without data converts to an empty string and would
// match.
bool RowShows(BatchModel& model, int row, const QString& text)
{
    for (int column = 0; column < model.columnCount(); ++column)
        for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
            if (model.data(model.index(row, column), role).toString() == text)
                return true;
    return false;
}

TEST_F(BatchPresenterTest, UploadOptionsChangeTheSelectedRecordsAndTheZoomBoxes)
{
    BatchPresenter* presenter = OpenBatch(0);
    ASSERT_TRUE(presenter);
    BatchView* view = presenter->GetView();
    BatchModel& model = *view->GetBatchModel();
    Fill(*presenter, Sessions, 3);
    SignInGate::Instance().SetState(1);

    // Starts from private so that the first call has something to change. The two flags encode
    // three states: private is (true, false), unlisted is (false, true) and public is (false,
    // false), so each setter has to write both.
    Record(model, 0)->isPrivate = true;
    Select(*presenter, {0});
    presenter->SetPrivate(false);
    EXPECT_FALSE(Record(model, 0)->isPrivate);
    EXPECT_TRUE(Record(model, 0)->isUnlisted);
    presenter->SetPrivate(true);
    EXPECT_TRUE(Record(model, 0)->isPrivate);
    EXPECT_FALSE(Record(model, 0)->isUnlisted);
    Select(*presenter, {0, 2});
    presenter->SetPublic();
    EXPECT_FALSE(Record(model, 0)->isPrivate);
    EXPECT_FALSE(Record(model, 0)->isUnlisted);
    EXPECT_TRUE(RowShows(model, 0, QStringLiteral("Public")));
    presenter->SetMotion(true);
    EXPECT_TRUE(Record(model, 2)->isMotion);
    EXPECT_FALSE(Record(model, 1)->isMotion) << "not selected";

    // With nothing selected the action must explain itself and leave the records alone; row 2
    // still carries the motion flag set above.
    view->GetTableView()->clearSelection();
    presenter->SetMotion(false);
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#VexaBrowserNoSelectedFiles"));
    EXPECT_TRUE(Record(model, 2)->isMotion);

    // This is a reference into the shared settings, so the change is seen by the presenter at once
    // and the old value is kept to be put back afterwards.
    Image3DViewParams& params = Settings::Image3DView();
    const bool packs = params.EnableAdvancedPacks;
    params.EnableAdvancedPacks = true;
    presenter->UpdateZoomOptions();
    EXPECT_TRUE(view->GetZoomBox()->isChecked());
    EXPECT_TRUE(view->GetHDZoomBox()->isChecked()) << "signed in";
    params.EnableAdvancedPacks = false;
    presenter->UpdateZoomOptions();
    EXPECT_FALSE(view->GetZoomBox()->isChecked());
    EXPECT_FALSE(view->GetHDZoomBox()->isChecked());
    // isHidden() asks whether the box itself was hidden, whereas isVisible() would also be false
    // merely because a parent window is not shown.
    EXPECT_TRUE(view->GetZoomBox()->isHidden());
    EXPECT_TRUE(view->GetHDZoomBox()->isHidden());
    params.EnableAdvancedPacks = packs;

    // A probe site that refuses: the connection check fails.
    QTcpServer closed;
    // Listening without a port number lets the system pick a free one. The number has to be read
    // before close(), since a server that is not listening reports port 0.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    // The endpoints are installed for the whole process, so a copy of the current set is kept and
    // installed again at the end.
    const CloudEndpoints previous = CloudEndpoints::Current();
    CloudEndpoints endpoints = previous;
    endpoints.probeSite = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    CloudEndpoints::Install(endpoints);

    // The token change is tried on both kinds of list. Only the session list leads to the
    // connection check and its box; on videos the number of boxes must not move.
    Fill(*presenter, Videos, 1);
    const size_t before = boxes->Texts().size();
    presenter->OnCurrentTokenChanged(QStringLiteral("shop"));
    EXPECT_EQ(boxes->Texts().size(), before) << "videos: nothing";
    Fill(*presenter, Sessions, 1);
    presenter->OnCurrentTokenChanged(QStringLiteral("shop"));
    ASSERT_EQ(boxes->Texts().size(), before + 1);
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#ConnectionProblem"));
    CloudEndpoints::Install(previous);
}

// --- the run spine

TEST_F(BatchPresenterTest, StageReportsFollowTheirKindsRules)
{
    EXPECT_FLOAT_EQ(BatchPresenter::StageTotal(50.0f, 1, 4, 8), 47.5f);

    BatchPresenter* presenter = OpenBatch(0);
    ASSERT_TRUE(presenter);
    Fill(*presenter, Sessions, 2);
    presenter->BeginRun();
    // The callables take a fraction and the signal carries a percentage, so 0.005 arrives as 0.5.
    // The spy records emissions directly, with no need to process events.
    QSignalSpy reports(presenter, &BatchPresenter::SignalUpdateProgress);
    presenter->MakeStageProgress(0)(0.015f);
    presenter->MakeStageProgress(1)(0.015f);
    EXPECT_EQ(reports.count(), 0) << "1.5 % of kinds 0 and 1";
    // Kind 9 passes on a step three times smaller than the one kinds 0 and 1 have just swallowed,
    // so the threshold belongs to the kind and not to the run.
    presenter->MakeStageProgress(9)(0.005f);
    ASSERT_EQ(reports.count(), 1);
    EXPECT_FLOAT_EQ(reports.takeFirst().at(0).toFloat(), 0.5f);

    presenter->MakeStageProgress(1)(0.5f);
    ASSERT_EQ(reports.count(), 1);
    QApplication::processEvents(); // the window now shows that total
    reports.clear();
    // The 0.3 is below the 0.5 already shown and is dropped, while 0.6 passes. Processing events
    // before this matters because the comparison is with the total in the window.
    presenter->MakeStageProgress(1)(0.3f);
    EXPECT_EQ(reports.count(), 0) << "kind 1 never goes back";
    presenter->MakeStageProgress(1)(0.6f);
    EXPECT_EQ(reports.count(), 1);

    // A callable of an earlier run reports nothing.
    const std::function<void(float)> old = presenter->MakeStageProgress(9);
    presenter->EndRun();
    presenter->BeginRun();
    reports.clear();
    // In its own run a kind 9 callable reported even 0.005, so silence at 0.5 comes from the
    // change of run and not from a threshold.
    old(0.5f);
    EXPECT_EQ(reports.count(), 0);
    presenter->EndRun();
}

TEST_F(BatchPresenterTest, AnEarlierRunsLateOutcomeIsDropped)
{
    BatchPresenter* presenter = OpenBatch(0);
    ASSERT_TRUE(presenter);
    Fill(*presenter, Sessions, 2);
    BatchModel& model = *presenter->GetView()->GetBatchModel();
    presenter->BeginRun();
    const int earlier = presenter->CurrentRun();
    presenter->EndRun();
    presenter->BeginRun();
    // The outcome carries the number of the run it belongs to. Here that run has ended and another
    // is active, so the text must not be written into a row of the new one.
    emit presenter->SignalApplyPresetFailed(earlier, QStringLiteral("late"));
    QApplication::processEvents();
    auto first = std::dynamic_pointer_cast<StatusedItemData>(model.GetSpItem(0));
    ASSERT_TRUE(first);
    EXPECT_NE(first->statusInfo, QStringLiteral("late"));
    presenter->EndRun();
    // This time the number is the one the presenter itself gives after EndRun, so a matching
    // number is not enough: the run must also still be active.
    emit presenter->SignalApplyPresetFailed(presenter->CurrentRun(), QStringLiteral("after the end"));
    QApplication::processEvents();
    EXPECT_NE(first->statusInfo, QStringLiteral("after the end"));
    EXPECT_EQ(model.GetItemsCount(), 2);
}

TEST_F(BatchPresenterTest, ApplyPresetRunsRowByRowAndEndsWithTheLog)
{
    BatchPresenter* presenter = OpenBatch(0);
    ASSERT_TRUE(presenter);
    BatchView* view = presenter->GetView();

    {
        // The block limits the life of this rejecting script, so it is gone before the accepting
        // script for the same dialog is installed below.
        screentest::DialogScript dialogs("ChoosePresetParams", {[](QWidget* w) { static_cast<QDialog*>(w)->reject(); }});
        presenter->ApplyPreset();
        EXPECT_EQ(dialogs.StepsRun(), 0) << "an empty list asks nothing";
        EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#EmptyProcessingList"));
        Fill(*presenter, Sessions, 3);
        presenter->ApplyPreset();
        EXPECT_EQ(dialogs.StepsRun(), 1);
        EXPECT_FALSE(presenter->IsJobRunning());
        // Either form is accepted: the progress window was not created at all, or it exists but is
        // not shown.
        EXPECT_TRUE(!view->UploadProgress() || !view->UploadProgress()->isVisible()) << "no window";
        EXPECT_EQ(presenter->GetPresetMask(), 0u);
    }

    // Each row's outcome comes back queued; what the window shows for the
    // second row is read once its step has run.
    QString secondTotal;
    int secondCurrent = -1, secondTotalBar = -1;
    // The queued connection with the view as context runs the lambda from the event loop of the
    // view's thread, where reading widgets is allowed, whichever thread emitted the signal. Only
    // the first sight of row two is kept, because later outcomes would overwrite it.
    QObject::connect(presenter, &BatchPresenter::SignalApplyPresetFailed, view, [&] {
        VexaUploadProgress* window = view->UploadProgress();
        if (window && secondTotal.isEmpty() && window->TotalLabel()->text().contains(QStringLiteral("2 /"))) {
            secondTotal = window->TotalLabel()->text();
            secondCurrent = window->CurrentProgress();
            secondTotalBar = window->TotalProgress();
        }
    }, Qt::QueuedConnection);
    int logRows = -1;
    screentest::DialogScript dialogs(
        "ChoosePresetParams", {[](QWidget* w) { static_cast<ChoosePresetParams*>(w)->OnApplyClick(); }});
    // The row count is read before OK is clicked, while the table certainly still exists. The
    // script must be in place before ApplyPreset starts the run, since the log opens by itself at
    // the end.
    screentest::DialogScript log("VexaBatchLog", {[&](QWidget* w) {
        auto* batchLog = static_cast<VexaBatchLog*>(w);
        logRows = batchLog->Table()->rowCount();
        batchLog->Form().btnOk->click();
    }});
    presenter->ApplyPreset();
    EXPECT_NE(presenter->GetPresetMask(), 0u);
    // Waits for both the end of the job and the handled log, because the checks below need the
    // final rows as well as the count read from the log.
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        QApplication::processEvents();
        return !presenter->IsJobRunning() && log.StepsRun() == 1;
    }));
    EXPECT_EQ(secondTotal, QCoreApplication::translate("BatchView", "Total:") + QStringLiteral(" 2 / 3"));
    EXPECT_EQ(secondCurrent, 10);
    // The total agrees with one finished row plus a tenth of the second out of three: (1 + 0.10) /
    // 3 is 36.67 %, shown as 36.
    EXPECT_EQ(secondTotalBar, 36);
    EXPECT_EQ(logRows, 3);
    // The records name no session file: each fails, and failed rows stay.
    ASSERT_EQ(view->GetBatchModel()->GetItemsCount(), 3);
    const auto second = std::dynamic_pointer_cast<StatusedItemData>(view->GetBatchModel()->GetSpItem(1));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->statusInfo, TranslatorMessage::Tr(QStringLiteral("#LoadSessionDataError")));
    EXPECT_EQ(view->GetViewMode(), Sessions);
}

// Destruction during a run cancels and joins; nothing hangs.
TEST(BatchPresenterLife, DestroyingWithAWorkerRunningCancelsAndJoins)
{
    for (bool running : {false, true}) {
        SCOPED_TRACE(running ? "a job running" : "no job running");
        auto presenter = std::make_shared<BatchPresenter>(ModeDialogInfo{});
        presenter->GetView()->BuildViews();
        if (running)
            presenter->BeginRun();
        std::atomic<bool> started{false}, ended{false};
        // The worker gets a plain pointer on purpose. A captured shared_ptr would keep the
        // presenter alive, and the reset below would then not destroy it while the worker runs.
        BatchPresenter* raw = presenter.get();
        presenter->StartItemWorker([raw, &started, &ended] {
            started = true;
            // The loop ends only when one of the two flags is raised, and nothing in the test
            // raises them, so the destructor has to do it.
            while (!raw->IsCancelRequested() && !raw->IsStopRequested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ended = true;
        });
        // Destruction must not begin before the worker is inside its loop, or the case under test
        // would not occur.
        ASSERT_TRUE(velmoratest::WaitUntil([&] { return started.load(); }));
        presenter.reset();
        // Read straight after the reset without waiting, so it holds only if destruction joined
        // the thread. The join also keeps the two local flags alive for as long as the worker
        // refers to them.
        EXPECT_TRUE(ended);
    }
}

// --- the cloud door

class CountingDelegate : public IBatchInteractorDelegate
{
public:
    // The counter is shared with the test, so it can still be read after the delegate has been
    // destroyed. It must not be null, as the callbacks dereference it unchecked.
    explicit CountingDelegate(std::shared_ptr<int> calls) : m_calls(std::move(calls)) {}
    void OnUploadFinished(SharedUserInfo, QString) override { ++*m_calls; }
    void OnUploadError(QString) override { ++*m_calls; }
    void OnUploadProgress(float) override { ++*m_calls; }
    void OnUploadCanceled() override { ++*m_calls; }
    // The stage callbacks below do not count, so the totals in the tests come from finish, error,
    // upload progress and cancel alone.
    void OnExportProgress(float) override {}
    void OnPostProcessProgress(float) override {}
    void OnBinaryUploadProgress(float) override {}
    void OnPreviewUploadProgress(float) override {}
    void OnTextureUploadProgress(float) override {}

private:
    std::shared_ptr<int> m_calls;
};

TEST(BatchInteractorTest, WithoutACloudManagerEveryOperationAnswersEmpty)
{
    auto boxes = screentest::ScriptedBoxes::Install();
    auto calls = std::make_shared<int>(0);
    auto delegate = std::make_shared<CountingDelegate>(calls);
    BatchInteractor interactor(delegate);
    ASSERT_TRUE(interactor.HasCloudManager());
    interactor.DestroyCloudManager();
    EXPECT_EQ(interactor.GetUserInfo(), nullptr);
    // A malformed SKU would be a reason for a message, but without a manager the answer is a plain
    // false and no box appears.
    EXPECT_FALSE(interactor.CheckSkuFormat(QStringLiteral("bad sku ###")));
    EXPECT_TRUE(boxes->Texts().empty());
    EXPECT_FALSE(interactor.QuickUpload(std::make_unique<ExportedMeshBuffers>(), std::make_unique<QImage>(8, 8, QImage::Format_RGB32),
                                        CloudModelParams(), 0));
    interactor.CancelUpload();
    interactor.DisconnectUploadCanceled();
    // Handing over a user must not bring a manager back, which the last check confirms.
    interactor.UpdateUserInfo(std::make_shared<UserInfo>());
    EXPECT_FALSE(interactor.HasCloudManager());
}

TEST(BatchInteractorTest, SignalsReachTheDelegateOnceAndNobodyAfterIt)
{
    auto calls = std::make_shared<int>(0);
    auto delegate = std::make_shared<CountingDelegate>(calls);
    BatchInteractor interactor(delegate);
    interactor.SetUserInfo(std::make_shared<UserInfo>());
    interactor.SetUserInfo(std::make_shared<UserInfo>());
    emit interactor.GetCloudManager()->uploadCanceled();
    QApplication::processEvents();
    EXPECT_EQ(*calls, 1) << "one connection however often the user is set";
    // Cuts the cancel signal only: the next cancel leaves the count at 1, while the error after it
    // still raises it to 2.
    interactor.DisconnectUploadCanceled();
    emit interactor.GetCloudManager()->uploadCanceled();
    QApplication::processEvents();
    EXPECT_EQ(*calls, 1);

    emit interactor.GetCloudManager()->error(QStringLiteral("e"));
    QApplication::processEvents();
    EXPECT_EQ(*calls, 2);
    // This drops the test's own reference. The count then stays at 2, so the interactor neither
    // keeps the delegate alive nor calls it once it is gone.
    delegate.reset();
    emit interactor.GetCloudManager()->error(QStringLiteral("late"));
    emit interactor.GetCloudManager()->uploadProgress(0.5f);
    QApplication::processEvents();
    EXPECT_EQ(*calls, 2) << "the presenter is gone";
}

// --- the screen in the main window, drawn on the X server

TEST_F(BatchPresenterTest, ScreenshotShowsTilesAndAListInTheMainWindow)
{
    ASSERT_TRUE(kOnXServer);
    // The language is set before the screen is built, so its texts are looked up in Russian from
    // the start.
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    browsertest::WriteContainer(root + QStringLiteral("/chair.vxm"), "CHAIR-1", 160, 120);
    browsertest::WriteContainer(root + QStringLiteral("/lamp.vxm"), "LAMP-2", 160, 120);
    browsertest::WriteContainer(root + QStringLiteral("/vase.vxm"), "VASE-3", 160, 120);
    window->move(0, 0);
    window->show();
    // The window has to be exposed on the display before the mode opens in it; otherwise the
    // visibility check and the picture would depend on timing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    BatchPresenter* presenter = OpenBatch(3);
    ASSERT_TRUE(presenter);
    BatchView* view = presenter->GetView();
    ASSERT_EQ(form.ModeArea(23)->subWindowList().size(), 1);
    EXPECT_EQ(form.ModeArea(23)->subWindowList().front()->widget(), view->ViewWidget());
    EXPECT_TRUE(view->ViewWidget()->isVisible());
    // Rows added beside the loaded tiles (closing the tables would drop them).
    view->AddItems(batchtest::MakeRecords(Sessions, 3));
    view->UpdateControls(false);
    view->RefreshTable();
    // Rows and tiles are counted separately: three records in the list and three session files in
    // the browser pane, neither replacing the other.
    EXPECT_EQ(view->GetBatchModel()->GetItemsCount(), 3);
    EXPECT_EQ(presenter->GetBrowsingManager()->GetItemsCount(), 3);
    EXPECT_EQ(QCoreApplication::translate("BatchView", "Total:"), QString::fromUtf8("Всего:"));
    // Keeps the event loop running for a moment so that pending layout and painting can finish
    // before the window is grabbed.
    QTest::qWait(300);
    // The macro must expand to a string literal, because it is joined with the literal next to it
    // at compile time.
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QImage image = window->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(folder + QStringLiteral("/batch-presenter-ru.png")));
}

// The texts the presenter shows stand in both catalogues, in the contexts
// they are looked up in.
TEST(BatchPresenterTexts, EveryShownKeyHasATextInEachCatalogue)
{
    const struct
    {
        const char* context;
        const char* source;
    } keys[] = {{"BatchView", "Current:"},
                {"BatchView", "Total:"},
                {"TranslatorMessage", "#EmptyProcessingList"},
                {"TranslatorMessage", "#VexaBrowserNoSavedScans"},
                {"TranslatorMessage", "#VexaBrowserNoSelectedFiles"},
                {"TranslatorMessage", "#VexaBrowserHasNewFormatScans"},
                {"TranslatorMessage", "#ConnectionProblem"},
                {"TranslatorMessage", "#UserTokenProblem"}};
    for (const char* language : {"ru", "en"}) {
        // Reads the translation sources as plain text, so a missing entry is reported per language
        // and key without loading a translator.
        QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/Resources/translations/%1.ts").arg(QString::fromLatin1(language)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << language;
        const QString text = QString::fromUtf8(file.readAll());
        for (const auto& key : keys) {
            // The lookahead stops the search at the end of the named context, so the same source
            // text in another context cannot satisfy it. The translation needs at least one
            // character and a bare opening tag, so an empty entry or one marked type="unfinished"
            // does not match. Names and sources are escaped to be taken literally, and the dot has
            // to match line breaks because an entry spans several lines.
            const QRegularExpression entry(
                QStringLiteral("<name>%1</name>(?:(?!</context>).)*<source>%2</source>\\s*<translation>[^<]+</translation>")
                    .arg(QRegularExpression::escape(QString::fromLatin1(key.context)),
                         QRegularExpression::escape(QString::fromLatin1(key.source))),
                QRegularExpression::DotMatchesEverythingOption);
            EXPECT_TRUE(entry.match(text).hasMatch()) << language << " " << key.context << " " << key.source;
        }
    }
}

} // namespace
} // namespace modetest
