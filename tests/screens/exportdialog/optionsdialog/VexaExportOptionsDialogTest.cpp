// The export options dialog as its callers run it: which controls each
// states record shows, hides and disables, how the controls open from the
// record, what every click writes into the caller's record at once, the
// polycount slider's rounding, the remeshing presentation's mark, and both
// forms on a real X server.
#include "screens/exportdialog/optionsdialog/VexaExportOptionsDialog.h"

#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/widgets/support/ChildTest.h"
#include "tests/widgets/support/ScreenGrab.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using States = ExportOptionsControlStates;
using Form = VexaExportOptionsForm;

// Picks which of the dialog's two modal calls RunDialog makes; they differ, among other things, in
// the text of the Yes button.
enum class Operation { Export, Rebuild };

// Runs the dialog once; `whileOpen` runs inside its modal loop, after
// which the dialog is rejected unless the step closed it. Returns the
// operation's answer.
bool RunDialog(VexaExportOptionsDialog& dialog, Operation run, const States& states,
               const std::function<void(VexaExportOptionsDialog&)>& whileOpen)
{
    // Shows that the step really ran. Without it a dialog that returned at once would skip all
    // checks inside the step and the test would still pass.
    bool ran = false;
    // The timer fires only in the dialog's modal loop. Capturing by reference is fine here,
    // because the locals live until the blocking call below has returned.
    QTimer::singleShot(0, &dialog, [&] {
        ran = true;
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        whileOpen(dialog);
        // Closes the dialog if the step left it open, because the modal call would never return
        // otherwise. A step that accepted or rejected it has already decided the answer.
        if (dialog.isVisible())
            dialog.reject();
    });
    const bool accepted = run == Operation::Export ? dialog.ExecForExport(states) : dialog.ExecForRebuild(states);
    EXPECT_TRUE(ran);
    return accepted;
}

// Changes one entry and leaves the others at their defaults, so a difference on the form can come
// from this entry alone.
States WithEntry(int entry, int32_t state)
{
    States states;
    states.entries[entry] = state;
    return states;
}

// What one entry addresses: controls that are hidden or disabled, and
// label frames that are only ever hidden.
struct EntryWidgets
{
    // The two groups are kept apart because the state that disables the controls leaves their
    // labels enabled.
    std::vector<QWidget*> controls;
    std::vector<QWidget*> labels;
};

// Maps an entry's number to its widgets on the form. Entries 0 to 14 are single buttons in the
// order of this array, for example 3 is btnVeryLow and 8 is btnRetex. Entries 15 to 22 are whole
// rows with a label, and the last one, 23, is btnCut. The order is the contract with the states
// record, so a button must not be moved in the array.
EntryWidgets WidgetsOf(const Form& f, int entry)
{
    QWidget* const single[] = {f.btnStl,   f.btnWrl,   f.btnObj,          f.btnVeryLow,     f.btnLow,
                               f.btnMiddle, f.btnHigh, f.btnVeryHigh,     f.btnRetex,       f.btn2K,
                               f.btn4K,     f.btn8K,   f.btnNormalQuality, f.btnHighQuality, f.btnUltraQuality};
    if (entry < 15)
        return {{single[entry]}, {}};
    switch (entry) {
    case 15: return {{f.btnTextureAligmentOn, f.btnTextureAligmentOff, f.frameTextureAligment}, {f.frameTextureAligmentLabel}};
    case 16: return {{f.frameTextureDenoising}, {f.frameTextureDenoisingLabel}};
    case 17: return {{f.framePedestal}, {f.framePedestalLabel}};
    // The only entry that controls two frames: the texture sizes and the fit option are hidden or
    // disabled together.
    case 18: return {{f.frameTextureQuality}, {f.frameTextureQualityLabel}};
    case 19: return {{f.frameTextureSize, f.frameFitInTextureSize}, {f.frameTextureSizeLabel}};
    case 20: return {{f.frameMeshDetails}, {f.frameMeshDetailsLabel}};
    case 21: return {{f.frameFormat}, {f.frameFormatLabel}};
    case 22: return {{f.frameVertexBudget}, {f.frameVertexBudgetLabel}};
    default: return {{f.btnCut}, {}};
    }
}

