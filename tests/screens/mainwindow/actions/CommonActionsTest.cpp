/*
 * Drives the main window's buttons and the signals behind them, and checks which screen, dialog or
 * log line each one reaches. The fixture builds a whole window for each test; the tests then
 * click, let ScriptedBoxes and DialogScript answer the modal boxes and dialogs that would
 * otherwise block, and run the event loop where delivery is queued. Results are read from the
 * current mode id, signal spies, the player's last request and the log lines gathered in g_lines.
 * Sign-in state, mode history and developer mode are process-wide, so the fixture resets them
 * before and after each test.
 */
#include "screens/mainwindow/actions/CommonActions.h"
#include "screens/mainwindow/actions/SessionActions.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/Languages/LanguageManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "screens/account/SignInGate.h"
#include "screens/batch/filessort/FilesSortView.h"
#include "screens/batch/importphotos/ImportPhotosPresenter.h"
#include "screens/exportdialog/chooseexport/ChooseExportView.h"
#include "screens/exportdialog/exportvideo/ExportVideoDialog.h"
#include "screens/exportdialog/exportformat/VexaExportFormat.h"
#include "screens/exportdialog/photo/ExportPhotoView.h"
#include "screens/exportdialog/imagedimension/ImageDimension.h"
#include "screens/mainwindow/toolbar/VexaToolBar.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "screens/showmesh/VexaShowMeshDialog.h"
#include "screens/showmesh/importway/ChooseImportWay.h"
#include "screens/showview/VexaShowView.h"
#include "screens/share/video/ChooseSocialNetwork.h"
#include "screens/share/video/FacebookService.h"
#include "screens/share/video/InstagramService.h"
#include "screens/videoplayer/VexaVideoPlayerDialog.h"
#include "screens/videosloader/VideosLoaderPresenter.h"
#include "screens/view3d/Vexa3DViewDialog.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "formats/importedmodel/ImportedModelSession.h"
#include "formats/session/handlers/SessionHandlerImpl.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "video/engine/VideoFragment.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "screens/account/accountscreen/PlanItem.h"
#include "screens/account/accountscreen/VexaAccount.h"
#include "tests/screens/account/support/AccountTestSupport.h"
#include "tests/screens/developer/support/ScriptedPrompts.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ShellCommand.h"
#include "tests/widgets/support/ScreenGrab.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeManager.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModePrototype.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "widgets/waiting/FileExporterHolder.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "widgets/controls/ComboBox.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Before anything asks for a standard path.
velmoratest::SandboxHome g_home;

// Log lines in order of arrival. The list is global because the listener is a plain function with
// no object to write to.
QStringList g_lines;
void OnLine(const QString& text, bool)
{
    g_lines.append(text);
}

using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

// Picks the file in an open-file dialog and accepts it.
DialogScript::Step ChooseFiles(QStringList paths)
{
    // The paths are captured by value, because the step runs later, when the dialog is open and
    // the caller's temporary list may be gone.
    return [paths](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_TRUE(dialog);
        // The directory comes from the first path and only bare file names are selected, so the
        // list must not be empty and its files must share one folder. For p10.jpg and p2.jpg the
        // selection becomes "p10.jpg" "p2.jpg"; the quotes keep names with a space, such as turn
        // 12.mp4, in one piece.
        dialog->setDirectory(QFileInfo(paths.first()).absolutePath());
        QStringList quoted;
        for (const QString& path : paths)
            quoted.append(QStringLiteral("\"%1\"").arg(QFileInfo(path).fileName()));
        dialog->selectFile(quoted.join(QLatin1Char(' ')));
        // QFileDialog makes accept() protected while QDialog has it public, so the virtual call
        // goes through the base class.
        static_cast<QDialog*>(dialog)->accept();
    };
}

// A step for DialogScript that cancels the dialog it is given. The cast is unchecked, so the
// scripted class must derive from QDialog.
void Reject(QWidget* dialog)
{
    static_cast<QDialog*>(dialog)->reject();
}

// A failed assertion leaves only this helper: the test is marked as failed but goes on without the
// file. The QFile is closed when it is destroyed on return, so a later reader finds the whole
// content.
void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A short H.264 clip that the loader opens.
void WriteClip(const QString& path)
{
    // The single quotes carry a space in the path, as in take 1.mp4, through the shell; the path
    // itself must hold no single quote. The -y switch overwrites an existing file, which a test
    // below needs when it puts a real clip in the place of a text file. At 25 frames a second, 0.4
    // seconds give ten frames.
    velmora_test::RunCommand("ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi "
                             "-i testsrc2=size=64x48:rate=25 -t 0.4 -c:v libx264 -x264-params log-level=error "
                             "-pix_fmt yuv420p '"
                             + path.toStdString() + "'");
}

// The whole main window with every mode and its screens, as the program
// builds it; the actions are the window's own.
class CommonActionsTest : public ::testing::Test
{
protected:
    // Puts the process-wide state in place first and builds the window after it, because the
    // window is made under the settings that hold at that moment: whether it has a developer
    // console, for one, follows from DeveloperMode at construction.
    void SetUp() override
    {
        // The listener stays registered after a test ends, so the static flag adds it once per
        // process. Added again for each test, it could put one line into g_lines several times,
        // and the upload test counts lines.
        static bool added = false;
        if (!added)
            LogHub::AddLogListener(OnLine);
        added = true;
        ModeHistory::Global().Reset();
        GeneralParams& general = Settings::General();
        general.DeveloperMode = false;
        general.MultiCameraMode = false;
        SignInGate::Instance().SetState(0);
        RegService::Instance().SetCurrentUser(nullptr);
        UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
        ASSERT_TRUE(m_dir.isValid());
        const QString root = m_dir.filePath(QStringLiteral("storage"));
        // The lambda holds its own copy of the root path, so the storage can still call it after
        // SetUp has returned. The root lies inside m_dir and is deleted with it.
        m_storage = std::make_shared<TemporaryStorage>([root] { return root; });
        ASSERT_TRUE(m_storage->Create());
        m_window = std::make_unique<Revidovuz>(m_storage);
        m_window->Ready();
        m_ui = m_window->Ui();
        m_actions = m_window->GetCommonActions();
        ASSERT_TRUE(m_actions);
        // Cleared last, so that lines logged while the window was being built cannot satisfy a
        // test's expectation.
        g_lines.clear();
    }
    // Pending events are delivered first, while the window and its screens still exist. Clear
    // comes before the window is destroyed, and the shared state is reset only after that, when
    // the window can no longer react to it. A test may have replaced m_window, but must leave one
    // in place, since it is used here unchecked.
    void TearDown() override
    {
        QApplication::processEvents();
        m_window->Clear();
        m_window.reset();
        ModeHistory::Global().Reset();
        SignInGate::Instance().SetState(0);
        RegService::Instance().SetCurrentUser(nullptr);
        Settings::General().DeveloperMode = false;
    }

