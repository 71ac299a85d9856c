/*
 * Drives the background removal dialog through its own form widgets and checks three outcomes: the
 * texts of the message boxes, the requests that reached a scripted peer, and the files left beside
 * the image. The fixture builds a small image in a temporary folder and starts the peer before
 * each test body. A test then scripts the service's answers, fills in the key and the file,
 * installs the box answers and clicks a button. Box answers and routes must be in place before the
 * click, because the tests check the outcome straight after it.
 */
#include "screens/arfactory/debug/RemoveBGDebugDialog.h"

#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/screens/arfactory/removebg/RemoveBgPeer.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

using screentest::BoxAnswer;
using screentest::ScriptedBoxes;
using velmoratest::CloudPeer;
using velmoratest::RemoveBgRoutes;

namespace {

// TearDown looks for this exact text in the log, so it must be a string that nothing else would
// print.
const QString kKey = QStringLiteral("key-5d2a71");
const QString kQuestion =
    QStringLiteral("The chosen resolution might lead to a charge of 1 credit from your balance.\nDo you want to continue?");

// Catches the folders handed to the system's file browser.
class FolderCatcher : public QObject
{
    Q_OBJECT
public:
    // Qt finds the handler's slot by its name, which is why the class needs Q_OBJECT and Open must
    // be a slot. The registration is global to the process, so the destructor has to remove it
    // before the object goes.
    FolderCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~FolderCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened << url; }
};

// Members are destroyed in reverse order: the dialog goes first and the temporary folder last, so
// nothing that works on the folder outlives it.
class RemoveBGDebug : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt's own file dialogs, which a script can answer.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        // A fatal failure here makes gtest skip the test body, so tests may rely on the folder,
        // the peer and the image.
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(peer.Start());
        routes = std::make_unique<RemoveBgRoutes>(peer, 3000, 3000);
        image = QDir(folder.path()).filePath(QStringLiteral("shots/cup.jpg"));
        // Opening a file for writing does not create its folder, so "shots" has to exist first.
        QDir().mkpath(QFileInfo(image).path());
        QFile file(image);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // These bytes are searched for in the request body later. None of them is zero, since this
        // overload of write stops at the first zero byte.
        file.write("\xff\xd8 a cup \xff\xd9");
        // Drops what was logged during the set-up, leaving TearDown to look at the lines of the
        // test body.
        velmoratest::TakeLogLines();
    }
    void TearDown() override
    {
        // The routes were built on the peer, so they go while it still exists. After that, no test
        // may have written the API key to the log, whatever its outcome.
        routes.reset();
        for (const QString& line : velmoratest::TakeLogLines())
            EXPECT_FALSE(line.contains(kKey)) << line.toStdString();
    }

    // The answers saved beside the image so far.
    QStringList Saved() const
    {
        // The pattern needs the underscore, so the source image cup.jpg is not counted as a saved
        // answer.
        return QDir(QFileInfo(image).path())
            .entryList({QStringLiteral("cup_*")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir folder;
    CloudPeer peer;
    std::unique_ptr<RemoveBgRoutes> routes;
    QString image;
    RemoveBGDebugDialog dialog;
};

TEST_F(RemoveBGDebug, StartsWithThePreviewRequest)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("RemoveBGDebugDialog"));
    // The key must not be readable on the screen.
    EXPECT_EQ(dialog.Form().txtApiKey->echoMode(), QLineEdit::Password);
    // The defaults matter because preview is the one size in these tests that is sent without the
    // charge question.
    const RemoveBGParams params = dialog.RequestParams();
    EXPECT_EQ(params.size, RemoveBGSizePreview);
    EXPECT_EQ(params.format, RemoveBGFormatZip);
    EXPECT_EQ(params.type, RemoveBGTypeAuto);
    EXPECT_EQ(params.semitransparency, 0);
}