// The number followed by the translated unit, as the label beside the slider must show it.
QString BudgetText(int64_t budget)
{
    return QStringLiteral("%1 %2").arg(budget).arg(TranslatorButton::Tr(QStringLiteral("vertices")));
}

// Records the order in which the budget fields are written.
class RecordingOptions : public ExportOptions
{
public:
    // Each setter notes its name and then passes the value on, so the dialog works with a record
    // that behaves like the plain one.
    void SetVertexBudget(int64_t v) override { calls.push_back("budget"); ExportOptions::SetVertexBudget(v); }
    void SetVertexBudgetMin(int64_t v) override { calls.push_back("min"); ExportOptions::SetVertexBudgetMin(v); }
    void SetVertexBudgetMax(int64_t v) override { calls.push_back("max"); ExportOptions::SetVertexBudgetMax(v); }
    void SetVertexBudgetStep(int64_t v) override { calls.push_back("step"); ExportOptions::SetVertexBudgetStep(v); }
    std::vector<std::string> calls;
};

class ExportOptionsDialogTest : public ::testing::Test
{
protected:
    // Both steps come before the first record or dialog of the suite is made. Many tests leave
    // fields at their defaults and rely on them, such as the budget step of 1000.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    }
};

TEST_F(ExportOptionsDialogTest, EachEntryShowsHidesOrDisablesItsControlsAndOtherValuesChangeNothing)
{
    for (int entry = 0; entry < 24; ++entry) {
        // 0 shows and enables, 1 hides, 2 disables but leaves visible, and 7 stands for any value
        // the dialog does not know.
        for (int32_t state : {0, 1, 2, 7}) {
            // A new dialog for each pair, because hidden and disabled flags set by one state would
            // otherwise carry over to the next.
            VexaExportOptionsDialog dialog(nullptr, std::make_shared<ExportOptions>());
            const EntryWidgets widgets = WidgetsOf(dialog.Form(), entry);
            if (state == 7) {
                // A value outside the three leaves what the caller set.
                for (QWidget* widget : widgets.controls) {
                    // Sets the opposite of the usual state first, so that a dialog which treated 7
                    // like 0 would show and enable the widgets and be caught.
                    widget->hide();
                    widget->setEnabled(false);
                }
                for (QWidget* label : widgets.labels)
                    label->hide();
            }
            RunDialog(dialog, Operation::Rebuild, WithEntry(entry, state), [&](VexaExportOptionsDialog&) {
                const std::string where = "entry " + std::to_string(entry) + " state " + std::to_string(state);
                for (QWidget* widget : widgets.controls) {
                    // The retexture button stays hidden whatever its entry says; only its enabled
                    // state follows the entry.
                    const bool hidden = state == 1 || state == 7 || widget == dialog.Form().btnRetex;
                    // isHidden() looks at the widget's own flag. isVisible() would also be false
                    // under a hidden parent and could not tell which of the two was hidden.
                    EXPECT_EQ(widget->isHidden(), hidden) << where << " " << widget->objectName().toStdString();
                    // Hiding does not disable: in state 1 the controls are hidden and still
                    // enabled.
                    EXPECT_EQ(widget->isEnabled(), state == 0 || state == 1)
                        << where << " " << widget->objectName().toStdString();
                }
                for (QWidget* label : widgets.labels) {
                    EXPECT_EQ(label->isHidden(), state == 1 || state == 7) << where;
                    EXPECT_TRUE(label->isEnabled()) << where;
                }
            });
        }
    }
}

