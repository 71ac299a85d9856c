// The video export dialog as its callers drive it: the proposed duration and
// the boomerang doubling, the size presets and limits handed to the
// dimensions widget, what Export and Cancel store, and the dialog on a real
// X server.
#include "screens/exportdialog/exportvideo/ExportVideoDialog.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/widgets/support/ChildTest.h"
#include "tests/widgets/support/ScreenGrab.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/dimensions/VexaDimensionsWidget.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Before anything asks for a standard path: the stored sizes are this
// program's own.
velmoratest::SandboxHome g_home;

// Setting names without their folder. UserSettings takes them as they are, while SettingsStore is
// given the full path with "UserSettings/" in front.
const QString kWidthKey = QStringLiteral("VideoCustomWidth");
const QString kHeightKey = QStringLiteral("VideoCustomHeight");

// Deletes both nodes in the store instead of writing some neutral size, because the dialog treats
// a missing size differently: "Custom" then takes the default preset's 1080 x 1080. It runs before
// and after each fixture test, so no stored size leaks into the next one.
void ForgetStoredSize()
{
    SettingsStore::Instance()->RemoveNode(QStringLiteral("UserSettings/") + kWidthKey);
    SettingsStore::Instance()->RemoveNode(QStringLiteral("UserSettings/") + kHeightKey);
}

// Either key alone counts as stored, so a size written only halfway also fails the tests that
// expect nothing. The value read is not used, only whether the key was found.
bool HasStoredSize()
{
    QVariant value;
    return UserSettings::Instance()->GetValue(kWidthKey, value) || UserSettings::Instance()->GetValue(kHeightKey, value);
}

// A side that is missing reads as -1, which no accepted size can have, so a half-stored size shows
// up as for example 1280 x -1.
QSize StoredSize()
{
    return QSize(UserSettings::Instance()->GetInt(kWidthKey, -1), UserSettings::Instance()->GetInt(kHeightKey, -1));
}

// Replaces the field's text by typing, one textEdited per key.
void Type(QLineEdit* field, const QString& text)
{
    // The selection makes a single Backspace clear the field. The dialog then sees each stage of
    // the typing: for "119" these are an empty field, "1", "11" and "119", so what a test checks
    // afterwards is the state after the last key.
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Builds the expected label from the same translated pieces the label is compared with, so it
// follows the current language. The number is put into the middle piece alone, which keeps a
// percent sign in a translation from being taken as a placeholder.
QString DurationText(int seconds)
{
    return QCoreApplication::translate("ExportVideoDialog", "Playback duration:") + QStringLiteral(" %1 ").arg(seconds)
        + QCoreApplication::translate("ExportVideoDialog", "sec");
}

// Sets Russian once for the suite, since Translator is one shared instance, and starts each test
// without a stored size. Tests that want a stored size must produce it by exporting.
class ExportVideoDialogTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru"))); }
    void SetUp() override
    {
        // The sandbox home may not hold the data folder yet. mkpath also succeeds when the folder
        // exists, so repeating it for each test does no harm.
        ASSERT_TRUE(QDir().mkpath(FixedDataPaths::DataRoot()));
        ForgetStoredSize();
    }
    void TearDown() override { ForgetStoredSize(); }
};

