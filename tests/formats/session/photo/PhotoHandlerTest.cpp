/*
 * Tests the photo session handler from the outside, with real videos, containers and engine state
 * from the fixture. The handler passes its temporary folder to the session it creates, and without
 * a session its operations fail or give defaults. Videos have to be set before their settings,
 * since the number of records must match. Production tracking hears of imports, saves and the end
 * through hooks that belong to the whole process, so they are removed after each test.
 */
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "formats/session/photo/ProductionTracking.h"
#include "Sources/Utils/FileLocks/VexaLockFile.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "tests/formats/session/photo/PhotoFixture.h"

#include <QStringList>

using namespace orbsession;
using phototest::PhotoFixture;

namespace {

class PhotoHandler : public PhotoFixture
{
protected:
    void TearDown() override
    {
        // The hooks capture variables of the test by reference, so they must be replaced before
        // another test can trigger them.
        tracking::Install({});
        PhotoFixture::TearDown();
    }
};

TEST_F(PhotoHandler, WithoutASessionEveryOperationGivesItsDefault)
{
    Photo3DSessionHandler handler(m_tempFolder);
    EXPECT_EQ(handler.Load("x.vxm", {}), kSessionLoadFailed);
    EXPECT_EQ(handler.LoadFromContainer(nullptr, {}), kSessionLoadFailed);
    EXPECT_FALSE(handler.Save("x.vxm", {}));
    EXPECT_FALSE(handler.SaveAs("x.vxm", {}));
    EXPECT_FALSE(handler.ReloadDefaultSettings());
    // The handler was given a folder, yet reports none: the answer comes from the session.
    EXPECT_FALSE(handler.GetTempFolder());
    EXPECT_EQ(handler.GetBackgroundFillColor(), (Rgba{{255, 255, 255, 255}}));
    EXPECT_DOUBLE_EQ(handler.GetViewTime(), -1.0);
    EXPECT_DOUBLE_EQ(handler.GetARSessionData().scaling, 1.0);
    EXPECT_DOUBLE_EQ(handler.GetARSessionData().autoRotationTime, -1.0);
    EXPECT_FALSE(handler.HasARSessionData());
    EXPECT_EQ(handler.GetCropAspectRatioFlag(), 0);
    EXPECT_EQ(handler.Get3DViewParams().startFrame, 0);
    // The video is real, so the refusal can only come from the missing session.
    EXPECT_FALSE(handler.SetVideos({OpenVideo(MakeVideo("none.mkv"))}));
    EXPECT_FALSE(handler.SetVideoSettings({{}}));
    EXPECT_EQ(handler.GetVideoCount(), 0u);
    EXPECT_FALSE(handler.HasImages());
    EXPECT_FALSE(handler.GetThumbnail());
    // Setters without a session are ignored, and the flag below still reads 0.
    handler.SetBackgroundFillColor({{1, 2, 3, 4}});
    handler.SetCropAspectRatioFlag(2);
    EXPECT_EQ(handler.GetCropAspectRatioFlag(), 0);
}

TEST_F(PhotoHandler, SessionFilesAreRefusedAndCreateKeepsTheFirstSession)
{
    Photo3DSessionHandler handler(m_tempFolder);
    EXPECT_EQ(handler.LoadSession(nullptr), kSessionLoadFailed);
    EXPECT_FALSE(handler.SaveSession(nullptr));
    handler.CreateSession();
    const auto first = handler.GetSession();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetTempFolder(), m_tempFolder);
    auto lock = std::make_shared<lockfile::VexaLockFile>(QString::fromStdString(Path("held.vxm")));
    // A lock offered while a session exists is not taken, so the handler still has none
    // afterwards.
    handler.CreateSessionWithLock(lock);
    EXPECT_EQ(handler.GetSession(), first);
    EXPECT_FALSE(handler.GetLockFile());
    // The load fails with a session as well, so the first failure was not only due to its absence.
    EXPECT_EQ(handler.LoadSession(nullptr), kSessionLoadFailed);