TEST_F(ExportOptionsDialogTest, ControlsOpenFromTheRecordAndValuesOutsideARowCheckNothing)
{
    // Every value differs in meaning from its neighbours in the row, so the checked button shows
    // which value was read: detail 8 is btnHigh, size 4096 is btn4K and quality 2 is
    // btnUltraQuality.
    auto options = std::make_shared<ExportOptions>();
    options->SetFormat(ExportOptions::kWrl);
    options->SetMeshDetail(8);
    options->SetTextureSize(4096);
    options->SetTextureQuality(2);
    options->SetPedestal(false);
    options->SetTextureAlignment(true);
    options->SetTextureDenoising(false);
    options->SetFitInTextureSize(true);
    VexaExportOptionsDialog dialog(nullptr, options);
    RunDialog(dialog, Operation::Rebuild, States(), [](VexaExportOptionsDialog& d) {
        const Form& f = d.Form();
        for (QAbstractButton* on : std::vector<QAbstractButton*>{f.btnWrl, f.btnHigh, f.btn4K, f.btnUltraQuality,
                                                                 f.btnPedestalOff, f.btnTextureAligmentOn,
                                                                 f.btnTextureDenoisingOff, f.checkFitInTextureSize})
            EXPECT_TRUE(on->isChecked()) << on->objectName().toStdString();
        for (QAbstractButton* off : std::vector<QAbstractButton*>{f.btnStl, f.btnObj, f.btnMiddle, f.btn2K,
                                                                  f.btnNormalQuality, f.btnPedestalOn})
            EXPECT_FALSE(off->isChecked()) << off->objectName().toStdString();
    });

    // None of these values belongs to a button: details run from 5 to 9 and the sizes are 2K, 4K
    // and 8K. The dialog must not fall back to a neighbour or a first button.
    auto outside = std::make_shared<ExportOptions>();
    outside->SetFormat(5);
    outside->SetMeshDetail(12);
    outside->SetTextureSize(1000);
    outside->SetTextureQuality(-1);
    VexaExportOptionsDialog other(nullptr, outside);
    RunDialog(other, Operation::Rebuild, States(), [](VexaExportOptionsDialog& d) {
        const Form& f = d.Form();
        for (QAbstractButton* button : std::vector<QAbstractButton*>{
                 f.btnStl, f.btnWrl, f.btnObj, f.btnVeryLow, f.btnLow, f.btnMiddle, f.btnHigh, f.btnVeryHigh, f.btn2K,
                 f.btn4K, f.btn8K, f.btnNormalQuality, f.btnHighQuality, f.btnUltraQuality})
            EXPECT_FALSE(button->isChecked()) << button->objectName().toStdString();
    });
    // Opening the dialog does not correct such values either; the caller gets them back as they
    // were.
    EXPECT_EQ(outside->GetFormat(), 5);
    EXPECT_EQ(outside->GetMeshDetail(), 12);
}

TEST_F(ExportOptionsDialogTest, HiddenLowestDetailMovesToLowAndRetextureStaysHiddenButConnected)
{
    auto options = std::make_shared<ExportOptions>();
    options->SetMeshDetail(5);
    VexaExportOptionsDialog dialog(nullptr, options);
    // Entry 3 is the button for detail 5, the very value the record holds, so the dialog cannot
    // leave the selection there.
    States states = WithEntry(3, States::kHidden);
    states.entries[8] = States::kShown;
    RunDialog(dialog, Operation::Rebuild, states, [&](VexaExportOptionsDialog& d) {
        EXPECT_TRUE(d.Form().btnLow->isChecked());
        // The move to detail 6 is written to the record on opening, before any click.
        EXPECT_EQ(options->GetMeshDetail(), 6);
        EXPECT_FALSE(d.Form().btnRetex->isVisible());
        // Moves the detail away from both 5 and 6, so the next click shows which of them is
        // restored.
        d.Form().btnHigh->click();
        EXPECT_EQ(options->GetMeshDetail(), 8);
        // Retexture goes back to the detail of the record as it was opened.
        d.Form().btnRetex->click();
        EXPECT_TRUE(options->GetRetexture());
        // The value restored is 5, read before the dialog moved it to 6. The button reacts
        // although it is hidden, since click() needs only an enabled button.
        EXPECT_EQ(options->GetMeshDetail(), 5);
    });
}