TEST_F(ExportVideoDialogTest, OpensOnInstagramWithTheVideoPresetsAndLimits)
{
    ExportVideoDialog dialog;
    VexaDimensionsWidget* dimensions = dialog.Dimensions();
    // The order matters as much as the names: row 0 is "Custom", and the expected opening row 2 is
    // Instagram. Only the first name goes through the translator; the others must appear exactly
    // as written.
    const QStringList names{TranslatorStatus::Tr(QStringLiteral("Custom")), "Facebook", "Instagram", "Twitter",
                            "LinkedIn", "Amazon", "1920x1920"};
    // Fatal, so that a list of another length gives one clear failure before its rows are
    // compared.
    ASSERT_EQ(dimensions->PresetList()->count(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(dimensions->PresetList()->itemText(i), names[i]) << i;
    EXPECT_EQ(dimensions->GetPresetIndex(), 2);
    EXPECT_EQ(dialog.GetVideoSize(), QSize(1080, 1080));
    EXPECT_EQ(dimensions->TitleLabel()->text(), QCoreApplication::translate("ExportVideoDialog", "Video dimensions"));
    // With nothing stored, "Custom" stands for the default preset.
    EXPECT_EQ(dimensions->CustomSize(), QSize(1080, 1080));
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Экспорт видео"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblMinDuration"))->text(), QString::fromUtf8("2 сек"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblMaxDuration"))->text(), QString::fromUtf8("60 сек"));

    // A field can take the keyboard focus only in a shown window, so the dialog is shown before
    // the typing starts.
    dialog.show();
    struct Row
    {
        const char* width;
        const char* height;
        bool valid;
        const char* quoted; // a figure the message names
    };
    // The figures sit on both sides of the limits: 119 fails and 120 passes, and 3841 fails with
    // the message naming 3840. A side that is too small must name 120, whether it is the width or
    // the height.
    const Row rows[] = {{"119", "1080", false, "120"},
                        {"3841", "1080", false, "3840"},
                        {"120", "120", true, ""},
                        {"1920", "119", false, "120"},
                        {"1920", "1080", true, ""}};
    // All rows run on one dialog, so each starts from the size the row before left. The width is
    // typed first, and the checks wait until the height is in, because the states between the two
    // may be invalid.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.width) + " x " + row.height);
        Type(dimensions->WidthField(), QLatin1String(row.width));
        Type(dimensions->HeightField(), QLatin1String(row.height));
        EXPECT_EQ(dialog.ExportButton()->isEnabled(), row.valid);
        // Every string contains the empty one, so for the valid rows this line checks nothing and
        // the button's state alone decides.
        EXPECT_TRUE(dimensions->ErrorLabel()->text().contains(QLatin1String(row.quoted)))
            << dimensions->ErrorLabel()->text().toStdString();
    }
    // Above the pixel limit the other side shrinks, and the message quotes
    // the largest square.
    Type(dimensions->HeightField(), QStringLiteral("3840"));
    // The order of typing picks the side that gives way. With the width at 1920, a height of 3840
    // makes 7,372,800 pixels and is kept. Widening to 3840 would make 14,745,600, so the height
    // drops to 2160, which gives 8,294,400 pixels, the same as 2880 x 2880.
    Type(dimensions->WidthField(), QStringLiteral("3840"));
    EXPECT_EQ(dialog.GetVideoSize(), QSize(3840, 2160));
    EXPECT_TRUE(dimensions->ErrorLabel()->text().contains(QStringLiteral("2880")));
    // A shrunk size is still a valid one: the message is shown, yet Export stays enabled, unlike
    // for a side outside its limits.
    EXPECT_TRUE(dialog.ExportButton()->isEnabled());
}

TEST_F(ExportVideoDialogTest, TheProposedDurationIsClampedIntoTwoToSixtySeconds)
{
    // Pairs of the proposed and the resulting duration. Both limits are included as inputs to show
    // that they are allowed, and 0 and -5 both end at 2.
    const std::pair<int, int> rows[] = {{0, 2}, {-5, 2}, {2, 2}, {25, 25}, {60, 60}, {100, 60}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        ExportVideoDialog dialog;
        dialog.SetDuration(row.first);
        EXPECT_EQ(dialog.GetDuration(), row.second);
        EXPECT_EQ(dialog.DurationLabel()->text(), DurationText(row.second));
    }
    // Checks the label against literal text once. DurationText uses the same translator as the
    // label, so a missing translation would change both sides alike and go unnoticed above.
    ExportVideoDialog dialog;
    dialog.SetDuration(100);
    EXPECT_EQ(dialog.DurationLabel()->text(), QString::fromUtf8("Длительность воспроизведения: 60 сек"));
}