    // Sets both halves of the signed-in state: the user record in RegService and the gate's state.
    // The upload test, which needs only the gate's answer, sets the gate alone.
    static void SignIn()
    {
        auto user = std::make_shared<UserInfo>();
        user->username = QStringLiteral("operator");
        user->jwt = QStringLiteral("token-1");
        RegService::Instance().SetCurrentUser(user);
        SignInGate::Instance().SetState(1);
    }
    // The mode the actions see as current, without opening its screen.
    static void Current(int viewId) { ModeHistory::Global().Reset({0, viewId}); }
    // An assertion here returns from this helper only, so the test runs on without the click. The
    // enabled check has its reason: click() does nothing on a disabled button, and a later
    // expectation would fail without telling why.
    static void Click(QAbstractButton* button)
    {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        button->click();
    }
    QString Path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    // Declared first, so destroyed last: members go in reverse order, and the storage folder and
    // the tests' files lie inside this directory.
    QTemporaryDir m_dir;
    std::shared_ptr<TemporaryStorage> m_storage;
    std::unique_ptr<Revidovuz> m_window;
    // This pointer and the next are borrowed from the window built in SetUp. They dangle once a
    // test resets m_window, so tests that build a second window fetch the actions from that one.
    RevidovuzClass* m_ui = nullptr;
    CommonActions* m_actions = nullptr;
};

TEST_F(CommonActionsTest, UploadGoesToThePlayerOrTheMeshResultOnlyWhenSignedIn)
{
    // GetModeScreen and Current count differently: the player is fetched here as 18, while its
    // upload is reached from view ids 12 and 34. Both screens are looked up before the rows run,
    // so a missing one stops the test at once.
    auto* player = GetModeScreen<VexaShowView>(18);
    auto* meshResult = GetModeScreen<VexaShowMeshDialog>(12);
    ASSERT_TRUE(player && meshResult);
    struct Row
    {
        int viewId;
        bool signedIn;
        int views;
        int models;
    };
    // Views 12 and 34 must send the upload to the player, view 8 to the mesh result. The same
    // three follow without sign-in, where neither signal may be emitted.
    const Row rows[] = {{12, true, 1, 0}, {34, true, 1, 0}, {8, true, 0, 1},
                        {12, false, 0, 0}, {34, false, 0, 0}, {8, false, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.viewId) + (row.signedIn ? " signed in" : " not signed in"));
        SignInGate::Instance().SetState(row.signedIn ? 1 : 0);
        Current(row.viewId);
        // Checked by hand for each row, so that its state afterwards tells what the click did: an
        // upload that goes ahead unchecks the button, a refused one leaves it as it was.
        m_ui->btnMeasurementsSM->setCheckable(true);
        m_ui->btnMeasurementsSM->setChecked(true);
        QSignalSpy views(m_actions, &CommonActions::Upload3DView);
        QSignalSpy models(m_actions, &CommonActions::Upload3DModel);
        // g_lines keeps growing over the rows, so each row compares with the count taken before
        // its click. The third row adds one line; from the fourth on that line is already in the
        // count and the difference must be 0.
        const int modelUploads = g_lines.count(QStringLiteral("VexaShowMeshDialog | UploadModel "));
        auto boxes = ScriptedBoxes::Install({}, BoxAnswer::Escape);
        bool disabledWhileAsking = false;
        // The hook runs while a box is open, the one moment when the disabled button can be seen.
        // After the click it must be enabled again, whether the upload went ahead or not.
        boxes->SetBeforeAnswer([&] { disabledWhileAsking = !m_ui->btnUpload->isEnabled(); });

        Click(m_ui->btnUpload);
        // The player reports an upload without a session at once (queued).
        QApplication::processEvents();

        EXPECT_EQ(views.count(), row.views);
        EXPECT_EQ(models.count(), row.models);
        if (row.models) {
            EXPECT_EQ(models.first().first().toString(), QString());
        }
        EXPECT_EQ(g_lines.count(QStringLiteral("VexaShowMeshDialog | UploadModel ")) - modelUploads, row.models);
        EXPECT_TRUE(m_ui->btnUpload->isEnabled());
        EXPECT_EQ(m_ui->btnMeasurementsSM->isChecked(), !row.signedIn);
        if (row.views) {
            EXPECT_EQ(boxes->Texts().size(), 1u) << "the player's report of an upload without a session";
        }
        if (!row.signedIn) {
            EXPECT_EQ(boxes->Texts().size(), 1u) << "the sign-in question";
            EXPECT_TRUE(disabledWhileAsking);
        }
    }
    // Read after the refused rows as well, so it also shows that none of them left the player with
    // a different request.
    EXPECT_EQ(player->LastRequest(), QStringLiteral("StartUpload"));
}

TEST_F(CommonActionsTest, NavigationButtonsSwitchModes)
{
    // The screens opened may tell of what they find missing (no peer here).
    auto screenBoxes = ScriptedBoxes::Install({}, BoxAnswer::Escape);
    // Each pair is a button and the mode id it must lead to. The mode goes back to 15 before each
    // click, so that the second button does not start from the mode the first one opened.
    const std::pair<QAbstractButton*, int> rows[] = {{m_ui->btnBatch, 37}, {m_ui->btnBack, 0}};
    for (const auto& row : rows) {
        Current(15);
        Click(row.first);
        QApplication::processEvents();
        EXPECT_EQ(GetCurrentViewModeId(), row.second) << row.first->objectName().toStdString();
    }
    // Released before the next installation, so that boxes raised by the screens opened above are
    // not counted with the one expected from btnOpen.
    screenBoxes.reset();
    // The local browser is asked to open; with no saved scan it says so and
    // the studio stays.
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::Escape);
    Current(15);
    Click(m_ui->btnOpen);
    QApplication::processEvents();
    // Comparing the whole vector checks the number of boxes too: exactly one, with this text.
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{QStringLiteral("#VexaBrowserNoSavedScans")});
}

