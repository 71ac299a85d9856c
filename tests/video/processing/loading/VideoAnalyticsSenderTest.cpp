/*
 * Sends reports through the process-wide error-event client to a local server and checks the JSON
 * that arrives. The fixture starts the server, then gives the client its address; each test calls
 * Send and picks up the outcome with NextEvent, which takes requests in arrival order. Some tests
 * compare tags and extras as whole objects, so an added field fails there too. Two tests also
 * replace Qt's message handler, which is global, and put the default back before they check
 * anything.
 */
#include "video/processing/loading/VideoAnalyticsSender.h"

#include "Sources/Utils/Raven/Raven.h"
#include "tests/Sources/Utils/Raven/SentryLoopback.h"
#include "tests/support/WaitUntil.h"
#include "tests/video/processing/loading/LoadingFixtures.h"
#include "video/engine/IVideo.h"
#include "video/engine/VideoInfoImp.h"
#include "video/ffmpeg/VideoLoading.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkProxy>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// Qt can call a message handler from any thread, so the recorded lines need a lock.
QMutex g_debugMutex;
QStringList g_debugLines;

void RecordDebug(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg)
        return;
    QMutexLocker lock(&g_debugMutex);
    g_debugLines.append(text);
}

// Events go through the process-wide error-event client, configured with an
// address on the loopback server as the settings would configure it.
class VideoAnalyticsSenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keeps a configured proxy from taking the loopback requests.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        m_server = std::make_unique<velmoratest::LoopbackHttpServer>();
        ASSERT_TRUE(m_server->Start());
        ASSERT_TRUE(Raven::Instance()->Initialize(velmoratest::LoopbackDsn(*m_server)));
    }
    void TearDown() override
    {
        // The client outlives the test, so it is initialised anew before the server it was given
        // goes.
        Raven::Instance()->Initialize(QString());
        m_server.reset();
    }

    // The next event the server receives.
    QJsonObject NextEvent()
    {
        // m_seen counts the requests already read: at 2, this waits for a third and reads index 2.
        // After a timeout it stays put and an empty object is returned, so the caller's
        // comparisons fail instead of indexing past the end.
        const size_t wanted = m_seen + 1;
        if (!velmoratest::WaitUntil([&] { return m_server->Requests().size() >= wanted; }))
            return {};
        return QJsonDocument::fromJson(m_server->Requests()[m_seen++].body).object();
    }

    std::unique_ptr<velmoratest::LoopbackHttpServer> m_server;
    size_t m_seen = 0;
};

TEST_F(VideoAnalyticsSenderTest, LevelMessageAndCulpritFollowTheOutcome)
{
    struct Case
    {
        bool success;
        int kind;
        const char* level;
        const char* message;
        // The source line named in the culprit; edits that shift the sender's code mean updating
        // 69 and 88 below.
        int line;
    };
    // The kind changes the text of a failure only: 2 speaks of processing, while 1 and 0 both
    // speak of import.
    const Case cases[] = {
        {true, 1, "info", "Video Was Imported", 69},
        {true, 2, "info", "Video Was Imported", 69},
        {false, 1, "warning", "Error. Video Import Failed", 88},
        {false, 2, "warning", "Error. Video processing Failed", 88},
        {false, 0, "warning", "Error. Video Import Failed", 88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + std::string(" ") + std::to_string(c.kind));
        revidovuz::VideoAnalyticsSender::Send(c.success, "mp4", 10, false, nullptr, c.kind);
        const QJsonObject event = NextEvent();
        EXPECT_EQ(event["level"].toString(), c.level);
        EXPECT_EQ(event["message"].toString(), c.message);
        EXPECT_EQ(event["culprit"].toString(),
                  QStringLiteral("video/processing/loading/VideoAnalyticsSender.cpp in "
                                 "revidovuz::VideoAnalyticsSender::Send at %1")
                      .arg(c.line));
    }
}

TEST_F(VideoAnalyticsSenderTest, WithoutInformationOnlyTheFileIsDescribed)
{
    {
        QMutexLocker lock(&g_debugMutex);
        g_debugLines.clear();
    }
    // The category must be enabled and the handler installed before Send, or its debug lines are
    // not recorded.
    QLoggingCategory::setFilterRules(QStringLiteral("revidovuz.video.analytics.debug=true"));
    qInstallMessageHandler(&RecordDebug);
    revidovuz::VideoAnalyticsSender::Send(false, "mov", 1234, true, nullptr, 1);
    qInstallMessageHandler(nullptr);
    QLoggingCategory::setFilterRules(QString());
    const QJsonObject event = NextEvent();
    EXPECT_EQ(event["tags"].toObject(), (QJsonObject{{"FileExtension", "mov"}, {"BatchMode", true}}));
    // The size of 1234 is not reported either: without stream information this flag is the only
    // extra.
    EXPECT_EQ(event["extra"].toObject(), (QJsonObject{{"VideoInfoEmpty", true}}));
    // Where asked for, both objects also go to the debug output, after the
    // success flag.
    QMutexLocker lock(&g_debugMutex);
    // Fatal, so that the indexing below cannot run past the end.
    ASSERT_GE(g_debugLines.size(), 3);
    EXPECT_EQ(g_debugLines[0], "false");
    EXPECT_EQ(g_debugLines[1], "{\"VideoInfoEmpty\":true}");
    // QJsonObject keeps its keys sorted, so BatchMode comes before FileExtension whatever the
    // order of insertion.
    EXPECT_EQ(g_debugLines[2], "{\"BatchMode\":true,\"FileExtension\":\"mov\"}");
}