TEST_F(RemoveBGDebug, BrowseFillsThePathAndCancelKeepsIt)
{
    {
        // The file dialog runs modally inside the click, so the script that answers it must be
        // installed beforehand. The block ends the script before the next one starts.
        screentest::DialogScript choose("QFileDialog", {[&](QWidget* widget) {
                                            auto* files = qobject_cast<QFileDialog*>(widget);
                                            // A fatal assertion in a lambda leaves only the
                                            // lambda; the check of StepsRun below covers a step
                                            // that never ran.
                                            ASSERT_TRUE(files);
                                            EXPECT_EQ(files->windowTitle(), QStringLiteral("Choose an image"));
                                            files->selectFile(image);
                                            // QFileDialog makes accept protected, while it is
                                            // public in QDialog, hence the cast to the base class.
                                            static_cast<QDialog*>(files)->accept();
                                        }});
        dialog.Form().btnBrowse->click();
        ASSERT_EQ(choose.StepsRun(), 1);
    }
    EXPECT_EQ(dialog.Form().txtFile->text(), image);
    {
        screentest::DialogScript cancel("QFileDialog",
                                        {[](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); }});
        dialog.Form().btnBrowse->click();
        ASSERT_EQ(cancel.StepsRun(), 1);
    }
    // The path chosen in the first round must survive the cancelled one.
    EXPECT_EQ(dialog.Form().txtFile->text(), image);
}

