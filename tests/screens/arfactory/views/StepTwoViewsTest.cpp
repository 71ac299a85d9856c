// The step-two page and the edit page with a recording delegate: their
// triggers, the close rules, the attribute operations at the units' own
// values, the import line and the dialog refits.
#include "screens/arfactory/views/CreateHologramStep2View.h"
#include "screens/arfactory/views/EditHologramView.h"

#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "widgets/arattributes/DimensionWidget.h"
#include "widgets/controls/VexaSlider.h"
#include "widgets/hologram/HologramStepsWidget.h"
#include "widgets/hologram/ProcessStepWidget.h"
#include "widgets/inputs/CheckedComboBox.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs the calls of both pages in one list. Operations the two pages have in common, such as Unit
// or Closed, go through one override, so the shared tests can compare the same names for either
// page.
struct Record : ICreateHologramStep2ViewDelegate, IEditHologramViewDelegate
{
    std::vector<std::string> calls;
    void OnImportPNGClicked() override { calls.push_back("ImportPNG"); }
    void OnCreateHologramClicked() override { calls.push_back("CreateHologram"); }
    void OnDimensionChanged() override { calls.push_back("Dimension"); }
    void OnUnitChanged() override { calls.push_back("Unit"); }
    void OnWindowClosed() override { calls.push_back("Closed"); }
    void OnBackClicked() override { calls.push_back("Back"); }
    void OnExportPNGClicked() override { calls.push_back("ExportPNG"); }
    void OnUseRemoveBGClicked() override { calls.push_back("UseRemoveBG"); }
    void OnApplyChangesClicked() override { calls.push_back("Apply"); }
    void OnResetClicked() override { calls.push_back("Reset"); }
    void OnHowToEditPNGClicked() override { calls.push_back("HowToEditPNG"); }
};

// Counts the refits and the moves back onto the screen.
template <class View>
class Counting : public View
{
public:
    Counting()
        : View(nullptr)
    {
    }
    // The count is taken first and the real work is then passed on, so the page still behaves as
    // it would without the counter.
    void FitToScreen() override
    {
        ++fits;
        View::FitToScreen();
    }
    void KeepOnScreen() override
    {
        ++keeps;
        View::KeepOnScreen();
    }
    // Both counters are public so that a test can set them to zero and count only what follows,
    // leaving out what showing the page has caused.
    int fits = 0;
    int keeps = 0;
};

// Connects a new record to either kind of page. The page holds it weakly, so the returned pointer
// is its only owner: a caller that ignores the result gets a page whose delegate has already
// expired.
template <class View>
std::shared_ptr<Record> Attach(View& view)
{
    auto record = std::make_shared<Record>();
    // The two pages take different delegate types, so the choice is made at compile time and the
    // branch that would not fit the page is never instantiated.
    if constexpr (std::is_base_of_v<ICreateHologramStep2View, View>)
        view.SetDelegate(std::weak_ptr<ICreateHologramStep2ViewDelegate>(record));
    else
        view.SetDelegate(std::weak_ptr<IEditHologramViewDelegate>(record));
    return record;
}

void Click(QWidget* page, const char* name)
{
    auto* button = page->findChild<QPushButton*>(QLatin1String(name));
    ASSERT_TRUE(button) << name;
    button->click();
}

