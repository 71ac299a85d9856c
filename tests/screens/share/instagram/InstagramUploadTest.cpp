#include "tests/screens/share/instagram/InstagramFixture.h"

namespace instagramtest {
namespace {

using insta_api::InstagramApi;
using Response = InstagramPeer::Response;

// A client that has signed in already, as the posting service holds one.
class SignedInTest : public InstagramTest
{
protected:
    void SetUp() override
    {
        InstagramTest::SetUp();
        QueuedSpy finished(&api, &InstagramApi::SignalLoginFinished);
        api.SetCredentials(QStringLiteral("someone"), QStringLiteral("secret"), QString(), QString());
        api.Login();
        ASSERT_TRUE(Arrives(finished)) << api.ErrorText().toStdString();
    }

    QString Cover(const char* name = "cover.jpg") { return WriteFile(name, "\xff\xd8\xff\xe0 cover \xff\xd9"); }

    InstagramApi api;
};

TEST_F(SignedInTest, PhotoPostSendsTheFormThenConfiguresWithTheCookie)
{
    const QByteArray image = Binary(70000);
    const QString photo = WriteFile("my photo.jpg", image);
    QueuedSpy done(&api, &InstagramApi::SignalUploadPhotoFinished);
    QueuedSpy failed(&api, &InstagramApi::SignalFailed);
    ASSERT_TRUE(api.UploadPhoto(photo, QStringLiteral("A caption — with ünicode")));
    ASSERT_TRUE(Arrives(done)) << (failed.isEmpty() ? "" : failed.at(0).at(0).toString().toStdString());
    EXPECT_EQ(done.at(0).at(0).toString(), peer.WebHost() + QStringLiteral("/p/BqCode1"));
    EXPECT_EQ(api.MediaPath(), photo);

    const auto uploads = To("/upload/photo/");
    ASSERT_EQ(uploads.size(), 1u);
    // The cookie of the sign-in goes once, first of the client's headers.
    int cookies = 0;
    for (const QByteArray& line : uploads[0].headerLines)
        cookies += line.startsWith("Cookie:") ? 1 : 0;
    EXPECT_EQ(cookies, 1);
    EXPECT_EQ(uploads[0].headers.value("cookie"),
              "sessionid=S-1;Domain=.peer.test;ds_user_id=4017");
    const auto parts = velmoratest::ReadFormParts(uploads[0]);
    ASSERT_EQ(parts.size(), 5u);
    const QByteArray names[] = {"_uuid", "_csrftoken", "upload_id", "image_compression"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(parts[i].disposition, "form-data; name=\"" + names[i] + "\"");
    EXPECT_EQ(parts[1].body, "CSRF-1");
    EXPECT_EQ(parts[0].body, parts[2].body);
    EXPECT_EQ(parts[3].body, "{\"lib_name\":\"jt\",\"lib_version\":\"1.3.0\",\"quality\":\"100\"}");
    EXPECT_EQ(parts[4].disposition, "form-data; name=\"photo\"; filename=\"my photo.jpg\"");
    EXPECT_EQ(parts[4].contentType, "application/octet-stream");
    EXPECT_TRUE(parts[4].body == image);

    const auto configures = To("/media/configure/");
    ASSERT_EQ(configures.size(), 1u);
    EXPECT_FALSE(configures[0].target.contains("video=1"));
    const QJsonObject json = SignedJson(configures[0].body);
    EXPECT_EQ(json.value("media_folder").toString(), QStringLiteral("Instagram"));
    EXPECT_EQ(json.value("source_type").toString(), QStringLiteral("4"));
    EXPECT_EQ(json.value("_uid").toString(), QStringLiteral("4017"));
    EXPECT_EQ(json.value("upload_id").toString(), QString::fromUtf8(parts[2].body));
    EXPECT_EQ(json.value("caption").toString(), QStringLiteral("A caption — with ünicode"));
    EXPECT_EQ(json.value("device").toObject().value("android_version").toInt(), 18);
    EXPECT_EQ(json.value("device").toObject().value("model").toString(), QStringLiteral("EVA-L19"));
    QString error;
    const velmoratest::SignedForm form = velmoratest::ReadSignedForm(configures[0].body);
    EXPECT_EQ(form.signature, velmoratest::PythonHmacSha256Hex(form.json, InstagramPeer::kSigningKey, &error));
}

TEST_F(SignedInTest, VideoGoesToTheFourthUploadAddressWithItsJob)
{
    const QByteArray clip = Binary(300000);
    const QString video = WriteFile("clip.mp4", clip);
    QueuedSpy done(&api, &InstagramApi::SignalUploadVideoFinished);
    QueuedSpy failed(&api, &InstagramApi::SignalFailed);
    ASSERT_TRUE(api.UploadVideo(video, Cover("cover.JPG"), QStringLiteral("clip")));
    ASSERT_TRUE(Arrives(done)) << (failed.isEmpty() ? "" : failed.at(0).at(0).toString().toStdString());
    EXPECT_EQ(done.at(0).at(0).toString(), peer.WebHost() + QStringLiteral("/p/BqCode1"));

    const auto starts = To("/upload/video/");
    ASSERT_EQ(starts.size(), 1u);
    const auto startParts = velmoratest::ReadFormParts(starts[0]);
    ASSERT_EQ(startParts.size(), 4u);
    EXPECT_EQ(startParts[3].disposition, "form-data; name=\"media_type\"");
    EXPECT_EQ(startParts[3].body, "2");

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(peer.RequestsTo(InstagramPeer::UploadTargetPath(i)).empty());
    const auto data = peer.RequestsTo(InstagramPeer::UploadTargetPath(3));
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].headers.value("session-id"), startParts[0].body);
    EXPECT_EQ(data[0].headers.value("job"), "job-3");
    EXPECT_EQ(data[0].headers.value("content-disposition"), "attachment; filename=\"video.mp4\"");
    EXPECT_TRUE(data[0].body == clip);

