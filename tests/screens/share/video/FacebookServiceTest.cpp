// Facebook video posting: backing out, a failed sign-in, the account
// chooser's rows, checks and pictures (offscreen, against the loopback
// Graph); and in a web-engine child on an Xvfb of its own the whole road
// against the loopback Facebook: sign-in, accounts, the clip made from a
// turntable video and posted to each chosen account, read back by ffprobe.
#include "screens/share/SocialEndpoints.h"
#include "screens/share/video/ChooseFbAccount.h"
#include "screens/share/video/FacebookService.h"
#include "screens/share/video/FbAccountWgt.h"
#include "screens/share/video/VexaVideoShare.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "tests/screens/share/support/SocialEngineTest.h"
#include "tests/screens/share/video/VideoShareFixture.h"
#include "tests/support/WaitUntil.h"
#include "tests/video/processing/TurntableFixtures.h"
#include "tests/widgets/support/ScreenGrab.h"
#include "video/processing/clips/VideoGenerator.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

using screentest::DialogScript;
using screentest::ScriptedBoxes;
using velmoratest::LoopbackWebServer;
using velmoratest::SocialPeer;
using namespace videosharetest;

// Builds a scripted answer with the content type of the Graph's replies; the body is sent as
// given, so a test can also pass an error object with a status such as 400.
LoopbackWebServer::Response Json(int status, const QByteArray& body)
{
    LoopbackWebServer::Response response;
    response.status = status;
    response.body = body;
    response.contentType = "application/json";
    return response;
}

// The picture is 140 by 100, twice the 70 by 50 the account rows show. A cover of exactly 70 by 50
// therefore tells that a picture has arrived and was scaled.
LoopbackWebServer::Response Png(QColor colour)
{
    QImage image(140, 100, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes into bytes and has to be open before the image is saved through it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    LoopbackWebServer::Response response;
    response.status = 200;
    response.body = bytes;
    response.contentType = "image/png";
    return response;
}

// The Graph answers each account's picture address with a PNG on the peer.
void ScriptPicture(SocialPeer& peer, const QString& id, QColor colour)
{
    // Two requests lead to a picture: the Graph path returns JSON with an address, and that
    // address returns the image. Both are scripted from the same id.
    const QString picture = QStringLiteral("/pictures/") + id + QStringLiteral(".png");
    peer.Api().Script("GET", peer.GraphPath(id + QStringLiteral("/picture")).toUtf8(),
                      Json(200, "{\"data\":{\"url\":\"" + peer.Api().Url(picture).toUtf8() + "\"}}"));
    peer.Api().Script("GET", picture.toUtf8(), Png(colour));
}

// Returns a step that fills in the description dialog and accepts it. With a file name in shot it
// also saves a picture of the filled dialog first.
DialogScript::Step DescribeAndPost(const QString& title, const QString& description, int seconds,
                                   const char* shot = nullptr)
{
    // Everything is captured by value because the step runs long after this function has returned.
    // For shot that copies the pointer alone, so callers pass string literals.
    return [=](QWidget* widget) {
        // The cast is unchecked; the step may be used only in a script made for "VexaVideoShare".
        auto* dialog = static_cast<VexaVideoShare*>(widget);
        dialog->TitleEdit()->setText(title);
        dialog->DescriptionEdit()->setText(description);
        dialog->DurationSpin()->setValue(seconds);
        if (shot) {
            // Lets the new texts be painted before the screen is grabbed.
            QCoreApplication::processEvents();
            EXPECT_TRUE(velmoratest::SaveScreenshot(velmoratest::GrabWidgetFromScreen(*dialog),
                                                    QStringLiteral(VELMORA_TEST_OUTPUT_DIR), QLatin1String(shot)));
        }
        dialog->OkButton()->click();
    };
}

// The tests that need no web page. They are skipped in the child, the opposite of
// SocialEngineTest, and run without a signed-in cloud user, which the failed sign-in below depends
// on.
class FacebookVideoOffline : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    void SetUp() override
    {
        if (socialtest::InChild())
            GTEST_SKIP() << "runs in the launcher, without a cloud user";
        ASSERT_TRUE(peer.Start());
        peer.Install();
    }

    SocialPeer peer;
};

