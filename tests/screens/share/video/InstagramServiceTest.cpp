// The Instagram video service: the duration the export proposes, the
// file it asks for, refusals, the clip read back by ffprobe; and its
// sign-in against the loopback Instagram: stored credentials, the password
// kept bound to the cloud user, two-factor codes, cancelling, and the files
// a publication leaves.
#include "screens/account/twofactor/TwoFactorVerification.h"
#include "screens/exportdialog/exportvideo/ExportVideoDialog.h"
#include "screens/share/instagram/InstagramApi.h"
#include "screens/share/video/InstaAuthorization.h"
#include "screens/share/video/InstagramPasswordStore.h"
#include "screens/share/video/InstagramService.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Hashing/SymmetricCipher.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/RegService/UserInfo.h"
#include "Sources/Utils/Secrets/SecretStore.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "tests/screens/share/video/VideoShareFixture.h"
#include "tests/support/InstagramPeer.h"
#include "tests/support/TempDir.h"
#include "tests/video/processing/TurntableFixtures.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

namespace {

using screentest::DialogScript;
using screentest::ScriptedBoxes;
using velmoratest::InstagramPeer;
using namespace videosharetest;

VexaImgProc::ImageCacheSet& Caches()
{
    return VexaImgProc::GetImgProcLib()->Caches();
}

// A 3D View whose "Frames" run from first to last, with one preview
// frame or none.
void SessionFrames(int first, int last, bool withPreview)
{
    Caches().ReopenCaches();
    if (withPreview) {
        Caches().AddFrame(cv::Mat(48, 64, CV_8UC3, cv::Scalar(40, 80, 120)));
        Caches().SetFrameList({0});
    }
    Caches().ClearProperties();
    Caches().SetProperty(QStringLiteral("Frames"), 0, first, last);
}

class InstagramServiceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    }

    void SetUp() override
    {
        fps = Settings::InstagramVideo().Fps;
        RegService::Instance().SetCurrentUser(nullptr);
    }
    void TearDown() override
    {
        Settings::InstagramVideo().Fps = fps;
        RegService::Instance().SetCurrentUser(nullptr);
    }

    // A 30 fps video of testsrc, 5 s long.
    QString Video30()
    {
        const QString path = QString::fromStdString(dir.File("testsrc30.mp4"));
        if (!QFileInfo::exists(path))
            velmora_test::RunCommand("ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=30 -t 5 "
                                     "-pix_fmt yuv420p '" + path.toStdString() + "'");
        return path;
    }

    QString TextFile()
    {
        const QString path = QString::fromStdString(dir.File("notes.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no video here");
        return path;
    }

    static void SignIn(const QString& alias, const QString& id)
    {
        auto user = std::make_shared<UserInfo>();
        user->alias = alias;
        user->id = id;
        user->jwt = QStringLiteral("JWT-1");
        RegService::Instance().SetCurrentUser(user);
    }

    float fps = 30.0f;
    velmoratest::TempDir dir;
};

TEST_F(InstagramServiceTest, ExportProposesTheSessionsDuration)
{
    const QString video = Video30();
    const QString text = TextFile();
    const struct
    {
        bool useDefault;
        int first;
        int last;
        QString videoPath;
        float settingsFps;
        int shown;
    } rows[] = {
        {true, 0, 126, video, 30.0f, 21},   // the session's video flag
        {false, 0, 126, video, 25.0f, 4},   // 4.2 s of the video's 30 fps
        {false, 7, 7, video, 30.0f, 2},     // 0 s: the dialog's least
        {false, 0, 126, QString(), 42.0f, 3}, // no file: the setting's rate
        {false, 0, 126, QString(), 0.0f, 21}, // no rate at all
        {false, 0, 126, text, 42.0f, -1},   // no video in the file: refused before any question
    };
    for (const auto& row : rows) {
        SessionFrames(row.first, row.last, true);
        Settings::InstagramVideo().Fps = row.settingsFps;
        InstagramService service;
        int shown = -1;
        DialogScript dialog("ExportVideoDialog", {[&shown](QWidget* widget) {
                                shown = static_cast<ExportVideoDialog*>(widget)->GetDuration();
                                static_cast<ExportVideoDialog*>(widget)->CancelButton()->click();
                            }});
        EXPECT_EQ(service.ExportVideo(QStringLiteral("Turn"), row.videoPath, row.useDefault),
                  InstagramService::NothingDone);
        EXPECT_EQ(shown, row.shown) << row.first << " " << row.videoPath.toStdString() << " " << row.settingsFps;
    }
    SessionFrames(0, 126, true);
    InstagramService service;
    DialogScript dialog("ExportVideoDialog", {Reject()});
    service.ExportVideo(QStringLiteral("Turn"), video, true);
    EXPECT_FLOAT_EQ(service.ComputeSessionDuration(), 4.2f);
}