TEST_F(CommonActionsTest, CloudOpensTheBrowserWhenSignedInElseUnchecksItsButton)
{
    m_ui->btnCloud->setCheckable(true);
    Current(15);
    {
        auto boxes = ScriptedBoxes::Install({}, BoxAnswer::Escape);
        // The button is checkable, so the click itself checks it. Finding it unchecked afterwards
        // shows that the handler took the check back when sign-in was refused.
        m_ui->btnCloud->setChecked(false);
        Click(m_ui->btnCloud);
        EXPECT_FALSE(m_ui->btnCloud->isChecked());
        EXPECT_EQ(GetCurrentViewModeId(), 15);
        EXPECT_EQ(boxes->Texts().size(), 1u);
        // The handler writes this line at its end, so its absence shows that the handler left
        // early. The signed-in click below must produce it.
        EXPECT_FALSE(g_lines.contains(QStringLiteral("<<- OnClickCloud")));
    }
    SignIn();
    // Signed in, the cloud browser opens and loads; with no cloud to answer
    // it tells of the connection (or of no models) and goes back.
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::Escape);
    Click(m_ui->btnCloud);
    EXPECT_TRUE(g_lines.contains(QStringLiteral("<<- OnClickCloud")));
    // The box comes in its own time, after the click has returned, so the event loop runs until a
    // text appears, for a minute at most. The assertion must stop the test on a timeout, because
    // front() needs a list that is not empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes->Texts().empty(); }, 60000));
    const QString told = boxes->Texts().front();
    EXPECT_TRUE(told == QStringLiteral("#ConnectionProblem") || told == QStringLiteral("#NoCloudModels"))
        << told.toStdString();
}

TEST_F(CommonActionsTest, TheExportChooserLeadsToTheExportItsButtonNamesAfterItClosed)
{
    auto* player = GetModeScreen<VexaShowView>(18);
    ASSERT_TRUE(player);
    SignIn();
    struct Row
    {
        const char* button;
        int photos;
        int videos;
        const char* request;
    };
    // Each row gives the caption of the chooser's button, how often each of the two export signals
    // must be emitted, and the request the player must have recorded at the end.
    const Row rows[] = {{"Export photo", 1, 0, "ExportPhotos"}, {"Export video", 0, 1, "ExportVideo"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        QSignalSpy photos(m_actions, &CommonActions::SignalExportPhoto);
        QSignalSpy videos(m_actions, &CommonActions::SignalExportVideo);
        // Starts at -1, a count that cannot occur, so that a step which stopped before its last
        // lines is not taken for one that saw no signal, which is 0.
        int emittedInsideChooser = -1;
        // This step runs inside the chooser's own event loop, nested in the click on
        // btnExportCommon below. The choice falls back to the video button when the photo caption
        // does not match, so the caption is asserted again before the click.
        DialogScript chooser("ChooseExportView", {[&](QWidget* widget) {
                                 auto* view = static_cast<ChooseExportView*>(widget);
                                 QPushButton* button =
                                     view->PhotoButton()->text() == QLatin1String(row.button) ? view->PhotoButton()
                                                                                              : view->VideoButton();
                                 ASSERT_EQ(button->text(), QLatin1String(row.button));
                                 button->click();
                                 emittedInsideChooser = photos.count() + videos.count();
                                 EXPECT_EQ(view->result(), QDialog::Accepted);
                             }});
        // Without an open session the player's video export asks nothing.
        DialogScript videoOptions("ExportVideoDialog", {[](QWidget* widget) {
                                      static_cast<ExportVideoDialog*>(widget)->CancelButton()->click();
                                  }});
        // The photo export dialog, cancelled: nothing is written.
        DialogScript photoOptions("ExportPhotoView", {[](QWidget* widget) {
                                      static_cast<ExportPhotoView*>(widget)->CancelButton()->click();
                                  }});
        // The click returns only after the modal chooser has closed, so its step has been run by
        // then. The export signal itself waits in the queue until processEvents below, and the
        // photo dialog opens from there.
        Click(m_ui->btnExportCommon);
        EXPECT_EQ(chooser.StepsRun(), 1);
        EXPECT_EQ(emittedInsideChooser, 0) << "queued: nothing before the chooser has returned";
        QApplication::processEvents();
        EXPECT_EQ(photos.count(), row.photos);
        EXPECT_EQ(videos.count(), row.videos);
        EXPECT_EQ(player->LastRequest(), QLatin1String(row.request));
        EXPECT_EQ(videoOptions.StepsRun(), 0);
        EXPECT_EQ(photoOptions.StepsRun(), row.photos);
        // The photo button runs the chooser's slot named after videos.
        const QString slot = row.photos ? QStringLiteral("OnClickExportVideos") : QStringLiteral("OnClickExportPhotos");
        EXPECT_TRUE(g_lines.contains(QStringLiteral("->> ") + slot));
        EXPECT_TRUE(g_lines.contains(QStringLiteral("<<- ") + slot));
    }

    // Without sign-in no chooser opens.
    SignInGate::Instance().SetState(0);
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::Escape);
    // Scripted although it must not open: a chooser that did open would be closed and counted
    // here, where it would otherwise block the test.
    DialogScript chooser("ChooseExportView", {Reject});
    Click(m_ui->btnExportCommon);
    QApplication::processEvents();
    EXPECT_EQ(chooser.StepsRun(), 0);
    EXPECT_EQ(boxes->Texts().size(), 1u);
}