TEST_F(FacebookVideoOffline, BackingOutOfTheDescriptionStartsNothing)
{
    FacebookService service;
    QSignalSpy finished(&service, &FacebookService::SignalFinished);
    QSignalSpy failed(&service, &FacebookService::SignalFailed);
    QString proposed;
    int duration = 0;
    // The step runs while Start is waiting in the dialog, so both values are filled by the time
    // Start returns and can be compared afterwards.
    DialogScript description("VexaVideoShare", {[&](QWidget* widget) {
                                 auto* dialog = static_cast<VexaVideoShare*>(widget);
                                 proposed = dialog->GetTitle();
                                 duration = dialog->GetDuration();
                                 dialog->CancelButton()->click();
                             }});
    EXPECT_FALSE(service.Start(QStringLiteral("Session 7"), QStringLiteral("/nonexistent.mp4")));
    EXPECT_EQ(proposed, QStringLiteral("Session 7"));
    EXPECT_EQ(duration, 12);
    // Gives a queued signal the chance to arrive before the count is taken.
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count() + failed.count(), 0);
    // The generator is not created until the user has gone through with the dialogs.
    EXPECT_EQ(service.Generator(), nullptr);
}

TEST_F(FacebookVideoOffline, AFailedSignInShowsItsErrorAndAsksAgain)
{
    // Before any cloud sign-in the relay cannot sign the user in.
    const auto boxes = ScriptedBoxes::Install();
    FacebookService service;
    QSignalSpy failed(&service, &FacebookService::SignalFailed);
    // The first step posts and runs into the failed sign-in, after which the dialog opens again.
    // The second step rejects it, which ends Start with false.
    DialogScript description("VexaVideoShare",
                             {DescribeAndPost(QStringLiteral("T"), QStringLiteral("D"), 5), Reject()});
    EXPECT_FALSE(service.Start(QStringLiteral("T"), QStringLiteral("/nonexistent.mp4")));
    EXPECT_EQ(description.StepsRun(), 2);
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], TranslatorError::Tr(QStringLiteral("Authorization required")));
    // The error was already shown in a box, so it is not reported a second time through the
    // signal.
    EXPECT_EQ(failed.count(), 0);
    EXPECT_TRUE(peer.Api().Requests().empty());
}

TEST_F(FacebookVideoOffline, TheChooserChecksTheFirstAccountAndWantsOne)
{
    const auto boxes = ScriptedBoxes::Install();
    ChooseFbAccount chooser;
    // The values are the id, the name, the access token and the picture address, which is left
    // empty here.
    chooser.SetAccounts({{QStringLiteral("me"), QStringLiteral("Ann"), QStringLiteral("T-1"), QString()}});
    ASSERT_EQ(chooser.Rows().size(), 1u);
    EXPECT_TRUE(chooser.Rows()[0]->IsChecked());
    // exec() blocks, so the clicks are posted beforehand and run once its event loop has started.
    // The first Ok, with nothing checked, must bring up the box and leave the chooser open; the
    // second one closes it.
    QTimer::singleShot(0, &chooser, [&] {
        chooser.Rows()[0]->SetChecked(false);
        chooser.OkButton()->click();
        EXPECT_TRUE(chooser.isVisible()) << "kept open";
        chooser.Rows()[0]->SetChecked(true);
        chooser.OkButton()->click();
    });
    ASSERT_EQ(chooser.exec(), QDialog::Accepted);
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], QStringLiteral("Please choose at least one account"));
    const QList<FacebookAccount> chosen = chooser.ChosenAccounts();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].id, QStringLiteral("me"));
    EXPECT_EQ(chosen[0].name, QStringLiteral("Ann"));
    // The token has to survive the choice, since each post is made with the token of its own
    // account.
    EXPECT_EQ(chosen[0].accessToken, QStringLiteral("T-1"));
}