    const auto configures = To("/media/configure/");
    ASSERT_EQ(configures.size(), 1u);
    EXPECT_TRUE(configures[0].target.endsWith("?video=1"));
    const QJsonObject json = SignedJson(configures[0].body);
    EXPECT_EQ(json.value("source_type").toString(), QStringLiteral("3"));
    EXPECT_EQ(json.value("length").toString(), QStringLiteral("0.00"));
    EXPECT_EQ(json.value("audio_muted").toString(), QStringLiteral("false"));
    EXPECT_EQ(json.value("video_result").toString(), QStringLiteral("deprecated"));
    EXPECT_EQ(To("/upload/photo/").size(), 1u);
}

TEST_F(SignedInTest, ThreeUploadAddressesAreNotEnough)
{
    peer.Server().Script("POST", InstagramPeer::Route("/upload/video/"), peer.UploadUrls(3));
    QueuedSpy failed(&api, &InstagramApi::SignalFailed);
    ASSERT_TRUE(api.UploadVideo(WriteFile("clip.mp4", "mp4"), Cover(), QString()));
    ASSERT_TRUE(Arrives(failed));
    EXPECT_EQ(api.ErrorCode(), InstagramApi::VideoUploadStartFailed);
    EXPECT_TRUE(failed.at(0).at(0).toString().startsWith(QStringLiteral("Initialization of the uploading failed\n")));
    EXPECT_TRUE(To("/media/configure/").empty());
}

TEST_F(SignedInTest, ConfigureIsRetriedUntilTheVideoIsTaken)
{
    const Response pending = InstagramPeer::Json("{\"media\":{\"code\":\"V1\"},\"status\":\"ok\"}");
    const Response taken = InstagramPeer::Json("{\"media\":{\"code\":\"V1\",\"taken_at\":1545000000},\"status\":\"ok\"}");
    peer.Server().Script("POST", InstagramPeer::Route("/media/configure/"), std::vector<Response>{pending, pending, taken});
    QueuedSpy done(&api, &InstagramApi::SignalUploadVideoFinished);
    ASSERT_TRUE(api.UploadVideo(WriteFile("clip.mp4", "mp4"), Cover(), QString()));
    ASSERT_TRUE(Arrives(done));
    EXPECT_EQ(done.at(0).at(0).toString(), peer.WebHost() + QStringLiteral("/p/V1"));
    EXPECT_EQ(To("/media/configure/").size(), 3u);
    EXPECT_EQ(api.ErrorCode(), InstagramApi::NoError);
    EXPECT_TRUE(api.ErrorText().isEmpty());
}

TEST_F(SignedInTest, SixPendingConfiguresFailTheVideo)
{
    peer.Server().Script("POST", InstagramPeer::Route("/media/configure/"),
                         InstagramPeer::Json("{\"message\":\"Transcode not finished yet.\",\"status\":\"ok\"}"));
    QueuedSpy failed(&api, &InstagramApi::SignalFailed);
    ASSERT_TRUE(api.UploadVideo(WriteFile("clip.mp4", "mp4"), Cover(), QString()));
    ASSERT_TRUE(Arrives(failed));
    EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("Configuring the video failed\nTranscode not finished yet."));
    EXPECT_EQ(To("/media/configure/").size(), 6u);
}

TEST_F(SignedInTest, APostWithoutMediaCodeHasAnEmptyLink)
{
    peer.Server().Script("POST", InstagramPeer::Route("/media/configure/"),
                         InstagramPeer::Json("{\"media\":{\"taken_at\":1},\"status\":\"ok\"}"));
    QueuedSpy done(&api, &InstagramApi::SignalUploadPhotoFinished);
    ASSERT_TRUE(api.UploadPhoto(WriteFile("p.jpg", "jpg"), QString()));
    ASSERT_TRUE(Arrives(done));
    EXPECT_TRUE(done.at(0).at(0).toString().isEmpty());
}