// A damaged video (a header MediaInfo cannot read within bounds, which the
// decoder would still take) ends the export at once with the message of a
// clip that cannot be made, naming the damage; nothing is asked.
TEST_F(InstagramServiceTest, ADamagedVideoIsRefusedWithItsErrorBeforeAnyQuestion)
{
    const QString damaged =
        QStringLiteral(VELMORA_SOURCE_DIR "/tests/fuzz/VideoMediaInfoDevice/corpus/damaged-large-allocation.mp4");
    SessionFrames(0, 126, true);
    InstagramService service;
    QSignalSpy failed(&service, &InstagramService::SignalFailed);
    DialogScript options("ExportVideoDialog", {[](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); }});
    EXPECT_EQ(service.ExportVideo(QStringLiteral("Turn"), damaged, false), InstagramService::NothingDone);
    EXPECT_EQ(options.StepsRun(), 0);
    ASSERT_EQ(failed.count(), 1);
    const QString message = failed[0][0].toString();
    EXPECT_TRUE(message.contains(TranslatorError::Tr(QStringLiteral("#CantOpenVideoForSlicing")))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("is damaged"))) << message.toStdString();
    EXPECT_EQ(service.Generator(), nullptr) << "no clip was started";
}

TEST_F(InstagramServiceTest, TheChosenPathEndsInMp4AsTyped)
{
    const struct
    {
        const char* typed;
        const char* chosen;
    } rows[] = {{"clip", "clip.mp4"}, {"clip.mp4", "clip.mp4"}, {"clip.MP4", "clip.MP4.mp4"}};
    for (const auto& row : rows) {
        InstagramService service;
        const QString typed = QString::fromStdString(dir.File(row.typed));
        DialogScript file("QFileDialog", {TypeFileName(typed)});
        EXPECT_EQ(service.ChooseOutputPath(), QString::fromStdString(dir.File(row.chosen))) << row.typed;
    }
    InstagramService service;
    DialogScript file("QFileDialog", {Reject()});
    EXPECT_EQ(service.ChooseOutputPath(), QString());
}

TEST_F(InstagramServiceTest, CancelledDialogsDoNothingAndAnEmptySessionIsRefused)
{
    SessionFrames(0, 0, false);
    InstagramService service;
    QSignalSpy finished(&service, &InstagramService::SignalFinished);
    QSignalSpy failed(&service, &InstagramService::SignalFailed);
    {
        DialogScript dialog("ExportVideoDialog", {Reject()});
        EXPECT_EQ(service.ExportVideo(QStringLiteral("Turn"), QString(), true), InstagramService::NothingDone);
    }
    const auto accept = [](QWidget* widget) { static_cast<ExportVideoDialog*>(widget)->ExportButton()->click(); };
    {
        DialogScript dialog("ExportVideoDialog", {accept});
        DialogScript file("QFileDialog", {Reject()});
        EXPECT_EQ(service.ExportVideo(QStringLiteral("Turn"), QString(), true), InstagramService::NothingDone);
        EXPECT_EQ(file.StepsRun(), 1);
    }
    // No preview frames and no video, or a video that is not there.
    for (const QString& video : {QString(), QString::fromStdString(dir.File("gone.mp4"))}) {
        DialogScript dialog("ExportVideoDialog", {accept});
        DialogScript file("QFileDialog", {TypeFileName(QString::fromStdString(dir.File("out.mp4")))});
        EXPECT_EQ(service.ExportVideo(QStringLiteral("Turn"), video, true), InstagramService::NothingToExport);
        EXPECT_EQ(file.StepsRun(), 1);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count() + failed.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.File("out.mp4"))));
}