TEST_F(CommonActionsTest, TheMeshWarningWithItsSupportLinkComesBeforeTheFileDialog)
{
    // With a language loaded the box shows a full sentence with the mail link in it, which the
    // checks below look into.
    ASSERT_TRUE(LanguageManager::Instance()->SetLanguage(QStringLiteral("ru"), false));
    auto boxes = ScriptedBoxes::Install();
    // What the user reads: the link as a link, no markup as text.
    QString shownText;
    QString shownHtml;
    // The string given to a box is not yet what the user sees, so the hook reads the rendered
    // browser while the box is the active modal widget. If there is no such widget or it has no
    // browser, both strings stay empty and the checks for the address fail without a null pointer
    // being followed.
    boxes->SetBeforeAnswer([&] {
        QWidget* box = QApplication::activeModalWidget();
        auto* browser = box ? box->findChild<QTextBrowser*>() : nullptr;
        if (browser) {
            shownText = browser->toPlainText();
            shownHtml = browser->toHtml();
        }
    });
    size_t boxesBeforeDialog = 0;
    DialogScript importWay("ChooseImportWay", {[](QWidget* widget) {
                               static_cast<ChooseImportWay*>(widget)->MeshButton()->click();
                           }});
    DialogScript files("QFileDialog", {[&](QWidget* dialog) {
                           // Taken as the file dialog opens: a count of 1 means that the warning
                           // had already been shown.
                           boxesBeforeDialog = boxes->Texts().size();
                           Reject(dialog);
                       }});
    Click(m_ui->btnImportFiles);
    // The import runs from the event loop after the click: in the order checked below,
    // OnClickImportFiles ends before OnClickImport3DModel begins. The test therefore waits for the
    // file dialog's step, and processEvents then lets what is still queued run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return files.StepsRun() == 1; }, 10000));
    QApplication::processEvents();
    EXPECT_EQ(boxesBeforeDialog, 1u);
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_TRUE(boxes->Texts()[0].contains(
        QStringLiteral("<a href=\"mailto:support@velmora.example\">support@velmora.example</a>")))
        << boxes->Texts()[0].toStdString();
    EXPECT_TRUE(shownText.contains(QStringLiteral("support@velmora.example"))) << shownText.toStdString();
    EXPECT_FALSE(shownText.contains(QLatin1Char('<'))) << shownText.toStdString();
    EXPECT_TRUE(shownHtml.contains(QStringLiteral("href=\"mailto:support@velmora.example\"")))
        << shownHtml.toStdString();
    const QStringList order{QStringLiteral("->> OnClickImportFiles"), QStringLiteral("<<- OnClickImportFiles"),
                            QStringLiteral("->> OnClickImport3DModel"),
                            QStringLiteral("->> CommonActions | Import3DModel"),
                            QStringLiteral("<<- CommonActions | Import3DModel"),
                            QStringLiteral("<<- OnClickImport3DModel")};
    // Each search starts where the previous line was found, so the six lines must come in this
    // order, with others allowed between them. The start is not moved past the match, which works
    // because no two neighbours in the list are equal. A missing line gives -1, and the assertion
    // stops the loop before that is used as a start.
    int at = 0;
    for (const QString& line : order) {
        at = g_lines.indexOf(line, at);
        ASSERT_GE(at, 0) << line.toStdString() << " not after the lines before it in:\n"
                         << g_lines.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(CommonActionsTest, ChosenPhotosAreListedInNaturalOrder)
{
    // These names tell the two orders apart: as plain text p10.jpg comes before p2.jpg, because 1
    // sorts before 2, while natural order compares the numbers 10 and 2. The files only have to
    // exist, since listing them does not need a readable picture.
    WriteFile(Path("p10.jpg"), "x");
    WriteFile(Path("p2.jpg"), "x");
    DialogScript importWay("ChooseImportWay", {[](QWidget* widget) {
                               static_cast<ChooseImportWay*>(widget)->PhotosButton()->click();
                           }});
    // Chosen with p10.jpg first, the reverse of the expected order, so a list merely kept as
    // chosen would fail too.
    DialogScript files("QFileDialog", {ChooseFiles({Path("p10.jpg"), Path("p2.jpg")})});
    Click(m_ui->btnImportFiles);
    ASSERT_TRUE(QTest::qWaitFor([&] { return files.StepsRun() == 1; }, 10000));
    QApplication::processEvents();
    ImportPhotosPresenter* photos = m_actions->PhotoImport();
    EXPECT_EQ(photos->GetPhotos(), FileList({Path("p2.jpg"), Path("p10.jpg")}));
    EXPECT_TRUE(photos->View()->isVisible());
    // The presenter and its view must agree, so the sorted order is also the one on display.
    EXPECT_EQ(photos->View()->GetFiles(), photos->GetPhotos());
    photos->View()->hide();
}

TEST_F(CommonActionsTest, ARButtonsReachThePlayerTheFactoryOnlyWhenSignedIn)
{
    auto* player = GetModeScreen<VexaShowView>(18);
    ASSERT_TRUE(player);
    {
        // The debug dialog is modal: closed as it opens.
        DialogScript debug("ARFactoryDebugDialog", {[](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); }});
        Click(m_ui->btnARDebug);
        EXPECT_EQ(debug.StepsRun(), 1);
    }
    // Nobody is signed in yet, so this also shows that the debug entry works without sign-in,
    // unlike the factory button below.
    EXPECT_EQ(player->LastRequest(), QStringLiteral("ShowARFactoryDebug"));
    {
        auto boxes = ScriptedBoxes::Install({}, BoxAnswer::Escape);
        Click(m_ui->btnARFactory);
        // Still the earlier request: the factory click was stopped at the sign-in question and did
        // not reach the player.
        EXPECT_EQ(player->LastRequest(), QStringLiteral("ShowARFactoryDebug"));
    }
    SignIn();
    Click(m_ui->btnARFactory);
    EXPECT_EQ(player->LastRequest(), QStringLiteral("ShowARFactory"));
}

TEST_F(CommonActionsTest, VideoPostRequestsReachThePlayer)
{
    auto* player = GetModeScreen<VexaShowView>(18);
    ASSERT_TRUE(player);
    {
        // Without a session the player says so and posts nothing.
        auto boxes = ScriptedBoxes::Install();
        // Emitted directly, past the button, the network chooser and the sign-in, so that only the
        // connection from the actions to the player is tested. Both requests are recorded although
        // the player has no session.
        emit m_actions->UploadToFacebook();
        EXPECT_EQ(player->LastRequest(), QStringLiteral("ShareVideoToFacebook"));
    }
    {
        DialogScript options("ExportVideoDialog", {[](QWidget* widget) {
                                 static_cast<ExportVideoDialog*>(widget)->CancelButton()->click();
                             }});
        // Unlike the Facebook request, this one gets as far as its clip options without a session.
        // Emitting runs the modal dialog within the call, so the step can be counted on the next
        // line.
        emit m_actions->UploadToInstagram();
        EXPECT_EQ(options.StepsRun(), 1);
    }
    EXPECT_EQ(player->LastRequest(), QStringLiteral("ShareVideoToInstagram"));
}

// The player's file-bar entry: the network chooser first, then the chosen
// network's post of the session's video.
TEST_F(CommonActionsTest, ShareVideoStartsThePostOfTheChosenNetwork)
{
    auto* player = GetModeScreen<VexaShowView>(18);
    ASSERT_TRUE(player);
    ASSERT_TRUE(m_ui->btnShareVideo);
    // The bar's mode is set by a free function and not by showing a screen. It goes back to 6
    // after the check with 5, so that the rest of the test runs with the button shown.
    SetFileExporterMode(6);
    EXPECT_FALSE(m_ui->btnShareVideo->isHidden()) << "the player's file bar shows it";
    SetFileExporterMode(5);
    EXPECT_TRUE(m_ui->btnShareVideo->isHidden()) << "the mesh result's does not";
    SetFileExporterMode(6);

    // Without sign-in no chooser opens.
    {
        auto boxes = ScriptedBoxes::Install({}, BoxAnswer::Escape);
        DialogScript chooser("ChooseSocialNetwork", {Reject});
        Click(m_ui->btnShareVideo);
        EXPECT_EQ(chooser.StepsRun(), 0);
        EXPECT_EQ(boxes->Texts().size(), 1u);
    }

    SignIn();
    Current(12);
    // The session gets a work folder of its own and a path whose file this test never creates.
    // Only the name matters: turntable.vxm must come out as the title turntable in both posts
    // below.
    auto session = std::make_shared<orbsession::Photo3DSessionHandler>(
        vstreams::MakeTempFolder(Path("work").toStdString()));
    session->CreateSession();
    session->SetSessionPath(Path("turntable.vxm"));
    const QString video = Path("turn.mp4");
    WriteClip(video);
    session->SetVideo(vstreams::OpenFileStream(video.toStdString(), vstreams::OpenMode::Read));
    // Stops here if the session holds no video, because the Facebook description dialog below
    // opens only with one.
    ASSERT_TRUE(session->GetVideo(0));
    player->SetSession(MakeTransmittedSessionContainer(session));
    const QString sessionName = QStringLiteral("turntable");

    // A cancelled chooser posts nothing.
    {
        QSignalSpy facebook(m_actions, &CommonActions::UploadToFacebook);
        QSignalSpy instagram(m_actions, &CommonActions::UploadToInstagram);
        DialogScript chooser("ChooseSocialNetwork", {[](QWidget* widget) {
                                 static_cast<ChooseSocialNetwork*>(widget)->CancelButton()->click();
                             }});
        Click(m_ui->btnShareVideo);
        EXPECT_EQ(chooser.StepsRun(), 1);
        // The two counts are added, so that a post to either network would break the expected 0.
        EXPECT_EQ(facebook.count() + instagram.count(), 0);
    }

    // Facebook: the post's description dialog proposes the session's name,
    // which only the service's Start asks, and only with a video.
    {
        DialogScript chooser("ChooseSocialNetwork", {[](QWidget* widget) {
                                 auto* view = static_cast<ChooseSocialNetwork*>(widget);
                                 EXPECT_TRUE(velmoratest::SaveScreenshot(view->grab().toImage(),
                                                                         QStringLiteral(VELMORA_TEST_OUTPUT_DIR),
                                                                         QStringLiteral("share_video_chooser.png")));
                                 view->FacebookButton()->click();
                             }});
        QString proposedTitle;
        bool chooserClosed = false;
        // Both values are taken while the description dialog is open. The chooser's step must have
        // been run by then, which puts the chooser first, and the title has to be read before the
        // dialog goes away.
        DialogScript description("VexaVideoShare", {[&](QWidget* widget) {
                                     chooserClosed = chooser.StepsRun() == 1;
                                     proposedTitle = widget->findChild<QLineEdit*>(QStringLiteral("txtTitle"))->text();
                                     static_cast<QDialog*>(widget)->reject();
                                 }});
        Click(m_ui->btnShareVideo);
        EXPECT_EQ(chooser.StepsRun(), 1);
        EXPECT_EQ(description.StepsRun(), 1);
        EXPECT_TRUE(chooserClosed);
        EXPECT_EQ(player->LastRequest(), QStringLiteral("ShareVideoToFacebook"));
        ASSERT_NE(player->Facebook(), nullptr);
        EXPECT_EQ(proposedTitle, sessionName);
    }

    // Instagram: the export asks its clip options for the session's video.
    {
        DialogScript chooser("ChooseSocialNetwork", {[](QWidget* widget) {
                                 static_cast<ChooseSocialNetwork*>(widget)->InstagramButton()->click();
                             }});
        DialogScript options("ExportVideoDialog", {[](QWidget* widget) {
                                 static_cast<ExportVideoDialog*>(widget)->CancelButton()->click();
                             }});
        Click(m_ui->btnShareVideo);
        EXPECT_EQ(chooser.StepsRun(), 1);
        EXPECT_EQ(options.StepsRun(), 1);
        EXPECT_EQ(player->LastRequest(), QStringLiteral("ShareVideoToInstagram"));
        // Asserted before the pointer is followed on the next two lines. The title and the video
        // path are still there after the clip options were cancelled, so what the post was started
        // with can be checked without any export.
        ASSERT_NE(player->Instagram(), nullptr);
        EXPECT_EQ(player->Instagram()->Params().title, sessionName);
        EXPECT_EQ(player->Instagram()->Params().videoPath, video);
    }

    // A session whose video is damaged (a header its metadata cannot be
    // read from within bounds): Instagram says so in one box, naming the
    // damage, and asks nothing.
    {
        // A second session with its own work folder and path, so that nothing of the good one is
        // reused; the player moves over to it by SetSession alone.
        auto damagedSession = std::make_shared<orbsession::Photo3DSessionHandler>(
            vstreams::MakeTempFolder(Path("damaged-work").toStdString()));
        damagedSession->CreateSession();
        damagedSession->SetSessionPath(Path("damaged.vxm"));
        const QString damaged = Path("damaged.mp4");
        // The sample is copied into the test's folder, which gives the video a known path. The
        // message must name exactly that path, followed by the words that it is damaged.
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(VELMORA_SOURCE_DIR "/tests/fuzz/VideoMediaInfoDevice/corpus/damaged-large-allocation.mp4"),
            damaged));
        damagedSession->SetVideo(vstreams::OpenFileStream(damaged.toStdString(), vstreams::OpenMode::Read));
        // The damaged file is still accepted as the session's video; the damage comes to light
        // only when the post reads it.
        ASSERT_TRUE(damagedSession->GetVideo(0));
        player->SetSession(MakeTransmittedSessionContainer(damagedSession));
        auto boxes = ScriptedBoxes::Install();
        DialogScript chooser("ChooseSocialNetwork", {[](QWidget* widget) {
                                 static_cast<ChooseSocialNetwork*>(widget)->InstagramButton()->click();
                             }});
        // Must not open, but is scripted all the same: the count of 0 is the proof, and a dialog
        // that did open would be cancelled instead of blocking.
        DialogScript options("ExportVideoDialog", {[](QWidget* widget) {
                                 static_cast<ExportVideoDialog*>(widget)->CancelButton()->click();
                             }});
        Click(m_ui->btnShareVideo);
        EXPECT_EQ(chooser.StepsRun(), 1);
        EXPECT_EQ(options.StepsRun(), 0);
        ASSERT_EQ(boxes->Texts().size(), 1u);
        EXPECT_TRUE(boxes->Texts()[0].contains(damaged + QStringLiteral(" is damaged"))) << boxes->Texts()[0].toStdString();
    }
    EXPECT_TRUE(g_lines.contains(QStringLiteral("->> OnClickShareVideo")));
    // Takes the session from the player before tear-down, so that the player no longer holds one
    // whose files lie in m_dir.
    player->SetSession(nullptr);
}

