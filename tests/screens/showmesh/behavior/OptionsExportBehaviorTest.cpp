/*
 * Checks which controls the export options dialog offers in each mode of the mesh result screen,
 * and what accepting or rejecting it changes. The first test compares layout tables as plain data;
 * the others open the real dialog through OnClickOptions or OnClickExportModel on a
 * BehaviorShowMeshImpl built from the header's test parts. Those calls hold the test until the
 * dialog closes, so the checks are queued with AnswerNextDialog beforehand, run while the dialog
 * is up and end by closing it. DialogRows links widget names to layout entries, which lets one
 * routine judge a dialog against any of the layouts.
 */
#include "tests/screens/showmesh/behavior/ShowMeshTestParts.h"

#include "screens/exportdialog/optionsdialog/VexaExportOptionsDialog.h"
#include "screens/showmesh/behavior/BehaviorShowMeshOptions.h"
#include "Sources/Utils/Translator/Translator.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace showmeshtest;

// Runs `answer` on the next modal export options dialog once it is shown.
void AnswerNextDialog(std::function<void(VexaExportOptionsDialog*)> answer)
{
    // A zero timer fires as soon as an event loop runs, here the dialog's own, so this must be
    // queued before the call that opens the dialog. The answer has to close the dialog, or that
    // call does not return.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<VexaExportOptionsDialog*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves just this lambda: the test is marked failed but carries on after
        // the dialog call.
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

// Finds push buttons by object name and gives null when there is none. The format buttons are
// QToolButtons, so they are looked up with their own type instead.
QPushButton* Button(QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

struct LayoutCase
{
    const char* behaviour;
    std::function<std::unique_ptr<ExportOptionsControlStates>()> make;
    // Entries 0 to 23 are control states: 0 leaves a control usable, 1 hides it and 2 shows it
    // disabled. The last element is the mode. In the untextured export, entry 19 is 2, so the
    // texture size row stays visible but greyed out.
    std::array<int32_t, 25> expected;
};

TEST(ExportOptionsControlStates, EachBehaviourHidesAndDisablesItsEntries)
{
    //                               0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 mode
    const std::vector<LayoutCase> cases{
        {"scan", [] { return BehaviorScanOptions().CreateDialogLayout(); },
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 1, 2}},
        {"turntable", [] { return BehaviorTurntableScanOptions().CreateDialogLayout(); },
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 2}},
        {"import", [] { return BehaviorImportOptions().CreateDialogLayout(); },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0}},
        {"export", [] { return BehaviorShowMeshExportImpl::CreateDialogLayout(true); },
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 0, 1, 1, 2}},
        {"export untextured", [] { return BehaviorShowMeshExportImpl::CreateDialogLayout(false); },
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 1, 0, 1, 1, 2}},
    };
    // Comparing whole arrays means that a change to any single entry of a layout fails here,
    // including entries 8 and 24, which the dialog checks below do not look at.
    for (const LayoutCase& c : cases)
        EXPECT_EQ(c.make()->entries, c.expected) << c.behaviour;
}

// A row of the dialog, the layout entry that governs it and the buttons
// it holds with their own entries (-1: shown whenever the row is).
struct DialogRow
{
    const char* frame;
    int entry;
    std::vector<std::pair<const char*, int>> buttons;
};

// The names must match the dialog's object names letter for letter, "Aligment" included, because a
// lookup by any other spelling returns null. Each row's caption is found by adding "Label" to the
// frame's name.
const std::vector<DialogRow>& DialogRows()
{
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid for callers.
    static const std::vector<DialogRow> rows{
        {"frameFormat", 21, {{"btnStl", 0}, {"btnWrl", 1}, {"btnObj", 2}}},
        {"frameMeshDetails", 20, {{"btnVeryLow", 3}, {"btnLow", 4}, {"btnMiddle", 5}, {"btnHigh", 6}, {"btnVeryHigh", 7}}},
        {"frameVertexBudget", 22, {}},
        {"frameTextureSize", 19, {{"btn2K", 9}, {"btn4K", 10}, {"btn8K", 11}}},
        {"frameTextureQuality", 18, {{"btnNormalQuality", 12}, {"btnHighQuality", 13}, {"btnUltraQuality", 14}}},
        {"frameTextureAligment", 15, {{"btnTextureAligmentOn", 15}, {"btnTextureAligmentOff", 15}}},
        {"frameTextureDenoising", 16, {}},
        {"framePedestal", 17, {}},
    };
    return rows;
}

