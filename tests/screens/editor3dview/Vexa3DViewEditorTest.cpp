/*
 * Drives the 3D view editor through its widgets and checks the effect on the shared image engine,
 * the session's saved flag and the emitted signals. The fixture resets the engine's edits and the
 * mode history, then builds a session and a screen on a bare main-window form; Open fills the
 * history and runs the opening calls in their fixed order. Tests then move sliders or click
 * buttons and read back the colour settings, the screen's state or the signals. The colour
 * settings outlive a screen, so starting values are set and saved before Open.
 */
#include "screens/editor3dview/Vexa3DViewEditor.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Module/Filtering/Processors/QtHistogramImageConsumer.h"
#include "Module/Filtering/Profiles/PresetEditState.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "widgets/binders/CurvesWidgetBinder.h"
#include "widgets/binders/LevelsWidgetBinder.h"
#include "widgets/controls/VexaSlider.h"
#include "widgets/tone/CurvesWidget.h"
#include "widgets/tone/LevelsWidget.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QThread>
#include <QtTest/QTest>
#include <QToolButton>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// A namespace-scope object, so it is in place before the first test body runs and lasts until the
// process ends.
velmoratest::SandboxHome g_home;

using screentest::BoxAnswer;
using screentest::ScriptedBoxes;

// The main window's generated form without the window's behaviour: the
// editor's buttons live on it.
class FormOnly : public IMainWindowForm
{
public:
    FormOnly() { m_form.setupUi(&m_window); }
    QStackedWidget* PageStack() const override { return m_form.stackedWidget; }
    QMdiArea* PageArea(int) const override { return nullptr; }
    void SetMainButtonsEnabled(bool) override {}
    // Inside a const method m_form is const, so the cast restores the mutable pointer the
    // interface asks for. The fixture's FormOnly is not a const object, so writing through the
    // pointer is well defined.
    RevidovuzClass* Form() const override { return const_cast<RevidovuzClass*>(&m_form); }

private:
    QMainWindow m_window;
    RevidovuzClass m_form;
};

// Hands the consumer the editor installs to the test.
class ConsumerKeeper : public VexaImgProc::IImageProcessor
{
public:
    explicit ConsumerKeeper(std::unique_ptr<VexaImgProc::IHistogramImageConsumer>* slot) : m_slot(slot) {}
    bool SetParameters(const std::string&, const std::string&, const std::string&) override { return true; }
    bool Process(cv::Mat, bool, const cv::Rect&) override { return true; }
    void SetHistogramConsumer(std::unique_ptr<VexaImgProc::IHistogramImageConsumer> consumer) override
    {
        *m_slot = std::move(consumer);
    }

private:
    // Points at the test's own unique_ptr. A null consumer passed to SetHistogramConsumer empties
    // it, which lets the test see that the consumer was taken away.
    std::unique_ptr<VexaImgProc::IHistogramImageConsumer>* m_slot;
};

class EditorScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ModeHistory::Global().Reset();
        auto engine = VexaImgProc::GetImgProcLib();
        // The engine is shared by the whole process, so edits left by an earlier test are dropped
        // before the new screen reads its values.
        engine->ResetEditing();
        m_session = std::make_shared<orbsession::Photo3DSessionHandler>();
        m_session->CreateSession();
        // Starts as saved, so that a later false can only come from what the test made the editor
        // do.
        m_session->SetSessionSaved(true);
        Make(EditorScreenLayout{});
    }

    void TearDown() override
    {
        PresetEditState::Instance().End();
        // The screen goes first, while a processor installed by a test is still in place. Setting
        // the processor to null afterwards keeps it from reaching the next test through the shared
        // engine.
        m_screen.reset();
        VexaImgProc::GetImgProcLib()->GetColorSettings().SetImageProcessor(nullptr);
        ModeHistory::Global().Reset();
    }

    void Make(EditorScreenLayout layout)
    {
        // Without this reset the assignment below would build the new screen while the old one was
        // still alive, with both attached to the same form.
        m_screen.reset();
        ModeDialogInfo info;
        info.ui = &m_form;
        m_screen = std::make_shared<Vexa3DViewEditor>(info, layout);
    }

    void Open(int previous)
    {
        // The history has to hold the previous mode with the editor, 11, on top of it, because the
        // way Continue leaves the screen depends on the mode underneath. The reset lets a test
        // call Open repeatedly without piling up entries.
        ModeHistory::Global().Reset();
        PushViewModeId(previous);
        PushViewModeId(11);
        m_screen->InitStyleSheet();
        m_screen->OpenSession(11, MakeTransmittedSessionContainer(m_session));
        m_screen->OnAfterOpen();
    }

    static VexaImgProc::ColorSettings& Colors() { return VexaImgProc::GetImgProcLib()->GetColorSettings(); }
    const Vexa3DViewEditorForm& Ui() const { return m_screen->Form(); }
    RevidovuzClass& Main() { return *m_form.Form(); }

    // Declared before m_screen and so destroyed after it; the screen is given a pointer to this
    // form.
    FormOnly m_form;
    std::shared_ptr<orbsession::Photo3DSessionHandler> m_session;
    std::shared_ptr<Vexa3DViewEditor> m_screen;
};