TEST_F(ExportVideoDialogTest, BoomerangDoublesTheProposalUntilTheUserMovesTheSlider)
{
    struct Row
    {
        int base;
        int checked;
    };
    // The doubled value is limited like any other: 10 gives 20 and 2 gives 4, but 40 would give 80
    // and stops at 60.
    for (const Row& row : {Row{10, 20}, Row{40, 60}, Row{2, 4}}) {
        SCOPED_TRACE(row.base);
        ExportVideoDialog dialog;
        dialog.SetDuration(row.base);
        dialog.BoomerangBox()->setChecked(true);
        EXPECT_EQ(dialog.GetDuration(), row.checked);
        EXPECT_EQ(dialog.DurationLabel()->text(), DurationText(row.checked));
        // Unchecking must return to the remembered proposal and not halve the shown value: after
        // 40 became 60, the result is 40 again, not 30.
        dialog.BoomerangBox()->setChecked(false);
        EXPECT_EQ(dialog.GetDuration(), row.base);
    }

    // The proposal equals what the slider already shows: the user's first
    // move still counts as a choice.
    for (int proposal : {ExportVideoDialog::kDefaultDuration, 30}) {
        SCOPED_TRACE(proposal);
        ExportVideoDialog dialog;
        dialog.SetDuration(proposal);
        // Repeating the proposal leaves the slider's value as it is, and QSlider sends
        // valueChanged only on a change. The key press that follows must still be taken as the
        // user's own move.
        dialog.SetDuration(proposal);
        dialog.show();
        dialog.DurationSlider()->setFocus();
        // One arrow key moves the slider by one second, so a proposal of 30 becomes 31. The check
        // is fatal because the boomerang checks below mean something only after a real move.
        QTest::keyClick(dialog.DurationSlider(), Qt::Key_Right);
        ASSERT_EQ(dialog.GetDuration(), proposal + 1);
        EXPECT_EQ(dialog.DurationLabel()->text(), DurationText(proposal + 1));
        // From the user's move on, the box no longer touches the duration: 31 stays 31 both when
        // it is checked and when it is cleared.
        dialog.BoomerangBox()->setChecked(true);
        EXPECT_EQ(dialog.GetDuration(), proposal + 1);
        dialog.BoomerangBox()->setChecked(false);
        EXPECT_EQ(dialog.GetDuration(), proposal + 1);
    }
}

TEST_F(ExportVideoDialogTest, TheSettingsAreTheControlsAsLeft)
{
    ExportVideoDialog dialog;
    dialog.SetDuration(100);
    dialog.SetLogoChecked(true);
    // The settings are returned as a copy of the controls' state at this moment, so the test must
    // ask again after it changes the controls below.
    VideoExportSettings settings = dialog.GetVideoSettings();
    EXPECT_EQ(settings.width, 1080);
    EXPECT_EQ(settings.height, 1080);
    EXPECT_EQ(settings.duration, 60);
    EXPECT_TRUE(settings.addLogo);
    EXPECT_TRUE(dialog.IsLogoChecked());
    EXPECT_FALSE(settings.rotateRight);
    EXPECT_FALSE(settings.resizeToFit);
    EXPECT_FALSE(settings.boomerang);

    dialog.RotateRightButton()->setChecked(true);
    dialog.Dimensions()->SetResizeChecked(true);
    dialog.BoomerangBox()->setChecked(true);
    dialog.SetLogoChecked(false);
    settings = dialog.GetVideoSettings();
    EXPECT_TRUE(settings.rotateRight);
    EXPECT_TRUE(settings.resizeToFit);
    EXPECT_TRUE(settings.boomerang);
    EXPECT_FALSE(settings.addLogo);
    // The duration was already at the limit, so turning the boomerang on cannot raise it above 60.
    EXPECT_EQ(settings.duration, 60);
}

TEST_F(ExportVideoDialogTest, ExportStoresTheSizeThatBecomesTheNextCustomSize)
{
    {
        ExportVideoDialog dialog;
        dialog.SetDuration(10);
        dialog.SetLogoChecked(true);
        // exec() blocks, so the user's steps are queued first and run once its event loop starts.
        // The dialog is the timer's context object, which drops the call if the dialog is gone.
        QTimer::singleShot(0, &dialog, [&dialog] {
            vexawidgets::ComboBox* presets = dialog.Dimensions()->PresetList();
            presets->setFocus();
            QTest::keyClick(presets, Qt::Key_Up); // Instagram -> Facebook
            dialog.ExportButton()->click();
        });
        ASSERT_EQ(dialog.exec(), QDialog::Accepted);
        // The settings are read after exec() has returned; closing the dialog must leave its
        // controls as they were.
        EXPECT_EQ(dialog.GetVideoSettings().width, 1280);
        EXPECT_EQ(dialog.GetVideoSettings().height, 720);
    }
    EXPECT_EQ(StoredSize(), QSize(1280, 720));

    ExportVideoDialog next;
    // The stored size does not change what the dialog opens on. It opens on Instagram again and
    // keeps 1280 x 720 only behind "Custom", until that row is chosen below.
    EXPECT_EQ(next.Dimensions()->GetPresetIndex(), 2);
    EXPECT_EQ(next.GetVideoSize(), QSize(1080, 1080));
    EXPECT_EQ(next.Dimensions()->CustomSize(), QSize(1280, 720));
    next.show();
    vexawidgets::ComboBox* presets = next.Dimensions()->PresetList();
    presets->setFocus();
    // Home jumps to row 0, "Custom", whatever row is current, and the size then comes from the
    // store.
    QTest::keyClick(presets, Qt::Key_Home);
    EXPECT_EQ(next.Dimensions()->GetPresetIndex(), 0);
    EXPECT_EQ(next.GetVideoSize(), QSize(1280, 720));
}