TEST_F(RemoveBGDebug, RefusesWhatCannotBeSentBeforeSendingAnything)
{
    struct Row
    {
        const char* name;
        QString key;
        QString file;
        // A pointer to a member lets the table name a button without needing the dialog's form.
        QPushButton* RemoveBGDebugForm::*button;
        QString shown;
    };
    // Each row breaks one condition. The last two have a path that is not empty: one names
    // nothing, the other names a folder that does exist, so a plain test for existence would let
    // it through.
    const Row rows[] = {
        {"account, no key", QString(), image, &RemoveBGDebugForm::btnAccountInfo,
         QStringLiteral("Please enter your API key.")},
        {"removal, no key", QString(), image, &RemoveBGDebugForm::btnRemoveBG,
         QStringLiteral("Please enter your API key.")},
        {"no file", kKey, QString(), &RemoveBGDebugForm::btnRemoveBG,
         QStringLiteral("Please choose a file to remove background")},
        {"missing file", kKey, image + QStringLiteral(".gone"), &RemoveBGDebugForm::btnRemoveBG,
         QStringLiteral("Please choose a file to remove background")},
        {"a folder", kKey, folder.path(), &RemoveBGDebugForm::btnRemoveBG,
         QStringLiteral("Please choose a file to remove background")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Installed anew for each row, so that the texts counted below belong to this row alone.
        auto boxes = ScriptedBoxes::Install({}, BoxAnswer::First);
        dialog.Form().txtApiKey->setText(row.key);
        dialog.Form().txtFile->setText(row.file);
        (dialog.Form().*row.button)->click();
        ASSERT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(boxes->Texts()[0], row.shown);
        // A refusal must leave the dialog usable for another try.
        EXPECT_TRUE(dialog.isEnabled());
    }
    EXPECT_TRUE(routes->AccountRequests().empty());
    EXPECT_TRUE(routes->RemovalRequests().empty());
}

TEST_F(RemoveBGDebug, AsksBeforeAChargeAndSendsTheChosenParameters)
{
    FolderCatcher browser;
    routes->ScriptRemoval({RemoveBgRoutes::Json(200, "answer")});
    dialog.Form().txtApiKey->setText(kKey);
    dialog.Form().txtFile->setText(image);
    struct Row
    {
        // Index in the resolution box; the rows below show 0 sent as "preview", 1 as "full" and 2
        // as "auto".
        int resolution;
        QString format;
        QString type;
        bool semitransparent;
        BoxAnswer answer;
        bool asked;
        bool sent;
        QByteArray parts[4]; // format, size, type, semitransparency as sent
    };
    // Indexes 1 and 2 each come twice, first declined and then accepted, so the answer alone
    // decides whether a request goes out. Declined rows leave their parts empty, as the loop never
    // reads them.
    const Row rows[] = {
        {0, QStringLiteral("zip"), QStringLiteral("auto"), false, BoxAnswer::First, false, true,
         {"zip", "preview", "auto", "0"}},
        {1, QStringLiteral("png"), QStringLiteral("product"), true, BoxAnswer::Second, true, false, {}},
        {2, QStringLiteral("jpg"), QStringLiteral("car"), false, BoxAnswer::Second, true, false, {}},
        {1, QStringLiteral("png"), QStringLiteral("product"), true, BoxAnswer::First, true, true,
         {"png", "full", "product", "1"}},
        {2, QStringLiteral("auto"), QStringLiteral("person"), false, BoxAnswer::First, true, true,
         {"auto", "auto", "person", "0"}},
    };
    // The peer's list grows over all rows, so it is compared with a running total: 1, 1, 1, 2, 3.
    size_t sent = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.resolution);
        dialog.Form().cmbResolution->setCurrentIndex(row.resolution);
        dialog.Form().cmbFormat->setCurrentText(row.format);
        dialog.Form().cmbType->setCurrentText(row.type);
        dialog.Form().chbTransparency->setChecked(row.semitransparent);
        auto boxes = ScriptedBoxes::Install({row.answer}, BoxAnswer::First);
        dialog.Form().btnRemoveBG->click();
        // The emptiness test comes first because a preview may show no box, and then there is no
        // text 0 to read.
        EXPECT_EQ(!boxes->Texts().empty() && boxes->Texts()[0] == kQuestion, row.asked);
        if (row.sent)
            ++sent;
        const auto requests = routes->RemovalRequests();
        ASSERT_EQ(requests.size(), sent);
        if (!row.sent)
            continue;
        const QByteArray& body = requests.back().body;
        const char* names[] = {"format", "size", "type", "semitransparency"};
        // Matching from the part's name to the line break after the value compares the whole
        // value: a semitransparency of "0" would not match "01".
        for (int i = 0; i < 4; ++i)
            EXPECT_NE(body.indexOf(QByteArray("Content-Disposition: form-data; name=\"") + names[i] + "\"\r\n\r\n"
                                   + row.parts[i] + "\r\n"),
                      -1)
                << names[i];
        EXPECT_EQ(requests.back().headers.value("x-api-key"), kKey.toUtf8());
        EXPECT_NE(body.indexOf("\xff\xd8 a cup \xff\xd9"), -1) << "the image goes as it is";
    }
    // One folder for each of the three accepted removals, none for the two declined.
    EXPECT_EQ(browser.opened.size(), 3);
}

TEST_F(RemoveBGDebug, SavesEachAnswerBesideTheImage)
{
    FolderCatcher browser;
    // The length is given because the data holds a zero byte; without it the array would end after
    // 26 of the 29 bytes.
    const QByteArray answer("PK\x03\x04 the service's answer \x00\x01\x02", 29);
    routes->ScriptRemoval({RemoveBgRoutes::Json(200, answer)});
    dialog.Form().txtApiKey->setText(kKey);
    dialog.Form().txtFile->setText(image);
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::First);

    dialog.Form().btnRemoveBG->click();
    dialog.Form().btnRemoveBG->click();
    // The ending follows the format chosen in the box, not the content of the answer, so "auto"
    // becomes the file's suffix.
    dialog.Form().cmbFormat->setCurrentText(QStringLiteral("auto"));
    dialog.Form().btnRemoveBG->click();
    EXPECT_TRUE(boxes->Texts().empty());

    const QStringList saved = Saved();
    ASSERT_EQ(saved.size(), 3) << saved.join(QLatin1Char(' ')).toStdString();
    // The digits between stem and suffix keep a second removal from overwriting the first.
    const QRegularExpression zipName(QStringLiteral("^cup_[0-9]+\\.zip$"));
    const QRegularExpression autoName(QStringLiteral("^cup_[0-9]+\\.auto$"));
    EXPECT_EQ(saved.filter(zipName).size(), 2) << "two removals, two files";
    EXPECT_EQ(saved.filter(autoName).size(), 1);
    for (const QString& name : saved) {
        QFile file(QDir(QFileInfo(image).path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), answer) << name.toStdString();
    }
    ASSERT_FALSE(browser.opened.isEmpty());
    // The folder is opened, not the saved file.
    EXPECT_EQ(browser.opened.last().toLocalFile(), QFileInfo(image).absolutePath());
    EXPECT_TRUE(dialog.isEnabled());
}