TEST_F(ExportOptionsDialogTest, RetextureSurvivesTheHighDetailsAndTheLowOnesClearIt)
{
    struct Case
    {
        // A pointer to a member of the form and not to a widget, because each case opens its own
        // dialog with its own buttons.
        QToolButton* Form::*button;
        int detail;
        bool retexture;
    };
    // The line runs between details 7 and 8: a click on 5, 6 or 7 turns retexture off, while 8 and
    // 9 leave it as it was.
    const Case cases[] = {{&Form::btnVeryLow, 5, false}, {&Form::btnLow, 6, false}, {&Form::btnMiddle, 7, false},
                          {&Form::btnHigh, 8, true},     {&Form::btnVeryHigh, 9, true}};
    for (const Case& c : cases) {
        auto options = std::make_shared<ExportOptions>();
        options->SetRetexture(true);
        VexaExportOptionsDialog dialog(nullptr, options);
        RunDialog(dialog, Operation::Rebuild, States(), [&](VexaExportOptionsDialog& d) { (d.Form().*c.button)->click(); });
        EXPECT_EQ(options->GetMeshDetail(), c.detail);
        EXPECT_EQ(options->GetRetexture(), c.retexture) << c.detail;
    }
}

TEST_F(ExportOptionsDialogTest, ClicksWriteTheRecordAtOnceAndARejectKeepsThem)
{
    auto options = std::make_shared<ExportOptions>();
    VexaExportOptionsDialog dialog(nullptr, options);
    // Each click is checked in the record while the dialog is still open, which shows that nothing
    // waits for the Yes button.
    const bool accepted = RunDialog(dialog, Operation::Rebuild, States(), [&](VexaExportOptionsDialog& d) {
        const Form& f = d.Form();
        f.btn8K->click();
        EXPECT_EQ(options->GetTextureSize(), 8192);
        f.btn4K->click();
        // Two values are tried for the size, and neither check relies on the default, so a click
        // that wrote nothing could not pass both.
        EXPECT_EQ(options->GetTextureSize(), 4096);
        f.btnHighQuality->click();
        EXPECT_EQ(options->GetTextureQuality(), 1);
        f.btnUltraQuality->click();
        EXPECT_EQ(options->GetTextureQuality(), 2);
        f.btnNormalQuality->click();
        EXPECT_EQ(options->GetTextureQuality(), 0);
        f.btnPedestalOff->click();
        EXPECT_FALSE(options->GetPedestal());
        f.btnTextureDenoisingOff->click();
        EXPECT_FALSE(options->GetTextureDenoising());
        f.btnTextureDenoisingOn->click();
        EXPECT_TRUE(options->GetTextureDenoising());
        f.btnTextureAligmentOff->click();
        EXPECT_FALSE(options->GetTextureAlignment());
        // Escape rejects the dialog, and the checks below show that nothing is rolled back. A
        // caller that wants to undo must keep a copy of the record.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(options->GetTextureSize(), 4096);
    EXPECT_FALSE(options->GetPedestal());
}

TEST_F(ExportOptionsDialogTest, StlAndWrlForceTheFitAndObjBringsBackTheOneRemembered)
{
    for (bool storedFit : {false, true}) {
        auto options = std::make_shared<ExportOptions>();
        options->SetFormat(ExportOptions::kStl);
        options->SetFitInTextureSize(storedFit);
        VexaExportOptionsDialog dialog(nullptr, options);
        RunDialog(dialog, Operation::Export, States(), [&](VexaExportOptionsDialog& d) {
            const Form& f = d.Form();
            EXPECT_TRUE(f.btnStl->isChecked());
            // Opening with STL does not force the option; only a click on a format does. The
            // stored value therefore appears as it is and can still be changed.
            EXPECT_EQ(f.checkFitInTextureSize->isChecked(), storedFit);
            EXPECT_TRUE(f.checkFitInTextureSize->isEnabled());
            // STL is already checked, but clicking a checked button still sends its clicked
            // signal, so the first round forces the option without a change of format.
            for (QToolButton* forcing : {f.btnStl, f.btnWrl}) {
                forcing->click();
                EXPECT_TRUE(f.checkFitInTextureSize->isChecked());
                EXPECT_FALSE(f.checkFitInTextureSize->isEnabled());
                EXPECT_TRUE(options->GetFitInTextureSize());
            }
            EXPECT_EQ(options->GetFormat(), ExportOptions::kWrl);
            f.btnObj->click();
            EXPECT_EQ(options->GetFormat(), ExportOptions::kObj);
            // OBJ brings back the value from before the forcing, not the forced one: with false
            // stored, the option goes from false to true under STL and WRL and back to false here.
            EXPECT_EQ(f.checkFitInTextureSize->isChecked(), storedFit);
            EXPECT_TRUE(f.checkFitInTextureSize->isEnabled());
            EXPECT_EQ(options->GetFitInTextureSize(), storedFit);

            // A choice made under OBJ is the one remembered next time.
            f.checkFitInTextureSize->click();
            EXPECT_EQ(options->GetFitInTextureSize(), !storedFit);
            // Passes through the forced state once more. With true stored, the click under OBJ
            // made it false, STL makes it true, and OBJ has to return to false.
            f.btnStl->click();
            f.btnObj->click();
            EXPECT_EQ(options->GetFitInTextureSize(), !storedFit);
        });
    }
}

TEST_F(ExportOptionsDialogTest, NegativeBudgetValuesAreRepairedInOrderBeforeTheSliderIsSet)
{
    auto options = std::make_shared<RecordingOptions>();
    options->SetVertexBudgetMax(-10);
    options->SetVertexBudgetMin(-20);
    options->SetVertexBudget(-30);
    options->SetVertexBudgetStep(-40);
    // Drops the names noted by the test's own setters above, so the list starts with the dialog's
    // first write.
    options->calls.clear();
    VexaExportOptionsDialog dialog(nullptr, options);
    RunDialog(dialog, Operation::Rebuild, States(), [&](VexaExportOptionsDialog& d) {
        EXPECT_EQ(d.Form().sliderVertexBudget->minimum(), 0);
        EXPECT_EQ(d.Form().sliderVertexBudget->maximum(), 0);
        EXPECT_EQ(d.Form().vertexBudgetValue->text(), BudgetText(0));
    });
    // Makes sure four calls exist before the range below is built. More may follow, because
    // setting the slider can store the budget again.
    ASSERT_GE(options->calls.size(), 4u);
    // The limits are repaired first, the largest before the smallest, then the budget that has to
    // lie between them, and the step last.
    EXPECT_EQ(std::vector<std::string>(options->calls.begin(), options->calls.begin() + 4),
              (std::vector<std::string>{"max", "min", "budget", "step"}));
    EXPECT_EQ(options->GetVertexBudgetMax(), 0);
    EXPECT_EQ(options->GetVertexBudgetMin(), 0);
    EXPECT_EQ(options->GetVertexBudget(), 0);
    EXPECT_EQ(options->GetVertexBudgetStep(), 0);
}

TEST_F(ExportOptionsDialogTest, TheSliderStoresTheBudgetRoundedDownToTheStep)
{
    auto options = std::make_shared<ExportOptions>();
    // Lies between two steps of 1000 on purpose, so the value as read and the rounded one can be
    // told apart.
    options->SetVertexBudget(50500);
    VexaExportOptionsDialog dialog(nullptr, options);
    RunDialog(dialog, Operation::Rebuild, States(), [&](VexaExportOptionsDialog& d) {
        const Form& f = d.Form();
        // Opened: the label shows the budget as read, the record the rounded one.
        EXPECT_EQ(f.sliderVertexBudget->value(), 50500);
        EXPECT_EQ(f.vertexBudgetValue->text(), BudgetText(50500));
        // Setting the slider on opening already stores the budget: 50500 / 1000 is 50 in whole
        // numbers, times 1000 gives 50000. The caller's record changes even if the user touches
        // nothing.
        EXPECT_EQ(options->GetVertexBudget(), 50000);
        EXPECT_EQ(f.sliderVertexBudget->singleStep(), 1000);
        EXPECT_EQ(f.sliderVertexBudget->pageStep(), 1000);

        // 73456 is stored and shown as 73000, but the handle stays where it was put; rounding
        // affects the record and the label, not the slider.
        f.sliderVertexBudget->setValue(73456);
        EXPECT_EQ(options->GetVertexBudget(), 73000);
        EXPECT_EQ(f.vertexBudgetValue->text(), BudgetText(73000));
        EXPECT_EQ(f.sliderVertexBudget->value(), 73456);

        // Spoils the record behind the dialog's back, so the next check shows that releasing the
        // slider writes the value again even though it did not move.
        options->SetVertexBudget(1);
        emit f.sliderVertexBudget->sliderReleased();
        EXPECT_EQ(options->GetVertexBudget(), 73000);
    });

    // A step of 0 rounds nothing.
    auto unstepped = std::make_shared<ExportOptions>();
    // A step of 0 must never reach the division used for rounding; the values then pass through
    // unchanged.
    unstepped->SetVertexBudgetStep(0);
    unstepped->SetVertexBudget(12345);
    VexaExportOptionsDialog free(nullptr, unstepped);
    RunDialog(free, Operation::Rebuild, States(), [&](VexaExportOptionsDialog& d) {
        EXPECT_EQ(unstepped->GetVertexBudget(), 12345);
        d.Form().sliderVertexBudget->setValue(54321);
        EXPECT_EQ(unstepped->GetVertexBudget(), 54321);
    });
}

TEST_F(ExportOptionsDialogTest, AlignmentOnWarnsFirstAndThenSetsTheFlag)
{
    auto options = std::make_shared<ExportOptions>();
    VexaExportOptionsDialog dialog(nullptr, options);
    // Answers the message boxes from the test, so the warning does not open a second modal loop
    // that would wait for a user. The object is kept until the test ends.
    auto boxes = screentest::ScriptedBoxes::Install();
    // Starts as true, the opposite of what is expected, so the test also fails if the callback
    // never runs.
    bool setWhileWarning = true;
    boxes->SetBeforeAnswer([&] { setWhileWarning = options->GetTextureAlignment(); });
    RunDialog(dialog, Operation::Rebuild, States(), [&](VexaExportOptionsDialog& d) { d.Form().btnTextureAligmentOn->click(); });
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], TranslatorMessage::Tr(QStringLiteral("#TextureAlignmentWarning")));
    // A missing translation would leave the key as the text on both sides of the check above, so
    // the text must also differ from its key.
    EXPECT_NE(boxes->Texts()[0], QStringLiteral("#TextureAlignmentWarning"));
    EXPECT_FALSE(setWhileWarning);
    EXPECT_TRUE(options->GetTextureAlignment());

    // The warning can also be called from outside, without a click, and it adds the second box to
    // the list.
    dialog.ShowTextureAlignmentWarning();
    EXPECT_EQ(boxes->Texts().size(), 2u);
}