TEST_F(SignedInTest, RefusedStepsEndWithTheirErrors)
{
    struct Case
    {
        QByteArray route;
        int code;
    };
    const Case cases[] = {
        {InstagramPeer::UploadTargetPath(3), InstagramApi::VideoUploadFailed},
        {InstagramPeer::Route("/upload/photo/"), InstagramApi::PreviewUploadFailed},
    };
    for (const Case& c : cases) {
        peer.Server().Script("POST", c.route, InstagramPeer::Json("{\"message\":\"nope\",\"status\":\"fail\"}", 400));
        QueuedSpy failed(&api, &InstagramApi::SignalFailed);
        ASSERT_TRUE(api.UploadVideo(WriteFile("clip.mp4", "mp4"), Cover(), QString()));
        ASSERT_TRUE(Arrives(failed));
        EXPECT_EQ(api.ErrorCode(), c.code);
        EXPECT_TRUE(failed.at(0).at(0).toString().endsWith(QStringLiteral("\nnope")));
        peer.Server().Script("POST", c.route, InstagramPeer::Json("{\"status\":\"ok\"}"));
    }
}

TEST_F(InstagramTest, FilesAreCheckedBeforeAnythingStarts)
{
    InstagramApi api(QStringLiteral("someone"), QStringLiteral("secret"), QStringLiteral("CSRF-1"), QStringLiteral("4017"));
    const QString video = WriteFile("clip.mp4", "mp4");

    EXPECT_FALSE(api.UploadVideo(video, WriteFile("cover.PNG", "png"), QString()));
    EXPECT_EQ(api.ErrorCode(), InstagramApi::FormatNotSupported);
    EXPECT_EQ(api.ErrorText(), QStringLiteral("The given format isn't supported\nVideo preview format (png) not supported"));

    EXPECT_FALSE(api.UploadVideo(video, QString::fromStdString(folder.File("missing.jpg")), QString()));
    EXPECT_EQ(api.ErrorCode(), InstagramApi::PreviewMissing);
    EXPECT_FALSE(api.UploadVideo(QString::fromStdString(folder.File("missing.mp4")), WriteFile("c.JPG", "j"), QString()));
    EXPECT_EQ(api.ErrorCode(), InstagramApi::VideoUnreadable);
    EXPECT_FALSE(api.UploadPhoto(QString::fromStdString(folder.File("missing.jpg")), QString()));
    EXPECT_EQ(api.ErrorCode(), InstagramApi::ImageUnreadable);

    InstagramApi anonymous;
    EXPECT_FALSE(anonymous.UploadPhoto(video, QString()));
    EXPECT_EQ(anonymous.ErrorText(), QStringLiteral("Username or password is empty"));
    EXPECT_TRUE(peer.Server().Requests().empty());
}

TEST_F(InstagramTest, APostWithoutTokenSignsInFirstAndReportsARefusalAsSignInFailure)
{
    InstagramApi api(QStringLiteral("someone"), QStringLiteral("secret"), QString(), QStringLiteral("4017"));
    QueuedSpy done(&api, &InstagramApi::SignalUploadPhotoFinished);
    ASSERT_TRUE(api.UploadPhoto(WriteFile("p.jpg", "jpg"), QString()));
    ASSERT_TRUE(Arrives(done));
    EXPECT_EQ(To("/accounts/login/").size(), 1u);

    peer.Server().Script("POST", InstagramPeer::Route("/accounts/login/"),
                         InstagramPeer::Json("{\"message\":\"bad password\"}", 400));
    api.SetCredentials(QStringLiteral("someone"), QStringLiteral("secret"), QString(), QString());
    QueuedSpy loginFailed(&api, &InstagramApi::SignalLoginFailed);
    QueuedSpy failed(&api, &InstagramApi::SignalFailed);
    ASSERT_TRUE(api.UploadVideo(WriteFile("clip.mp4", "mp4"), WriteFile("c.jpeg", "j"), QString()));
    ASSERT_TRUE(Arrives(loginFailed));
    EXPECT_EQ(loginFailed.at(0).at(0).toString(), QStringLiteral("Login failed\nbad password"));
    // Signing in again joins the post's worker first: whatever it emitted
    // has arrived once the second refusal has.
    api.Login();
    ASSERT_TRUE(velmoratest::WaitUntil([&loginFailed] { return loginFailed.size() == 2; }));
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_TRUE(To("/upload/video/").empty());
}

} // namespace
} // namespace instagramtest