// The widget's rectangle in the dialog's coordinates.
QRect InDialog(const QWidget* widget, const QWidget* dialog)
{
    // mapTo needs the dialog to be an ancestor of the widget, which holds for widgets obtained
    // from the dialog's findChild. Sharing one coordinate system is what lets rectangles from
    // different parents be compared.
    return QRect(widget->mapTo(dialog, QPoint(0, 0)), widget->size());
}

// The budget's number and unit whole inside their label and the label
// inside the dialog, as loaded and at the slider's ends (its longest
// number), after the layout has answered each change.
void ExpectBudgetTextFits(VexaExportOptionsDialog* dialog)
{
    auto* value = dialog->findChild<QLabel*>(QStringLiteral("vertexBudgetValue"));
    auto* slider = dialog->findChild<QSlider*>(QStringLiteral("sliderVertexBudget"));
    ASSERT_NE(value, nullptr);
    ASSERT_NE(slider, nullptr);
    // Remembered because the loop ends on it again, leaving the slider as it was found and also
    // testing the way back from the shortest text.
    const int loaded = slider->value();
    for (const int position : {loaded, slider->maximum(), slider->minimum(), loaded}) {
        slider->setValue(position);
        // A changed text only posts a layout request. Delivering it now gives the label its new
        // width; without this the check would measure the new number against the old geometry.
        QApplication::sendPostedEvents();
        const std::string text = value->text().toStdString();
        EXPECT_TRUE(value->isVisible()) << text;
        // Compares the text's width in the label's own font with the room left inside its margins,
        // since a label cuts off text that is too long without reporting it.
        EXPECT_LE(QFontMetrics(value->font()).horizontalAdvance(value->text()), value->contentsRect().width()) << text;
        EXPECT_TRUE(dialog->rect().contains(InDialog(value, dialog))) << text;
    }
}

