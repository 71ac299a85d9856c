// The photo export dialog as the 3D View player runs it: what OK checks,
// asks and stores, the files it names, the remembered size, and the two
// layouts on a real X server.
#include "screens/exportdialog/photo/ExportPhotoPresenter.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/ExportSettings/ExportSettingsFile.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "screens/exportdialog/photo/AngleBrowseWidget.h"
#include "screens/exportdialog/photo/ExportPhotoView.h"
#include "screens/exportdialog/photo/MultipleAnglesWidget.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/TempDir.h"
#include "tests/widgets/support/ChildTest.h"
#include "tests/widgets/support/ScreenGrab.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/dimensions/VexaDimensionsWidget.h"
#include "widgets/inputs/ToggleButton.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Most tests here write a settings file with Store, build a presenter that opens with those
// choices, press OK through ClickOk, and then compare the returned settings, the box texts and the
// file on disk. The settings file, the two remembered size values and the language outlive a
// single test, so SetUp resets them before each fixture test. Store has to come before the
// presenter is built, and the scripted boxes before an OK that raises one. The two tests at the
// end stand outside the fixture: the first starts the second in a child process that has a
// display.
velmoratest::SandboxHome g_home;

using screentest::BoxAnswer;
using screentest::ScriptedBoxes;

class ExportPhotoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Expected box texts are built with the same translator, so the language must be loaded
        // before any comparison.
        ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
        // Without a file the presenter opens with its defaults, which the first test relies on;
        // choices left by an earlier test would change them.
        QFile::remove(FixedDataPaths::ExportSettingsFile());
        // The preset test leaves 2048 in both values. Left in place, they would become the size of
        // later dialogs and break the 1920 by 1080 that PhotoIn writes into every name.
        SettingsStore::Instance()->RemoveNode(QStringLiteral("UserSettings/PhotoCustomWidth"));
        SettingsStore::Instance()->RemoveNode(QStringLiteral("UserSettings/PhotoCustomHeight"));
        m_default = QString::fromStdString(m_dir.File("out"));
        // The folder really exists, so it passes as a usable default; m_default + "/gone" is never
        // created and serves as the missing one.
        QDir().mkpath(m_default);
    }

    // The stored choices the next dialog opens with.
    void Store(bool multipleAngles, bool perAngle, const QString& defaultPath, std::vector<AngleFolder> aspects = {})
    {
        // Width and height are not set here, so tests that use Store keep the size the dialog has
        // by default.
        ExportPhotoSettings settings;
        settings.multipleAngles = multipleAngles;
        settings.allFoldersSelected = perAngle;
        settings.defaultPath = defaultPath;
        settings.aspects = std::move(aspects);
        ReadExportSettingsFile(FixedDataPaths::ExportSettingsFile()); // makes its folder
        // ASSERT_TRUE compiles only in a function returning void, so Store has to keep that return
        // type.
        ASSERT_TRUE(WriteExportSettingsFile(FixedDataPaths::ExportSettingsFile(), settings));
    }

    // OK without the modal loop: the dialog hides as accepted either way.
    static ExportPhotoSettings ClickOk(ExportPhotoPresenter& presenter)
    {
        // A failed OK also closes the dialog as accepted, so callers must judge the outcome by the
        // accepted flag in the returned settings, not by the dialog result.
        presenter.View()->OkButton()->click();
        return presenter.GetSettings();
    }

    static bool SettingsFileExists() { return QFileInfo::exists(FixedDataPaths::ExportSettingsFile()); }

    // An empty path means the row has no folder of its own, and an angle of -1 means the row has
    // no angle.
    static AngleFolder Entry(int angle, const QString& path = QString())
    {
        AngleFolder entry;
        entry.angle = angle;
        entry.path = path;
        return entry;
    }

    // No session is open: the photos are named "3DView" as the single
    // photo's proposal is.
    QString PhotoIn(const QString& folder, int angle) const
    {
        // The size is fixed in the name, so this matches only while the dialog is at 1920 by 1080.
        // On Unix, folder "/t/a" with angle 90 gives "/t/a/3DView_1920_1080_90.jpg".
        return folder + QDir::separator() + QStringLiteral("3DView_1920_1080_%1.jpg").arg(angle);
    }

    velmoratest::TempDir m_dir;
    QString m_default;
};