TEST_F(ExportVideoDialogTest, CancelAndAnInvalidSizeStoreNothing)
{
    ExportVideoDialog dialog;
    QTimer::singleShot(0, &dialog, [&dialog] {
        // 50 is below the smallest side of 120, so Export is disabled while the dialog is open.
        Type(dialog.Dimensions()->WidthField(), QStringLiteral("50"));
        EXPECT_FALSE(dialog.ExportButton()->isEnabled());
        // A disabled button does not take the click.
        QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
        // Still being open shows that the click did not accept the dialog; the Cancel click after
        // it is what ends exec().
        EXPECT_TRUE(dialog.isVisible());
        dialog.CancelButton()->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(HasStoredSize());

    // Closed from outside (Escape) is a rejection too.
    ExportVideoDialog again;
    QTimer::singleShot(0, &again, [&again] { QTest::keyClick(&again, Qt::Key_Escape); });
    EXPECT_EQ(again.exec(), QDialog::Rejected);
    EXPECT_FALSE(HasStoredSize());
}

TEST(ExportVideoDialogScreenshot, OnAnXServer)
{
    // Without a reachable X server the test is skipped and not failed, so the suite also runs on
    // machines that have no display.
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server and no xvfb-run";
    velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral("ExportVideoDialogOnX.*")));
}

// Meant to run only in the child process started by the test above, which selects it by the suite
// name. In a normal run the environment variable is not set and the test skips itself.
TEST(ExportVideoDialogOnX, ShowsTheDialogAndAnInvalidWidth)
{
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT"))
        GTEST_SKIP() << "runs as the child of ExportVideoDialogScreenshot.OnAnXServer";
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    // This test has no fixture, so it sets the language and clears the stored size by itself.
    ForgetStoredSize();
    ExportVideoDialog dialog;
    dialog.SetDuration(10);
    dialog.SetLogoChecked(true);
    dialog.show();
    // The picture is taken from the screen, so the window must be exposed and its pending events
    // handled before the grab.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.size(), QSize(690, 408));
    EXPECT_TRUE(velmoratest::SaveScreenshot(velmoratest::GrabWidgetFromScreen(dialog),
                                            QStringLiteral(VELMORA_TEST_OUTPUT_DIR), QStringLiteral("export_video.png")));

    Type(dialog.Dimensions()->WidthField(), QStringLiteral("50"));
    QCoreApplication::processEvents();
    const QImage shot = velmoratest::GrabWidgetFromScreen(dialog);
    QFrame* frame = dialog.Dimensions()->WidthFrame();
    // Takes the leftmost column of the width field's frame at half its height, which lies on the
    // border and away from the corners, and maps it to the dialog's coordinates, because the
    // picture covers the whole dialog.
    const QPoint border = frame->mapTo(&dialog, QPoint(0, frame->height() / 2));
    EXPECT_EQ(QColor(shot.pixel(border)), QColor(Qt::red));
    EXPECT_FALSE(dialog.ExportButton()->isEnabled());
    EXPECT_TRUE(velmoratest::SaveScreenshot(shot, QStringLiteral(VELMORA_TEST_OUTPUT_DIR),
                                            QStringLiteral("export_video_invalid.png")));
    ForgetStoredSize();
}

} // namespace