TEST_F(CommonActionsTest, WithoutDeveloperModeThereIsNoConsole)
{
    EXPECT_EQ(m_actions->DeveloperConsole(), nullptr);
    EXPECT_EQ(GetViewModeManager()->GetCommonInfo()->developerConsole, nullptr);
    const int before = QApplication::topLevelWidgets().size();
    // Emitted instead of clicked, so that the handler runs even if the button is disabled. The
    // number of top-level widgets must stay the same, which shows that no window was opened.
    emit m_ui->btnDev->clicked();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);

    // The console exists or not from the window's construction, so switching the mode on needs a
    // new window. The old one is cleared and destroyed first, as in TearDown, and the setting is
    // changed between the two. TearDown later clears the new window through m_window.
    m_window->Clear();
    m_window.reset();
    Settings::General().DeveloperMode = true;
    m_window = std::make_unique<Revidovuz>(nullptr);
    ASSERT_TRUE(m_window->GetCommonActions()->DeveloperConsole());
    // The shared mode information must point to the new window's console, not just to some
    // console.
    EXPECT_EQ(GetViewModeManager()->GetCommonInfo()->developerConsole, m_window->GetCommonActions()->DeveloperConsole());
}

TEST_F(CommonActionsTest, TheConsoleAsksForAnImageSizeAmongThePhotoPresets)
{
    m_window->Clear();
    m_window.reset();
    Settings::General().DeveloperMode = true;
    m_window = std::make_unique<Revidovuz>(nullptr);
    VexaDeveloper* console = m_window->GetCommonActions()->DeveloperConsole();
    ASSERT_TRUE(console);
    QStringList entries;
    // Collects the captions of the list in their order, then chooses by index and accepts. The
    // list is captured by reference and read after the dialog has closed.
    DialogScript dialog("ImageDimension", {[&entries](QWidget* widget) {
                            auto* sizes = static_cast<ImageDimension*>(widget);
                            for (int i = 0; i < sizes->PresetList()->count(); ++i)
                                entries.append(sizes->PresetList()->itemText(i));
                            // The index counts from 0 over the whole list, whose first entry is
                            // left out of the comparison below. Entry 4 is therefore the fourth of
                            // the sizes compared there, 3840 x 2160, which the console must then
                            // log.
                            sizes->SelectItem(4);
                            sizes->OkButton()->click();
                        }});
    // The console takes its commands from the prompts object, so a scripted text replaces typing.
    // It has to be in place before RunCommand is called.
    auto prompts = std::make_shared<developertest::ScriptedPrompts>();
    console->SetPrompts(prompts);
    prompts->texts.push_back(QStringLiteral("imagesize"));
    console->RunCommand();
    EXPECT_EQ(dialog.StepsRun(), 1);
    EXPECT_EQ(entries.mid(1), QStringList({"1920 x 1080", "1024 x 1024", "2048 x 2048", "3840 x 2160"}));
    EXPECT_TRUE(g_lines.contains(QStringLiteral("VexaDeveloper | image size: 3840 x 2160")));
}