// Nothing is stored first, so the multiple angles switch starts off and no folder is configured;
// OK must pass without checking folders or showing a box.
TEST_F(ExportPhotoTest, SwitchOffAcceptsAtOnceAndStoresTheChoices)
{
    const auto boxes = ScriptedBoxes::Install();
    ExportPhotoPresenter presenter;
    EXPECT_FALSE(presenter.GetSettings().accepted) << "defaults until the first OK";
    const ExportPhotoSettings chosen = ClickOk(presenter);
    EXPECT_TRUE(chosen.accepted);
    EXPECT_FALSE(chosen.multipleAngles);
    EXPECT_EQ(chosen.width, 1920);
    EXPECT_EQ(chosen.height, 1080);
    EXPECT_TRUE(boxes->Texts().empty());
    EXPECT_TRUE(SettingsFileExists());
    EXPECT_EQ(presenter.View()->result(), QDialog::Accepted);
}

TEST_F(ExportPhotoTest, UnusableFoldersAreReportedAndTheChoicesStillStored)
{
    struct Case
    {
        const char* name;
        bool perAngle;
        bool missingAngleFolder;
    };
    // The first case has one shared folder and it is empty. The second has a usable default, yet a
    // row's own missing folder still fails. The third has neither a row folder nor a default to
    // fall back on.
    for (const Case& c : {Case{"empty default folder", false, false},
                          Case{"a missing angle folder", true, true},
                          Case{"an angle without folder, no default", true, false}}) {
        std::vector<AngleFolder> aspects = {Entry(0, c.missingAngleFolder ? m_default + "/gone" : QString())};
        Store(true, c.perAngle, c.missingAngleFolder ? m_default : QString(), aspects);
        ExportPhotoPresenter presenter;
        // The presenter already holds the stored choices, so deleting the file now means the one
        // found at the end of the round was written by the failed OK.
        QFile::remove(FixedDataPaths::ExportSettingsFile());
        // Installed anew in each round, so the recorded texts belong to this case alone and must
        // be exactly one box.
        const auto boxes = ScriptedBoxes::Install();
        const ExportPhotoSettings chosen = ClickOk(presenter);
        EXPECT_FALSE(chosen.accepted) << c.name;
        EXPECT_FALSE(presenter.View()->IsAccepted()) << c.name;
        EXPECT_EQ(boxes->Texts(),
                  std::vector<QString>{TranslatorMessage::Tr(QStringLiteral("#ExportPhotoCantAccessFolders")) + " "
                                       + TranslatorMessage::Tr(QStringLiteral("#ExportPhotoSelectFoldersAgain"))})
            << c.name;
        EXPECT_TRUE(SettingsFileExists()) << c.name;
    }
}

TEST_F(ExportPhotoTest, OwnFoldersForEveryAngleNeedNoDefault)
{
    const QString a = QString::fromStdString(m_dir.File("a"));
    const QString b = QString::fromStdString(m_dir.File("b"));
    QDir().mkpath(a);
    QDir().mkpath(b);
    std::vector<AngleFolder> aspects = {Entry(0, a), Entry(90, b)};
    // Fills the list up to six rows. These have no angle and no folder, and the default is empty
    // too, so OK passes only because a row without an angle needs no folder.
    for (int i = 2; i < 6; ++i)
        aspects.push_back(Entry(-1));
    Store(true, true, QString(), aspects);
    const auto boxes = ScriptedBoxes::Install();
    ExportPhotoPresenter presenter;
    const ExportPhotoSettings chosen = ClickOk(presenter);
    EXPECT_TRUE(chosen.accepted);
    EXPECT_TRUE(boxes->Texts().empty());
    // Stops the test here on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(chosen.aspects.size(), 6u);
    EXPECT_EQ(chosen.aspects[0].file, PhotoIn(a, 0));
    EXPECT_EQ(chosen.aspects[1].file, PhotoIn(b, 90));
    // A row without angle still gets a name: nothing after the last "_".
    EXPECT_EQ(chosen.aspects[2].file, QDir::separator() + QStringLiteral("3DView_1920_1080_.jpg"));
}