TEST_F(EditorScreen, OpeningShowsTheEngineValuesInStepsAndChangesNothing)
{
    // The slider shows the value times 100 with the fraction cut off: 0.237 gives 23 and 0.004
    // gives 0. A slider that wrote its position back while opening would turn 0.237 into 0.23,
    // which the exact comparisons below would catch.
    Colors().SetBrightness(0.237f);
    Colors().SetContrast(0.004f);
    Colors().SetTemperature(37.0f / 201.0f);
    // Commits the three values, so that HasChanges below reports only what opening itself did.
    Colors().SaveState();
    Open(13);
    EXPECT_EQ(Ui().sliderBrightness->value(), 23);
    EXPECT_EQ(Ui().lblBrightness->text(), QStringLiteral("Brightness [ 23 ]"));
    EXPECT_FLOAT_EQ(Colors().GetBrightness(), 0.237f) << "opening writes no rounded value back";
    EXPECT_EQ(Ui().sliderContrast->value(), 0);
    EXPECT_FLOAT_EQ(Colors().GetContrast(), 0.004f);
    // Repeats the float arithmetic instead of stating 37, because 37 / 201 * 201 may land just
    // under 37 and the cast would then cut it to 36.
    EXPECT_EQ(Ui().sliderTemperature->value(), static_cast<int>(37.0f / 201.0f * 201.0f));
    EXPECT_TRUE(m_screen->IsUnchanged());
    EXPECT_FALSE(Colors().HasChanges(0xFFF));
    EXPECT_FLOAT_EQ(m_screen->BrushRadius(), 0.01f);
    EXPECT_EQ(m_screen->BrushColor(), QColor(255, 255, 255, 255));

    // Continue on an untouched session leaves it saved.
    QSignalSpy next(m_screen.get(), &IModeDialog::SignalOpenSession);
    // The signal comes later through the event loop, hence the wait. Nothing was edited, so the
    // saved flag must survive.
    m_screen->OnClickContinueInEditor();
    ASSERT_TRUE(next.wait(10000));
    EXPECT_TRUE(m_session->IsSessionSaved());

    // A slider edit writes value / divisor.
    m_screen->OnBeforeClose();
    m_screen->Hide();
    m_screen->Reshow();
    m_screen->OnAfterOpen();
    Ui().sliderTemperature->setValue(50);
    EXPECT_FLOAT_EQ(Colors().GetTemperature(), 50.0f / 201.0f);
    // The slider is back where it started, yet the screen counts as changed below: an edit that
    // was undone by hand is still an edit.
    Ui().sliderTemperature->setValue(37);
    EXPECT_FLOAT_EQ(Colors().GetTemperature(), 37.0f / 201.0f);
    EXPECT_EQ(Ui().lblTemperature->text(), QStringLiteral("Temperature [ 37 ]"));
    EXPECT_FALSE(m_screen->IsUnchanged());
}