TEST_F(CommonActionsTest, TheConsoleAsksForAMeshExportFormat)
{
    m_window->Clear();
    m_window.reset();
    Settings::General().DeveloperMode = true;
    m_window = std::make_unique<Revidovuz>(nullptr);
    VexaDeveloper* console = m_window->GetCommonActions()->DeveloperConsole();
    ASSERT_TRUE(console);
    // Two steps for two openings of the same dialog, used in order: the first chooses a format and
    // exports, the second cancels.
    DialogScript dialog("VexaExportFormat", {[](QWidget* widget) {
                                                 auto* format = static_cast<VexaExportFormat*>(widget);
                                                 format->WrlButton()->click();
                                                 format->ExportButton()->click();
                                             },
                                             [](QWidget* widget) { static_cast<VexaExportFormat*>(widget)->reject(); }});
    auto prompts = std::make_shared<developertest::ScriptedPrompts>();
    console->SetPrompts(prompts);
    // One text for each of the two RunCommand calls.
    prompts->texts = {QStringLiteral("exportformat"), QStringLiteral("exportformat")};
    console->RunCommand();
    // Checked between the two runs, so the line can only come from the first. The cancelled run
    // must log its own line, without a format number.
    EXPECT_TRUE(g_lines.contains(QStringLiteral("VexaDeveloper | export format: 1")));
    console->RunCommand();
    EXPECT_EQ(dialog.StepsRun(), 2);
    EXPECT_TRUE(g_lines.contains(QStringLiteral("VexaDeveloper | export format cancelled")));
}

TEST_F(CommonActionsTest, RegionalAccountButtonAsksBeforeSigningOut)
{
    SignIn();
    // Checked by hand, because the handler is called directly below, without the click that would
    // check the button.
    m_ui->btnAccount->setChecked(true);
    bool barDisabledWhileAsking = false;
    {
        // The second answer declines. The state and the user must then be as before, while the
        // button is unchecked and the tool bar enabled again, just as after a finished dialog.
        auto boxes = ScriptedBoxes::Install({BoxAnswer::Second});
        boxes->SetBeforeAnswer([&] { barDisabledWhileAsking = !m_window->LeftToolBar()->GetWidget()->isEnabled(); });
        m_actions->OnClickAccountForRu();
        ASSERT_EQ(boxes->Texts().size(), 1u);
    }
    EXPECT_TRUE(barDisabledWhileAsking);
    EXPECT_NE(SignInGate::Instance().State(), 0);
    EXPECT_TRUE(RegService::Instance().GetCurrentUser());
    EXPECT_TRUE(m_ui->btnAccount->isEnabled());
    EXPECT_FALSE(m_ui->btnAccount->isChecked());
    EXPECT_TRUE(m_window->LeftToolBar()->GetWidget()->isEnabled());

    // Yes signs out and says so.
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First, BoxAnswer::First});
    m_actions->OnClickAccountForRu();
    EXPECT_EQ(SignInGate::Instance().State(), 0);
    // The shared record stays, emptied for every holder.
    ASSERT_TRUE(RegService::Instance().GetCurrentUser());
    EXPECT_TRUE(RegService::Instance().GetCurrentUser()->username.isEmpty());
    EXPECT_EQ(boxes->Texts().size(), 2u) << "the question and the logout message";
    EXPECT_TRUE(g_lines.contains(QStringLiteral("Logout succeeded")));
}

TEST_F(CommonActionsTest, TheAccountButtonRunsTheEditionsHandler)
{
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::Escape);
    Click(m_ui->btnAccount);
    // Which handler the button runs depends on the edition, so the expected line is chosen by the
    // same function the program offers for it, and the test holds in either edition.
    const QString handler = IsRegionalEdition() ? QStringLiteral("->> OnClickAccountForRu")
                                                : QStringLiteral("->> OnClickAccount");
    EXPECT_TRUE(g_lines.contains(handler));
    EXPECT_TRUE(m_ui->btnAccount->isEnabled());
}

