/*
 * Drives ShareManager's click slots through whole shares and checks both the message boxes the
 * user gets and the requests the peers received. One plain test runs the fixture's tests in a
 * child. The fixture's SetUp starts and installs the Sketchfab and cloud peers, then gives the
 * manager a model source of lambdas that write small real files and read the fixture's flags at
 * call time. A User has to exist before a click, since its timer answers the modal windows that
 * click opens. Run then waits until enough boxes were recorded and the manager is idle, after
 * which the test compares boxes, uploads and leftover files.
 */
#include "screens/share/FacebookApi.h"
#include "screens/share/ShareManager.h"
#include "screens/share/SketchfabService.h"
#include "screens/share/TwitterService.h"
#include "screens/share/VexaMailDialog.h"
#include "screens/share/VexaShareDialog.h"

#include "screens/account/SignInGate.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "tests/screens/share/support/SocialEngineTest.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/SketchfabPeer.h"
#include "widgets/messagebox/BasicStyledMessageBox.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using velmoratest::CloudPeer;
using velmoratest::LoopbackWebServer;
using velmoratest::ParseForm;
using velmoratest::SketchfabPeer;

// The filter has to match the fixture's class name below; after a rename it would select none of
// these tests.
TEST(ShareManagerFlows, RunInAWebEngineChild)
{
    socialtest::ExpectChildTestsPassed(QStringLiteral("ShareManagerInEngine.*"));
}

// Title and text are copied while the box is open, so a test can still compare them after the
// window is gone.
struct Box
{
    QString title;
    QString text;
};

// Answers every modal window the share opens, as a user would: the share
// dialog is confirmed (or cancelled), the mail dialog gets an address, the
// usage question its answer, the sign-in question is declined and every
// message is read and closed.
class User
{
public:
    // A modal window runs its own event loop inside the click's call, and timers keep firing
    // there, so polling every 20 ms can answer a window that blocks the test. The lambda captures
    // this without a context object; the connection ends with m_poll, a member, so it does not
    // outlive the User.
    User()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Answer(); });
        m_poll.start(20);
    }

    // False presses btnCancel in the share dialog and in the mail dialog; message boxes are closed
    // either way.
    bool confirm = true;
    int usageButton = 0; // 0 commercial, 1 non-commercial
    QString address = QStringLiteral("friend@example.org");
    std::vector<Box> boxes;
    int shareDialogs = 0;
    int mailDialogs = 0;
    int signInQuestions = 0;
    // Runs once for each newly seen window, before it is answered, so a test can act while that
    // window is still open.
    std::function<void()> whileShown;

private:
    // A missing button is passed over without an error. The window then stays open, and as it is
    // already marked as answered it is not tried again, so the mistake shows up as a timeout in
    // the waiting test.
    static void Click(QWidget* widget, const char* name)
    {
        if (auto* button = widget->findChild<QPushButton*>(QString::fromLatin1(name)))
            button->click();
    }

    // Handles at most one window per tick. The branch taken depends on the window's class, and a
    // modal window of some other class is marked as answered but left open.
    void Answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // One window can be seen on several ticks before it is gone; without this check it would
        // be counted or recorded twice.
        if (!modal || m_answered.contains(modal))
            return;
        // Marked before whileShown and the click, because both can run further events and bring
        // the timer back here for the same window.
        m_answered << modal;
        if (whileShown)
            whileShown();
        if (auto* dialog = qobject_cast<VexaShareDialog*>(modal)) {
            ++shareDialogs;
            Click(dialog, confirm ? "btnShare" : "btnCancel");
        } else if (auto* mail = qobject_cast<VexaMailDialog*>(modal)) {
            ++mailDialogs;
            if (!confirm) {
                Click(mail, "btnCancel");
                return;
            }
            mail->findChild<QLineEdit*>(QStringLiteral("txtAddress"))->setText(address);
            Click(mail, "btnSend");
        } else if (auto* box = qobject_cast<BasicStyledMessageBox*>(modal)) {
            // The sign-in question is counted apart and not put into boxes, so the box counts the
            // tests expect leave it out. It is declined through reject() instead of a button.
            if (box->Title() == QLatin1String("Sign In")) {
                ++signInQuestions;
                box->reject();
                return;
            }
            boxes.push_back({box->Title(), box->Text()});
            // The shortened word matches both "Commercial" and "commercial". With usageButton 1 a
            // box holding it is answered with btnCancel, which stands for non-commercial here;
            // with 0 every box gets btnOk.
            Click(box, usageButton == 1 && box->Text().contains(QLatin1String("ommercial")) ? "btnCancel" : "btnOk");
        }
    }

    QTimer m_poll;
    // QPointer turns null when its window is deleted, so a later window that happens to get the
    // same address is not mistaken for one already answered.
    QList<QPointer<QWidget>> m_answered;
};