TEST_F(EditorScreen, BackAsksOnlyAfterAnEdit)
{
    // Makes the current colours the committed state, to which a discarded edit returns at the end
    // of the test.
    Colors().SaveState();
    Open(13);
    // One answer for the one question expected. The first Back must not use it, which the empty
    // list of texts confirms.
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
    QSignalSpy back(m_screen.get(), &IModeSession::SignalOpenPreviousSession);
    Ui().btnBlackBrush->click();
    EXPECT_EQ(m_screen->BrushColor(), QColor(0, 0, 0, 255));
    Ui().btnEraser->click();
    EXPECT_EQ(m_screen->BrushColor(), QColor(0, 0, 0, 0));
    Ui().sliderBrushRadius->setValue(250);
    // The radius is the slider position divided by 1000, so 250 gives 0.25.
    EXPECT_FLOAT_EQ(m_screen->BrushRadius(), 0.25f);
    EXPECT_TRUE(m_screen->IsUnchanged()) << "brush settings are no edit";
    m_screen->OnClickBack();
    EXPECT_EQ(back.count(), 1);
    EXPECT_TRUE(boxes->Texts().empty());

    // An edit: "are you sure" (yes discards and leaves).
    Open(13);
    Ui().sliderBrightness->setValue(40);
    m_screen->OnClickBack();
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{TranslatorMessage::Tr(QStringLiteral("#AreYouSureQuestion"))});
    EXPECT_EQ(back.count(), 2);
    EXPECT_FLOAT_EQ(Colors().GetBrightness(), 0.0f) << "the committed colours are back";
}

TEST_F(EditorScreen, PickModesToggleAndExcludeEachOther)
{
    Open(13);
    Ui().btnWhitePoint->click();
    EXPECT_TRUE(m_screen->IsPickingWhitePoint());
    EXPECT_EQ(Ui().btnWhitePoint->text(), QStringLiteral("Done"));
    // Entering a pick mode counts as a change by itself, before any point has been picked.
    EXPECT_FALSE(m_screen->IsUnchanged());
    Ui().btnWhitePoint->click();
    EXPECT_FALSE(m_screen->IsPickingWhitePoint());
    EXPECT_EQ(Ui().btnWhitePoint->text(), QStringLiteral("Set white point"));

    // From here each mode is entered while another is active. The mode that loses must drop its
    // flag, and the labels checked must return from "Done" to their own text.
    Ui().btnWhitePoint->click();
    Ui().btnBlackPoint->click();
    EXPECT_FALSE(m_screen->IsPickingWhitePoint()) << "black picking ends white picking";
    EXPECT_EQ(Ui().btnWhitePoint->text(), QStringLiteral("Set white point"));
    EXPECT_TRUE(m_screen->IsPickingBlackPoint());
    Ui().btnBackground->click();
    EXPECT_FALSE(m_screen->IsPickingBlackPoint());
    EXPECT_TRUE(m_screen->IsPickingBackground());
    Ui().btnPaintDone->click();
    EXPECT_FALSE(m_screen->IsPickingBackground());
    EXPECT_TRUE(m_screen->IsPainting());
    EXPECT_EQ(Ui().btnPaintDone->text(), QStringLiteral("Done"));
    Ui().sliderSaturation->setValue(5);
    EXPECT_FALSE(m_screen->IsPainting()) << "a slider move leaves every mode";
    EXPECT_EQ(Ui().btnPaintDone->text(), QStringLiteral("Paint"));
}