TEST_F(ExportPhotoTest, ExistingPhotosAreListedAndReplacedOnlyOnYes)
{
    Store(true, false, m_default);
    // Only the first two rows get an existing photo, so the box must name these two and none of
    // the other angles.
    for (int angle : {0, 60}) {
        QFile photo(PhotoIn(m_default, angle));
        ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    }
    ExportPhotoPresenter presenter;
    {
        // Second is the No answer. The enclosing block ends this script before the one answering
        // Yes is installed.
        const auto boxes = ScriptedBoxes::Install({BoxAnswer::Second});
        EXPECT_FALSE(ClickOk(presenter).accepted) << "No returns to the dialog";
        ASSERT_EQ(boxes->Texts().size(), 1u);
        // The box text is a single string; dropping empty parts keeps blank lines between entries
        // out of the comparison.
        const QStringList lines = boxes->Texts()[0].split('\n', Qt::SkipEmptyParts);
        // The space after ".jpg" belongs to the expected text. The first arg call fills the lowest
        // numbered placeholder with the name, the second fills the next with the angle.
        EXPECT_EQ(lines, (QStringList{TranslatorMessage::Tr(QStringLiteral("#ExportPhotoDuplicatesInDirectory")),
                                      TranslatorMessage::Tr(QStringLiteral("#ExportPhotoNameWithAngle"))
                                          .arg(QStringLiteral("3DView_1920_1080_0.jpg "))
                                          .arg(0),
                                      TranslatorMessage::Tr(QStringLiteral("#ExportPhotoNameWithAngle"))
                                          .arg(QStringLiteral("3DView_1920_1080_60.jpg "))
                                          .arg(60)}));
    }
    // The same presenter is used again, which shows that a No leaves it ready for another OK.
    const auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
    const ExportPhotoSettings chosen = ClickOk(presenter);
    EXPECT_TRUE(chosen.accepted);
    EXPECT_EQ(chosen.aspects[1].file, PhotoIn(m_default, 60));
}

TEST_F(ExportPhotoTest, ExecShowsTheDialogAgainUntilAccepted)
{
    Store(true, false, QString());
    const auto boxes = ScriptedBoxes::Install();
    ExportPhotoPresenter presenter;
    // First OK fails (no default folder); the operator then types one.
    ExportPhotoView* view = presenter.View();
    int rounds = 0;
    ExportPhotoSettings chosen;
    for (;;) {
        // Exec blocks in its own event loop, so the click has to be queued beforehand; a zero
        // timer fires once that loop runs. With view as context, a pending call is dropped if the
        // view is destroyed.
        QTimer::singleShot(0, view, [this, view, round = rounds] {
            if (round > 0)
                view->Angles()->SetDefaultPath(m_default);
            view->OkButton()->click();
        });
        // Exec returns 1 for the failed OK as well, so the accepted flag ends the loop. Round 0
        // fails with no folder, round 1 sets one and passes, giving rounds == 2. The limit of 5
        // keeps a dialog that never accepts from looping forever.
        if (rounds >= 5 || presenter.Exec() != 1)
            break;
        ++rounds;
        chosen = presenter.GetSettings();
        if (chosen.accepted)
            break;
    }
    EXPECT_EQ(rounds, 2);
    EXPECT_TRUE(chosen.accepted);
    EXPECT_EQ(chosen.defaultPath, m_default);
    EXPECT_EQ(ReadExportSettingsFile(FixedDataPaths::ExportSettingsFile()).defaultPath, m_default);
}

TEST_F(ExportPhotoTest, ChosenPresetBecomesTheNextCustomSize)
{
    {
        ExportPhotoPresenter presenter;
        VexaDimensionsWidget* dimensions = presenter.View()->Dimensions();
        dimensions->PresetList()->setCurrentIndex(3);
        // Qt combo boxes emit activated only when a user picks an entry, so after setting the
        // index in code the handler is called by hand.
        dimensions->OnComboBoxActivated(3);
        EXPECT_EQ(ClickOk(presenter).width, 2048);
    }
    // The fallback of 0 cannot be mistaken for a stored size, so a value that was never written
    // fails the check.
    EXPECT_EQ(UserSettings::Instance()->GetInt(QStringLiteral("PhotoCustomWidth"), 0), 2048);
    EXPECT_EQ(UserSettings::Instance()->GetInt(QStringLiteral("PhotoCustomHeight"), 0), 2048);
    ExportPhotoPresenter next;
    EXPECT_EQ(next.View()->Dimensions()->CustomSize(), QSize(2048, 2048));
    // The remembered 2048 by 2048 equals preset 3, so the new dialog selects that preset as well
    // as offering the size as the custom one.
    EXPECT_EQ(next.View()->Dimensions()->GetPresetIndex(), 3);
}