// Every control of the mode's layout: shown or hidden as its entry says,
// enabled unless disabled, and each shown one with a size and wholly
// inside the dialog; shown rows do not overlap. The picture is saved for
// a look.
void ExpectControlsOfLayout(VexaExportOptionsDialog* dialog, const ExportOptionsControlStates& layout,
                            const QString& screenshot)
{
    using States = ExportOptionsControlStates;
    const QRect inside = dialog->rect();
    // An empty rectangle is checked separately because a control squeezed to no size can be
    // visible and still show nothing.
    const auto expectPlaced = [&](const QWidget* widget, const char* name) {
        const QRect r = InDialog(widget, dialog);
        EXPECT_FALSE(r.isEmpty()) << name;
        EXPECT_TRUE(inside.contains(r)) << name << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                        << r.height() << " outside " << inside.width() << "x" << inside.height();
    };
    std::vector<std::pair<const char*, QRect>> shownRows;
    for (const DialogRow& row : DialogRows()) {
        const QString name = QString::fromLatin1(row.frame);
        QWidget* frame = dialog->findChild<QWidget*>(name);
        QWidget* label = dialog->findChild<QWidget*>(name + QLatin1String("Label"));
        ASSERT_NE(frame, nullptr) << row.frame;
        ASSERT_NE(label, nullptr) << row.frame;
        // Hidden and disabled are separate states, so a disabled row still counts as shown. Entry
        // 19 at 2 gives shown true and enabled false; at 1 it gives shown false and the row's
        // remaining checks are skipped.
        const bool shown = layout.entries[size_t(row.entry)] != States::kHidden;
        const bool enabled = layout.entries[size_t(row.entry)] != States::kDisabled;
        EXPECT_EQ(frame->isVisible(), shown) << row.frame;
        EXPECT_EQ(label->isVisible(), shown) << row.frame;
        // The buttons of a hidden row are invisible whatever their own entries say, so comparing
        // them would give false failures. In the import layout, entry 0 is 0 while its row's entry
        // 21 is 1.
        if (!shown)
            continue;
        EXPECT_EQ(frame->isEnabled(), enabled) << row.frame;
        expectPlaced(frame, row.frame);
        expectPlaced(label, row.frame);
        shownRows.emplace_back(row.frame, InDialog(frame, dialog));
        for (const auto& button : row.buttons) {
            QWidget* control = dialog->findChild<QWidget*>(QString::fromLatin1(button.first));
            ASSERT_NE(control, nullptr) << button.first;
            // A button can be hidden inside a shown row: the scan layout has entry 20 at 0 and
            // entry 3 at 1, so the mesh details row appears without btnVeryLow.
            const bool buttonShown = layout.entries[size_t(button.second)] != States::kHidden;
            EXPECT_EQ(control->isVisible(), buttonShown) << button.first;
            if (buttonShown) {
                expectPlaced(control, button.first);
                // Being inside the dialog is not enough, as a button reaching past its own frame
                // would be clipped by it.
                EXPECT_TRUE(InDialog(frame, dialog).contains(InDialog(control, dialog))) << button.first;
            }
        }
    }
    // Starting b after a tests each pair once and never a row against itself. Rows that merely
    // touch do not intersect, so they may sit edge to edge.
    for (size_t a = 0; a < shownRows.size(); ++a)
        for (size_t b = a + 1; b < shownRows.size(); ++b)
            EXPECT_FALSE(shownRows[a].second.intersects(shownRows[b].second))
                << shownRows[a].first << " overlaps " << shownRows[b].first;
    // Not governed by the layout here: this button has to stay hidden in all modes.
    EXPECT_FALSE(dialog->findChild<QWidget*>("btnRetex")->isVisible());
    QWidget* cut = Button(dialog, "btnCut");
    // Of the layouts tested, only the turntable one leaves entry 23 at 0, so that is the mode in
    // which this button is expected.
    EXPECT_EQ(cut->isVisible(), layout.entries[23] != States::kHidden);
    for (const char* name : {"btnYes", "btnNo"}) {
        QWidget* button = Button(dialog, name);
        EXPECT_TRUE(button->isVisible()) << name;
        expectPlaced(button, name);
    }
    if (cut->isVisible())
        expectPlaced(cut, "btnCut");
    // Runs for scan, turntable and import, whose entry 22 is 0. It comes after the placement
    // checks because it moves the slider, and before the picture because it puts the slider back.
    if (layout.entries[22] != States::kHidden)
        ExpectBudgetTextFits(dialog);

    const QImage image = dialog->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The grabbed image is in device pixels while the dialog's size is in logical ones: a 600 by
    // 400 dialog at ratio 2 gives 1200 by 800.
    EXPECT_EQ(image.size(), dialog->size() * image.devicePixelRatio());
    EXPECT_TRUE(image.save(screenshot)) << screenshot.toStdString();
}