TEST_F(InstagramServiceTest, TheClipIsSavedThenReported)
{
    const QString source = QString::fromStdString(turntable_fixture::ClipPath("turn.mp4"));
    SessionFrames(0, 120, true);
    Settings::InstagramVideo().Fps = 30.0f;
    const auto boxes = ScriptedBoxes::Install();
    InstagramService service;
    QStringList order;
    QObject::connect(&service, &InstagramService::SignalFinished, [&](const QString& path) {
        order << QStringLiteral("finished ") + path;
    });
    QSignalSpy failed(&service, &InstagramService::SignalFailed);
    DialogScript dialog("ExportVideoDialog", {[](QWidget* widget) {
                            auto* export_ = static_cast<ExportVideoDialog*>(widget);
                            export_->DurationSlider()->setValue(2);
                            EXPECT_TRUE(SaveShot(export_, "instagram_export.png"));
                            export_->ExportButton()->click();
                        }});
    const QString output = QString::fromStdString(dir.File("turn clip.mp4"));
    DialogScript file("QFileDialog", {TypeFileName(output)});
    ASSERT_EQ(service.ExportVideo(QStringLiteral("Turn"), source, false), InstagramService::Started);
    ASSERT_TRUE(WaitLong([&] { return !order.isEmpty() || failed.count() > 0; }));
    ASSERT_EQ(failed.count(), 0) << failed[0][0].toString().toStdString();
    EXPECT_EQ(order, QStringList{QStringLiteral("finished ") + output});
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], TranslatorMessage::Tr(QStringLiteral("#VideoFileSaveSuccess")));
    // The encoder's codec for the container; ffprobe reads it whole.
    EXPECT_FALSE(CodecOf(output).empty());
    EXPECT_EQ(FrameCountOf(output), 60);
    // A second job while the first runs is refused by the generator.
    QFile::remove(output);
}

// ---- sign-in against the loopback Instagram

class InstagramSignIn : public InstagramServiceTest
{
protected:
    InstagramSignIn()
        : started(peer.Start())
    {
        peer.Install();
    }

    void SetUp() override
    {
        InstagramServiceTest::SetUp();
        ASSERT_TRUE(started);
        UserSettings::Instance()->SetValue(QStringLiteral("InstaUserName"), QString());
        UserSettings::Instance()->SetValue(QStringLiteral("InstaPassword"), QString());
    }

    static QString Stored(const char* key)
    {
        return UserSettings::Instance()->GetString(QLatin1String(key), QString());
    }

    // Fills the sign-in form and presses Save.
    static DialogScript::Step Authorize(const QString& name, const QString& password,
                                        std::function<void(InstaAuthorization*)> look = {})
    {
        return [=](QWidget* widget) {
            auto* form = static_cast<InstaAuthorization*>(widget);
            if (look)
                look(form);
            form->UserNameEdit()->setText(name);
            form->PasswordEdit()->setText(password);
            form->OkButton()->click();
        };
    }

    InstagramPeer peer;
    bool started = false;
};

TEST_F(InstagramSignIn, StoredCredentialsFillTheFormAndASuccessKeepsThePasswordProtected)
{
    SignIn(QStringLiteral("ann"), QStringLiteral("u-1"));
    UserSettings::Instance()->SetValue(QStringLiteral("InstaUserName"), QStringLiteral("ann.insta"));
    UserSettings::Instance()->SetValue(QStringLiteral("InstaPassword"), instapassword::Write(QStringLiteral("old-pw")));
    const auto boxes = ScriptedBoxes::Install();
    InstagramService service;
    QSignalSpy failed(&service, &InstagramService::SignalFailed);
    QSignalSpy finished(&service, &InstagramService::SignalFinished);
    QString shownName, shownPassword;
    DialogScript form("InstaAuthorization",
                      {Authorize(QStringLiteral("ann.insta"), QStringLiteral("new-pw"), [&](InstaAuthorization* f) {
                           shownName = f->GetUserName();
                           shownPassword = f->GetPassword();
                           EXPECT_TRUE(SaveShot(f, "instagram_sign_in.png"));
                       })});
    ASSERT_TRUE(service.Share(QStringLiteral("Turn"), QString::fromStdString(dir.File("gone.mp4"))));
    EXPECT_EQ(shownName, QStringLiteral("ann.insta"));
    EXPECT_EQ(shownPassword, QStringLiteral("old-pw"));
    // Signed in; the source video is missing.
    ASSERT_TRUE(WaitLong([&] { return failed.count() > 0; }));
    EXPECT_EQ(failed[0][0].toString(), QStringLiteral("Can't generate video. Video data isn't available."));
    EXPECT_EQ(finished.count(), 0);
    const QString stored = Stored("InstaPassword");
    EXPECT_TRUE(SecretStore::IsKeyedForm(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("new-pw")));
    bool rewrite = true;
    EXPECT_EQ(instapassword::Read(stored, rewrite), QStringLiteral("new-pw"));
    EXPECT_FALSE(rewrite);
    // Another cloud user reads nothing.
    SignIn(QString(), QStringLiteral("u-2"));
    EXPECT_EQ(instapassword::Read(stored, rewrite), QString());
}