TEST_F(CommonActionsTest, WorldAccountButtonNeedsPlansBeforeTheAccountScreen)
{
    // Without a proxy, Qt's requests go straight to the peer started here, whatever proxy the
    // system has set.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    velmoratest::CloudPeer peer;
    ASSERT_TRUE(peer.Start());
    peer.Install();
    SignIn();
    // The first answer is a successful reply with an empty list. That alone must stop the handler:
    // it shows the message, does not reach its closing line, unchecks the button and enables the
    // tool bar again.
    peer.Server().Script("GET", "/api/payments/plans", velmoratest::CloudPeer::Json(200, R"({"data":[]})"));
    {
        auto boxes = ScriptedBoxes::Install();
        m_ui->btnAccount->setChecked(true);
        m_actions->OnClickAccount();
        ASSERT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(boxes->Texts()[0], QStringLiteral("#PlansNotAvailable"));
        EXPECT_FALSE(g_lines.contains(QStringLiteral("<<- OnClickAccount")));
        EXPECT_FALSE(m_ui->btnAccount->isChecked());
        EXPECT_TRUE(m_window->LeftToolBar()->GetWidget()->isEnabled());
    }
    // Scripts the same address anew, this time with plans, so that the handler gets past the check
    // and opens the account screen.
    peer.Server().Script("GET", "/api/payments/plans",
                         velmoratest::CloudPeer::Json(200, accounttest::PlansBody(accounttest::StandardPlans())));
    // The screen's texts come from the embedded catalogue.
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    // The screen refreshes the user: one the peer knows.
    accounttest::SignInAtPeer(peer, QStringLiteral("operator@example.org"),
                              accounttest::PlanJson({"premium", 30, "Premium"}), QStringLiteral("M-premium"),
                              4102444800000ull);
    bool barDisabledInScreen = false;
    std::vector<int> cardLevels;
    QString price;
    // All values are read while the screen is open, since the cards belong to it. Closing it with
    // its own button lets the modal call in OnClickAccount return.
    DialogScript account("VexaAccount", {[&](QWidget* dialog) {
                             barDisabledInScreen = !m_window->LeftToolBar()->GetWidget()->isEnabled();
                             auto* screen = static_cast<VexaAccount*>(dialog);
                             for (const auto& card : screen->Cards())
                                 cardLevels.push_back(card->Level());
                             // Index 2 is the third card, the one with level 30 in the order 40,
                             // 0, 30, 35 checked below. That order is the screen's own and not
                             // sorted by level.
                             price = screen->Cards().at(2)->Row(1)->text();
                             screen->CloseButton()->click();
                         }});
    m_ui->btnAccount->setChecked(true);
    m_actions->OnClickAccount();
    EXPECT_EQ(account.StepsRun(), 1);
    EXPECT_EQ(cardLevels, (std::vector<int>{40, 0, 30, 35}));
    EXPECT_TRUE(price.contains(QStringLiteral("19.99"))) << price.toStdString();
    EXPECT_TRUE(barDisabledInScreen);
    EXPECT_FALSE(m_ui->btnAccount->isChecked());
    EXPECT_TRUE(m_ui->btnAccount->isEnabled());
    EXPECT_TRUE(g_lines.contains(QStringLiteral("<<- OnClickAccount")));
}

TEST_F(CommonActionsTest, SettingsAndHelpAreUncheckedAfterTheirDialogs)
{
    const std::pair<QAbstractButton*, const char*> rows[] = {{m_ui->btnSettings, "VexaSettings"},
                                                             {m_ui->btnHelp, "VexaHelp"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.second);
        DialogScript dialog(row.second, {Reject});
        // Enabled by hand because Click insists on it; whether the button is enabled at the start
        // is not the question here.
        row.first->setEnabled(true);
        Click(row.first);
        EXPECT_EQ(dialog.StepsRun(), 1);
        // Asked as well, because a button that is not checkable is never checked, and the next
        // expectation would then hold without proving anything.
        EXPECT_TRUE(row.first->isCheckable());
        EXPECT_FALSE(row.first->isChecked());
    }
}

TEST_F(CommonActionsTest, ARecordedVideoReachesTheLoaderAndTheVideoScreen)
{
    auto* recorder = GetModeScreen<mode3dview::Vexa3DViewDialog>(20);
    auto* videoScreen = GetModeScreen<VexaVideoPlayerDialog>(16);
    ASSERT_TRUE(recorder && videoScreen);
    const QString video = Path("take 1.mp4");
    WriteClip(video);
    // Emitting the recorder's signal takes the place of a recording: the clip is already written,
    // and only its name is passed on.
    emit recorder->SignalReceiveFileName(video);
    EXPECT_TRUE(g_lines.contains(video)) << "the recording screen was told";
    EXPECT_EQ(m_actions->VideoLoader()->Files(), QStringList(video));
    // The loading goes on in the event loop, so the test waits, two minutes at most, for the
    // change of mode. The video screen is fetched as 16 above but is current as view mode 10.
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 10; }, 120000));
    ASSERT_EQ(videoScreen->Fragments().size(), 1u);
    EXPECT_TRUE(videoScreen->Fragments()[0]->IsValid()) << "the video comes opened";
    EXPECT_TRUE(videoScreen->Fragments()[0]->converter) << "with its converter";
    auto session = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(videoScreen->Session());
    ASSERT_TRUE(session);
    ASSERT_EQ(session->GetVideoCount(), 1u);
    // The session must name the recorded file itself, with the space in its name, and not a copy
    // elsewhere.
    EXPECT_EQ(QString::fromStdString(session->GetVideo(0)->Path()), video);
    EXPECT_TRUE(session->GetTempFolder());

    // A video that cannot be read stays with the loader.
    auto boxes = ScriptedBoxes::Install();
    // This file is never created, so opening it fails. The mode is already 10 and does not change
    // on a failure, so the box is the sign to wait for.
    emit recorder->SignalReceiveFileName(Path("gone.mp4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes->Texts().empty(); }, 120000));
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{QStringLiteral("#CantOpenVideo")});
    // The loader must be idle again after the failure, and the screen with the first video must
    // stay current.
    EXPECT_FALSE(m_actions->VideoLoader()->IsLoading());
    EXPECT_EQ(GetCurrentViewModeId(), 10);
}