TEST(OptionsExportControls, EachModeShowsItsOwnControlsInsideTheDialog)
{
    struct ModeCase
    {
        const char* mode;
        // What a function here returns must derive from BehaviorShowMeshOptionsImpl, because the
        // test downcasts it with an unchecked static_cast.
        std::function<std::unique_ptr<IBehaviorShowMeshOptions>()> options; // empty: the export dialog
        bool textured;
    };
    const std::vector<ModeCase> modes{
        {"scan", [] { return std::make_unique<BehaviorScanOptions>(); }, true},
        {"turntable", [] { return std::make_unique<BehaviorTurntableScanOptions>(); }, true},
        {"import", [] { return std::make_unique<BehaviorImportOptions>(); }, true},
        {"export", nullptr, true},
        {"export_untextured", nullptr, false},
    };
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/options_export");
    ASSERT_TRUE(QDir().mkpath(folder));
    auto answerer = std::make_shared<BoxAnswerer>();
    // Registered so that a message box raised on the way is answered instead of blocking the run.
    MessageBoxObservers().Add(answerer);
    // English is the texts as written (an edition may carry no catalogue
    // for it), so it runs first, before the Russian catalogue goes in.
    ASSERT_TRUE(Translator::Instance()->CurrentLanguage().isEmpty());
    for (const char* language : {"en", "ru"}) {
        if (QLatin1String(language) != QLatin1String("en")) {
            ASSERT_TRUE(Translator::Instance()->SetLanguage(QString::fromLatin1(language)));
        }
        for (const ModeCase& c : modes) {
            SCOPED_TRACE(std::string(c.mode) + " " + language);
            auto kindPart = std::make_shared<TestKind>();
            kindPart->quality = 500;
            kindPart->hasTexture = c.textured;
            auto exportPart = std::make_unique<BehaviorShowMeshExportImpl>();
            // The export modes do not open the options part, but the behaviour is still given one,
            // so the import part fills the place.
            std::unique_ptr<IBehaviorShowMeshOptions> optionsPart =
                c.options ? c.options() : std::make_unique<BehaviorImportOptions>();
            // Has to be taken before optionsPart is moved into the behaviour below, after which
            // the pointer is null.
            const std::unique_ptr<ExportOptionsControlStates> layout =
                c.options ? static_cast<BehaviorShowMeshOptionsImpl*>(optionsPart.get())->CreateDialogLayout()
                          : BehaviorShowMeshExportImpl::CreateDialogLayout(c.textured);
            BehaviorShowMeshImpl behavior(std::make_unique<RecordingView>(), std::move(optionsPart),
                                          std::move(exportPart), kindPart);
            bool answered = false;
            // Keeps the pictures of the two languages apart: scan.png for English and scan_ru.png
            // for Russian.
            const QString suffix =
                QLatin1String(language) == QLatin1String("en") ? QString() : QLatin1Char('_') + QLatin1String(language);
            const QString screenshot =
                folder + QLatin1Char('/') + QLatin1String(c.mode) + suffix + QStringLiteral(".png");
            // Capturing by reference works because the dialog runs inside the click call below,
            // while this iteration's locals are still alive.
            AnswerNextDialog([&](VexaExportOptionsDialog* dialog) {
                answered = true;
                ExpectControlsOfLayout(dialog, *layout, screenshot);
                dialog->reject();
            });
            if (c.options)
                behavior.OnClickOptions();
            else
                behavior.OnClickExportModel();
            // Without this a mode that opened no dialog would pass with none of its checks run.
            EXPECT_TRUE(answered);
        }
    }
    // The translator is shared by the whole process, so later tests that compare button texts need
    // the language set back.
    Translator::Instance()->SetLanguage(QStringLiteral("en"));
    MessageBoxObservers().Remove(answerer);
}

class OptionsExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        answerer = std::make_shared<BoxAnswerer>();
        MessageBoxObservers().Add(answerer);
        auto kindPart = std::make_shared<TestKind>();
        // Both raw pointers are taken before ownership passes to the behaviour. They let tests set
        // inputs and read results, and are valid while behavior lives.
        kind = kindPart.get();
        kind->quality = 500; // no buffer: the cloud export stops after naming
        auto exportPart = std::make_unique<BehaviorShowMeshExportImpl>();
        exporter = exportPart.get();
        behavior = std::make_unique<BehaviorShowMeshImpl>(std::make_unique<RecordingView>(),
                                                          std::make_unique<BehaviorImportOptions>(),
                                                          std::move(exportPart), kindPart);
    }

    void TearDown() override { MessageBoxObservers().Remove(answerer); }

    std::shared_ptr<BoxAnswerer> answerer;
    std::unique_ptr<BehaviorShowMeshImpl> behavior;
    TestKind* kind = nullptr;
    BehaviorShowMeshExportImpl* exporter = nullptr;
};

