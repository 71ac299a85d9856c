// The mesh result screen through its mode on the real main-window form:
// the options caption, the open route by where the session came from, the
// result kind, the tool bar's forwarding, the exit and leave questions, and
// the imported model's view on the real forms.
#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "formats/session/scan/ScanSessionHandler.h"
#include "screens/showmesh/behavior/BehaviorShowMeshImpl.h"
#include "screens/showmesh/factory/CreateBehaviorShowMesh.h"
#include "screens/showmesh/importedmeshsettings/VexaImportedMeshSettings.h"
#include "screens/showmesh/viewvariants/BehaviorImportedModelSingleView.h"
#include "tests/screens/showmesh/screen/ScreenFixture.h"

#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QToolButton>

#include <functional>
#include <thread>

namespace {

using namespace showmeshscreentest;
using screentest::BoxAnswer;
using screentest::ScriptedBoxes;

// Each test starts with the screen that the base fixture took from mode 18. The tests reach its
// widgets either through the fixture's form or through the dialog's own form below.
class MeshResultScreen : public ScreenFixture
{
protected:
    const VexaShowMeshForm& ui() const { return screen->Form(); }
    // Looks through the whole tree under frame_main and gives the first strip found, or null when
    // there is none. A strip left behind by an earlier result could be returned instead of the new
    // one, so the texture test also counts them.
    VexaImportedMeshSettings* Strip() const { return ui().frame_main->findChild<VexaImportedMeshSettings*>(); }
};

// Three sessions are opened one after another on the same screen. The result kind has to be
// checked first, while it is still -1.
TEST_F(MeshResultScreen, TheCaptionTheRouteAndTheResultKindFollowTheOpen)
{
    EXPECT_EQ(screen->GetResultKind(), -1) << "until a scan screen or an import tells it";
    // The kind is handed in through mode 12 and read back from the screen taken from mode 18, so
    // both ids must lead to one and the same screen.
    auto* importScreen = dynamic_cast<IMeshResultScreen*>(GetModeByComponentId(12));
    ASSERT_NE(importScreen, nullptr) << "the import finds the mode as the screen that takes the kind";
    EXPECT_TRUE(importScreen->SetResultKind(3, nullptr));
    EXPECT_EQ(screen->GetResultKind(), 3);

    // A fresh import: the working mesh is made afresh from the imported one.
    auto fresh = ImportedHandler(true);
    // A mesh with nothing copied into it goes in first, so the equal vertex counts below can come
    // only from the open having filled it.
    fresh->GetSession()->SetWorkingMesh(std::make_shared<OrbTexturedMesh>());
    OpenWithSession(18, fresh);
    ASSERT_EQ(GetCurrentViewModeId(), 18);
    EXPECT_EQ(form.btnOptions->text(), QStringLiteral("Remeshing"));
    ASSERT_NE(screen->GetBehaviour(), nullptr);
    EXPECT_EQ(fresh->GetSession()->WorkingMesh()->Positions().size(),
              fresh->GetSession()->ImportedMesh()->Positions().size());
    EXPECT_TRUE(form.barShowMesh->isEnabled());
    // Marked saved before the next open, because leaving an unsaved result raises a question and
    // no answer is scripted in this test.
    fresh->SetSessionSaved(true);

    // The same kind reopened from a file keeps the working mesh as stored.
    auto saved = ImportedHandler(false, 1);
    auto stored = std::make_shared<OrbTexturedMesh>();
    // The imported mesh is a sphere of level 1 and the stored one of level 3, so their vertex
    // counts differ. Had the open made the working mesh afresh, as for the first session, the
    // counts would be equal.
    stored->CopyFrom(*ImportedHandler(false, 3)->GetSession()->ImportedMesh());
    saved->GetSession()->SetWorkingMesh(stored);
    saved->SetOpenedFromFile(true);
    saved->SetSessionSaved(true);
    OpenWithSession(32, saved);
    ASSERT_EQ(GetCurrentViewModeId(), 32);
    EXPECT_EQ(form.btnOptions->text(), QStringLiteral("Remeshing"));
    EXPECT_NE(saved->GetSession()->WorkingMesh()->Positions().size(),
              saved->GetSession()->ImportedMesh()->Positions().size());

    // A free-scan session.
    auto scan = std::make_shared<orbsession::ScanSessionHandler>();
    // The session is only created and gets no fusion or mesh; that is enough for the caption and
    // for the data processing part to exist.
    scan->CreateSession();
    scan->SetSessionSaved(true);
    OpenWithSession(29, scan);
    ASSERT_EQ(GetCurrentViewModeId(), 29);
    EXPECT_EQ(form.btnOptions->text(), QStringLiteral("Options"));
    EXPECT_NE(screen->GetDataProcessing(), nullptr);
}

// Without a behaviour (a fresh result whose kind nobody told) the page
// shows with the tool bar off, and nothing a button or the main window
// asks reaches a behaviour.
TEST_F(MeshResultScreen, WithoutABehaviourEveryForwardDoesNothing)
{
    auto scan = std::make_shared<orbsession::ScanSessionHandler>();
    scan->CreateSession();
    scan->SetSessionSaved(true);
    // The same history and id 8 as when a hand-held scan is handed over, but SetResultKind is left
    // out. The kind therefore stays -1 and no behaviour is composed.
    ModeHistory::Global().Reset({0, 2});
    OpenWithSession(8, scan);
    ASSERT_EQ(GetCurrentViewModeId(), 8);
    EXPECT_EQ(screen->GetBehaviour(), nullptr);
    EXPECT_EQ(screen->GetDataProcessing(), nullptr);
    EXPECT_FALSE(form.barShowMesh->isEnabled());
    // A disabled button ignores click(), so for buttons switched off with the bar these clicks end
    // at the button. The direct calls after the loop go past the buttons and enter the screen's
    // own methods while the behaviour is null.
    for (QToolButton* button : {form.btnWireframeSM, form.btnLightSM, form.btnMeasurementsSM, form.btnResetViewSM,
                                form.btnRestoreSM, form.btnExport, form.btnOptions, form.btnStopSM,
                                form.btnTextureSM, form.btnSurfaceSM, form.btnExportToVive})
        button->click();
    screen->UploadModel(QStringLiteral("model"));
    screen->OnClick3DPrint();
    EXPECT_FALSE(screen->IsPreparingPrint());
    // Back is on the disabled bar too; asked directly it still leads home.
    EXPECT_FALSE(form.btnBackSM->isEnabled());
    // A spy counts only what is emitted after it is made, so it has to stand before the call.
    QSignalSpy home(screen, &IModeDialog::SignalOpenMainWindow);
    screen->OnClickBack();
    EXPECT_EQ(home.count(), 1);
}

// In Qt setChecked() emits toggled but not clicked, while click() emits both. The test uses this
// to tell a button that acts on its state from one that acts on clicks.
TEST_F(MeshResultScreen, MeasurementsFollowTheirButtonsStateTheOthersOnlyClicks)
{
    OpenWithSession(18, ImportedHandler(true));
    ASSERT_NE(screen->GetBehaviour(), nullptr);
    form.btnWireframeSM->setChecked(true);
    EXPECT_FALSE(mesh().IsWireframe(0)) << "set without a click";
    // Put back to unchecked so that the click turns it on; from the checked state the same click
    // would turn the wireframe off.
    form.btnWireframeSM->setChecked(false);
    form.btnWireframeSM->click();
    EXPECT_TRUE(mesh().IsWireframe(0));

    const auto texts = [] {
        QStringList texts;
        for (const VexaRender::OverlayLabel& label : overlay().Labels())
            texts << label.text;
        return texts.join(QLatin1Char('|')).toStdString();
    };
    // The overlay may already carry labels, so the test compares with this starting text instead
    // of expecting none. Switching off must take away exactly what switching on added.
    const std::string before = texts();
    form.btnMeasurementsSM->setChecked(true);
    EXPECT_NE(texts(), before) << "the model's dimensions, on the state alone";
    form.btnMeasurementsSM->setChecked(false);
    EXPECT_EQ(texts(), before);
}

// In each row the check ends in exactly one of two signals: a request to save first, or consent to
// close.
TEST_F(MeshResultScreen, ClosingTheProgramAsksOnlyForAnUnsavedResult)
{
    auto handler = ImportedHandler(false);
    OpenWithSession(18, handler);
    QSignalSpy save(screen, &IModeDialog::SignalSaveBeforeExit);
    QSignalSpy accept(screen, &IModeDialog::SignalAcceptClosing);
    struct Row
    {
        const char* name;
        bool saved;
        BoxAnswer answer;
        // How often each signal is expected, followed by the number of questions shown.
        int saves;
        int accepts;
        size_t boxes;
    };
    // First stands for yes and Second for no. An unsaved result with yes gives one box, one save
    // request and no consent yet; a saved one gives no box, so its scripted answer is never used.
    const Row rows[] = {
        {"unsaved, no", false, BoxAnswer::Second, 0, 1, 1},
        {"unsaved, yes", false, BoxAnswer::First, 1, 0, 1},
        {"saved", true, BoxAnswer::First, 0, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The spies live across all rows, so the counts of the row before must go first.
        save.clear();
        accept.clear();
        handler->SetSessionSaved(row.saved);
        auto boxes = ScriptedBoxes::Install({row.answer});
        screen->CheckForSavedModelWhenExit();
        EXPECT_EQ(save.count(), row.saves);
        EXPECT_EQ(accept.count(), row.accepts);
        ASSERT_EQ(boxes->Texts().size(), row.boxes);
    }
}

// One handler goes through the three answers in turn. Cancel comes first because it leaves the
// screen open for the next step.
TEST_F(MeshResultScreen, LeavingAnUnsavedResultAsksCancelStaysNoLeavesYesSavesFirst)
{
    auto handler = ImportedHandler(false);
    OpenWithSession(18, handler);
    ASSERT_EQ(GetCurrentViewModeId(), 18);
    {
        auto boxes = ScriptedBoxes::Install({BoxAnswer::Third});
        SwitchViewMode(0);
        // Lets a switch that was merely queued take place now, so that the check for 18 would
        // notice it.
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(GetCurrentViewModeId(), 18) << "Cancel keeps the screen and its result";
        EXPECT_NE(screen->GetBehaviour(), nullptr);
    }
    {
        // Yes: the main window saves on another thread; the switch waits
        // for the save's end.
        std::thread saver;
        auto connection = QObject::connect(screen, &IModeDialog::SignalSaveInAnotherThread, [&] {
            saver = std::thread([handler] {
                // The flag is set before the callback, so whatever the callback sets going already
                // finds the result saved.
                handler->SetSessionSaved(true);
                handler->RunAfterSaveCallback();
            });
        });
        auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
        SwitchViewMode(0);
        EXPECT_EQ(GetCurrentViewModeId(), 18) << "held until saved";
        // qWaitFor keeps this thread's events running while the save ends on the other thread; a
        // plain sleep would hold them up.
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 0; }, 20000));
        // Destroying a std::thread that is still joinable terminates the program, so it is joined
        // before the block ends.
        saver.join();
        // The slot writes to the local saver by reference and must not outlive this block.
        QObject::disconnect(connection);
    }
    // The yes branch marked the result saved. Without this reset the last leave would ask nothing,
    // and the answer no would go untested.
    handler->SetSessionSaved(false);
    OpenWithSession(18, handler);
    ASSERT_EQ(GetCurrentViewModeId(), 18);
    auto boxes = ScriptedBoxes::Install({BoxAnswer::Second});
    SwitchViewMode(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(GetCurrentViewModeId(), 0) << "No leaves without saving";
    EXPECT_FALSE(handler->IsSessionSaved());
}