class ShareManagerInEngine : public socialtest::SocialEngineTest
{
protected:
    void SetUp() override
    {
        socialtest::SocialEngineTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function. Without this
        // check the peers and the manager would still be set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(sketchfab.Start());
        sketchfab.Install();
        ASSERT_TRUE(cloud.Start());
        cloud.Install();
        // State 1 counts as signed in for these tests. A test that needs nobody signed in sets 0
        // and has to put 1 back before it goes on to a share that needs a user.
        SignInGate::Instance().SetState(1);
        peer.Api().Script("POST", peer.GraphPath(QStringLiteral("me/photos")).toUtf8(), Json("{\"id\":\"P-1\"}"));
        // Tests count the meshFramed entries left in this folder, so remains of an earlier test
        // must not be there at the start.
        QDir(ShareManager::ShareFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(ShareManager::ShareFolder()));

        share = std::make_unique<ShareManager>();
        // A stored token lets the Sketchfab client share without signing in; removing it gives
        // each test the same start.
        QFile::remove(share->Sketchfab()->tokenFilePath());
        ShareModelSource source;
        source.isImportedModel = [this] { return imported; };
        // The number of calls, the file written and the returned result are controlled separately.
        // A test can thus have an export that returns false and leaves no file, and can tell a
        // refused share that never reached the export from one that failed in it.
        source.exportCommercialArchive = [this](const QString& path) {
            ++exports;
            if (exportWrites)
                WriteFile(path, "PK-commercial-archive");
            return exportSucceeds;
        };
        source.saveScanWithPedestal = [this](const QString& path) { return WriteObjModel(path); };
        // The path is kept so that a test can check later where the screenshot was put and that it
        // was deleted after the post.
        source.takeScreenshot = [this](const QString& path) {
            screenshots << path;
            QImage shot(64, 48, QImage::Format_RGB32);
            shot.fill(Qt::darkCyan);
            return shot.save(path, "JPG");
        };
        source.grabScreenshotImage = [] {
            auto image = std::make_unique<QImage>(32, 32, QImage::Format_RGB32);
            image->fill(Qt::darkRed);
            return image;
        };
        share->SetModelSource(source);
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp skipped or failed, so share may be null here.
        // The token file goes first because its path is asked from the manager, and the manager is
        // destroyed before the base class cleans up.
        if (socialtest::InChild()) {
            SignInGate::Instance().SetState(0);
            if (share)
                QFile::remove(share->Sketchfab()->tokenFilePath());
            share.reset();
        }
        socialtest::SocialEngineTest::TearDown();
    }

    static LoopbackWebServer::Response Json(const QByteArray& body)
    {
        return SketchfabPeer::Json(body);
    }

