// The image size dialog: the remembered custom size, typing that finds a
// preset, what OK and Cancel return and store, and the dialog on a real X
// server.
#include "screens/exportdialog/imagedimension/ImageDimension.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/widgets/support/ChildTest.h"
#include "tests/widgets/support/ScreenGrab.h"
#include "widgets/controls/ComboBox.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Before anything asks for a standard path: the stored sizes are this
// program's own.
velmoratest::SandboxHome g_home;

// One setting holds both sides as text with a dash between them, for example "800-600".
const QString kKey = QStringLiteral("CustomDimention");
// The first and the last preset are equal on purpose, so the tests can tell the first match, row
// 1, from the entry the user picked, row 3.
const std::vector<QSize> kPresets{QSize(1920, 1080), QSize(1280, 720), QSize(1920, 1080)};

void Forget()
{
    SettingsStore::Instance()->RemoveNode(QStringLiteral("UserSettings/") + kKey);
}

// A failed write is reported here, but ASSERT leaves only this helper; the calling test runs on
// and fails as well.
void Store(const QString& value)
{
    ASSERT_TRUE(UserSettings::Instance()->SetValue(kKey, value));
}

// The fallback text cannot be mistaken for a size, so a missing value is told apart from one that
// was stored.
QString Stored()
{
    return UserSettings::Instance()->GetString(kKey, QStringLiteral("<none>"));
}

// toInt() gives 0 for text that is not a number, so a field holding "x" and one holding "0" look
// the same here. Where the exact text matters, the tests compare the text itself.
QSize Fields(const ImageDimension& dialog)
{
    return QSize(dialog.WidthField()->text().toInt(), dialog.HeightField()->text().toInt());
}

// Clears the field with one Backspace and then types key by key. The dialog looks for a matching
// preset after each edit, so the selected row can change in the middle of a number.
void Type(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Each test starts with no remembered size and in Russian, which the translated "Custom" entry
// follows.
class ImageDimensionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru"))); }
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(FixedDataPaths::DataRoot()));
        Forget();
    }
    void TearDown() override { Forget(); }
};

TEST_F(ImageDimensionTest, TheStoredValueIsTheCustomSize)
{
    // Shows how the text is read: the parts around the dash are taken one by one, and a part that
    // is no number counts as 0. "abc-7" gives 0 x 7, "-5" has nothing before the dash and gives 0
    // x 5, and a third part is ignored. Without a dash the whole value is dropped, so "800" gives
    // 0 x 0 and not 800 x 0.
    const std::pair<const char*, QSize> rows[] = {{nullptr, QSize(0, 0)},     {"800-600", QSize(800, 600)},
                                                  {"800", QSize(0, 0)},       {"", QSize(0, 0)},
                                                  {"abc-7", QSize(0, 7)},     {"640-480-1", QSize(640, 480)},
                                                  {"-5", QSize(0, 5)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first ? row.first : "nothing stored");
        // Clears the value inside the loop, because the nullptr row stands for a missing setting
        // and must not see what another row stored.
        Forget();
        if (row.first)
            Store(QLatin1String(row.first));
        // A new dialog for each row, made after the value is stored, so that it reads this row's
        // value.
        ImageDimension dialog;
        dialog.SetPresets(kPresets);
        EXPECT_EQ(dialog.PresetList()->currentIndex(), 0);
        EXPECT_EQ(dialog.WidthField()->text(), QString::number(row.second.width()));
        EXPECT_EQ(dialog.HeightField()->text(), QString::number(row.second.height()));
    }
}

TEST_F(ImageDimensionTest, ListsThePresetsAfterCustomAndSelectsBySize)
{
    ImageDimension dialog;
    dialog.SetPresets(kPresets);
    const QStringList texts{TranslatorStatus::Tr(QStringLiteral("Custom")), "1920 x 1080", "1280 x 720", "1920 x 1080"};
    ASSERT_EQ(dialog.PresetList()->count(), texts.size());
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(dialog.PresetList()->itemText(i), texts[i]) << i;

    // FindPreset counts the presets alone, while the list has "Custom" in front, so preset 1 is
    // row 2. Equal presets give the first one, and the sides are not swapped to find a match.
    EXPECT_EQ(dialog.FindPreset(QSize(1920, 1080)), 0);
    EXPECT_EQ(dialog.FindPreset(QSize(1280, 720)), 1);
    EXPECT_EQ(dialog.FindPreset(QSize(1080, 1920)), -1);
    dialog.SelectSize(QSize(1280, 720));
    EXPECT_EQ(dialog.PresetList()->currentIndex(), 2);
    EXPECT_EQ(Fields(dialog), QSize(1280, 720));
    // A size that is no preset selects "Custom" but is not taken over: the fields show the
    // remembered custom size, here 0 x 0, and not 1 x 1.
    dialog.SelectSize(QSize(1, 1));
    EXPECT_EQ(dialog.PresetList()->currentIndex(), 0);
    EXPECT_EQ(Fields(dialog), QSize(0, 0));
    // A row past the end is limited to the last one: 99 becomes row 3.
    dialog.SelectItem(99);
    EXPECT_EQ(dialog.PresetList()->currentIndex(), 3);
    EXPECT_EQ(Fields(dialog), QSize(1920, 1080));

    // A second call appends its entries after the first call's.
    dialog.SetPresets({QSize(640, 480)});
    // "Custom" is not added again: 1 + 3 + 1 makes 5 rows. The call also moves the selection from
    // row 3 back to row 0.
    EXPECT_EQ(dialog.PresetList()->count(), 5);
    EXPECT_EQ(dialog.PresetList()->itemText(4), QStringLiteral("640 x 480"));
    EXPECT_EQ(dialog.PresetList()->currentIndex(), 0);
}