TEST_F(RemoveBGDebug, ReportsTheServicesRefusalAndTheAccount)
{
    routes->ScriptRemoval(
        {RemoveBgRoutes::Json(402, R"({"errors":[{"title":"Insufficient credits","detail":"Top up first"}]})")});
    // The numbers differ from each other so that swapped fields would show; enterprise arrives as
    // 1 and is displayed as "true".
    routes->ScriptAccount({RemoveBgRoutes::Json(
        200, R"({"data":{"attributes":{"credits":{"total":12,"subscription":2,"payg":10,"enterprise":1},"api":{"free_calls":50}}}})")});
    dialog.Form().txtApiKey->setText(kKey);
    dialog.Form().txtFile->setText(image);
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::First);
    dialog.Form().btnRemoveBG->click();
    dialog.Form().btnAccountInfo->click();
    ASSERT_EQ(boxes->Texts().size(), 2u);
    EXPECT_EQ(boxes->Texts()[0], QStringLiteral("Remove background failed:\nError code: 402\nError string: "
                                                 "Insufficient credits\nTop up first"));
    EXPECT_EQ(boxes->Texts()[1], QStringLiteral("Your account info:\nSubscription Balance: 2\nPay as you go Balance: "
                                                 "10\nTotal Balance: 12\nEnterprise: true\nFree API Calls: 50"));
    // An error answer must not be stored as if it were a result.
    EXPECT_TRUE(Saved().isEmpty());
    EXPECT_TRUE(dialog.isEnabled());
}

TEST_F(RemoveBGDebug, AFailedSaveIsReported)
{
    // The image's own suffix is dropped: cup.jpg with number 5 and "zip" gives cup_5.zip in the
    // same folder.
    EXPECT_EQ(RemoveBGResultPath(image, 5, QStringLiteral("zip")), QFileInfo(image).path() + QStringLiteral("/cup_5.zip"));
    // The image's folder goes while the service works: the answer has
    // nowhere to go, for root too.
    const QString gone = folder.filePath(QStringLiteral("gone"));
    QDir().mkpath(gone);
    const QString goneImage = gone + QStringLiteral("/cup.jpg");
    ASSERT_TRUE(QFile::copy(image, goneImage));
    // The handler keeps its own copy of the path and deletes the folder before it answers, so the
    // upload has already read the image.
    peer.Route("POST", "/v1.0/removebg", [gone](const CloudPeer::Request&) {
        QDir(gone).removeRecursively();
        return RemoveBgRoutes::Json(200, "answer");
    });
    dialog.Form().txtApiKey->setText(kKey);
    dialog.Form().txtFile->setText(goneImage);
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::First);
    dialog.Form().btnRemoveBG->click();
    ASSERT_EQ(routes->RemovalRequests().size(), 1u);
    ASSERT_EQ(boxes->Texts().size(), 1u);
    // Only the start is compared, since the number in the file name is not known here.
    EXPECT_TRUE(boxes->Texts()[0].startsWith(QStringLiteral("Can't save the file:\n") + gone + QStringLiteral("/cup_")))
        << boxes->Texts()[0].toStdString();
    // The failed save must not bring the folder back.
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_TRUE(dialog.Form().txtFile->text() == goneImage) << "the fields stay as they were";
}

} // namespace

#include "RemoveBGDebugDialogTest.moc"