TEST_F(CommonActionsTest, LoadingA3DViewListsTheVideosAndContinuesToTheVideoScreen)
{
    auto* videoScreen = GetModeScreen<VexaVideoPlayerDialog>(16);
    ASSERT_TRUE(videoScreen);
    VideosLoaderPresenter* loader = m_actions->VideoLoader();
    {
        // Cancelled: no list, no message.
        auto boxes = ScriptedBoxes::Install();
        DialogScript files("QFileDialog", {Reject});
        Click(m_ui->btnLoad3DView);
        EXPECT_EQ(files.StepsRun(), 1);
        EXPECT_FALSE(loader->View()->isVisible());
        EXPECT_TRUE(boxes->Texts().empty());
    }
    WriteClip(Path("turn 12.mp4"));
    // The file exists, so the dialog can accept it, but it holds plain text. It therefore fails
    // when it is opened and not when it is chosen.
    WriteFile(Path("turn 3.mp4"), "not a video");
    DialogScript files("QFileDialog", {ChooseFiles({Path("turn 12.mp4"), Path("turn 3.mp4")})});
    Click(m_ui->btnLoad3DView);
    ASSERT_TRUE(loader->View()->isVisible());
    // Chosen as 12 and 3, listed as 3 and 12: the numbers are compared as numbers, while plain
    // text order would put 12 first.
    const QStringList ordered{Path("turn 3.mp4"), Path("turn 12.mp4")};
    EXPECT_EQ(loader->View()->GetFiles(), FileList(ordered.begin(), ordered.end()));

    {
        // One file is no video: the list stays, enabled, for another try.
        auto boxes = ScriptedBoxes::Install();
        // The click returns while the loading is still going on, which is why the view can be seen
        // disabled on the next line. When the box has come it must be enabled again with its list
        // unchanged.
        loader->View()->Form().btnImport->click();
        EXPECT_FALSE(loader->View()->isEnabled()) << "disabled while loading";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes->Texts().empty(); }, 120000));
        EXPECT_EQ(boxes->Texts(), std::vector<QString>{QStringLiteral("#CantOpenVideo")});
        EXPECT_TRUE(loader->View()->isVisible());
        EXPECT_TRUE(loader->View()->isEnabled());
        EXPECT_EQ(loader->View()->GetFiles(), FileList(ordered.begin(), ordered.end()));
        // One unreadable file holds back the whole list: the good clip is not taken to the video
        // screen alone.
        EXPECT_NE(GetCurrentViewModeId(), 10);
    }

    // Writes a real clip under the same name, so the list on display stays valid as it is and a
    // second click is enough.
    WriteClip(Path("turn 3.mp4"));
    loader->View()->Form().btnImport->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 10; }, 120000));
    EXPECT_FALSE(loader->View()->isVisible());
    auto handed = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(videoScreen->Session());
    ASSERT_TRUE(handed);
    ASSERT_EQ(handed->GetVideoCount(), 2u);
    // The videos must come in the order of the list, index 0 for turn 3 and index 1 for turn 12,
    // although they were chosen the other way round.
    EXPECT_EQ(QString::fromStdString(handed->GetVideo(0)->Path()), ordered[0]);
    EXPECT_EQ(QString::fromStdString(handed->GetVideo(1)->Path()), ordered[1]);
    ASSERT_EQ(videoScreen->Fragments().size(), 2u);
    EXPECT_TRUE(videoScreen->Fragments()[0]->IsValid() && videoScreen->Fragments()[1]->IsValid());
}

TEST_F(CommonActionsTest, SessionScreensSaveThroughTheSessionActions)
{
    QObject* screens[] = {GetModeScreen<VexaShowMeshDialog>(12), GetModeScreen<VexaShowView>(18),
                          GetModeScreen<VexaVideoPlayerDialog>(16)};
    // Without a manager the request is only traced: what the manager does
    // with it is its own suite's.
    m_actions->GetSessionActions()->ReleaseSessionManager();
    for (QObject* screen : screens) {
        ASSERT_TRUE(screen);
        // Emptied for each screen; otherwise the line from the first screen would also satisfy the
        // check for the other two.
        g_lines.clear();
        // The signal is called by name, because the array holds plain QObject pointers. If a
        // screen had no such signal, the call would have no effect and the log check would fail.
        // The direct connection runs it inside this call, so the line is there at once.
        QMetaObject::invokeMethod(screen, "SignalSaveInAnotherThread", Qt::DirectConnection);
        EXPECT_TRUE(g_lines.contains(QStringLiteral("->> OnClickSaveScanInAnotherThread")))
            << screen->metaObject()->className();
    }
}

// Stands for a screen that must save before the window may close.
class PlaceholderScreen : public QObject
{
    Q_OBJECT
signals:
    // The signals must keep these names: ConnectModeScreen has no knowledge of this class, so the
    // names are what ties it to the screens of the program.
    void SignalSaveBeforeExit();
    void SignalAcceptClosing();
};

TEST_F(CommonActionsTest, SaveBeforeExitClosesTheWindowOnlyOnceTheSessionIsWritten)
{
    // The first show opens the 3D View home mode.
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    // An imported model, the real road: warning, file dialog, import, the
    // mesh result screen with the new session.
    const QString obj = Path("tri.obj");
    WriteFile(obj, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    auto* meshResult = GetModeScreen<VexaShowMeshDialog>(12);
    ASSERT_TRUE(meshResult);
    {
        auto boxes = ScriptedBoxes::Install();
        DialogScript files("QFileDialog", {ChooseFiles({obj})});
        // Called directly, so the chooser for the way of importing is skipped and only the warning
        // and the file dialog have to be answered.
        m_actions->Import3DModel(nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return meshResult->Session() != nullptr; }, 20000));
    }
    // The mesh result is fetched as screen 12, yet it is current as view mode 18, the number by
    // which other tests fetch the player. The two numberings must not be mixed.
    ASSERT_EQ(GetCurrentViewModeId(), 18);
    auto session = std::dynamic_pointer_cast<orbsession::SessionHandlerImpl>(meshResult->Session());
    ASSERT_TRUE(session);

    PlaceholderScreen screen;
    m_actions->ConnectModeScreen(&screen);
    // Stays installed to the end. Its texts are checked twice below, and an exit question asked at
    // any point in between would be found there.
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::Escape);

    // No file yet: the save-as naming is cancelled, nothing is accepted.
    DialogScript naming("NameVXMView", {[](QWidget* dialog) { dialog->close(); }});
    emit screen.SignalSaveBeforeExit();
    QApplication::processEvents();
    EXPECT_EQ(naming.StepsRun(), 1);
    EXPECT_TRUE(m_window->isVisible());

    // With a file the session is written here, and the window closes after
    // the emitting call has returned, without asking.
    const QString file = Path("Chair.vxm");
    // The path alone turns the next save from save-as into a plain save, so no naming dialog is
    // expected any more.
    session->SetSessionPath(file);
    // What the mesh result screen gives the session while it shows the
    // model: the working mesh and a picture (no mesh view runs here).
    auto imported = std::dynamic_pointer_cast<orbsession::ImportedModelHandler>(session);
    ASSERT_TRUE(imported);
    imported->GetSession()->SetWorkingMesh(imported->GetSession()->ImportedMesh());
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    imported->GetSession()->SetPreview(picture);
    imported->GetSession()->keepStoredPreview = true;
    emit screen.SignalSaveBeforeExit();
    {
        // Read before any events run, so the file must have been written within the emitting call.
        // The block closes it again before it is removed further down.
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.read(4), QByteArray("OVXM")) << "a session file";
    }
    EXPECT_TRUE(m_window->isVisible()) << "queued";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->isVisible(); }, 5000));
    EXPECT_TRUE(boxes->Texts().empty()) << "closed without the exit question";

    // Once the session manager is released, closing is accepted at once.
    ASSERT_TRUE(QFile::remove(file));
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    m_actions->GetSessionActions()->ReleaseSessionManager();
    emit screen.SignalSaveBeforeExit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->isVisible(); }, 5000));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(boxes->Texts().empty());
}

} // namespace

#include "CommonActionsTest.moc"
