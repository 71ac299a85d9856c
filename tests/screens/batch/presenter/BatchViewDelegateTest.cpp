/*
 * These tests press the batch screen's real buttons and emit its signals, then compare what the
 * recording delegate saw. An action goes from a widget through the view to the delegate, which
 * logs it in calls and passes it to onCall. The delegate's importState sets how the Back button
 * behaves. Setup and mode switches may log calls of their own, so the tests clear the log just
 * before the action they measure.
 */
#include "tests/screens/batch/presenter/BatchViewFixture.h"

#include "screens/batch/list/VexaTableViewWithDragAndDrop.h"
#include "screens/cloud/uploadprogress/VexaUploadProgress.h"
#include "widgets/batchactions/BatchActionsButtonWithMenu.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <functional>

namespace batchtest {
namespace {

using Calls = std::vector<std::string>;

// Clicks a button whatever the current enabling rules say, so a test exercises the handler behind
// it and not the button's state.
void Press(QAbstractButton* button)
{
    // QAbstractButton::click() does nothing on a disabled button, so without this line a missing
    // delegate call could just mean the button was off.
    button->setEnabled(true);
    button->click();
}

// Every control and screen event reaches its delegate operation: the 23
// operations in the interface's slot order.
TEST_F(BatchViewTest, EachControlReachesItsOperationInSlotOrder)
{
    // Controls come from two forms: f is the batch screen's own, while form, from the fixture,
    // belongs to the main window.
    const VexaBatchDialogForm& f = view->Form();
    BatchActionsButtonWithMenu* actions = f.btnActions;
    view->BuildViews();
    view->AddItems(MakeRecords(Sessions, 2));
    // The exact match also shows that adding rows to the list reports no selection change.
    EXPECT_EQ(delegate->calls, (Calls{"GetBrowsingManager"}));
    delegate->calls.clear();
    // Needed by the last step: with state 1, Back in the photos mode calls ReturnToSessions, while
    // 0 or 2 would leave the screen and log GetImportState alone.
    delegate->importState = 1;

    // All steps share one view, so order matters. A step that changes the mode either puts
    // Sessions back or hands over to a step that does; only the last one stays in Photos. Steps
    // expecting OnWindowLoaded run processEvents first, so that a queued call arrives before the
    // comparison.
    const struct
    {
        std::function<void()> action;
        Calls expected;
    } steps[] = {
        {[&] { Press(f.btnAddSelected); }, {"AddSelected"}},
        {[&] { view->SetViewMode(Photos); Press(f.btnRemove); view->SetViewMode(Sessions); }, {"RemoveSelected"}},
        {[&] { emit actions->SignalRemove(); }, {"RemoveSelected"}},
        {[&] { emit view->SignalWindowLoaded(); QCoreApplication::processEvents(); }, {"OnWindowLoaded"}},
        {[&] { Press(f.btnAddAll); }, {"AddAll"}},
        {[&] { Press(form.btnCheckSku); }, {"CheckSku"}},
        {[&] { Press(f.btnRemoveAll); }, {"RemoveAll(false)"}},
        {[&] { Press(f.chbEnableHDZoom); }, {"OnHDZoomClicked"}},
        {[&] { view->GetTableView()->selectRow(1); }, {"OnSelectionChanged"}},
        {[&] { emit actions->SignalSetMotion(); }, {"SetMotion(true)"}},
        {[&] { emit actions->SignalSetStatic(); }, {"SetMotion(false)"}},
        {[&] { emit actions->SignalSetPrivate(); }, {"SetPrivate(true)"}},
        {[&] { emit actions->SignalSetUnlisted(); }, {"SetPrivate(false)"}},
        {[&] { Press(form.btnUploadBatch); }, {"Upload"}},
        {[&] { Press(form.btnApplyPreset); }, {"ApplyPreset"}},
        {[&] { view->SetViewMode(Videos); Press(form.btnStartImportFiles); }, {"StartVideoImport"}},
        {[&] { view->SetViewMode(Photos); Press(form.btnStartImportFiles); view->SetViewMode(Sessions); },
         {"StartPhotoImport"}},
        {[&] { view->ShowUploadProgress(); emit view->UploadProgress()->CancelSignal(); view->HideUploadProgress(); },
         {"CancelProcessing"}},
        {[&] { view->Close(); }, {"OnClose"}},
        {[&] { Press(form.btnImportBatch); }, {"AddVideos"}},
        {[&] { Press(form.btnImport360PhotosBatch); }, {"AddPhotoFolders"}},
        {[&] { emit actions->SignalSetPublic(); }, {"SetPublic"}},
        {[&] { view->OnAfterOpen(); QCoreApplication::processEvents(); }, {"OnAfterOpen", "OnWindowLoaded"}},
        {[&] { view->SetViewMode(Photos); Press(form.btnBackBatch); }, {"GetImportState", "ReturnToSessions"}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        delegate->calls.clear();
        steps[i].action();
        // Whole lists are compared, so an extra, repeated or reordered call fails as well as a
        // missing one. The reported step index starts at 0.
        EXPECT_EQ(delegate->calls, steps[i].expected) << "step " << i;
    }
}

// Back leaves the screen unless import files are only chosen; Start runs
// the import of the mode and nothing in the sessions mode.
TEST_F(BatchViewTest, BackAndStartDecideByModeAndImportState)
{
    view->BuildViews();
    QSignalSpy previous(view.get(), &IModeDialog::SignalOpenPreviousViewMode);
    // Only state 1 keeps the user on the screen: Photos with 1 logs ReturnToSessions and emits
    // nothing, while Photos with 2 or Videos with 0 emits the signal once. Sessions leaves without
    // asking for the state, even when it is 1.
    const struct
    {
        int mode;
        int importState;
        Calls expected;
        int leaves;
    } table[] = {
        {Photos, 1, {"GetImportState", "ReturnToSessions"}, 0},
        {Photos, 2, {"GetImportState"}, 1},
        {Videos, 1, {"GetImportState", "ReturnToSessions"}, 0},
        {Videos, 0, {"GetImportState"}, 1},
        {Sessions, 1, {}, 1},
    };
    for (const auto& row : table) {
        view->SetViewMode(row.mode);
        delegate->importState = row.importState;
        // Cleared after the mode switch, so the row sees only what Back itself causes. The spy is
        // cleared too, as its count would otherwise add up over the rows.
        delegate->calls.clear();
        previous.clear();
        Press(form.btnBackBatch);
        EXPECT_EQ(delegate->calls, row.expected) << row.mode << "/" << row.importState;
        EXPECT_EQ(previous.count(), row.leaves) << row.mode << "/" << row.importState;
    }
    // The browser's own close request is Back as well.
    view->SetViewMode(Photos);
    delegate->importState = 1;
    delegate->calls.clear();
    emit view->SignalCloseBrowser();
    EXPECT_EQ(delegate->calls, (Calls{"GetImportState", "ReturnToSessions"}));

    view->SetViewMode(Sessions);
    delegate->calls.clear();
    // Press enables the button first, so the empty log shows that the handler itself ignores the
    // sessions mode.
    Press(form.btnStartImportFiles);
    EXPECT_TRUE(delegate->calls.empty());
}

// Once the presenter is gone every control is dead but Back, which goes
// back one view mode in every mode.
TEST_F(BatchViewTest, AnExpiredDelegateLeavesOnlyBackWorking)
{
    view->BuildViews();
    view->AddItems(MakeRecords(Sessions, 1));
    // The fixture's pointer is the only strong one if the view holds the delegate weakly. The
    // assertion proves that; otherwise the delegate would live on and the rest would test nothing.
    std::weak_ptr<RecordingBatchViewDelegate> watch = delegate;
    delegate.reset();
    ASSERT_TRUE(watch.expired());

    const VexaBatchDialogForm& f = view->Form();
    // No call can be recorded any more, so the check for these actions is that the test gets
    // through them without crashing.
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{f.btnAddSelected, f.btnAddAll, f.btnRemove, f.btnRemoveAll,
                                                 f.chbEnableHDZoom, form.btnCheckSku, form.btnUploadBatch,
                                                 form.btnApplyPreset, form.btnImportBatch, form.btnImport360PhotosBatch})
        Press(button);
    emit f.btnActions->SignalSetPublic();
    view->GetTableView()->selectRow(0);
    view->OnAfterOpen();
    QCoreApplication::processEvents();
    view->Close();
    view->ShowUploadProgress();
    emit view->UploadProgress()->CancelSignal();
    view->HideUploadProgress();

    QSignalSpy previous(view.get(), &IModeDialog::SignalOpenPreviousViewMode);
    for (int mode : {Sessions, Videos, Photos}) {
        view->SetViewMode(mode);
        Press(form.btnBackBatch);
        Press(form.btnStartImportFiles);
    }
    // One signal for each of the three modes; the Start presses in the same loop add none.
    EXPECT_EQ(previous.count(), 3);
}

// The three controls are off while the command runs and on again when it
// returns; the progress window keeps them out of reach after that.
TEST_F(BatchViewTest, CommandsRunWithTheControlsDisabled)
{
    view->BuildViews();
    const VexaBatchDialogForm& f = view->Form();
    std::vector<std::string> seen;
    // Runs inside the delegate call, while the command is still in progress. A call is marked
    // ":off" only if all three containers are disabled; a single enabled one gives ":on".
    delegate->onCall = [&](const std::string& call) {
        const bool off = !form.leftToolBar->isEnabled() && !f.frameBatchMode->isEnabled() &&
                         !f.frameBrowserMode->isEnabled();
        seen.push_back(call + (off ? ":off" : ":on"));
    };
    Press(form.btnCheckSku);
    Press(form.btnUploadBatch);
    Press(form.btnApplyPreset);
    view->SetViewMode(Videos);
    Press(form.btnStartImportFiles);
    view->SetViewMode(Photos);
    Press(form.btnStartImportFiles);
    // The counterexample: removing rows goes straight to the delegate without disabling anything.
    Press(f.btnRemove);
    EXPECT_EQ(seen, (Calls{"CheckSku:off", "Upload:off", "ApplyPreset:off", "StartVideoImport:off",
                           "StartPhotoImport:off", "RemoveSelected:on"}));
    EXPECT_TRUE(form.leftToolBar->isEnabled());
    EXPECT_TRUE(f.frameBatchMode->isEnabled());
    EXPECT_TRUE(f.frameBrowserMode->isEnabled());
}

// The progress window opens over the screen with its cancel reaching the
// presenter; hidden, it stays for later and no longer cancels.
TEST_F(BatchViewTest, TheUploadProgressWindowConnectsWhileShown)
{
    view->BuildViews();
    view->SetUploadProgress(5.0f, 9.0f); // no window yet: nothing happens
    view->ShowUploadProgress();
    VexaUploadProgress* progress = view->UploadProgress();
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->parent(), view.get());
    EXPECT_TRUE(progress->isVisible());
    // Fractions are dropped, not rounded: 40.7 is shown as 40, and the value read back is 40.0.
    view->SetUploadProgress(40.7f, 12.2f);
    EXPECT_EQ(progress->CurrentProgress(), 40);
    EXPECT_EQ(progress->TotalProgress(), 12);
    EXPECT_FLOAT_EQ(view->GetUploadProgressValue(), 40.0f);
    view->ShowPleaseWait();
    EXPECT_FALSE(progress->CancelButton()->isEnabled());
    // Hiding also undoes ShowPleaseWait, which had switched the cancel button off.
    view->HideUploadProgress();
    EXPECT_TRUE(progress->CancelButton()->isEnabled());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(view->UploadProgress(), progress);
    delegate->calls.clear();
    // Emitted by hand on the hidden window, so the empty log means the connection to the presenter
    // is gone, not just that the button is out of reach.
    emit progress->CancelSignal();
    EXPECT_TRUE(delegate->calls.empty());
    // A QPointer turns null when its object is destroyed. The second ShowUploadProgress deletes
    // the old window at once, so progress must not be used after it.
    QPointer<VexaUploadProgress> first = progress;
    view->ShowUploadProgress();
    EXPECT_TRUE(first.isNull());
    view->HideUploadProgress();
}

} // namespace
} // namespace batchtest