TEST_F(FacebookVideoOffline, SevenAccountsScrollAndShowThePeersPictures)
{
    QList<FacebookAccount> accounts;
    for (int i = 0; i < 7; ++i) {
        const QString id = QStringLiteral("PAGE-%1").arg(i);
        accounts.append({id, QStringLiteral("Page %1").arg(i), QStringLiteral("PT-%1").arg(i), QString()});
        // Rows 0 to 5 get a picture in a colour of their own, with red rising from 0 to 100; row 6
        // is scripted separately below.
        if (i < 6)
            ScriptPicture(peer, id, QColor(20 * i, 100, 200));
    }
    // The last one's picture address leads nowhere: its placeholder stays.
    peer.Api().Script("GET", peer.GraphPath(QStringLiteral("PAGE-6/picture")).toUtf8(),
                      Json(200, "{\"data\":{\"url\":\"" + peer.Api().Url(QStringLiteral("/pictures/gone.png")).toUtf8() +
                                    "\"}}"));
    peer.Api().Script("GET", "/pictures/gone.png", Json(404, "{}"));
    ChooseFbAccount chooser;
    chooser.SetAccounts(accounts);
    ASSERT_EQ(chooser.Rows().size(), 7u);
    EXPECT_TRUE(chooser.Rows()[0]->IsChecked());
    // Preselection stops at the first row, whatever the number of accounts.
    for (size_t i = 1; i < 7; ++i)
        EXPECT_FALSE(chooser.Rows()[i]->IsChecked());
    chooser.show();
    // The pictures arrive while the later addresses are still asked for,
    // so each row is watched through what it shows.
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        // Row 6 is left out on purpose, as its picture does not come and the wait would run into
        // its limit.
        for (size_t i = 0; i < 6; ++i)
            if (chooser.Rows()[i]->Cover()->pixmap(Qt::ReturnByValue).size() != QSize(70, 50))
                return false;
        return true;
    }));
    // Makes sure the last picture was really asked for; otherwise the placeholder could remain
    // just because its turn had not come yet.
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        return !velmoratest::SocialPeer::RequestsTo(peer.Api(), "GET", "/pictures/gone.png").empty();
    }));
    QCoreApplication::processEvents();
    EXPECT_NE(chooser.Rows()[6]->Cover()->pixmap(Qt::ReturnByValue).size(), QSize(70, 50));
    // Not stretched to seven rows: the list scrolls.
    EXPECT_LT(chooser.RowsContainer()->minimumHeight(), chooser.Rows()[0]->height() * 7);
    // Lets the layout settle, so the scroll bar's range is up to date when it is read.
    QCoreApplication::processEvents();
    // A maximum above 0 means the rows are taller than the visible part.
    EXPECT_GT(chooser.ScrollArea()->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(SaveShot(&chooser, "facebook_accounts_seven.png"));
}

// ---- the road in the web engine

// The log hub's progress reports while a post uploads (the hub's listeners
// stay for the process: this one records only while switched on).
struct PostProgress
{
    // Guards both Values() and Recording(). Those two return bare references and take no lock, so
    // they are to be used only with this mutex held, as Listen, Record and Taken do.
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<float>& Values()
    {
        static std::vector<float> values;
        return values;
    }
    static bool& Recording()
    {
        static bool recording = false;
        return recording;
    }
    static void Listen(float fraction, const char*)
    {
        // The flag is tested and the value stored under one lock, so nothing is added any more
        // once Record(false) has returned.
        std::lock_guard<std::mutex> lock(Mutex());
        if (Recording())
            Values().push_back(fraction);
    }
    // Switches recording without clearing: values from an earlier recording stay in the list, and
    // another test that records would have to empty it first.
    static void Record(bool on)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Recording() = on;
    }
    static std::vector<float> Taken()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        // Copied while the lock is held, so the caller can go through the values even if further
        // reports come in.
        return Values();
    }
};

TEST(FacebookVideoRoad, RunsInAWebEngineChild)
{
    // The tests of FacebookVideoInEngine skip themselves in this process and do their work in the
    // child. There a skipped test counts as a failure, so they cannot drop out unnoticed.
    socialtest::ExpectChildTestsPassed(QStringLiteral("FacebookVideoInEngine.*"));
}

class FacebookVideoInEngine : public socialtest::SocialEngineTest
{
protected:
    void SetUp() override
    {
        SocialEngineTest::SetUp();
        // A skip or failed assertion in the base leaves only the base's SetUp. Without this check
        // the lines below would go on with a peer that was not started.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(LoadBuiltInDefaults());
        // The user and one page make two accounts. The user keeps the id "me" in the later paths,
        // not the "10" from this reply, which is why the picture and the post are scripted under
        // "me".
        peer.Api().Script("GET", peer.GraphPath(QStringLiteral("me")).toUtf8(),
                          Json(200, "{\"name\":\"Ann\",\"id\":\"10\"}"));
        peer.Api().Script("GET", peer.GraphPath(QStringLiteral("me/accounts")).toUtf8(),
                          Json(200, "{\"data\":[{\"id\":\"PAGE-1\",\"name\":\"Turn Page\","
                                    "\"access_token\":\"PAGE-TOKEN\"}]}"));
        ScriptPicture(peer, QStringLiteral("me"), QColor(200, 60, 60));
        ScriptPicture(peer, QStringLiteral("PAGE-1"), QColor(60, 160, 60));
        source = QString::fromStdString(turntable_fixture::ClipPath("turn.mp4"));
    }