TEST_F(ExportOptionsDialogTest, TurntableCutIsSignalledThenTheDialogRejects)
{
    VexaExportOptionsDialog dialog(nullptr, std::make_shared<ExportOptions>());
    int cuts = 0;
    // Both flags start with the value that would fail the test, so each must be set during the
    // run.
    bool openWhenSignalled = false;
    QObject::connect(&dialog, &VexaExportOptionsDialog::TurntableCutSignal, [&] {
        ++cuts;
        openWhenSignalled = dialog.isVisible();
    });
    bool stillOpen = true;
    const bool accepted = RunDialog(dialog, Operation::Rebuild, States(), [&](VexaExportOptionsDialog& d) {
        // The signal arrives while the dialog is still visible, and the rejection follows before
        // click() returns. A receiver must therefore expect an open modal dialog.
        d.Form().btnCut->click();
        stillOpen = d.isVisible();
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(cuts, 1);
    EXPECT_TRUE(openWhenSignalled);
    EXPECT_FALSE(stillOpen);
}

TEST_F(ExportOptionsDialogTest, ButtonTextsComeFromTheButtonContextAndYesAccepts)
{
    for (Operation run : {Operation::Export, Operation::Rebuild}) {
        VexaExportOptionsDialog dialog(nullptr, std::make_shared<ExportOptions>());
        const QString yes = TranslatorButton::Tr(run == Operation::Export ? QStringLiteral("export") : QStringLiteral("rebuild"));
        const bool accepted = RunDialog(dialog, run, States(), [&](VexaExportOptionsDialog& d) {
            EXPECT_EQ(d.Form().btnYes->text(), yes);
            EXPECT_EQ(d.Form().btnNo->text(), TranslatorButton::Tr(QStringLiteral("back")));
            d.Form().btnYes->click();
        });
        EXPECT_TRUE(accepted);
        // Checks that the catalogue really has the word. If the translator gave back the bare key,
        // the comparison with the button's text would still pass.
        EXPECT_NE(yes, run == Operation::Export ? QStringLiteral("export") : QStringLiteral("rebuild")) << "catalogue text";
    }
}

TEST_F(ExportOptionsDialogTest, RemeshingPresentationTitlesTheDialogAndCentresTheMarkOverTheBudget)
{
    auto options = std::make_shared<ExportOptions>();
    // Sits well inside the default range of 3000 to 150000, so there is room for a spacer on the
    // left of the mark.
    options->SetVertexBudget(80000);
    VexaExportOptionsDialog dialog(nullptr, options);
    States states;
    states.entries[States::kPresentationEntry] = States::kRemeshingPresentation;
    RunDialog(dialog, Operation::Rebuild, states, [&](VexaExportOptionsDialog& d) {
        const Form& f = d.Form();
        EXPECT_EQ(d.windowTitle(), TranslatorMessage::Tr(QStringLiteral("Remeshing")));
        EXPECT_FALSE(f.frRecommended->isHidden());
        EXPECT_EQ(f.frameVertexBudget->layout()->contentsMargins().bottom(), 5);
        const QSlider* slider = f.sliderVertexBudget;
        // The width is read while the dialog is open, because the slider has its final width only
        // after the layout has run.
        const float w = static_cast<float>(slider->width());
        const float c = static_cast<float>(QFontMetrics(d.font()).averageCharWidth());
        const float n = static_cast<float>(f.lblRecommended->text().length());
        // The share of the row that lies before the mark, in percent: the budget's place on the
        // slider minus half the text's width. 77000 / 147000 is 0.524; with a slider of 400, a
        // character width of 6 and 12 characters this is (209.5 - 30) * 100 / 400 = 44.88.
        const float x = (w * (80000.0f - 3000.0f) / (150000.0f - 3000.0f) - c * (n - 2.0f) * 0.5f) * 100.0f / w;
        // For 0 or less the dialog drops the spacer and the layout has only one item, so the
        // stretch checks below would not apply.
        ASSERT_GT(x, 0.0f);
        ASSERT_EQ(f.recommendedLayout->count(), 2);
        // Both shares are cut to whole numbers separately, so they may add up to 99: 44.88 gives
        // 44 and 55.
        EXPECT_EQ(f.recommendedLayout->stretch(0), static_cast<int>(x));
        EXPECT_EQ(f.recommendedLayout->stretch(1), static_cast<int>(100.0f - x));
    });

    // At the left end the mark has no room before it: the spacer goes.
    auto left = std::make_shared<ExportOptions>();
    // 3000 is the left end of the range, so the budget's place is 0 and taking off half the text
    // makes the share negative.
    left->SetVertexBudget(3000);
    VexaExportOptionsDialog atLeft(nullptr, left);
    RunDialog(atLeft, Operation::Rebuild, states,
              [](VexaExportOptionsDialog& d) { EXPECT_EQ(d.Form().recommendedLayout->count(), 1); });

    // A range of one value: no spacer either.
    auto single = std::make_shared<ExportOptions>();
    // With equal limits the range is 0 wide and no place on the slider can be computed. The mark
    // must still be shown, just without a spacer.
    single->SetVertexBudgetMin(40000);
    single->SetVertexBudgetMax(40000);
    VexaExportOptionsDialog flat(nullptr, single);
    RunDialog(flat, Operation::Rebuild, states, [](VexaExportOptionsDialog& d) {
        EXPECT_EQ(d.Form().recommendedLayout->count(), 1);
        EXPECT_FALSE(d.Form().frRecommended->isHidden());
    });
}

TEST_F(ExportOptionsDialogTest, WithoutTheRemeshingPresentationTheMarkIsHidden)
{
    for (Operation run : {Operation::Export, Operation::Rebuild}) {
        VexaExportOptionsDialog dialog(nullptr, std::make_shared<ExportOptions>());
        // Taken before the dialog runs, so the comparison shows that neither operation changes the
        // title by itself.
        const QString title = dialog.windowTitle();
        RunDialog(dialog, run, States(), [&](VexaExportOptionsDialog& d) {
            // The mark is checked for the rebuild operation only, while the title is checked for
            // both.
            if (run == Operation::Rebuild) {
                EXPECT_TRUE(d.Form().frRecommended->isHidden());
            }
            EXPECT_EQ(d.windowTitle(), title);
            EXPECT_NE(d.windowTitle(), TranslatorMessage::Tr(QStringLiteral("Remeshing")));
        });
    }
}

// The states the mesh result screens pass: export (format and texture size)
// and the imported model's remeshing (polycount alone).
States ExportStates()
{
    // Hides everything except the format row, the texture size row and the entries for single
    // buttons, of which only btnVeryLow is hidden here.
    States states;
    for (int entry : {3, 15, 16, 17, 18, 20, 22, 23})
        states.entries[entry] = States::kHidden;
    return states;
}

States RemeshingStates()
{
    // Of the rows, only entry 22, the vertex budget, stays visible. The presentation entry then
    // adds the title and the mark for the recommended value.
    States states;
    for (int entry : {15, 16, 17, 18, 19, 20, 21, 23})
        states.entries[entry] = States::kHidden;
    states.entries[States::kPresentationEntry] = States::kRemeshingPresentation;
    return states;
}

TEST(ExportOptionsDialogScreenshot, OnAnXServer)
{
    // Both forms need a real X server, so the test is skipped where none can be reached and
    // otherwise waits for the child process.
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server and no xvfb-run";
    velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral("ExportOptionsDialogOnX.*")));
}