TEST_F(OptionsExportTest, AcceptedExportStoresTheFormatBeforeExporting)
{
    // The session path is "/scans/my scan.v2.vxm". The expected name drops the folder and
    // everything from the first dot, turns the space into an underscore and ends with the chosen
    // format: "my_scan_STL".
    AnswerNextDialog([](VexaExportOptionsDialog* dialog) {
        EXPECT_EQ(Button(dialog, "btnYes")->text(), QStringLiteral("export"));
        EXPECT_FALSE(dialog->findChild<QWidget*>("frameVertexBudget")->isVisible());
        EXPECT_TRUE(dialog->findChild<QWidget*>("frameTextureSize")->isEnabled());
        dialog->findChild<QToolButton*>("btnStl")->click();
        Button(dialog, "btnYes")->click();
    });
    behavior->OnClickExportModel();
    EXPECT_EQ(exporter->GetExportFormat(), 0);
    EXPECT_EQ(exporter->GetExportPath(), QStringLiteral("my_scan_STL"));

    // Rejected: neither the format nor the path changes, nothing exports.
    exporter->SetExportPath(QString());
    // The path was emptied first, so a name written by a rejected export would show. Picking
    // another format before refusing proves that the click alone stores nothing.
    AnswerNextDialog([](VexaExportOptionsDialog* dialog) {
        dialog->findChild<QToolButton*>("btnObj")->click();
        Button(dialog, "btnNo")->click();
    });
    behavior->OnClickExportModel();
    EXPECT_EQ(exporter->GetExportFormat(), 0);
    EXPECT_EQ(exporter->GetExportPath(), QString());
}

TEST_F(OptionsExportTest, UntexturedResultsShowTheTextureSizeDisabled)
{
    // Set after the behaviour was built, so the test also relies on HasTexture being asked when
    // the export is clicked.
    kind->hasTexture = false;
    AnswerNextDialog([](VexaExportOptionsDialog* dialog) {
        EXPECT_TRUE(dialog->findChild<QWidget*>("frameTextureSize")->isVisible());
        EXPECT_FALSE(dialog->findChild<QWidget*>("frameTextureSize")->isEnabled());
        EXPECT_FALSE(dialog->findChild<QWidget*>("frameFitInTextureSize")->isEnabled());
        dialog->reject();
    });
    behavior->OnClickExportModel();
}

TEST_F(OptionsExportTest, ImportOptionsOfferTheVertexBudgetAloneAndApplyOnlyWhenAccepted)
{
    // The first round rejects and expects no options to reach the kind; the second accepts the
    // same dialog. Together they tie ApplyOptions to the accept button alone.
    AnswerNextDialog([](VexaExportOptionsDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Remeshing"));
        EXPECT_EQ(Button(dialog, "btnYes")->text(), QStringLiteral("rebuild"));
        for (const char* row : {"frameFormat", "frameMeshDetails", "frameVertexBudget", "frameTextureSize",
                                "frameTextureQuality", "frameTextureAligment", "frameTextureDenoising", "framePedestal"}) {
            const QString name = QString::fromLatin1(row);
            const bool budget = name == QLatin1String("frameVertexBudget");
            EXPECT_EQ(dialog->findChild<QWidget*>(name)->isVisible(), budget) << row;
            EXPECT_EQ(dialog->findChild<QWidget*>(name + QLatin1String("Label"))->isVisible(), budget) << row;
        }
        EXPECT_FALSE(Button(dialog, "btnCut")->isVisible());
        dialog->reject();
    });
    behavior->OnClickOptions();
    EXPECT_EQ(kind->applied, nullptr);

    AnswerNextDialog([](VexaExportOptionsDialog* dialog) { Button(dialog, "btnYes")->click(); });
    behavior->OnClickOptions();
    EXPECT_NE(kind->applied, nullptr);
}

} // namespace