    // Checks every account, waits for the pictures, optionally saves the
    // chooser's picture, then Ok.
    static DialogScript::Step ChooseAll(const char* shot = nullptr)
    {
        return [shot](QWidget* widget) {
            auto* chooser = static_cast<ChooseFbAccount*>(widget);
            EXPECT_EQ(chooser->Rows().size(), 2u);
            // The chooser preselects only the first account, so the rest have to be checked by
            // hand.
            for (const auto& row : chooser->Rows())
                row->SetChecked(true);
            if (shot) {
                // Both pictures have arrived once neither row shows the placeholder.
                EXPECT_TRUE(velmoratest::WaitUntil([chooser] {
                    // Waiting here keeps the event loop running inside the open dialog, which is
                    // what lets the pictures load.
                    for (const auto& row : chooser->Rows())
                        if (row->Cover()->pixmap(Qt::ReturnByValue).size() != QSize(70, 50))
                            return false;
                    return true;
                }));
                EXPECT_TRUE(velmoratest::SaveScreenshot(velmoratest::GrabWidgetFromScreen(*chooser),
                                                        QStringLiteral(VELMORA_TEST_OUTPUT_DIR),
                                                        QLatin1String(shot)));
            }
            // Last, because the choice is taken with this click.
            chooser->OkButton()->click();
        };
    }

    QString source;
};

TEST_F(FacebookVideoInEngine, TheClipGoesToEveryChosenAccountAndIsThenDeleted)
{
    peer.Api().Script("POST", peer.VideoPath(QStringLiteral("me/videos")).toUtf8(), Json(200, "{\"id\":\"V-1\"}"));
    peer.Api().Script("POST", peer.VideoPath(QStringLiteral("PAGE-1/videos")).toUtf8(), Json(200, "{\"id\":\"V-2\"}"));
    FacebookService service;
    QSignalSpy finished(&service, &FacebookService::SignalFinished);
    QSignalSpy failed(&service, &FacebookService::SignalFailed);
    QSignalSpy started(&service, &FacebookService::SignalUploadStarted);
    // A listener cannot be taken back, so the static registers it once per process even if the
    // test is repeated. The comma expression just yields true.
    static const bool listening = (LogHub::AddProgressListener(&PostProgress::Listen), true);
    ASSERT_TRUE(listening);
    // From the upload's start on, the reports are recorded.
    QObject::connect(&service, &FacebookService::SignalUploadStarted, [] { PostProgress::Record(true); });
    // The second step of each script is for the second Start below; it stays unused if the clip is
    // already finished by then.
    DialogScript description("VexaVideoShare",
                             {DescribeAndPost(QStringLiteral("Turn post"), QStringLiteral("A turn"), 3,
                                              "facebook_video_description.png"),
                              DescribeAndPost(QStringLiteral("Again"), QStringLiteral("Again"), 3)});
    DialogScript chooser("ChooseFbAccount", {ChooseAll("facebook_accounts.png"), ChooseAll()});
    // Returns when the dialogs and the sign-in are over and the clip is being made. Making the
    // clip and uploading it go on in the event loop, so results come through the signals.
    ASSERT_TRUE(service.Start(QStringLiteral("Session"), source));
    EXPECT_EQ(started.count(), 0) << "the dialogs and the sign-in are no upload yet";
    ASSERT_NE(service.Generator(), nullptr);
    EXPECT_EQ(service.Title(), QStringLiteral("Turn post"));
    EXPECT_FLOAT_EQ(service.Duration(), 3.0f);

    // A second post while the clip is made is refused by the generator.
    if (service.Generator()->IsStarted()) {
        // Start again returns true although nothing new is made: it reports that the dialogs were
        // completed, and the refusal has already come through SignalFailed when it returns.
        ASSERT_TRUE(service.Start(QStringLiteral("Session"), source));
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed[0][0].toString(),
                  QStringLiteral("Video generation error. ") +
                      TranslatorError::Tr(QStringLiteral("Video generator has already started")));
    }
    // Covers the making of the clip and both uploads, hence the long wait.
    ASSERT_TRUE(WaitLong([&] { return finished.count() > 0; }));
    PostProgress::Record(false);
    EXPECT_EQ(finished[0][0].toString(), QStringLiteral("The posts have been published"));
    // Once for the whole post, not once per account, and the refused second post adds none.
    EXPECT_EQ(started.count(), 1);
    // Two accounts, each upload from 0 to 1 again: the post's progress only grows.
    const std::vector<float> progress = PostProgress::Taken();
    ASSERT_FALSE(progress.empty());
    // If each account reported its own 0 to 1, the list would run up to 1.0 and fall back to 0.0
    // at the second one, and this check would fail. Equal neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << ::testing::PrintToString(progress);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);

    const auto me = ApiRequests(QStringLiteral("POST"), peer.VideoPath(QStringLiteral("me/videos")));
    const auto page = ApiRequests(QStringLiteral("POST"), peer.VideoPath(QStringLiteral("PAGE-1/videos")));
    ASSERT_EQ(me.size(), 1u);
    ASSERT_EQ(page.size(), 1u);
    // The user's post carries the token from the sign-in, the page's post the one listed for it in
    // me/accounts. Mixing them up would post in the wrong name.
    EXPECT_EQ(velmoratest::QueryValue(me[0].target, QStringLiteral("access_token")), QStringLiteral("FB-TOKEN"));
    EXPECT_EQ(velmoratest::QueryValue(page[0].target, QStringLiteral("access_token")), QStringLiteral("PAGE-TOKEN"));
    const auto meParts = velmoratest::ParseForm(me[0]);
    const auto pageParts = velmoratest::ParseForm(page[0]);
    ASSERT_FALSE(meParts.empty());
    ASSERT_FALSE(pageParts.empty());
    // The clip is made once and the same bytes go to both accounts, so examining one copy below is
    // enough.
    EXPECT_EQ(meParts[0].body, pageParts[0].body);
    const QString received = QString::fromStdString(files.File("received.mp4"));
    {
        // The inner block closes the file, so everything is on disk before the frames are counted.
        QFile file(received);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(meParts[0].body);
    }
    // Three seconds were entered in the dialog, so at 30 frames per second, for instance, 90
    // frames are expected, however long the source is.
    EXPECT_EQ(FrameCountOf(received), int(Settings::FacebookVideo().Fps * 3.0f));
    EXPECT_FALSE(CodecOf(received).empty());
    // Only this post's clip goes; the session's video stays.
    EXPECT_FALSE(QFileInfo::exists(service.Generator()->OutputPath()));
    EXPECT_TRUE(QFileInfo::exists(source));
}