// An imported model's view on the real forms: the display its texture
// allows, the strip in place of the share row, and the tool bar by
// processing state.
TEST_F(MeshResultScreen, AnImportedModelShowsWhatItsTextureAllows)
{
    // Without a texture the surface display is chosen, with the light on and its button locked.
    // With a texture, further down, it is the reverse: texture display, light off, and the button
    // free to use.
    OpenWithSession(18, ImportedHandler(false));
    EXPECT_FALSE(form.btnTextureSM->isEnabled());
    EXPECT_TRUE(form.btnSurfaceSM->isChecked());
    EXPECT_TRUE(form.btnLightSM->isChecked());
    EXPECT_FALSE(form.btnLightSM->isEnabled());
    EXPECT_TRUE(mesh().IsLighted(0));
    ASSERT_NE(Strip(), nullptr);
    EXPECT_TRUE(ui().frameShare->isHidden());
    // indexOf gives -1 for a widget the layout does not hold, so this shows that the strip is laid
    // out in the frame and not merely its child.
    EXPECT_GE(ui().frame_main->layout()->indexOf(Strip()), 0);
    Save(WindowPicture(), "imported_untextured");
    // The handler was passed on as a temporary, so it is fetched back from the screen to be marked
    // saved before the next open.
    auto untextured = std::dynamic_pointer_cast<orbsession::ImportedModelHandler>(screen->Session());
    untextured->SetSessionSaved(true);

    OpenWithSession(18, ImportedHandler(true));
    EXPECT_TRUE(form.btnTextureSM->isEnabled());
    EXPECT_TRUE(form.btnTextureSM->isChecked());
    EXPECT_FALSE(form.btnLightSM->isChecked());
    EXPECT_TRUE(form.btnLightSM->isEnabled());
    EXPECT_TRUE(mesh().IsTextured(0));
    EXPECT_EQ(ui().frame_main->findChildren<VexaImportedMeshSettings*>().size(), 1)
        << "the previous result's strip went with its behaviour";
    Save(WindowPicture(), "imported_textured");

    // Controls off hide the strip's buttons, not the strip.
    screen->SetEnabledButtons(false);
    for (QPushButton* button : Strip()->findChildren<QPushButton*>())
        EXPECT_TRUE(button->isHidden()) << button->objectName().toStdString();
    EXPECT_FALSE(Strip()->isHidden());
    screen->SetEnabledButtons(true);
    for (QPushButton* button : Strip()->findChildren<QPushButton*>())
        EXPECT_FALSE(button->isHidden()) << button->objectName().toStdString();
}