TEST_F(EditorScreen, PixelHighlightsExcludeEachOtherAndResetColorsKeepsSharpness)
{
    Open(13);
    // setChecked has no effect on a button that is not checkable, so both buttons are made
    // checkable before the exclusion is tried in either direction.
    Main().btnShowBlackPixels->setCheckable(true);
    Main().btnShowWhitePixels->setCheckable(true);
    Main().btnShowBlackPixels->setChecked(true);
    Main().btnShowWhitePixels->setChecked(true);
    EXPECT_FALSE(Main().btnShowBlackPixels->isChecked());
    Main().btnShowBlackPixels->setChecked(true);
    EXPECT_FALSE(Main().btnShowWhitePixels->isChecked());

    Ui().sliderBrightness->setValue(30);
    // Unlike brightness and tint, sharpness does not reset to 0: the slider goes from 70 to 10,
    // which the engine holds as 10 / 100 = 0.1.
    Ui().sliderSharpness->setValue(70);
    Ui().sliderTint->setValue(-20);
    Main().btnResetColors->click();
    EXPECT_EQ(Ui().sliderBrightness->value(), 0);
    EXPECT_EQ(Ui().sliderTint->value(), 0);
    EXPECT_EQ(Ui().sliderSharpness->value(), 10);
    EXPECT_FLOAT_EQ(Colors().GetSharpness(), 0.1f);
    EXPECT_FLOAT_EQ(Colors().GetBrightness(), 0.0f);
}

TEST_F(EditorScreen, TheCompactLayoutShowsOnePanelWithItsReset)
{
    // The first flag selects the compact layout. The second, used at the end of this test, moves
    // the background row for a low screen.
    Make(EditorScreenLayout{true, false});
    Open(13);
    // Each row names the button to click, the one panel it should reveal and the one reset button
    // that should remain. Curves and levels share the adjustments panel, and the paintbrush row
    // expects the colours' reset.
    const struct
    {
        QToolButton* button;
        bool colors;
        bool adjustments;
        bool paintbrush;
        QToolButton* reset;
    } table[] = {
        {Main().btnColors, true, false, false, Main().btnResetColors},
        {Main().btnCurves, false, true, false, Main().btnResetCurves},
        {Main().btnLevels, false, true, false, Main().btnResetLevels},
        {Main().btnPaintbrush, false, false, true, Main().btnResetColors},
    };
    EXPECT_TRUE(Main().btnResetWB->isHidden());
    for (const auto& row : table) {
        SCOPED_TRACE(row.button->objectName().toStdString());
        // A disabled button ignores click(), and the button of the chosen panel is disabled, so it
        // is enabled first.
        row.button->setEnabled(true);
        row.button->click();
        // isHidden looks at the widget's own flag, so the check works even when its parents are
        // not on screen; isVisible would then be false for every panel.
        EXPECT_EQ(!Ui().frColor->isHidden(), row.colors);
        EXPECT_EQ(!Ui().frAdjustments->isHidden(), row.adjustments);
        EXPECT_EQ(!Ui().frPaintbrush->isHidden(), row.paintbrush);
        for (QToolButton* reset : {Main().btnResetColors, Main().btnResetCurves, Main().btnResetLevels})
            EXPECT_EQ(!reset->isHidden(), reset == row.reset) << reset->objectName().toStdString();
        EXPECT_FALSE(row.button->isEnabled()) << "the chosen panel's button";
    }
    // The table sees only the shared adjustments panel, so this step looks inside it to tell
    // curves from levels.
    Main().btnCurves->setEnabled(true);
    Main().btnCurves->click();
    EXPECT_FALSE(m_screen->CurvesBinder()->Widget()->isHidden());
    EXPECT_TRUE(m_screen->LevelsBinder()->Widget()->isHidden());
    EXPECT_EQ(Ui().lblAdjustments->text(), QStringLiteral("Curves"));

    // The full layout keeps the colours and has no colours button.
    Make(EditorScreenLayout{false, true});
    EXPECT_TRUE(Main().btnColors->isHidden());
    EXPECT_FALSE(Ui().frColor->isHidden());
    EXPECT_EQ(Ui().lblAdjustments->text(), QStringLiteral("Levels"));
    EXPECT_TRUE(Ui().wgtLeftPart->isAncestorOf(Ui().frBack)) << "a low screen puts the background row under the photo";
}

