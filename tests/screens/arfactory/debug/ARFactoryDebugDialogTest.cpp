/*
 * Tests the AR debug dialog on a small session, mostly through its form widgets and its import and
 * export calls. An import or export that starts returns at once, disables the dialog and is
 * completed from the event loop, so a test waits with WaitForJob before it reads results. Imported
 * masks first stay in the dialog; the assign button puts them into the session, where the AR
 * attributes and the export find them. The account check talks to a loopback peer with scripted
 * answers and reads the message boxes that follow.
 */
#include "screens/arfactory/debug/ARFactoryDebugDialog.h"

#include "imageprocessing/vimage/CvImage.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/screens/arfactory/debug/DebugSession.h"
#include "tests/screens/arfactory/removebg/RemoveBgPeer.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>

using namespace debugtest;
using screentest::BoxAnswer;
using screentest::ScriptedBoxes;
using velmoratest::CloudPeer;
using velmoratest::RemoveBgRoutes;

namespace {

// Gives each test a temporary folder, a fresh session and a dialog already opened on it. The
// dialog is never shown; its buttons are clicked in code.
class DebugDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt's own file dialogs, which a script can answer.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        ASSERT_TRUE(folder.isValid());
        session = MakeSession(folder);
        // Created here and not as a plain member, so that the attribute above is set first and
        // TearDown can destroy the dialog early.
        dialog = std::make_unique<ARFactoryDebugDialog>();
        dialog->SetSession(session);
    }
    void TearDown() override
    {
        // The dialog goes first, so that it never meets an engine that has already been reset.
        dialog.reset();
        VexaImgProc::GetImgProcLib()->Reset();
    }

    ARFactoryDebugForm& form() { return dialog->Form(); }

    // Waits until the job's completion has been handled.
    void WaitForJob()
    {
        // qWaitFor keeps the event loop running, which the completion needs. The limit is two
        // minutes, and a failure here leaves only this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isEnabled(); }, 120000)) << "the job never ended";
        // isHidden() tells whether the bar itself was hidden. Testing isVisible() would prove
        // nothing, as it is false for any child of a dialog that isn't shown.
        EXPECT_TRUE(form().progressBar->isHidden());
    }

    std::vector<cv::Mat> GoodImages() const
    {
        // Copies of a cv::Mat share their pixels, so all the entries refer to one image. A test
        // may replace an entry, but drawing into one would change them all.
        return std::vector<cv::Mat>(kFrames, MaskedImage(kWidth, kHeight, kKeep));
    }

    QTemporaryDir folder;
    std::shared_ptr<orbsession::Photo3DSessionHandler> session;
    std::unique_ptr<ARFactoryDebugDialog> dialog;
};