    handler.CloseSession();
    EXPECT_FALSE(handler.GetSession());
    EXPECT_TRUE(handler.GetSessionPath().isEmpty());
    EXPECT_FALSE(handler.IsSessionSaved());
    handler.CreateSessionWithLock(lock);
    // The test still holds the first session, so its address cannot be reused and the comparison
    // really proves a new object.
    EXPECT_NE(handler.GetSession(), first);
    EXPECT_EQ(handler.GetLockFile(), lock);
}

TEST_F(PhotoHandler, VideosReportToTrackingAndSettingsMustMatchTheVideos)
{
    QStringList events;
    // The hooks in order: import, save, finish, and the source of the SKU that the session reports
    // after its videos are set.
    tracking::Install({[&](const QString& path) { events << "import " + path; },
                       [&](const QString& path) { events << "save " + path; }, [&] { events << "finish"; },
                       [] { return QStringLiteral("TRACKED"); }});
    const std::string video = MakeVideo("tracked.mkv");
    {
        // The scope ends the handler before the events are counted, so whatever it reports on
        // destruction is included.
        Photo3DSessionHandler handler(m_tempFolder);
        handler.CreateSession();
        const auto stream = OpenVideo(video);
        ASSERT_TRUE(handler.SetVideos({stream, OpenVideo(video)}));
        EXPECT_EQ(handler.GetSessionSku(), QStringLiteral("TRACKED"));
        // Two videos have the indexes 0 and 1, so 2 is past the end and gives null.
        EXPECT_FALSE(handler.GetVideo(2));
        EXPECT_EQ(handler.GetVideo(0), stream);

        struct Case
        {
            size_t records;
            bool accepted;
        };
        // With two videos, one record is too few and three are too many. Each attempt stores its
        // own count as the last frame index, so the 2 read back afterwards identifies the accepted
        // set.
        for (const Case& row : {Case{1, false}, Case{3, false}, Case{2, true}}) {
            std::vector<vexaformat::VideoFrameInfo> infos(row.records);
            infos[0].lastFrameIndex = static_cast<int64_t>(row.records);
            EXPECT_EQ(handler.SetVideoSettings(infos), row.accepted) << row.records;
        }
        EXPECT_EQ(handler.GetVideoSettings()[0].lastFrameIndex, 2);
        // An empty path fails before anything is reported, so the one save event comes from
        // SaveAs.
        EXPECT_FALSE(handler.Save(std::string(), {}));
        EXPECT_TRUE(handler.SaveAs(Path("tracked.vxm"), {}));
        handler.ReleaseSessionData();
        EXPECT_EQ(handler.GetVideoCount(), 0u);
        EXPECT_FALSE(handler.GetTempFolder());
    }
    // Two videos set in one call count as one import, and the finish is reported once although the
    // data was released before the handler went away.
    ASSERT_EQ(events.size(), 3);
    // The stream is a temporary copy whose name the test does not choose, so just the start is
    // compared.
    EXPECT_TRUE(events[0].startsWith("import "));
    EXPECT_EQ(events[1], QString::fromStdString("save " + Path("tracked.vxm")));
    EXPECT_EQ(events[2], QStringLiteral("finish"));
}

TEST_F(PhotoHandler, ReloadDefaultSettingsReadsTheSessionsContainer)
{
    // No videos are set here, so the two engine frames are the pictures at hand for the save.
    FillEngine(2);
    Photo3DSessionHandler handler(m_tempFolder);
    handler.CreateSession();
    const std::string path = Path("settings.vxm");
    ASSERT_TRUE(VexaImgProc::GetImgProcLib()->ApplyParameters(R"({"cropaspectratio":1,"filter":{}})", "[]"));
    ASSERT_TRUE(handler.SaveAs(path, {}));
    handler.SetSessionPath(QString::fromStdString(path));
    // Clears the engine's parameters, so the 1 read below can only have come from the saved
    // container.
    VexaImgProc::GetImgProcLib()->ApplyParameters("{}", "[]");
    ASSERT_TRUE(handler.ReloadDefaultSettings());
    EXPECT_EQ(handler.GetCropAspectRatioFlag(), 1);
    // Reloading finds its container through the session path, so a path without a file makes it
    // fail.
    handler.SetSessionPath(QString::fromStdString(Path("absent.vxm")));
    EXPECT_FALSE(handler.ReloadDefaultSettings());
}

} // namespace