TEST_F(ExportPhotoTest, OkNeedsAnAngleWhileTheSwitchIsOn)
{
    Store(true, false, m_default);
    ExportPhotoPresenter presenter;
    ExportPhotoView* view = presenter.View();
    EXPECT_TRUE(view->OkButton()->isEnabled());
    // Clearing every angle field must disable OK at once, without a click on it.
    for (int i = 0; i < MultipleAnglesWidget::kRowCount; ++i)
        view->Angles()->Row(i)->AngleField()->clear();
    EXPECT_FALSE(view->OkButton()->isEnabled());
    view->SetMultipleAngles(false);
    // Called by hand after the setter so that the view updates for the switch being off; the
    // fields are still empty, but they no longer matter.
    view->OnMultipleAnglesChanged(false);
    EXPECT_TRUE(view->OkButton()->isEnabled());
}

TEST(ExportPhotoScreenshot, OnAnXServer)
{
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server and no xvfb-run";
    // The filter matches only the ExportPhotoOnX suite, so the child does not run this test again
    // and start a further child.
    velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral("ExportPhotoOnX.*")));
}

TEST(ExportPhotoOnX, CollapsedAndExpandedWithARedRow)
{
    // In an ordinary run of the whole suite the variable is unset and the test skips; it goes on
    // only when the variable has a value.
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT"))
        GTEST_SKIP() << "runs as the child of ExportPhotoScreenshot.OnAnXServer";
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    velmoratest::TempDir dir;
    const QString folder = QString::fromStdString(dir.File("photos"));
    QDir().mkpath(folder);
    // multipleAngles stays at its default of off, so the dialog opens collapsed even though own
    // folders per angle are selected.
    ExportPhotoSettings stored;
    stored.defaultPath = folder;
    stored.allFoldersSelected = true;
    AngleFolder missing;
    missing.angle = 0;
    missing.path = folder + "/gone";
    stored.aspects = {missing};
    ReadExportSettingsFile(FixedDataPaths::ExportSettingsFile()); // makes its folder
    ASSERT_TRUE(WriteExportSettingsFile(FixedDataPaths::ExportSettingsFile(), stored));

    ExportPhotoPresenter presenter;
    ExportPhotoView* view = presenter.View();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    QTest::qWait(50);
    EXPECT_EQ(view->size(), ExportPhotoView::kCollapsedSize);
    // Own folders are already selected here, so the button is hidden only because the switch is
    // off.
    EXPECT_FALSE(view->ResetButton()->isVisible());
    EXPECT_TRUE(velmoratest::SaveScreenshot(velmoratest::GrabWidgetFromScreen(*view),
                                            QStringLiteral(VELMORA_TEST_OUTPUT_DIR),
                                            QStringLiteral("export_photo_collapsed.png")));

    // A real mouse click, unlike the direct setter call in the OK button test, also covers the
    // path from the switch to the resizing of the view.
    QTest::mouseClick(view->MultipleAnglesSwitch(), Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_TRUE(view->IsMultipleAnglesOn());
    EXPECT_EQ(view->size(), ExportPhotoView::kExpandedSize);
    EXPECT_TRUE(view->ResetButton()->isVisible());
    view->MarkMissingAngleFolders();
    // The screen shows the red border once the repaint reaches it.
    QImage shot;
    QFrame* frame = view->Angles()->Row(0)->Frame();
    // Takes the left edge at half height, away from the corners; a frame 40 high gives (0, 20).
    // The point is mapped to the view because the grabbed image covers the whole view.
    const QPoint border = frame->mapTo(view, QPoint(0, frame->height() / 2));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Each attempt grabs again and keeps the image outside the lambda, so the failure
            // message and the saved picture use the last frame examined.
            shot = velmoratest::GrabWidgetFromScreen(*view);
            return QColor(shot.pixel(border)) == QColor(Qt::red);
        },
        30000))
        << QColor(shot.pixel(border)).name().toStdString();
    EXPECT_TRUE(velmoratest::SaveScreenshot(shot, QStringLiteral(VELMORA_TEST_OUTPUT_DIR),
                                            QStringLiteral("export_photo_expanded.png")));

    // Switches from own folders back to the shared one while the view stays expanded, so the
    // button's visibility depends on both settings.
    view->Angles()->SelectFolderBox()->click();
    EXPECT_FALSE(view->ResetButton()->isVisible()) << "only with own folders";
    QTest::mouseClick(view->MultipleAnglesSwitch(), Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_EQ(view->size(), ExportPhotoView::kCollapsedSize);
    EXPECT_FALSE(view->ResetButton()->isVisible());
    // There is no fixture to clear the file here, so the test removes what it stored.
    QFile::remove(FixedDataPaths::ExportSettingsFile());
}

} // namespace