TEST(ExportOptionsDialogOnX, ShowsTheExportAndTheRemeshingForms)
{
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT"))
        GTEST_SKIP() << "runs as the child of ExportOptionsDialogScreenshot.OnAnXServer";
    // The fixture's setup does not run for this plain test, so the defaults and the language are
    // loaded here, again before any record is made.
    ASSERT_TRUE(LoadBuiltInDefaults());
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    // Opens one dialog, takes its picture inside the modal loop and returns the size it had on
    // screen. The size is copied out while the dialog is open.
    const auto shoot = [](VexaExportOptionsDialog& dialog, Operation run, const States& states, const char* name) {
        QSize shown;
        RunDialog(dialog, run, states, [&](VexaExportOptionsDialog& d) {
            // ASSERT leaves only this inner step. The size then stays at QSize's default of -1 x
            // -1, so the size comparisons of the callers fail too.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            QTest::qWait(200);
            shown = d.size();
            EXPECT_TRUE(velmoratest::SaveScreenshot(velmoratest::GrabWidgetFromScreen(d),
                                                    QStringLiteral(VELMORA_TEST_OUTPUT_DIR), QLatin1String(name)));
        });
        return shown;
    };
    VexaExportOptionsDialog exporting(nullptr, std::make_shared<ExportOptions>());
    EXPECT_EQ(shoot(exporting, Operation::Export, ExportStates(), "export_options_export.png"), QSize(594, 731));

    auto recommended = std::make_shared<ExportOptions>();
    // Puts the mark about a quarter of the way along the slider: 37000 / 147000 is 0.25.
    recommended->SetVertexBudget(40000);
    VexaExportOptionsDialog remeshing(nullptr, recommended);
    const QSize size = shoot(remeshing, Operation::Rebuild, RemeshingStates(), "export_options_remeshing.png");
    EXPECT_GE(size.width(), 594);

    auto scan = std::make_shared<ExportOptions>();
    States scanStates;
    // Keeps the rows for alignment, denoising, pedestal, mesh detail and budget, so this picture
    // shows the controls the other two hide.
    for (int entry : {3, 18, 19, 21})
        scanStates.entries[entry] = States::kHidden;
    VexaExportOptionsDialog rebuild(nullptr, scan);
    shoot(rebuild, Operation::Rebuild, scanStates, "export_options_rebuild.png");
}

} // namespace