TEST_F(ImageDimensionTest, TypingSelectsThePresetOfThatSizeOrCustom)
{
    ImageDimension dialog;
    dialog.SetPresets(kPresets);
    dialog.show();
    // The height is still 0 at this point, so 1920 x 0 matches no preset and the list stays on
    // "Custom".
    Type(dialog.WidthField(), QStringLiteral("1920"));
    EXPECT_EQ(dialog.PresetList()->currentIndex(), 0);
    Type(dialog.HeightField(), QStringLiteral("1080"));
    EXPECT_EQ(dialog.PresetList()->currentIndex(), 1) << "the first equal preset";
    // Typed values become the custom size even when they match a preset and the list leaves the
    // "Custom" row.
    EXPECT_EQ(dialog.CustomSize(), QSize(1920, 1080));
    // Turns 1080 into 108. The size matches no preset any more, so the list goes back to "Custom"
    // and keeps the typed figures in the fields.
    QTest::keyClick(dialog.HeightField(), Qt::Key_Backspace);
    EXPECT_EQ(dialog.PresetList()->currentIndex(), 0);
    EXPECT_EQ(dialog.CustomSize(), QSize(1920, 108));
    EXPECT_EQ(Fields(dialog), QSize(1920, 108));
    // Not a number counts as 0.
    Type(dialog.WidthField(), QStringLiteral("x"));
    EXPECT_EQ(dialog.CustomSize(), QSize(0, 108));

    // Choosing "Custom" again shows what was typed.
    dialog.PresetList()->setFocus();
    // Choosing a preset with the list fills the fields but leaves the custom size alone. Otherwise
    // going back up would show 1920 x 1080 and not the typed 0 x 108.
    QTest::keyClick(dialog.PresetList(), Qt::Key_Down);
    EXPECT_EQ(Fields(dialog), QSize(1920, 1080));
    QTest::keyClick(dialog.PresetList(), Qt::Key_Up);
    EXPECT_EQ(Fields(dialog), QSize(0, 108));
}

TEST_F(ImageDimensionTest, OkReturnsTheFieldsAndStoresTheUnchangedCustomSize)
{
    Store(QStringLiteral("800-600"));
    ImageDimension dialog;
    dialog.SetPresets(kPresets);
    // ExecAndGetSize() blocks until the dialog closes, so the clicks are queued beforehand and run
    // inside its event loop.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.PresetList()->setFocus();
        QTest::keyClick(dialog.PresetList(), Qt::Key_End); // 1920 x 1080, the second
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.ExecAndGetSize(), QSize(1920, 1080));
    // The returned size comes from the fields, the stored one from the custom size. Picking a
    // preset changes only the first, so 800-600 survives.
    EXPECT_EQ(Stored(), QStringLiteral("800-600"));

    // A typed size is stored as typed.
    ImageDimension typed;
    typed.SetPresets(kPresets);
    QTimer::singleShot(0, &typed, [&typed] {
        Type(typed.WidthField(), QStringLiteral("1024"));
        Type(typed.HeightField(), QStringLiteral("768"));
        typed.OkButton()->click();
    });
    EXPECT_EQ(typed.ExecAndGetSize(), QSize(1024, 768));
    EXPECT_EQ(Stored(), QStringLiteral("1024-768"));
}

TEST_F(ImageDimensionTest, CancelReturnsMinusOneAndStoresNothing)
{
    ImageDimension dialog;
    dialog.SetPresets(kPresets);
    QTimer::singleShot(0, &dialog, [&dialog] {
        Type(dialog.WidthField(), QStringLiteral("1024"));
        dialog.CancelButton()->click();
    });
    // -1 x -1 means no choice was made. It cannot be 0 x 0, because that is what the fields hold
    // when nothing is remembered.
    EXPECT_EQ(dialog.ExecAndGetSize(), QSize(-1, -1));
    // The typed 1024 became the custom size of this dialog only; just OK writes it to the
    // settings.
    EXPECT_EQ(Stored(), QStringLiteral("<none>"));
}

TEST(ImageDimensionScreenshot, OnAnXServer)
{
    // Skips where no X server can be reached. Otherwise the dialog is shown in a child process,
    // and its result becomes the result of this test.
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server and no xvfb-run";
    velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral("ImageDimensionOnX.*")));
}

TEST(ImageDimensionOnX, ShowsTheDialog)
{
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT"))
        GTEST_SKIP() << "runs as the child of ImageDimensionScreenshot.OnAnXServer";
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    // Without the fixture the test clears the remembered size itself, so the picture does not
    // depend on what was stored before.
    Forget();
    ImageDimension dialog;
    dialog.SetPresets(kPresets);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Typing both sides of the second preset moves the list to row 2, so the picture shows the
    // fields and the list in agreement.
    Type(dialog.WidthField(), QStringLiteral("1280"));
    Type(dialog.HeightField(), QStringLiteral("720"));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.size(), QSize(568, 185));
    EXPECT_EQ(dialog.PresetList()->currentIndex(), 2);
    EXPECT_TRUE(velmoratest::SaveScreenshot(velmoratest::GrabWidgetFromScreen(dialog),
                                            QStringLiteral(VELMORA_TEST_OUTPUT_DIR), QStringLiteral("image_dimension.png")));
    Forget();
}

} // namespace