void HeaderClick(ProcessStepWidget* step)
{
    QTest::mouseClick(step, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

void Shoot(QWidget* page, const char* name)
{
    const QString dir = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(page->grab().toImage().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
}

// The page must be shown and enabled on entry and is closed on return. Compared with a plain
// close, three things report here: Escape, the cancel button and close() itself, hence three
// entries, and only the last one hides the page.
template <class View>
void ExpectCloseRules(View& view, const std::shared_ptr<Record>& record)
{
    record->calls.clear();
    view.setEnabled(false);
    EXPECT_FALSE(view.close());
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(record->calls.empty()) << "a busy page neither closes nor reports";
    EXPECT_TRUE(view.isVisible());
    view.setEnabled(true);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(view.isVisible()) << "Escape leaves hiding to the presenter";
    Click(&view, "btnClose");
    EXPECT_TRUE(view.isVisible()) << "Cancel leaves hiding to the presenter";
    EXPECT_TRUE(view.close());
    EXPECT_EQ(record->calls, (std::vector<std::string>{"Closed", "Closed", "Closed"}));
}

QColor TextColour(QWidget* widget)
{
    // Style sheet colours reach the palette only once the widget is polished, so without this call
    // an unshown label could still give its default colour.
    widget->ensurePolished();
    return widget->palette().color(QPalette::WindowText);
}

class StepTwoViews : public ::testing::Test
{
protected:
    // Runs once for the suite, before any view is built, and is inherited by the typed tests
    // below, so all the texts compared here come from one language.
    static void SetUpTestSuite() { ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru"))); }
};

TEST_F(StepTwoViews, TheStepTwoPagesTriggersHeaderAndClosing)
{
    arfactory::CreateHologramStep2View view(nullptr);
    auto record = Attach(view);
    // Fresh: no import line, the import button asks for the ZIP.
    auto* status = view.findChild<QLabel*>(QStringLiteral("lblImportStatus"));
    ASSERT_TRUE(status);
    // The page is not shown yet, so isVisible() would be false for every child; isHidden() tells
    // whether the label itself was hidden.
    EXPECT_TRUE(status->isHidden());
    EXPECT_TRUE(status->text().isEmpty());
    auto* import = view.findChild<QPushButton*>(QStringLiteral("btnImportFiles"));
    EXPECT_EQ(import->text(), TranslatorMessage::Tr(QStringLiteral("#ImportZipWithPngs")));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    Shoot(&view, "step2_view");
    EXPECT_EQ(view.windowTitle(), GetApplicationName());
    EXPECT_EQ(view.Steps()->GetProgressLine()->value(), 100);
    EXPECT_TRUE(view.Steps()->GetFirstStep()->IsActive());
    EXPECT_TRUE(view.Steps()->GetSecondStep()->IsActive());
    for (const char* name : {"btnImportFiles", "btnCreateHologram", "btnClose"})
        Click(&view, name);
    // The first step's header is the way back and gives the fourth entry; the second step's header
    // belongs to the page itself and gives none.
    HeaderClick(view.Steps()->GetFirstStep());
    HeaderClick(view.Steps()->GetSecondStep());
    EXPECT_EQ(record->calls, (std::vector<std::string>{"ImportPNG", "CreateHologram", "Closed", "Back"}));
    ExpectCloseRules(view, record);
}

TEST_F(StepTwoViews, TheEditPagesTriggersTitleCursorsAndClosing)
{
    arfactory::EditHologramView view(nullptr);
    auto record = Attach(view);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    Shoot(&view, "edit_view");
    EXPECT_EQ(view.windowTitle(), GetApplicationName());
    const QString title = view.findChild<QLabel*>(QStringLiteral("lblImportTitle"))->text();
    // The translated text is followed by exactly one full stop. The next check catches a
    // translation that brings its own and would end in two.
    EXPECT_EQ(title, QCoreApplication::translate("EditHologram", "Change AR hologram") + QLatin1Char('.'));
    EXPECT_FALSE(title.endsWith(QStringLiteral("..")));
    for (const char* name : {"btnImportZIP", "btnExportFiles", "btnUseRemoveBG", "btnApply", "btnReset",
                             "btnHowToEditPNG", "btnClose"})
        Click(&view, name);
    EXPECT_EQ(record->calls, (std::vector<std::string>{"ImportPNG", "ExportPNG", "UseRemoveBG", "Apply", "Reset",
                                                       "HowToEditPNG", "Closed"}));
    // In the import and export row only the export sends the frames away.
    auto* row = view.findChild<QWidget*>(QStringLiteral("frImportExportButtons"));
    ASSERT_TRUE(row);
    for (QPushButton* button : row->findChildren<QPushButton*>()) {
        const bool exportButton = button->objectName() == QLatin1String("btnExportFiles");
        // Compares two truths at once: the export button must have the hand cursor and every other
        // button in the row must not have it.
        EXPECT_EQ(button->cursor().shape() == Qt::PointingHandCursor, exportButton)
            << button->objectName().toStdString();
    }
    ExpectCloseRules(view, record);
}

template <class View>
class AttributePages : public StepTwoViews
{
};
using Pages = ::testing::Types<arfactory::CreateHologramStep2View, arfactory::EditHologramView>;
// Each typed test runs once per page, so both must offer the same attribute operations under the
// same names.
TYPED_TEST_SUITE(AttributePages, Pages);

TYPED_TEST(AttributePages, UnitsTimesAndScalingAtTheirOwnValues)
{
    TypeParam view(nullptr);
    ARAttributesWidget* attributes = view.Attributes();
    // Index 3 is inches: 12.5 in the field is 12.5 × 0.0254 = 0.3175 m, while GetWidth gives the
    // number as typed.
    view.SetUnit(3);
    attributes->WidthField()->ValueField()->setText(QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(view.GetWidth(), 12.5);
    EXPECT_NEAR(view.GetWidthInMeters(), 0.3175, 1e-12);
    // Index 4 is feet: 1 m is 3.2808 ft, and the field shows it with two decimals as 3.28.
    view.SetUnit(4);
    view.SetWidthInMeters(1.0);
    EXPECT_EQ(attributes->WidthField()->ValueField()->text(), QStringLiteral("3.28"));
    attributes->HeightField()->ValueField()->clear();
    EXPECT_EQ(view.GetHeight(), 0.0) << "an empty field reads as 0";

    // The time is held between 2 and 60, so 1 comes back as 2 and 75 as 60.
    view.SetAutoRotationTime(1);
    EXPECT_DOUBLE_EQ(view.GetAutoRotationTime(), 2.0);
    view.SetAutoRotationTime(75);
    EXPECT_DOUBLE_EQ(view.GetAutoRotationTime(), 60.0);

    // The value label shows what the slider holds.
    view.SetScaling(537);
    // The slider moves in steps of 25, so 537 lands on 525, and position 19 stands for 50 + 19 ×
    // 25 = 525. The label must show this value and not the one passed in.
    EXPECT_EQ(view.GetScaling(), 525);
    EXPECT_EQ(attributes->ScalingSlider()->value(), 19);
    EXPECT_EQ(view.template findChild<QLabel*>(QStringLiteral("lblScalingValue"))->text(), QStringLiteral("525%"));

    view.SetPlacedOnFloor(true);
    EXPECT_TRUE(view.IsPlacedOnFloor());
    view.SetPlacedOnFloor(false);
    EXPECT_FALSE(view.IsPlacedOnFloor());
    // The presenter's names reach the same fields.
    EXPECT_DOUBLE_EQ(view.WidthInMeters(), view.GetWidthInMeters());
    // The unit set for the width further up also holds for the height, because the two fields
    // share one unit.
    EXPECT_EQ(view.HeightUnit(), 4);
}

TYPED_TEST(AttributePages, SettersReportLikeTheUser)
{
    TypeParam view(nullptr);
    auto record = Attach(view);
    // Puts the page into a known unit first, so the change to 2 is a real one whatever unit the
    // page starts with; the entry this may leave is then cleared.
    view.SetUnit(0);
    record->calls.clear();
    view.SetUnit(2);
    for (DimensionWidget* field : {view.Attributes()->HeightField(), view.Attributes()->WidthField()})
        EXPECT_EQ(field->UnitChoice()->currentText(), QStringLiteral("mm"));
    // Both fields change their unit, yet only one report may go out. Without a guard, the field
    // that follows the other would report a second time.
    EXPECT_EQ(record->calls, (std::vector<std::string>{"Unit"}));
    record->calls.clear();
    view.SetUnit(2);
    EXPECT_TRUE(record->calls.empty()) << "the same unit again is no change";
    // The user picking a unit in the width field is reported once too.
    view.Attributes()->WidthField()->UnitChoice()->setCurrentIndex(1);
    EXPECT_EQ(view.GetUnit(), 1);
    EXPECT_EQ(record->calls, (std::vector<std::string>{"Unit"}));
    record->calls.clear();
    // A width set by code is reported just as typed input is, so a delegate that sets values has
    // to expect a call back.
    view.SetWidthInMeters(0.42);
    EXPECT_EQ(record->calls, (std::vector<std::string>{"Dimension"}));
}

TYPED_TEST(AttributePages, WithTheDelegateGoneButtonsAreInertAndRotationStillRefits)
{
    Counting<TypeParam> view;
    // The returned record is dropped at once, so the page is left with an expired delegate from
    // here on.
    Attach(view);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (QPushButton* button : view.template findChildren<QPushButton*>())
        button->click();
    QTest::keyClick(&view, Qt::Key_Escape);
    view.SetUnit(3);
    // Starts from the switched-off state and lets its delayed report run, so the counters are set
    // to zero with nothing left pending.
    view.SetAutoRotation(false);
    QCoreApplication::processEvents();
    view.fits = view.keeps = 0;
    // The panel reports the switch one event-loop turn later.
    view.SetAutoRotation(true);
    QCoreApplication::processEvents();
    // Switching on makes the dialog taller, so it is refitted and also moved back onto the screen.
    // Switching off makes it smaller and needs only the refit, so the counts end at 2 and 1.
    EXPECT_EQ(view.fits, 1);
    EXPECT_EQ(view.keeps, 1) << "the grown dialog comes back onto the screen";
    view.SetAutoRotation(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.fits, 2);
    EXPECT_EQ(view.keeps, 1) << "switching off only refits";
    EXPECT_TRUE(view.close());
}

TEST_F(StepTwoViews, TheImportLineShowsTheResultAndRefitsOnlyWhenItComesOrGoes)
{
    Counting<arfactory::CreateHologramStep2View> view;
    auto* status = view.findChild<QLabel*>(QStringLiteral("lblImportStatus"));
    auto* import = view.findChild<QPushButton*>(QStringLiteral("btnImportFiles"));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QString uploaded = TranslatorMessage::Tr(QStringLiteral("#FilesUploaded"));

    // Showing the page may already have fitted it, so the count restarts here and the one refit
    // below belongs to the line appearing.
    view.fits = 0;
    view.SetImportStatus(true, uploaded);
    EXPECT_FALSE(status->isHidden());
    EXPECT_EQ(status->text(), uploaded);
    EXPECT_EQ(TextColour(status), QColor(39, 174, 96));
    EXPECT_TRUE(status->font().bold());
    // The button's wording follows the line: after a successful import it offers a new one, and it
    // returns to the first wording when the line goes.
    EXPECT_EQ(import->text(), TranslatorMessage::Tr(QStringLiteral("#ImportNewZIP")));
    EXPECT_EQ(view.fits, 1);
    Shoot(&view, "step2_view_imported");

    view.fits = view.keeps = 0;
    // A failure with an empty text means there is nothing to tell, so the line disappears; a
    // failure with a text, further down, shows it in red.
    view.SetImportStatus(false, QString());
    EXPECT_TRUE(status->isHidden());
    EXPECT_EQ(import->text(), TranslatorMessage::Tr(QStringLiteral("#ImportZipWithPngs")));
    EXPECT_EQ(view.fits, 1);
    view.SetImportStatus(false, QString());
    EXPECT_EQ(view.fits, 1) << "no change, no refit";

    view.SetImportStatus(false, TranslatorMessage::Tr(QStringLiteral("#NoFilesUploaded")));
    // The flag picks the colour, green for success and red for failure, while the bold type stays
    // the same for both.
    EXPECT_EQ(TextColour(status), QColor(231, 76, 60));
    EXPECT_TRUE(status->font().bold());
    // Shown while the page is hidden, the line is still there once it opens.
    view.hide();
    view.SetImportStatus(true, uploaded);
    view.show();
    // isVisible() needs the page itself to be shown as well, so it can be checked only after
    // show().
    EXPECT_TRUE(status->isVisible());
}

} // namespace