TEST_F(FacebookVideoInEngine, ARefusedPostSaysWhichFailedAndWhy)
{
    peer.Api().Script("POST", peer.VideoPath(QStringLiteral("me/videos")).toUtf8(), Json(200, "{\"id\":\"V-1\"}"));
    // One account accepts and the other refuses. The post as a whole then counts as failed, and
    // the text has to carry the Graph's own message.
    peer.Api().Script("POST", peer.VideoPath(QStringLiteral("PAGE-1/videos")).toUtf8(),
                      Json(400, "{\"error\":{\"message\":\"Pages may not post this\"}}"));
    FacebookService service;
    QSignalSpy finished(&service, &FacebookService::SignalFinished);
    QSignalSpy failed(&service, &FacebookService::SignalFailed);
    DialogScript description("VexaVideoShare", {DescribeAndPost(QStringLiteral("T"), QStringLiteral("D"), 3)});
    DialogScript chooser("ChooseFbAccount", {ChooseAll()});
    ASSERT_TRUE(service.Start(QStringLiteral("Session"), source));
    // Waits for either signal, so an unexpected success ends the wait at once and fails the next
    // line instead of running into the time limit.
    ASSERT_TRUE(WaitLong([&] { return failed.count() + finished.count() > 0; }));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(finished.count(), 0);
    const QString text = failed[0][0].toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Uploading video to some account(s) failed\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Pages may not post this"))) << text.toStdString();
    // The clip made for the post is removed after a failure as well.
    EXPECT_FALSE(QFileInfo::exists(service.Generator()->OutputPath()));
}

TEST_F(FacebookVideoInEngine, AMissingVideoEndsAfterTheChoice)
{
    FacebookService service;
    QSignalSpy failed(&service, &FacebookService::SignalFailed);
    DialogScript description("VexaVideoShare", {DescribeAndPost(QStringLiteral("T"), QStringLiteral("D"), 3)});
    DialogScript chooser("ChooseFbAccount", {ChooseAll()});
    // The missing file is noticed only after the sign-in and the choice, so Start still returns
    // true. The failure is reported before it returns, which is why no wait follows.
    ASSERT_TRUE(service.Start(QStringLiteral("Session"), QString::fromStdString(files.File("gone.mp4"))));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].toString(), QStringLiteral("Can't generate video. Video data isn't available."));
    EXPECT_EQ(chooser.StepsRun(), 1);
    // An empty name leaves just the start of the video paths, which works as a prefix and would
    // find a post to either account.
    EXPECT_TRUE(ApiRequests(QStringLiteral("POST"), peer.VideoPath(QString())).empty());
}

} // namespace