// Stands outside the fixture, because SetUp would give the dialog a session.
TEST(ARFactoryDebugDialogAlone, IsDisabledWithoutSession)
{
    ARFactoryDebugDialog dialog;
    EXPECT_FALSE(dialog.isEnabled());
    EXPECT_TRUE(dialog.Form().progressBar->isHidden());
    EXPECT_EQ(dialog.Form().lblStatus->text(), QStringLiteral("Ready"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("AR Factory Debug Dialog"));
    // Without a session both calls return false at once, so there is no job to wait for.
    EXPECT_FALSE(dialog.ImportFromZip(QStringLiteral("/nowhere.zip")));
    EXPECT_FALSE(dialog.ExportToZip(QStringLiteral("/nowhere.zip")));
}

// Follows the attributes from the fields to the session and back, including sides left at zero and
// a record that holds only a width.
TEST_F(DebugDialog, AssignsAndRestoresTheAttributes)
{
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_EQ(form().lblARAttributes->text(), QStringLiteral("No AR attributes found in session"));
    EXPECT_FALSE(form().btnRestoreARAttributes->isEnabled());

    // A session whose auto rotation the wizard had switched on.
    ARSessionData turning;
    turning.dimensions = {1.0, 2.0};
    // Starts with rotation on and a time of 12, so that the values read after the assignment show
    // a real change: off, and -1.
    turning.autoRotation = true;
    turning.autoRotationTime = 12.0;
    session->SetARSessionData(turning);

    form().spinWidth->setValue(0.5);
    // A zero between two given sides: the stored list ends before it, so {0.5, 0, 0.3} becomes
    // {0.5} and the depth is dropped.
    form().spinHeight->setValue(0.0);
    form().spinDepth->setValue(0.3);
    form().spinScaling->setValue(250.0);
    form().chkPlaceable->setChecked(true);
    form().btnAssignARAttributes->click();
    ARSessionData stored = session->GetARSessionData();
    EXPECT_EQ(stored.dimensions, std::vector<double>({0.5})) << "the sides stop at the first one not given";
    EXPECT_DOUBLE_EQ(stored.scaling, 2.5);
    EXPECT_TRUE(stored.placeable);
    EXPECT_FALSE(stored.autoRotation);
    EXPECT_DOUBLE_EQ(stored.autoRotationTime, -1.0);
    EXPECT_FALSE(stored.useMasksInAR) << "no session masks: the box is off";
    EXPECT_EQ(form().lblARAttributes->text(), QStringLiteral("Session has AR attributes"));
    EXPECT_TRUE(form().btnRestoreARAttributes->isEnabled());
    EXPECT_TRUE(form().btnRemoveARAttributes->isEnabled());

    // The three sides are kept too, and come back.
    form().spinHeight->setValue(0.2);
    // The depth field still holds 0.3 from before, so filling in the height is enough to get all
    // three sides.
    form().btnAssignARAttributes->click();
    EXPECT_EQ(session->GetARSessionData().dimensions, std::vector<double>({0.5, 0.2, 0.3}));

    // Spoils two fields so that the restore has something to overwrite. The stored factor 2.5 must
    // come back as 250 in the scaling field.
    form().spinScaling->setValue(10.0);
    form().spinDepth->setValue(9.0);
    form().btnRestoreARAttributes->click();
    EXPECT_DOUBLE_EQ(form().spinScaling->value(), 250.0);
    EXPECT_DOUBLE_EQ(form().spinDepth->value(), 0.3);

    // A record with only a width.
    ARSessionData widthOnly;
    // Sides missing from the record must be reset to zero; otherwise the height 0.2 and depth 0.3
    // of the earlier record would remain in the fields.
    widthOnly.dimensions = {0.7};
    session->SetARSessionData(widthOnly);
    form().btnRestoreARAttributes->click();
    EXPECT_DOUBLE_EQ(form().spinWidth->value(), 0.7);
    EXPECT_DOUBLE_EQ(form().spinHeight->value(), 0.0);
    EXPECT_DOUBLE_EQ(form().spinDepth->value(), 0.0);

    form().btnRemoveARAttributes->click();
    EXPECT_FALSE(session->HasARSessionData());
    EXPECT_EQ(form().lblARAttributes->text(), QStringLiteral("No AR attributes found in session"));
    EXPECT_DOUBLE_EQ(form().spinWidth->value(), 0.7) << "the fields keep their values";
}

// Checks when the label treats a stored boundary as empty.
TEST_F(DebugDialog, TheBoundaryLine)
{
    struct Row
    {
        // In the order x, y, width, height, as the last row's text shows.
        std::array<int32_t, 4> boundary;
        QString shown;
    };
    // Three rows each break one condition: width 0, height 0, and x -1 with a good size. The last
    // row has none of these and is printed number by number.
    const Row rows[] = {
        {{{10, 20, 0, 400}}, QStringLiteral("Boundary: empty")},
        {{{10, 20, 300, 0}}, QStringLiteral("Boundary: empty")},
        {{{-1, 20, 300, 400}}, QStringLiteral("Boundary: empty")},
        {{{10, 20, 300, 400}}, QStringLiteral("Boundary: x 10 y 20 width 300 height 400")},
    };
    for (const Row& row : rows) {
        ARSessionData data;
        data.maskBoundary = row.boundary;
        session->SetARSessionData(data);
        // Opening the dialog on the session restores what it holds.
        dialog->SetSession(session);
        EXPECT_EQ(form().lblBoundary->text().toStdString(), row.shown.toStdString());
    }
}

TEST_F(DebugDialog, ImportsFilesAndArchivesAndAssignsTheMasks)
{
    // Nothing is imported and the session has no masks, so neither the assign button nor the box
    // has anything to work on.
    EXPECT_FALSE(form().chkUseMasksInAR->isEnabled());
    EXPECT_FALSE(form().btnAssignMasksToSession->isEnabled());
    const QStringList files = WritePngs(folder, QStringLiteral("files"), GoodImages());

    ASSERT_TRUE(dialog->ImportFromFiles(files));
    // The event loop hasn't run since the call, so the completion can't have been handled yet, and
    // this check and the next don't depend on how fast the job is.
    EXPECT_FALSE(dialog->isEnabled());
    EXPECT_EQ(form().lblStatus->text(), QStringLiteral("Importing..."));
    WaitForJob();
    EXPECT_EQ(form().lblStatus->text(), QStringLiteral("Ready"));
    EXPECT_EQ(form().lblImportMasks->text(), QStringLiteral("3 mask has imported"));
    EXPECT_EQ(form().lblBoundary->text(), QStringLiteral("Boundary: x 10 y 20 width 30 height 16"));
    EXPECT_TRUE(form().btnAssignMasksToSession->isEnabled());
    EXPECT_FALSE(session->HasUserMasks()) << "imported masks wait for the assign button";

    // Copies nothing back into the fields; it is the step that makes the masks visible to the
    // session and thereby enables the box for using them.
    form().btnAssignMasksToSession->click();
    ASSERT_TRUE(session->HasUserMasks());
    EXPECT_EQ(session->GetUserMaskImages()->Count(), size_t(kFrames));
    EXPECT_EQ(form().lblSessionMasks->text(), QStringLiteral("Session has 3 mask images"));
    EXPECT_TRUE(form().btnRemoveMasks->isEnabled());
    EXPECT_TRUE(form().chkUseMasksInAR->isEnabled());
    form().chkUseMasksInAR->setChecked(true);
    form().btnAssignARAttributes->click();
    EXPECT_TRUE(session->GetARSessionData().useMasksInAR);
    // The attributes also carry the boundary found by the import, the same 10, 20, 30, 16 that the
    // label shows.
    EXPECT_EQ(session->GetARSessionData().maskBoundary, (std::array<int32_t, 4>{{10, 20, 30, 16}}));

    // The same images from an archive the zip tool made.
    const QString archive = ZipFiles(folder, files, QStringLiteral("edited.zip"));
    // A second import is accepted although the session already holds masks from the first.
    ASSERT_TRUE(dialog->ImportFromZip(archive));
    WaitForJob();
    EXPECT_EQ(form().lblImportMasks->text(), QStringLiteral("3 mask has imported"));

    form().btnRemoveMasks->click();
    EXPECT_FALSE(session->HasUserMasks());
    EXPECT_EQ(form().lblSessionMasks->text(), QStringLiteral("No masks found in session"));
    EXPECT_FALSE(form().btnRemoveMasks->isEnabled());
    EXPECT_FALSE(form().chkUseMasksInAR->isEnabled());
    EXPECT_FALSE(form().chkUseMasksInAR->isChecked()) << "disabled means unchecked";
    // The record stored earlier has the flag switched on, so a new assignment is needed to show
    // that the unchecked box reaches the session.
    form().btnAssignARAttributes->click();
    EXPECT_FALSE(session->GetARSessionData().useMasksInAR);
}

TEST_F(DebugDialog, ImportErrorsShowAndClearThePreviousImport)
{
    const QStringList good = WritePngs(folder, QStringLiteral("good"), GoodImages());
    // A good import comes first, so the first failing row has something to clear and there is a
    // boundary that can survive.
    ASSERT_TRUE(dialog->ImportFromFiles(good));
    WaitForJob();
    ASSERT_TRUE(form().btnAssignMasksToSession->isEnabled());

    std::vector<cv::Mat> wrongSize = GoodImages();
    // Only the width is wrong here: the image still keeps a 5 by 5 area, so the size error can't
    // be confused with an empty mask.
    wrongSize[1] = MaskedImage(kWidth / 2, kHeight, cv::Rect(1, 1, 5, 5));
    std::vector<cv::Mat> oneEmpty = GoodImages();
    // A default cv::Rect is 0 by 0, so nothing of this image is kept.
    oneEmpty[2] = MaskedImage(kWidth, kHeight, cv::Rect());
    const std::vector<cv::Mat> allEmpty(kFrames, MaskedImage(kWidth, kHeight, cv::Rect()));
    std::vector<cv::Mat> tooFew = GoodImages();
    // Leaves one image fewer than the session has frames.
    tooFew.pop_back();
    struct Row
    {
        const char* name;
        std::vector<cv::Mat> images;
        QString status;
    };
    // The number after the colon is the image's index, counted from zero: the spoiled entries 1
    // and 2 are reported as 1 and 2. When all images are empty, the error concerns the joint
    // result and carries -1 instead of an index.
    const Row rows[] = {
        {"count", tooFew, QStringLiteral("Invalid images count")},
        {"size", wrongSize, QStringLiteral("Invalid image size: 1")},
        {"transparent", oneEmpty, QStringLiteral("Mask has invalid boundary: 2")},
        {"all transparent", allEmpty, QStringLiteral("Invalid result boundary: -1")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QStringList files = WritePngs(folder, QLatin1String(row.name), row.images);
        // Returns true even for bad images. The call only starts the job; what is wrong with the
        // images appears in the status afterwards.
        ASSERT_TRUE(dialog->ImportFromFiles(files));
        WaitForJob();
        EXPECT_EQ(form().lblStatus->text(), row.status);
        EXPECT_EQ(form().lblImportMasks->text(), QStringLiteral("No masks imported yet"));
        // The earlier masks are dropped on failure, so a stale set can't be assigned by mistake.
        EXPECT_FALSE(form().btnAssignMasksToSession->isEnabled());
        EXPECT_EQ(form().lblBoundary->text(), QStringLiteral("Boundary: x 10 y 20 width 30 height 16"))
            << "the boundary survives a failed import";
    }

    // A file that is no image.
    const QString junk = folder.filePath(QStringLiteral("junk.png"));
    {
        // The block closes the file, and so writes it out, before the import reads it.
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a png at all");
    }
    // The number of files is right, so the import gets as far as reading the first one and reports
    // index 0.
    ASSERT_TRUE(dialog->ImportFromFiles({junk, good[1], good[2]}));
    WaitForJob();
    EXPECT_EQ(form().lblStatus->text(), QStringLiteral("Invalid image: 0"));
    EXPECT_FALSE(session->HasUserMasks()) << "a failed import leaves the session alone";

    // An archive that is not there makes no importer.
    EXPECT_FALSE(dialog->ImportFromZip(folder.filePath(QStringLiteral("gone.zip"))));
    // This failure is known before any job starts, so the status is set at once, the dialog stays
    // enabled and no wait is needed.
    EXPECT_EQ(form().lblStatus->text(), QStringLiteral("Can't create Mask Importer"));
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_FALSE(form().btnAssignMasksToSession->isEnabled());
}

TEST_F(DebugDialog, TheImportButtonsAskForTheirSources)
{
    const QStringList files = WritePngs(folder, QStringLiteral("files"), GoodImages());
    {
        screentest::DialogScript choose("QFileDialog", {[&](QWidget* widget) {
                                            // Inside this step "files" is the dialog and hides the
                                            // outer list of paths.
                                            auto* files = qobject_cast<QFileDialog*>(widget);
                                            ASSERT_TRUE(files);
                                            EXPECT_EQ(files->windowTitle(), QStringLiteral("Open Mask Image Files"));
                                            EXPECT_EQ(files->fileMode(), QFileDialog::ExistingFiles);
                                            // Set before the names, which are given without a path
                                            // and are looked up in this directory.
                                            files->setDirectory(folder.filePath(QStringLiteral("files")));
                                            // Several quoted names in one string is the form Qt's
                                            // file name field uses for a multiple selection.
                                            files->selectFile(QStringLiteral("\"edited_0.png\" \"edited_1.png\" "
                                                                             "\"edited_2.png\""));
                                            static_cast<QDialog*>(files)->accept();
                                        }});
        form().btnImportPNG->click();
        ASSERT_EQ(choose.StepsRun(), 1);
    }
    WaitForJob();
    EXPECT_EQ(form().lblImportMasks->text(), QStringLiteral("3 mask has imported"));
    {
        // Cancelling the archive's dialog changes nothing.
        screentest::DialogScript cancel("QFileDialog", {[&](QWidget* widget) {
                                            EXPECT_EQ(widget->windowTitle(), QStringLiteral("Open Zip Archive"));
                                            static_cast<QDialog*>(widget)->reject();
                                        }});
        form().btnImportZip->click();
        // A step count of 1 shows that the dialog was really opened and cancelled. No job started,
        // so the checks below follow without a wait.
        ASSERT_EQ(cancel.StepsRun(), 1);
    }
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_EQ(form().lblImportMasks->text(), QStringLiteral("3 mask has imported"));
}

// Checks the exported archive with outside tools (unzip, zipinfo, identify), so these must be
// installed where the test runs.
TEST_F(DebugDialog, ExportsTheFramesWithTheSessionsMasksAsRgbaEntries)
{
    ASSERT_TRUE(dialog->ImportFromFiles(WritePngs(folder, QStringLiteral("files"), GoodImages())));
    WaitForJob();
    // The export takes its alpha from the session's masks; imported masks that weren't assigned
    // wouldn't be in it.
    form().btnAssignMasksToSession->click();
    ASSERT_TRUE(session->HasUserMasks());

    const QString archive = folder.filePath(QStringLiteral("out/masked.zip"));
    // The target folder is made before the export starts.
    QDir().mkpath(folder.filePath(QStringLiteral("out")));
    ASSERT_TRUE(dialog->ExportToZip(archive));
    EXPECT_EQ(form().lblStatus->text(), QStringLiteral("Exporting..."));
    WaitForJob();
    EXPECT_EQ(form().lblStatus->text(), QStringLiteral("Ready"));

    // Runs a tool to its end and returns what it printed. It uses EXPECT because ASSERT needs a
    // function that returns void.
    const auto run = [](const QString& tool, const QStringList& arguments) {
        QProcess process;
        process.start(tool, arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << tool.toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    run(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
    // zipinfo -1 prints one name per line; skipping empty parts removes the piece after the last
    // line break.
    const QStringList names = run(QStringLiteral("zipinfo"), {QStringLiteral("-1"), archive}).split(
        QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(names, QStringList({QStringLiteral("image00000000.png"), QStringLiteral("image00000001.png"),
                                  QStringLiteral("image00000002.png")}));
    const QString verbose = run(QStringLiteral("zipinfo"), {QStringLiteral("-v"), archive});
    // Relies on the exact wording and spacing of zipinfo's long listing, where the line occurs
    // once for each entry.
    EXPECT_EQ(verbose.count(QStringLiteral("compression method:                             deflated")), kFrames)
        << verbose.toStdString();

    const QString tree = folder.filePath(QStringLiteral("tree"));
    run(QStringLiteral("unzip"), {QStringLiteral("-q"), archive, QStringLiteral("-d"), tree});
    const auto masks = session->GetUserMaskImages();
    for (int i = 0; i < kFrames; ++i) {
        // The number is padded with zeros to eight digits: i = 2 gives image00000002.png.
        const QString entry = QStringLiteral("%1/image%2.png").arg(tree).arg(i, 8, 10, QLatin1Char('0'));
        // Prints width, height, bit depth and channels; "8 srgba" stands for eight bits per
        // channel and colour with alpha.
        EXPECT_EQ(run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h %z %[channels]"),
                                                   entry})
                      .trimmed(),
                  QStringLiteral("%1 %2 8 srgba").arg(kWidth).arg(kHeight));
        // IMREAD_UNCHANGED keeps the fourth channel, which the default mode would drop.
        const cv::Mat read = cv::imread(entry.toStdString(), cv::IMREAD_UNCHANGED);
        ASSERT_EQ(read.type(), CV_8UC4);
        cv::Mat alpha;
        // OpenCV orders the channels blue, green, red, alpha, so alpha has index 3.
        cv::extractChannel(read, alpha, 3);
        const auto mask = masks->GetImage(static_cast<size_t>(i));
        ASSERT_TRUE(mask);
        const cv::Mat expected = vimage::opencv::ToMat(mask.get());
        // Comparing matrices of different sizes throws, so the sizes are settled first.
        ASSERT_EQ(expected.size(), alpha.size());
        // The comparison gives a non-zero pixel wherever the two differ, so a count of 0 means
        // that alpha and mask agree everywhere.
        EXPECT_EQ(cv::countNonZero(alpha != expected), 0) << "entry " << i;
    }
}

TEST_F(DebugDialog, ClosingDuringAnImportWaitsForIt)
{
    const QStringList files = WritePngs(folder, QStringLiteral("files"), GoodImages());
    // Repeated because the job may be at a different stage each time the dialog is destroyed.
    for (int round = 0; round < 10; ++round) {
        auto closing = std::make_unique<ARFactoryDebugDialog>();
        closing->SetSession(session);
        ASSERT_TRUE(closing->ImportFromFiles(files));
        // Destroys the dialog with its import still unhandled; the destructor has to cope with the
        // running job.
        closing.reset();
        // Delivers whatever the job may have queued, which must not reach the dialog that is gone.
        QCoreApplication::processEvents();
    }
    auto closing = std::make_unique<ARFactoryDebugDialog>();
    closing->SetSession(session);
    // No masks were assigned in this test, and the export still starts.
    ASSERT_TRUE(closing->ExportToZip(folder.filePath(QStringLiteral("gone.zip"))));
    closing.reset();
    QCoreApplication::processEvents();
}

// Each row presses the button once and expects exactly one message box, whatever the service
// answers.
TEST_F(DebugDialog, TheAccountCheck)
{
    CloudPeer peer;
    ASSERT_TRUE(peer.Start());
    RemoveBgRoutes routes(peer, 3000, 3000);
    struct Row
    {
        const char* name;
        QString key;
        std::vector<CloudPeer::Response> answers;
        // Requests this row adds. Without a key it is 0: the dialog asks for one and sends
        // nothing.
        size_t requests;
        QString shown;
    };
    // The account row turns enterprise 0 into "false" and prints the other balances as they came.
    // A refusal shows its HTTP code 403 with title and detail. The cut reply and the HTML page
    // arrive with status 200, so they are reported as unreadable with error code 0.
    const std::vector<Row> rows = {
        {"no key", QString(), {}, 0, QStringLiteral("Please enter your API key.")},
        {"account",
         QStringLiteral("key-1"),
         {RemoveBgRoutes::Json(
             200, R"({"data":{"attributes":{"credits":{"total":50,"subscription":40,"payg":10,"enterprise":0},"api":{"free_calls":7}}}})")},
         1,
         QStringLiteral("Your account info:\nSubscription Balance: 40\nPay as you go Balance: 10\nTotal Balance: 50\n"
                        "Enterprise: false\nFree API Calls: 7")},
        {"refused",
         QStringLiteral("key-2"),
         {RemoveBgRoutes::Json(403, R"({"errors":[{"title":"Forbidden","detail":"Unknown key"}]})")},
         1,
         QStringLiteral("Fetching account info failed:\nError code: 403\nError string: Forbidden\nUnknown key")},
        {"cut",
         QStringLiteral("key-3"),
         {RemoveBgRoutes::Json(200, "{\"data\":{\"attr")},
         1,
         QStringLiteral("Fetching account info failed:\nError code: 0\nError string: The service's account reply is "
                        "not readable\n")},
        {"not JSON",
         QStringLiteral("key-4"),
         {RemoveBgRoutes::Json(200, "<html>")},
         1,
         QStringLiteral("Fetching account info failed:\nError code: 0\nError string: The service's account reply is "
                        "not readable\n")},
    };
    // A running total, because the peer keeps the requests of earlier rows: it goes 0, 1, 2, 3, 4
    // over the five rows.
    size_t sent = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.answers.empty())
            routes.ScriptAccount(row.answers);
        // Installed anew for each row, so that the list of texts holds only this row's box.
        auto boxes = ScriptedBoxes::Install({}, BoxAnswer::First);
        form().txtApiKey->setText(row.key);
        form().btnFetchInfo->click();
        sent += row.requests;
        EXPECT_EQ(routes.AccountRequests().size(), sent);
        ASSERT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(boxes->Texts()[0], row.shown);
    }
    // The API key must not reach the log. All the keys used above begin with "key-", so one search
    // covers them.
    for (const QString& line : velmoratest::TakeLogLines())
        EXPECT_FALSE(line.contains(QStringLiteral("key-"))) << line.toStdString();
}

} // namespace