// The file's metadata (here where and with what it was filmed) reaches the
// error-report service but no console unless its debug output is asked for.
TEST_F(VideoAnalyticsSenderTest, NothingOfTheFileReachesTheConsoleByDefault)
{
    vvideo::VideoInfoImp info;
    info.width = 64;
    info.height = 48;
    info.metadata = {{"location", "+48.8582+002.2945/"}, {"com.apple.quicktime.model", "Alice's phone"}};
    std::vector<QString> everything;
    // A lambda converts to a plain handler pointer only without captures, so it reaches the local
    // vector through this static. Unlike RecordDebug it keeps messages of every type.
    static std::vector<QString>* sink = nullptr;
    sink = &everything;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { sink->push_back(text); });
    revidovuz::VideoAnalyticsSender::Send(true, "mov", 10, false, &info, 1);
    qInstallMessageHandler(nullptr);
    sink = nullptr;
    for (const QString& line : everything)
        EXPECT_FALSE(line.contains(QStringLiteral("48.8582")) || line.contains(QStringLiteral("Alice")))
            << line.toStdString();
    // Shows that the metadata was sent, so the console's silence is not for want of data.
    EXPECT_TRUE(NextEvent()["extra"].toObject().contains(QStringLiteral("location")));
}

TEST_F(VideoAnalyticsSenderTest, TheStreamIsDescribedWithNormalisedNames)
{
    vvideo::VideoInfoImp info;
    info.width = 1920;
    info.height = 1080;
    // Differs from the width of 1920, hence DisplaySizeIsDifferent below.
    info.displayWidth = 1440;
    info.displayHeight = 1080;
    info.rotationAngle = -90.5;
    info.frameCount = 301;
    // 301 frames of 1001/30000 s last 10.0433667 s, cut to whole microseconds.
    info.durationUs = 10043366;
    info.frameRateNum = 30000;
    info.frameRateDen = 1001;
    info.bitRate = 8000000;
    // The first four values are joined as 1-1-1-1; the fifth does not appear in the tag.
    info.colorDescription = {1, 1, 1, 1, 0};
    info.formatKind = 1;
    info.pixelFormat = 0;
    info.pixelFormatName = "YUV420P";
    // Expected trimmed and in lower case, while the empty profile name becomes orbq_unknown.
    info.codecName = " H264 ";
    info.profileName = "";
    // Metadata values keep their spaces and case; only an empty value or an empty key is replaced.
    info.metadata = {{"format_title", "  Take 7 "}, {"video_handler_name", ""}, {"", "Orphan"}};
    // Five billion bytes do not fit in 32 bits, so a size narrowed on the way would show.
    revidovuz::VideoAnalyticsSender::Send(true, "mp4", 5000000000LL, false, &info, 1);
    const QJsonObject event = NextEvent();
    const QJsonObject tags{{"FileExtension", "mp4"},
                           {"BatchMode", false},
                           {"SourceWidth", 1920},
                           {"SourceHeight", 1080},
                           {"DisplayWidth", 1440},
                           {"DisplayHeight", 1080},
                           {"DisplaySizeIsDifferent", true},
                           {"Rotation", -90.5},
                           {"ColorString", "1-1-1-1"},
                           {"PixelFormat", 1},
                           {"RawPixelFormat", 0},
                           {"PixelFormatName", "yuv420p"},
                           {"CodecName", "h264"},
                           {"Profile", "orbq_unknown"},
                           {"Valid", true},
                           {"Framerate", "30000 : 1001"}};
    EXPECT_EQ(event["tags"].toObject(), tags);
    const QJsonObject extra{{"FramesCount", 301},
                            {"DurationMicroseconds", 10043366},
                            {"Bitrate", 8000000},
                            {"SizeInBytes", 5000000000LL},
                            {"format_title", "  Take 7 "},
                            {"video_handler_name", "orbq_unknown"},
                            {"orbq_unknown", "Orphan"}};
    EXPECT_EQ(event["extra"].toObject(), extra);
}

TEST_F(VideoAnalyticsSenderTest, AClipsTitleIsSentAsWritten)
{
    const std::string path = loadingfixtures::Path("titled.mp4");
    const vvideo::SharedVideo video = vvideo::CreateVideo();
    // A failed load ends the test here, before the video's information is used.
    ASSERT_TRUE(video->Load(nullptr, loadingfixtures::OpenFile(path), 0, false));
    // The temporary shared pointer from GetInfo lives until the full expression ends, so the raw
    // pointer is valid throughout Send.
    revidovuz::VideoAnalyticsSender::Send(true, "mp4", 1, false, video->GetInfo().get(), 1);
    const QJsonObject extra = NextEvent()["extra"].toObject();
    EXPECT_EQ(extra["format_title"].toString().toStdString(), loadingfixtures::Title());
    // The clip is a stream copy of h264.mp4, 25 fps for 2 s, hence 50 frames.
    EXPECT_EQ(extra["FramesCount"].toInt(), 50);
}

} // namespace