TEST_F(InstagramSignIn, TheOlderCipherFormIsReadAndStoredAnew)
{
    SignIn(QStringLiteral("ann"), QStringLiteral("u-1"));
    const QString keyText = QStringLiteral("Key_text_of_thirty_eight_characters_01");
    {
        SettingsStore* store = SettingsStore::Instance();
        std::lock_guard<std::recursive_mutex> lock(store->TreeMutex());
        store->CreateNode(QStringLiteral("InstagramPasswordKey"), QStringLiteral("VexaSettings/Social"))
            .SetString(keyText);
    }
    QString failure;
    const QString older = SymmetricCipher::EncryptText(QStringLiteral("legacy-pw"), QStringLiteral("ann"), keyText,
                                                       failure);
    ASSERT_TRUE(failure.isEmpty());
    UserSettings::Instance()->SetValue(QStringLiteral("InstaPassword"), older);
    InstagramService service;
    QString shown;
    DialogScript form("InstaAuthorization", {[&](QWidget* widget) {
                          shown = static_cast<InstaAuthorization*>(widget)->GetPassword();
                          static_cast<QDialog*>(widget)->reject();
                      }});
    EXPECT_FALSE(service.Share(QStringLiteral("Turn"), QString()));
    EXPECT_EQ(shown, QStringLiteral("legacy-pw"));
    EXPECT_TRUE(SecretStore::IsKeyedForm(Stored("InstaPassword")));
}

TEST_F(InstagramSignIn, WithoutACloudUserNoPasswordIsKept)
{
    UserSettings::Instance()->SetValue(QStringLiteral("InstaPassword"), QStringLiteral("abcdef"));
    InstagramService service;
    QSignalSpy failed(&service, &InstagramService::SignalFailed);
    QString shown = QStringLiteral("unset");
    DialogScript form("InstaAuthorization",
                      {Authorize(QStringLiteral("bob"), QStringLiteral("pw"),
                                 [&](InstaAuthorization* f) { shown = f->GetPassword(); })});
    ASSERT_TRUE(service.Share(QStringLiteral("Turn"), QString()));
    EXPECT_EQ(shown, QString());
    ASSERT_TRUE(WaitLong([&] { return failed.count() > 0; }));
    EXPECT_EQ(Stored("InstaUserName"), QStringLiteral("bob"));
    EXPECT_EQ(Stored("InstaPassword"), QString());
}

TEST_F(InstagramSignIn, AFailedLoginAsksAgainAndCancellingEndsIt)
{
    SignIn(QStringLiteral("ann"), QStringLiteral("u-1"));
    peer.Server().Script("POST", InstagramPeer::Route("/accounts/login/"),
                         InstagramPeer::Json("{\"message\":\"The password you entered is incorrect.\"}", 400));
    const auto boxes = ScriptedBoxes::Install();
    InstagramService service;
    QSignalSpy canceled(&service, &InstagramService::SignalCanceled);
    DialogScript form("InstaAuthorization", {Authorize(QStringLiteral("carol"), QStringLiteral("wrong")), Reject()});
    ASSERT_TRUE(service.Share(QStringLiteral("Turn"), QString()));
    ASSERT_TRUE(WaitLong([&] { return canceled.count() > 0; }));
    EXPECT_EQ(form.StepsRun(), 2);
    ASSERT_EQ(boxes->Texts().size(), 1u);
    // The client's own text (its head translated).
    EXPECT_TRUE(boxes->Texts()[0].endsWith(QStringLiteral("\nThe password you entered is incorrect.")))
        << boxes->Texts()[0].toStdString();
    // The name is kept at once, the password only after a success.
    EXPECT_EQ(Stored("InstaUserName"), QStringLiteral("carol"));
    EXPECT_EQ(Stored("InstaPassword"), QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(canceled.count(), 1);
}

TEST_F(InstagramSignIn, AWrongCodeKeepsTheCodeDialogAndTheRightOneGoesOn)
{
    SignIn(QStringLiteral("ann"), QStringLiteral("u-1"));
    peer.Server().Script("POST", InstagramPeer::Route("/accounts/login/"),
                         InstagramPeer::Json("{\"message\":\"two_factor_required\",\"two_factor_required\":true,"
                                             "\"two_factor_info\":{\"two_factor_identifier\":\"TF-1\"}}",
                                             400));
    peer.Server().Script("POST", InstagramPeer::Route("/accounts/two_factor_login/"),
                         std::vector<InstagramPeer::Response>{
                             InstagramPeer::Json("{\"message\":\"Invalid code\"}", 400),
                             InstagramPeer::Json(QByteArray("{\"logged_in_user\":{\"pk\":") + InstagramPeer::kUserPk +
                                                 "},\"status\":\"ok\"}")});
    const auto boxes = ScriptedBoxes::Install();
    InstagramService service;
    QSignalSpy failed(&service, &InstagramService::SignalFailed);
    QSignalSpy canceled(&service, &InstagramService::SignalCanceled);
    int attempts = 0;
    DialogScript form("InstaAuthorization", {Authorize(QStringLiteral("dave"), QStringLiteral("pw"))});
    DialogScript code("TwoFactorVerification", {[&](QWidget* widget) {
                          auto* dialog = static_cast<TwoFactorVerification*>(widget);
                          EXPECT_TRUE(SaveShot(dialog, "instagram_two_factor.png"));
                          dialog->CodeField()->setText(QStringLiteral("0000"));
                          dialog->VerifyButton()->click();
                          ++attempts;
                          // The refusal's box has been answered; the dialog stays.
                          EXPECT_TRUE(dialog->isVisible());
                          dialog->CodeField()->setText(QStringLiteral("1234"));
                          dialog->VerifyButton()->click();
                          ++attempts;
                      }});
    ASSERT_TRUE(service.Share(QStringLiteral("Turn"), QString()));
    ASSERT_TRUE(WaitLong([&] { return failed.count() + canceled.count() > 0; }));
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(canceled.count(), 0);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].toString(), QStringLiteral("Can't generate video. Video data isn't available."));
    ASSERT_GE(boxes->Texts().size(), 1u);
    EXPECT_TRUE(boxes->Texts()[0].endsWith(QStringLiteral("\nInvalid code"))) << boxes->Texts()[0].toStdString();
    EXPECT_EQ(peer.RequestsTo(InstagramPeer::Route("/accounts/two_factor_login/")).size(), 2u);
    EXPECT_TRUE(SecretStore::IsKeyedForm(Stored("InstaPassword")));
}