// The imported model's view under a composed behaviour of its own on the
// screen's real forms, so that every processing state can be handed in.
TEST_F(MeshResultScreen, TheImportedModelsToolBarFollowsTheProcessingState)
{
    ShowMeshParts parts = CreateShowMeshParts(18, -1);
    // Taken before parts.view is moved from. The move hands over ownership but leaves the object
    // where it is, so the pointer stays good while the behaviour lives.
    auto* view = dynamic_cast<BehaviorImportedModelSingleView*>(parts.view.get());
    ASSERT_NE(view, nullptr);
    BehaviorShowMeshImpl behaviour(std::move(parts.view), std::move(parts.options), std::move(parts.exportPart),
                                   std::move(parts.processing));
    auto handler = ImportedHandler(true);
    behaviour.OpenResult(handler->GetCurrentSession(), screen, ui().mainWidget, window.get());
    UserSettings::Instance()->SetValue(QStringLiteral("ProxyType"), 1);
    struct Row
    {
        const char* event;
        std::function<void()> act;
        bool leftEnabled;
        bool barShown;
        bool backShown;
    };
    // The rows build on each other and their order matters. State 7 changes nothing by itself:
    // after "busy with cancel" the left side stays enabled, after "cancelling" it stays disabled,
    // though the call is the same.
    const Row rows[] = {
        {"idle", [&] { behaviour.FinishedMeshProcessingSlot(); }, true, false, true},
        {"busy", [&] { behaviour.StartedMeshProcessingSlot(); }, false, false, true},
        {"busy with cancel", [&] { behaviour.StartedMeshProcessingWithCancelSlot(); }, true, true, false},
        {"another state", [&] { view->SetProcessingState(7); }, true, true, false},
        {"cancelling", [&] { behaviour.OnClickStopProcessing(); }, false, true, false},
        {"another state again", [&] { view->SetProcessingState(7); }, false, true, false},
        {"idle again", [&] { behaviour.FinishedMeshProcessingSlot(); }, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        // Switched on before each step, so that the step itself has to switch it off; otherwise
        // the result of the row before would pass the check.
        ui().btnEmail->setEnabled(true);
        row.act();
        EXPECT_EQ(form.leftScroll->isEnabled(), row.leftEnabled);
        EXPECT_EQ(!form.barMeshProcessing->isHidden(), row.barShown);
        EXPECT_EQ(!form.btnBackSM->isHidden(), row.backShown);
        EXPECT_FALSE(ui().btnEmail->isEnabled()) << "a proxy is set";
        EXPECT_TRUE(ui().frameShare->isHidden());
    }
    // The new value shows on the button only after the next processing event, which applies the
    // proxy rule again. It also leaves the shared settings at 2 for later tests.
    UserSettings::Instance()->SetValue(QStringLiteral("ProxyType"), 2);
    behaviour.FinishedMeshProcessingSlot();
    EXPECT_TRUE(ui().btnEmail->isEnabled());
    behaviour.CloseSession();
    EXPECT_FALSE(ui().frameShare->isHidden()) << "the share row is back once the strip leaves";
}

} // namespace