TEST_F(EditorScreen, ContinueOpensThePlayerOrReturnsToIt)
{
    // With 12 or 34 under the editor, Continue goes back to that mode; with 13 it asks for a new
    // session in mode 12.
    for (int previous : {12, 34, 13}) {
        SCOPED_TRACE(previous);
        // The passes share one engine and one session. The pass before left vibrance committed at
        // 0.12 and the session unsaved, so both are put back before opening.
        Colors().Reset();
        Colors().SaveState();
        m_session->SetSessionSaved(true);
        Open(previous);
        Ui().sliderVibrance->setValue(12);
        QSignalSpy next(m_screen.get(), &IModeDialog::SignalOpenSession);
        QSignalSpy back(m_screen.get(), &IModeSession::SignalOpenPreviousSession);
        m_screen->OnClickContinueInEditor();
        EXPECT_EQ(next.count() + back.count(), 0) << "the switch waits for the queued completion";
        const bool toPlayer = previous != 13;
        ASSERT_TRUE((toPlayer ? back : next).wait(10000));
        if (!toPlayer) {
            EXPECT_EQ(next.at(0).at(0).toInt(), 12);
        }
        EXPECT_FALSE(m_session->IsSessionSaved());
        EXPECT_FLOAT_EQ(Colors().GetVibrance(), 0.12f);
        EXPECT_FALSE(Colors().HasChanges(0xFFF)) << "the colours are committed";
        EXPECT_TRUE(VexaImgProc::GetImgProcLib()->IsFullfilled());
        // The next pass opens the same screen again, so the session is closed here first.
        m_screen->OnBeforeClose();
        m_screen->CloseSession();
    }
}

TEST_F(EditorScreen, HistogramsReachTheBindersOnTheGuiThread)
{
    std::unique_ptr<VexaImgProc::IHistogramImageConsumer> installed;
    // Installed before Open, because opening is the moment when the screen hands its consumer to
    // the processor.
    Colors().SetImageProcessor(new ConsumerKeeper(&installed));
    Open(13);
    auto* consumer = dynamic_cast<VexaImgProc::QtHistogramImageConsumer*>(installed.get());
    ASSERT_TRUE(consumer) << "opening hands the processor a Qt consumer";
    // Atomic because a direct delivery would write it from the worker thread, the very failure
    // this test looks for.
    std::atomic<QThread*> receivedOn{nullptr};
    // The binder serves as context object: an emission from another thread is queued to the thread
    // the binder lives in. Without a context the lambda would run on the emitting thread and prove
    // nothing.
    QObject::connect(consumer, &VexaImgProc::QtHistogramImageConsumer::SignalHistogramsReady,
                     static_cast<QObject*>(m_screen->CurvesBinder()),
                     [&receivedOn](const vfilter::Histograms&) { receivedOn = QThread::currentThread(); });
    std::thread worker([consumer] { consumer->Consume(cv::Mat(16, 16, CV_8UC3, cv::Scalar(10, 200, 30))); });
    worker.join();
    // Joining the worker shows only that Consume has returned. The queued delivery needs the event
    // loop, which qWaitFor keeps running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return receivedOn.load() != nullptr; }, 20000));
    EXPECT_EQ(receivedOn.load(), QThread::currentThread());
    m_screen->OnBeforeClose();
    EXPECT_FALSE(installed) << "closing takes the consumer away";
}

TEST_F(EditorScreen, TheCloseQuestionFollowsTheEdits)
{
    Open(13);
    // The first answer leads to the save signal and the second to closing without saving. The call
    // on the unedited screen must use neither.
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First, BoxAnswer::Second});
    QSignalSpy accept(m_screen.get(), &IModeDialog::SignalAcceptClosing);
    QSignalSpy save(m_screen.get(), &IModeDialog::SignalSaveBeforeExit);
    m_screen->CheckForSavedModelWhenExit();
    EXPECT_EQ(accept.count(), 1);
    EXPECT_TRUE(boxes->Texts().empty());
    Ui().sliderContrast->setValue(8);
    m_screen->CheckForSavedModelWhenExit();
    EXPECT_EQ(save.count(), 1);
    // Nothing was saved or edited in between, so being asked again shows that the request to save
    // did not clear the changed state.
    m_screen->CheckForSavedModelWhenExit();
    EXPECT_EQ(accept.count(), 2);
    EXPECT_EQ(boxes->Texts().size(), 2u);
}

} // namespace