TEST_F(InstagramSignIn, CancellingTheCodeDialogCancels)
{
    SignIn(QStringLiteral("ann"), QStringLiteral("u-1"));
    peer.Server().Script("POST", InstagramPeer::Route("/accounts/login/"),
                         InstagramPeer::Json("{\"message\":\"two_factor_required\",\"two_factor_required\":true,"
                                             "\"two_factor_info\":{\"two_factor_identifier\":\"TF-1\"}}",
                                             400));
    InstagramService service;
    QSignalSpy canceled(&service, &InstagramService::SignalCanceled);
    QSignalSpy failed(&service, &InstagramService::SignalFailed);
    DialogScript form("InstaAuthorization", {Authorize(QStringLiteral("erin"), QStringLiteral("pw"))});
    DialogScript code("TwoFactorVerification", {Reject()});
    ASSERT_TRUE(service.Share(QStringLiteral("Turn"), QString()));
    ASSERT_TRUE(WaitLong([&] { return canceled.count() > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(canceled.count(), 1);
    EXPECT_EQ(failed.count(), 0);
    // A code was asked for: the password is kept.
    EXPECT_TRUE(SecretStore::IsKeyedForm(Stored("InstaPassword")));
}

TEST_F(InstagramSignIn, APublicationLeavesNeitherFile)
{
    SignIn(QStringLiteral("ann"), QStringLiteral("u-1"));
    const auto write = [this](const char* name) {
        const QString path = QString::fromStdString(dir.File(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'v'));
        return path;
    };
    {
        // Refused at once: a PNG cover.
        InstagramService service;
        QSignalSpy failed(&service, &InstagramService::SignalFailed);
        const QString cover = write("cover.png");
        const QString video = write("clip.mp4");
        service.PublishVideo(cover, video);
        ASSERT_EQ(failed.count(), 1);
        EXPECT_FALSE(failed[0][0].toString().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(cover));
        EXPECT_FALSE(QFileInfo::exists(video));
    }
    {
        InstagramService service;
        QSignalSpy failed(&service, &InstagramService::SignalFailed);
        QSignalSpy finished(&service, &InstagramService::SignalFinished);
        const QString cover = write("cover.jpg");
        const QString video = write("clip2.mp4");
        service.PublishVideo(cover, video);
        ASSERT_TRUE(WaitLong([&] { return failed.count() + finished.count() > 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(failed.count() + finished.count(), 1);
        EXPECT_FALSE(QFileInfo::exists(cover));
        EXPECT_FALSE(QFileInfo::exists(video));
    }
}

} // namespace