    // Returns void because ASSERT_TRUE needs it. A failed open ends only this helper, not the
    // calling test, though the test is still marked as failed. The file is flushed and closed when
    // it goes out of scope.
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A small textured OBJ as the scan's rebuild writes it.
    static bool WriteObjModel(const QString& objPath)
    {
        const QFileInfo info(objPath);
        // Only the last suffix is dropped, so "a.b.obj" gives "a.b". The texture and material
        // names are built from this base and refer to each other without a folder, so the three
        // files have to stay side by side.
        const QString base = info.completeBaseName();
        QImage texture(8, 8, QImage::Format_RGB32);
        texture.fill(Qt::yellow);
        if (!texture.save(info.absolutePath() + QLatin1Char('/') + base + QStringLiteral("_atlas.jpg")))
            return false;
        QFile mtl(info.absolutePath() + QLatin1Char('/') + base + QStringLiteral(".mtl"));
        QFile obj(objPath);
        if (!mtl.open(QIODevice::WriteOnly) || !obj.open(QIODevice::WriteOnly))
            return false;
        mtl.write("newmtl skin\nKd 1 1 1\nmap_Kd " + base.toUtf8() + "_atlas.jpg\n");
        // Four vertices and three triangles that share vertex 1, with texture coordinates. The
        // archive test later looks for exactly these 3 faces.
        obj.write("mtllib " + base.toUtf8() + ".mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                  "vt 0 0\nvt 1 0\nvt 0 1\nusemtl skin\nf 1/1 2/2 3/3\nf 1/1 3/3 4/2\nf 1/1 4/2 2/2\n");
        return true;
    }

    // Directories are listed along with files, so a leftover working folder is noticed as well as
    // a leftover zip.
    QStringList MeshFramedEntries() const
    {
        return QDir(ShareManager::ShareFolder())
            .entryList({QStringLiteral("*meshFramed*")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // Clicks and waits until the share has run and its last box is closed.
    void Run(void (ShareManager::*click)(), User& user, size_t boxes)
    {
        (share.get()->*click)();
        // A box is recorded while it is still open, so the box count alone does not mean the share
        // has ended; IsBusy covers the rest. More boxes than asked for also pass, and a failed
        // assertion leaves only Run, which is why the tests check the exact count before they
        // index into boxes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return user.boxes.size() >= boxes && !share->IsBusy(); }, 240000))
            << user.boxes.size();
        // Longer than two ticks of the User's timer, so an unexpected further box is still
        // recorded before the test counts.
        QTest::qWait(50);
    }

    SketchfabPeer sketchfab;
    CloudPeer cloud;
    std::unique_ptr<ShareManager> share;
    bool imported = false;
    bool exportSucceeds = true;
    bool exportWrites = true;
    int exports = 0;
    QStringList screenshots;
};

TEST_F(ShareManagerInEngine, CancelChangesNothing)
{
    User user;
    user.confirm = false;
    for (auto click : {&ShareManager::OnClickFacebook, &ShareManager::OnClickTwitter, &ShareManager::OnClickSketchfab,
                       &ShareManager::OnClickEmail}) {
        (share.get()->*click)();
        ASSERT_TRUE(QTest::qWaitFor([&] { return user.shareDialogs + user.mailDialogs > 0 && !share->IsBusy(); }, 60000));
        QTest::qWait(100);
    }
    // Facebook, Twitter and Sketchfab each open the share dialog and e-mail opens the mail dialog,
    // hence 3 and 1 from the four clicks.
    EXPECT_EQ(user.shareDialogs, 3);
    EXPECT_EQ(user.mailDialogs, 1);
    EXPECT_TRUE(user.boxes.empty());
    EXPECT_TRUE(screenshots.isEmpty());
    EXPECT_TRUE(MeshFramedEntries().isEmpty());
    EXPECT_TRUE(peer.Api().Requests().empty());
    EXPECT_TRUE(sketchfab.Api().Requests().empty());
}

TEST_F(ShareManagerInEngine, ScreenshotPostsArePublishedAndTheScreenshotGoes)
{
    // The user's own screenshot of that name is not touched.
    const QString own = FixedDataPaths::ScreenShots(QStringLiteral("model_preview.jpg"));
    QDir().mkpath(QFileInfo(own).absolutePath());
    WriteFile(own, "the user's picture");
    // Each network gets a new User, so boxes[0] belongs to the click just made and not to the
    // previous round.
    for (auto click : {&ShareManager::OnClickFacebook, &ShareManager::OnClickTwitter}) {
        User user;
        Run(click, user, 1);
        ASSERT_EQ(user.boxes.size(), 1u);
        EXPECT_NE(user.boxes[0].title, QStringLiteral("Publishing failed"));
        EXPECT_EQ(user.boxes[0].text, QStringLiteral("The post has been published"));
    }
    ASSERT_EQ(screenshots.size(), 2);
    // The share's screenshot has the same file name as the user's picture but must lie in another
    // folder, and it must be gone once the post is out.
    for (const QString& shot : screenshots) {
        EXPECT_FALSE(QFileInfo::exists(shot));
        EXPECT_NE(QFileInfo(shot).absoluteFilePath(), QFileInfo(own).absoluteFilePath());
        EXPECT_EQ(QFileInfo(shot).fileName(), QStringLiteral("model_preview.jpg"));
    }
    EXPECT_EQ(ApiRequests(QStringLiteral("POST"), peer.GraphPath(QStringLiteral("me/photos"))).size(), 1u);
    EXPECT_EQ(ApiRequests(QStringLiteral("POST"), QStringLiteral("/twitter/1.1/statuses/update.json")).size(), 1u);
    // Reading the content also catches a picture that was overwritten, which a mere existence
    // check would miss.
    QFile kept(own);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the user's picture"));
    kept.remove();
}

TEST_F(ShareManagerInEngine, NonCommercialModelIsPackedUploadedAndCleanedUp)
{
    User user;
    user.usageButton = 1;
    QByteArray sent;
    // The package is removed when the share ends, so its bytes can only be read during the upload.
    // The first matching progress signal takes the copy; later ones find sent filled and return at
    // once.
    QObject::connect(share->Sketchfab(), &SocialServiceApi::ProgressStatus, [&](QString label, float) {
        if (!sent.isEmpty() || label != QLatin1String("Uploading to Sketchfab"))
            return;
        for (const QString& name : MeshFramedEntries()) {
            if (name.endsWith(QLatin1String(".zip"))) {
                QFile file(ShareManager::ShareFolder() + QLatin1Char('/') + name);
                if (file.open(QIODevice::ReadOnly))
                    sent = file.readAll();
            }
        }
    });
    // Two boxes are expected: the usage question, then the result with the model's address.
    Run(&ShareManager::OnClickSketchfab, user, 2);
    ASSERT_EQ(user.boxes.size(), 2u);
    EXPECT_TRUE(user.boxes[0].text.contains(QLatin1String("ommercial")));
    EXPECT_TRUE(user.boxes[1].text.contains(sketchfab.ModelPage())) << user.boxes[1].text.toStdString();
    EXPECT_EQ(exports, 0);

    const auto uploads = SketchfabPeer::RequestsTo(sketchfab.Api(), "POST", SketchfabPeer::ModelsPath());
    ASSERT_EQ(uploads.size(), 1u);
    const auto parts = ParseForm(uploads[0]);
    // Six text fields and the model file, which comes last; that is why back() is the archive.
    ASSERT_EQ(parts.size(), 7u);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(parts.back().body, sent);
    EXPECT_TRUE(parts.back().disposition.contains("filename=\"meshFramed_")) << parts.back().disposition.constData();

    // The archive Sketchfab got is whole and its OBJ reads.
    const QString archive = QString::fromStdString(files.File("received.zip"));
    WriteFile(archive, parts.back().body);
    QProcess test;
    // The -t option makes unzip check every entry against its stored checksum. The tool has to be
    // on the PATH, otherwise waitForFinished returns false and the test stops here.
    test.start(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
    ASSERT_TRUE(test.waitForFinished(60000));
    EXPECT_EQ(test.exitCode(), 0) << test.readAll().constData();
    const QString unpacked = QString::fromStdString(files.Path()) + QStringLiteral("/unpacked");
    QProcess unzip;
    // With -o unzip overwrites without asking; a prompt would leave the process waiting for input.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-o"), archive, QStringLiteral("-d"), unpacked});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    const QStringList objs = QDir(unpacked).entryList({QStringLiteral("*.obj")}, QDir::Files);
    ASSERT_EQ(objs.size(), 1);
    // One material and one texture. Only the top folder is listed, so the archive must hold its
    // files without a subfolder, which also keeps the OBJ's references valid.
    EXPECT_EQ(QDir(unpacked).entryList({QStringLiteral("*.mtl"), QStringLiteral("*.jpg")}, QDir::Files).size(), 2);
    QProcess assimp;
    assimp.start(QStringLiteral("assimp"), {QStringLiteral("info"), unpacked + QLatin1Char('/') + objs[0]});
    ASSERT_TRUE(assimp.waitForFinished(120000));
    const QString info = QString::fromLocal8Bit(assimp.readAll());
    EXPECT_EQ(assimp.exitCode(), 0) << info.toStdString();
    // The 3 faces WriteObjModel wrote must come back from the unpacked file, so the geometry got
    // through packing and upload.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Faces:\\s+3")))) << info.toStdString();

    EXPECT_TRUE(MeshFramedEntries().isEmpty()) << MeshFramedEntries().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(screenshots.isEmpty());
}

// The blocks build on each other: imported stays true from the first one on, and exports keeps
// counting across them.
TEST_F(ShareManagerInEngine, CommercialRouteAndItsFailures)
{
    {
        // An imported model goes the commercial way without a question.
        imported = true;
        User user;
        Run(&ShareManager::OnClickSketchfab, user, 1);
        ASSERT_EQ(user.boxes.size(), 1u);
        EXPECT_TRUE(user.boxes[0].text.contains(sketchfab.ModelPage()));
        EXPECT_EQ(exports, 1);
        const auto uploads = SketchfabPeer::RequestsTo(sketchfab.Api(), "POST", SketchfabPeer::ModelsPath());
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(ParseForm(uploads[0]).back().body, QByteArray("PK-commercial-archive"));
        EXPECT_TRUE(MeshFramedEntries().isEmpty());
    }
    {
        // Nobody signed in, the sign-in declined.
        SignInGate::Instance().SetState(0);
        User user;
        Run(&ShareManager::OnClickSketchfab, user, 1);
        EXPECT_EQ(user.signInQuestions, 1);
        ASSERT_EQ(user.boxes.size(), 1u);
        EXPECT_EQ(user.boxes[0].title, QStringLiteral("Publishing failed"));
        EXPECT_EQ(user.boxes[0].text, QStringLiteral("Can't save model for commercial usage"));
        // Still 1 from the block before: the share was refused before it asked for an export.
        EXPECT_EQ(exports, 1);
        SignInGate::Instance().SetState(1);
    }
    {
        // The export failed and left nothing.
        exportSucceeds = false;
        exportWrites = false;
        User user;
        Run(&ShareManager::OnClickSketchfab, user, 1);
        ASSERT_EQ(user.boxes.size(), 1u);
        EXPECT_EQ(user.boxes[0].title, QStringLiteral("Publishing failed"));
        EXPECT_EQ(user.boxes[0].text, QStringLiteral("Can't create zip archive with model"));
    }
    {
        // Sketchfab took no model: its client's error is shown.
        exportSucceeds = exportWrites = true;
        // The reply is valid JSON but its uid is empty, so the upload itself goes through and the
        // client has to reject the answer.
        sketchfab.Api().Script("POST", SketchfabPeer::ModelsPath(), Json("{\"uid\":\"\"}"));
        User user;
        Run(&ShareManager::OnClickSketchfab, user, 1);
        ASSERT_EQ(user.boxes.size(), 1u);
        EXPECT_EQ(user.boxes[0].title, QStringLiteral("Publishing failed"));
        EXPECT_EQ(user.boxes[0].text, QStringLiteral("Sketchfab sent no model id"));
    }
    // The failed shares above must leave no archive behind either.
    EXPECT_TRUE(MeshFramedEntries().isEmpty());
}

// Sketchfab took the model but did not process it: the share says so, with
// the model's page as information, and is no "your model" success.
TEST_F(ShareManagerInEngine, AModelSketchfabDidNotProcessIsNotShownAsShared)
{
    // An imported model skips the usage question, so the single box of each case is the result.
    imported = true;
    // The case that stays PENDING is polled until the client gives up; a pause of 1 ms keeps that
    // short.
    share->Sketchfab()->SetPollPauseMs(1);
    LoopbackWebServer::Response busy = Json("{\"processing\":\"PENDING\"}");
    const struct
    {
        const char* what;
        LoopbackWebServer::Response status;
        const char* reason;
    } cases[] = {
        {"processing failed", Json("{\"processing\":\"FAILED\"}"), "Post-processing model failed"},
        {"processing never finished", busy, "can't wait until the model will be processed"},
    };
    // Takes the translated success message up to its "%1" placeholder. The shown text has the
    // address in that place, so searching for the whole template would never match and the check
    // below would prove nothing.
    const QString success = TranslatorMessage::Tr(QStringLiteral("#YourModelLink")).section(QStringLiteral("%1"), 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sketchfab.Api().Script("GET", SketchfabPeer::StatusPath(), c.status);
        User user;
        Run(&ShareManager::OnClickSketchfab, user, 1);
        ASSERT_EQ(user.boxes.size(), 1u);
        EXPECT_TRUE(user.boxes[0].text.startsWith(QString::fromLatin1(c.reason))) << user.boxes[0].text.toStdString();
        EXPECT_TRUE(user.boxes[0].text.contains(sketchfab.ModelPage())) << "the page, as information";
        EXPECT_FALSE(user.boxes[0].text.contains(success)) << user.boxes[0].text.toStdString();
    }
}

TEST_F(ShareManagerInEngine, EmptyClientErrorReadsUnknownError)
{
    // Twitter's status post refused without an error text of its own.
    peer.Api().Script("POST", QStringLiteral("/twitter/1.1/statuses/update.json").toUtf8(), Json("{}"));
    User user;
    Run(&ShareManager::OnClickTwitter, user, 1);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].title, QStringLiteral("Publishing failed"));
    // The client has no text to offer here, and the manager must not show an empty box.
    EXPECT_EQ(user.boxes[0].text, QStringLiteral("Unknown error"));
}

TEST_F(ShareManagerInEngine, MailNeedsACloudUserAndReachesTheCloud)
{
    {
        SignInGate::Instance().SetState(0);
        User user;
        // Called directly and not through Run, because no recorded box follows a declined sign-in
        // and Run would wait for one in vain. The checks right after it also show that the
        // question was answered before the slot returned.
        share->OnClickEmail();
        EXPECT_EQ(user.signInQuestions, 1);
        EXPECT_EQ(user.mailDialogs, 0);
        EXPECT_TRUE(cloud.RequestsTo("POST", "/api/mails/send").empty());
        SignInGate::Instance().SetState(1);
    }
    // The id has to be the one ScriptInfo is given below, since the model's status is scripted for
    // that user.
    auto user = std::make_shared<UserInfo>();
    user->id = QStringLiteral("user-7");
    user->jwt = QString::fromLatin1(kJwt);
    RegService::Instance().SetCurrentUser(user);
    // The replies follow the picture's way: a created project p-1 with an upload link, the status
    // "processed", the address of the finished image, then the mail itself. That image address
    // must turn up in the mail.
    cloud.ScriptFiles({CloudPeer::Json(201, R"({"data":{"id":"p-1","links":[")" + cloud.OpenStorageSession("picture").toUtf8() + "\"]}}")});
    cloud.ScriptInfo("user-7", "p-1", {CloudPeer::ModelStatus("processed")});
    cloud.ScriptDownload("p-1", {CloudPeer::Json(200, R"({"data":{"attributes":{"urls":["https://img.example/p-1.jpg"]}}})")});
    cloud.ScriptMail({CloudPeer::Json(200, "{}")});

    User answering;
    // A click while the mail runs does nothing.
    answering.whileShown = [this] { share->OnClickFacebook(); };
    share->OnClickEmail();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answering.boxes.empty() && !share->IsBusy(); }, 120000));
    // Gives a Facebook share wrongly started by the extra click time to open its dialog before
    // shareDialogs is checked.
    QTest::qWait(200);
    ASSERT_EQ(answering.boxes.size(), 1u);
    EXPECT_EQ(answering.boxes[0].text, QStringLiteral("Message was sent"));
    EXPECT_EQ(answering.shareDialogs, 0);
    const auto mails = cloud.RequestsTo("POST", "/api/mails/send");
    ASSERT_EQ(mails.size(), 1u);
    // The whole attributes object is compared, so a missing or additional field fails too.
    EXPECT_EQ(QJsonDocument::fromJson(mails[0].body).object().value("data").toObject().value("attributes").toObject(),
              (QJsonObject{{"imageUri", "https://img.example/p-1.jpg"}, {"sendTo", "friend@example.org"}}));
    EXPECT_GT(cloud.Storage().StoredSize("picture"), 0);
}

} // namespace
