/*
 * Round-trip tests for photo and video sessions: a session is filled through its setters and
 * through the photo engine, written to a .vxm file, and read back by a second session object.
 * Photos, frame order, crop and colour values live in the engine returned by GetImgProcLib, which
 * all sessions here share, while masks, videos, SKU and AR data belong to the session itself. A
 * check that must prove something came from the file therefore clears the engine between save and
 * load. A new session needs its temporary folder before loading, and SaveSession works only on the
 * path the session already belongs to, so SaveAsSession or LoadSession comes first.
 */
#include "formats/session/photo/OrbPhoto3DSession.h"
#include "formats/session/photo/PhotoVideo.h"
#include "imageprocessing/vimage/CvImage.h"
#include "formats/vxm/IVXMContainerMaker.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "tests/formats/session/photo/PhotoFixture.h"
#include "tests/formats/vxm/VXMTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <fstream>

using namespace orbsession;
using phototest::PhotoFixture;

namespace {

// What 7z, an outside reader, finds in a written container.
void ExpectWellFormed(const std::string& path, const std::string& folder, const std::string& sku)
{
    // The target folder has to exist before the extraction. Callers pass a different folder each
    // time (check1, check2), which keeps the second extraction apart from the first one's output.
    QDir().mkpath(QString::fromStdString(folder));
    const auto metadata = vxmtest::ExtractMetadataWith7z(path, folder);
    // A fatal assertion leaves only this helper, not the calling test. It is fatal because the
    // lookups below make sense only on a JSON object.
    ASSERT_TRUE(metadata.is_object()) << path;
    EXPECT_EQ(metadata["info"]["type"], "3DView");
    EXPECT_EQ(metadata["info"]["sku"], sku);
    // Both mask sets, exactly one video and AR attributes are required here, so the helper suits
    // only sessions that were given all of them.
    for (const char* name : {"thumbnail", "preview", "compressed", "usermask", "sourcemask"})
        EXPECT_TRUE(metadata["imagecontainers"].contains(name)) << name;
    EXPECT_EQ(metadata["videos"].size(), 1u);
    EXPECT_TRUE(metadata.contains("armodelattributes"));
}

// Fixture for sessions that work on the shared engine. Sessions made here do not bring their own
// photos: they see whatever FillEngine, or the last load, put into the engine.
class PhotoSession : public PhotoFixture
{
protected:
    // Each call gives an independent session with the temporary folder already set, since loading
    // fails without one. Using a new object after a save ensures that session fields are not
    // simply remembered by the object that wrote them.
    std::shared_ptr<OrbPhoto3DSession> NewSession()
    {
        auto session = std::make_shared<OrbPhoto3DSession>();
        session->SetTempFolder(m_tempFolder);
        return session;
    }

    // Checks the number of masks and the top left pixel of each. Mask i is expected to hold shade
    // + i, so a count of 3 with shade 100 means the values 100, 101 and 102; a lost, repeated or
    // reordered mask breaks the sequence.
    static void ExpectSameMasks(const std::shared_ptr<vimage::IImageContainer>& container, int count, int shade)
    {
        ASSERT_TRUE(container);
        const auto images = container->GetImages();
        ASSERT_TRUE(images);
        // Fatal, because the loop below indexes up to count and would otherwise ask for images the
        // set does not have.
        ASSERT_EQ(images->Count(), static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const cv::Mat mat = vimage::opencv::CopyToMat(images->GetImage(static_cast<size_t>(i)).get());
            ASSERT_FALSE(mat.empty());
            EXPECT_EQ(mat.at<uint8_t>(0, 0), shade + i);
        }
    }

    // A container written by the maker alone, for load cases the session
    // never writes itself.
    std::string MakeContainer(const std::string& name, bool withCompressed, bool withStaticFlag)
    {
        // Two frames are put in the engine so that a throwaway session can supply the preview and
        // compressed containers. Whatever the engine held before the call is not kept.
        FillEngine(2);
        auto seed = NewSession();
        const auto preview = seed->GetPreviewContainer();
        const auto compressed = seed->GetCompressedContainer();
        const std::string path = Path(name);
        auto maker = vexaformat::CreateVXMContainerMaker(path);
        EXPECT_TRUE(maker->AddContainer("preview", preview));
        if (withCompressed) {
            EXPECT_TRUE(maker->AddContainer("compressed", compressed));
        }
        // The frame order names both frames made by FillEngine(2); the indices have to stay in
        // step with that count.
        EXPECT_TRUE(maker->Set3DView({0, 1}));
        if (withStaticFlag)
            maker->SetStaticObject(true);
        EXPECT_TRUE(maker->Save({}));
        // The engine is emptied after the file is written, so that photos seen after a later load
        // were read from the container and are not left over from building it.
        VexaImgProc::GetImgProcLib()->Reset();
        VexaImgProc::GetImgProcLib()->ClearState();
        return path;
    }
};

// Three session objects take part: the first writes a new file, the second loads it and saves in
// place, the third loads the result. Values are compared with the inputs at each load, so a loss
// in either kind of save shows.
TEST_F(PhotoSession, SaveAsLoadAndSaveKeepEverythingTheSessionHolds)
{
    FillEngine(3);
    const std::string videoPath = MakeVideo("input.mkv");
    auto session = NewSession();
    session->sku = QStringLiteral("SKU-7");
    ARSessionData ar;
    ar.dimensions = {1.5, 2.0};
    ar.placeable = true;
    ar.maskBoundary = {{1, 2, 3, 4}};
    ar.autoRotationTime = 4.5;
    session->SetARSessionData(ar);
    // The user masks run from 10 to 12 and the source masks from 100 to 102. The ranges do not
    // overlap, so storing one set under the other's name would be noticed.
    session->SetUserMasks(MakeMaskFile(3, 10));
    session->SetSourceMasks(MakeMaskFile(3, 100));
    session->SetBackgroundFillColor({{10, 20, 30, 200}});
    // Videos go in before their settings, because SetVideoSettings refuses a list whose length
    // differs from the number of videos.
    ASSERT_TRUE(session->SetVideos({OpenVideo(videoPath)}));
    vexaformat::VideoFrameInfo info;
    info.firstFrameIndex = 2;
    info.lastFrameIndex = 8;
    info.framesOrder = {2, 3, 4};
    info.clockwise = false;
    ASSERT_TRUE(session->SetVideoSettings({info}));

    const std::string path = Path("round.vxm");
    ASSERT_TRUE(session->SaveAsSession(path, {}));
    // Saving must leave the session usable: it still has its photos and now holds the container it
    // has just written.
    EXPECT_TRUE(session->HasImages());
    ASSERT_TRUE(session->GetContainer());
    ExpectWellFormed(path, Path("check1"), "SKU-7");

    auto loaded = NewSession();
    ASSERT_EQ(loaded->LoadSession(path, {}), kSessionLoaded);
    EXPECT_EQ(loaded->sku, QStringLiteral("SKU-7"));
    ASSERT_TRUE(loaded->HasARSessionData());
    EXPECT_EQ(loaded->GetARSessionData().dimensions, ar.dimensions);
    EXPECT_EQ(loaded->GetARSessionData().maskBoundary, ar.maskBoundary);
    EXPECT_DOUBLE_EQ(loaded->GetARSessionData().autoRotationTime, 4.5);
    EXPECT_TRUE(loaded->IsARMasked());
    ExpectSameMasks(loaded->GetUserMasks(), 3, 10);
    ExpectSameMasks(loaded->GetSourceMasks(), 3, 100);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the macro argument at the commas.
    EXPECT_EQ(loaded->GetBackgroundFillColor(), (Rgba{{10, 20, 30, 200}}));
    ASSERT_EQ(loaded->GetVideoSettings().size(), 1u);
    EXPECT_EQ(loaded->GetVideoSettings()[0].firstFrameIndex, 2);
    EXPECT_EQ(loaded->GetVideoSettings()[0].lastFrameIndex, 8);
    EXPECT_EQ(loaded->GetVideoSettings()[0].framesOrder, info.framesOrder);
    EXPECT_FALSE(loaded->GetVideoSettings()[0].clockwise);
    EXPECT_TRUE(loaded->HasImages());
    EXPECT_TRUE(VexaImgProc::GetImgProcLib()->IsFullfilled());
    EXPECT_EQ(VexaImgProc::GetImgProcLib()->Caches().GetCache(VexaImgProc::UncompressedImages)->Count(), 3);

    // The stored video is the input file, byte for byte, and a video to ffprobe.
    const auto payload = phototest::ReadAll(*loaded->GetVideo(0));
    EXPECT_EQ(payload, phototest::ReadFile(videoPath));
    const std::string extracted = Path("extracted.mkv");
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // file is therefore complete before ffprobe opens it.
    std::ofstream(extracted, std::ios::binary).write(reinterpret_cast<const char*>(payload.data()),
                                                      static_cast<std::streamsize>(payload.size()));
    // execute waits for the program and returns its exit code, or a negative value if it cannot be
    // started, so this also fails on a machine without ffprobe on its path.
    EXPECT_EQ(QProcess::execute(QStringLiteral("ffprobe"),
                                {"-v", "error", "-show_streams", QString::fromStdString(extracted)}),
              0);

    // Saving in place again (masks now read from the container itself).
    loaded->sku = QStringLiteral("SKU-8");
    // Only the SKU was changed since the load. Masks, video and AR data are not set again, so the
    // third session finds them only if the update carries them over from the existing container.
    ASSERT_TRUE(loaded->SaveSession(path, {}));
    ExpectWellFormed(path, Path("check2"), "SKU-8");
    auto again = NewSession();
    ASSERT_EQ(again->LoadSession(path, {}), kSessionLoaded);
    EXPECT_EQ(again->sku, QStringLiteral("SKU-8"));
    ExpectSameMasks(again->GetUserMasks(), 3, 10);
    ExpectSameMasks(again->GetSourceMasks(), 3, 100);
    EXPECT_EQ(again->GetVideoSettings().size(), 1u);
    EXPECT_EQ(phototest::ReadAll(*again->GetVideo(0)), phototest::ReadFile(videoPath));
    EXPECT_TRUE(again->HasARSessionData());
}

// What the editors changed reaches the file: a new process (the engine
// cleared, as at start-up) reopens the session with the same crop,
// rotation, colour values and curve, after a save as and after a save in
// place alike.
TEST_F(PhotoSession, EditsReopenAsTheyWereSaved)
{
    // The edits are made on the engine, not on a session. A session writes the engine's state when
    // it saves and puts it back when it loads.
    FillEngine(3);
    auto engine = VexaImgProc::GetImgProcLib();
    // Brightness, curve, crop and rotation are set together. SaveState comes last because
    // expectEdit reads the rotation from the saved transform state, which would otherwise not
    // include the new value.
    const auto edit = [&](float brightness, const QRectF& crop, int rotation) {
        engine->GetColorSettings().SetBrightness(brightness);
        engine->GetColorSettings().GetCurve()->SetPoints({{0.0f, 0.0f}, {0.4f, 0.6f}, {1.0f, 1.0f}});
        engine->GetTransform().SetCropRect(crop);
        engine->GetTransform().SetRotation(rotation);
        engine->GetTransform().SaveState();
    };
    // The curve check is fatal on a wrong point count because the middle point is indexed next.
    // Values are compared with a small tolerance, as floating point numbers need not come back bit
    // for bit.
    const auto expectEdit = [&](float brightness, const QRectF& crop, int rotation) {
        EXPECT_FLOAT_EQ(engine->GetColorSettings().GetBrightness(), brightness);
        const auto points = engine->GetColorSettings().GetCurve()->GetPoints();
        ASSERT_EQ(points.size(), 3u);
        EXPECT_NEAR(points[1].x, 0.4f, 1e-4);
        EXPECT_NEAR(points[1].y, 0.6f, 1e-4);
        const QRectF back = engine->GetTransform().GetCropRect();
        EXPECT_NEAR(back.x(), crop.x(), 1e-6);
        EXPECT_NEAR(back.y(), crop.y(), 1e-6);
        EXPECT_NEAR(back.width(), crop.width(), 1e-6);
        EXPECT_NEAR(back.height(), crop.height(), 1e-6);
        EXPECT_EQ(engine->GetTransform().Saved().rotation, rotation);
    };
    edit(0.3f, QRectF(0.1, 0.2, 0.6, 0.5), 90);
    const std::string path = Path("edited.vxm");
    // A temporary session is enough, since the edits sit in the engine. It is destroyed at the end
    // of the statement and only the file remains.
    ASSERT_TRUE(NewSession()->SaveAsSession(path, {}));

    // Without this the engine would still hold the edited values, and the checks after the load
    // would pass even if nothing had been stored.
    ClearEngine();
    auto loaded = NewSession();
    ASSERT_EQ(loaded->LoadSession(path, {}), kSessionLoaded);
    expectEdit(0.3f, QRectF(0.1, 0.2, 0.6, 0.5), 90);

    // Brightness, crop and rotation all differ from the first round, so values left in the file by
    // the first save cannot satisfy the second check. The curve stays the same.
    edit(-0.2f, QRectF(0.05, 0.1, 0.8, 0.7), 180);
    ASSERT_TRUE(loaded->SaveSession(path, {}));
    ClearEngine();
    ASSERT_EQ(NewSession()->LoadSession(path, {}), kSessionLoaded);
    expectEdit(-0.2f, QRectF(0.05, 0.1, 0.8, 0.7), 180);
}

TEST_F(PhotoSession, LoadStatusesAndStoredFlags)
{
    // One session goes through all loads up to the static container, so each result also shows
    // that a load replaces what the previous one left behind.
    auto session = NewSession();
    EXPECT_EQ(session->LoadSession(std::string(), {}), kSessionLoadFailed);
    EXPECT_EQ(session->LoadSession(Path("missing.vxm"), {}), kSessionLoadFailed);
    EXPECT_EQ(OrbPhoto3DSession().LoadFromContainer(nullptr, {}), kSessionLoadFailed);

    // Image containers without "compressed": the photos cannot load.
    EXPECT_EQ(session->LoadSession(MakeContainer("nocompressed.vxm", false, false), {}), kSessionLoadFailed);
    // After a failed load no container is held and the object counts as static. The next load
    // turns the flag to false and the last one back to true, which shows that it follows the file.
    EXPECT_FALSE(session->GetContainer());
    EXPECT_TRUE(session->IsStaticObject());

    // No "isstaticobject" and no "sku": loads as a moving object, SKU empty.
    ASSERT_EQ(session->LoadSession(MakeContainer("noflags.vxm", true, false), {}), kSessionLoaded);
    EXPECT_FALSE(session->IsStaticObject());
    EXPECT_TRUE(session->sku.isEmpty());
    EXPECT_TRUE(session->HasImages());
    ASSERT_EQ(session->LoadSession(MakeContainer("static.vxm", true, true), {}), kSessionLoaded);
    EXPECT_TRUE(session->IsStaticObject());

    // Without a temporary folder nothing loads.
    OrbPhoto3DSession bare;
    // The same file was loaded successfully a few lines above, so the missing temporary folder is
    // the only difference.
    EXPECT_EQ(bare.LoadSession(Path("static.vxm"), {}), kSessionLoadFailed);
}

// The engine is not filled here, so the session has no photos, and saving and loading must work on
// the video and masks alone.
TEST_F(PhotoSession, VideoOnlySessionSavesItsSettingsInPlace)
{
    const std::string videoPath = MakeVideo("only.mkv");
    auto session = NewSession();
    ASSERT_TRUE(session->SetVideos({OpenVideo(videoPath)}));
    session->SetUserMasks(MakeMaskInMemory(2, 40));
    const std::string path = Path("video.vxm");
    ASSERT_TRUE(session->SaveAsSession(path, {}));
    EXPECT_FALSE(session->HasImages());
    // The mask set held in memory was written from its own stream.
    ExpectSameMasks(session->GetUserMasks(), 2, 40);

    auto loaded = NewSession();
    ASSERT_EQ(loaded->LoadSession(path, {}), kSessionLoaded);
    EXPECT_FALSE(loaded->HasImages());
    ASSERT_EQ(loaded->GetVideoCount(), 1u);

    // Another path is refused and writes nothing.
    EXPECT_FALSE(loaded->SaveSession(Path("elsewhere.vxm"), {}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("elsewhere.vxm"))));

    // Without photos the update still stores SKU, frame ranges and masks.
    loaded->sku = QStringLiteral("VID-1");
    vexaformat::VideoFrameInfo info;
    info.firstFrameIndex = 1;
    info.lastFrameIndex = 5;
    ASSERT_TRUE(loaded->SetVideoSettings({info}));
    // Only the source masks are set on the loaded session. The user masks checked at the end, with
    // values 40 and 41, must be carried over from the first save.
    loaded->SetSourceMasks(MakeMaskFile(2, 70));
    ASSERT_TRUE(loaded->SaveSession(path, {}));
    auto again = NewSession();
    ASSERT_EQ(again->LoadSession(path, {}), kSessionLoaded);
    EXPECT_EQ(again->sku, QStringLiteral("VID-1"));
    ASSERT_EQ(again->GetVideoSettings().size(), 1u);
    EXPECT_EQ(again->GetVideoSettings()[0].lastFrameIndex, 5);
    ExpectSameMasks(again->GetUserMasks(), 2, 40);
    ExpectSameMasks(again->GetSourceMasks(), 2, 70);
}

// A save that fails halfway must not use up the session's data: the caller can replace the faulty
// part and save again without setting the rest anew.
TEST_F(PhotoSession, AFailedUpdateKeepsVideosAndMasksForTheNextSave)
{
    const std::string videoPath = MakeVideo("keep.mkv");
    auto session = NewSession();
    ASSERT_TRUE(session->SetVideos({OpenVideo(videoPath)}));
    const std::string path = Path("keep.vxm");
    ASSERT_TRUE(session->SaveAsSession(path, {}));

    // A mask set whose stream is closed makes the update fail.
    auto broken = MakeMaskFile(2, 5);
    broken->GetStream()->Close();
    session->SetUserMasks(broken);
    // These masks are valid and wait for the same save as the broken ones. They are not set again
    // before the second attempt, so finding 50 and 51 in the file proves that the session kept
    // them.
    session->SetSourceMasks(MakeMaskFile(2, 50));
    EXPECT_FALSE(session->SaveSession(path, {}));
    EXPECT_EQ(session->GetVideoCount(), 1u);
    EXPECT_TRUE(session->HasSourceMasks());
    ASSERT_TRUE(session->GetContainer());

    // Replacing the closed mask set is the only repair between the failed save and the one that
    // succeeds.
    session->SetUserMasks(MakeMaskFile(2, 5));
    ASSERT_TRUE(session->SaveSession(path, {}));
    auto loaded = NewSession();
    ASSERT_EQ(loaded->LoadSession(path, {}), kSessionLoaded);
    EXPECT_EQ(phototest::ReadAll(*loaded->GetVideo(0)), phototest::ReadFile(videoPath));
    ExpectSameMasks(loaded->GetUserMasks(), 2, 5);
    ExpectSameMasks(loaded->GetSourceMasks(), 2, 50);
}

// The view time is 10 seconds for a static object, for a moving one with 40 photos and for a
// session without video. Only the moving object with 80 photos takes the length of the video, 125
// / 10 = 12.5 seconds.
TEST_F(PhotoSession, ViewTimeFollowsFramesAndVideoLength)
{
    const std::string videoPath = MakeVideo("time.mkv");
    struct Case
    {
        bool isStatic;
        int frames;
        double expected;
    };
    // 125 frames at 10 frames a second: 12.5 s of video.
    for (const Case& row : {Case{true, 80, 10.0}, Case{false, 40, 10.0}, Case{false, 80, 12.5}}) {
        FillEngine(row.frames);
        auto session = NewSession();
        ASSERT_TRUE(session->SetVideos({OpenVideo(videoPath)}));
        vexaformat::VideoFrameInfo info;
        info.firstFrameIndex = 0;
        // Both ends of the range count, so 0 to 124 covers all 125 frames.
        info.lastFrameIndex = 124;
        info.framesOrder = {0, 40, 80};
        ASSERT_TRUE(session->SetVideoSettings({info}));
        session->SetStaticObject(row.isStatic);
        EXPECT_DOUBLE_EQ(session->GetViewTime(), row.expected) << row.frames;
        // GetViewTime answers without this call, but the stored view parameters are checked only
        // after it. They hold a tenth of the view time, so 12.5 becomes 1.25.
        session->RecomputeViewParams();
        EXPECT_DOUBLE_EQ(session->Get3DViewParams().viewTimeTenth, row.expected / 10.0);
    }
    // No engine call comes between the last row and this session, so the 10 seconds here result
    // from having no video, although the object is set to moving.
    auto empty = NewSession();
    empty->SetStaticObject(false);
    EXPECT_DOUBLE_EQ(empty->GetViewTime(), 10.0);
}

// The thumbnail is the frame the view opens on, the first of the display
// order, whichever way the order runs. Frame k's blue is 20 k.
TEST_F(PhotoSession, TheThumbnailIsTheFirstShownFrameOfAnyOrder)
{
    // Each order starts with the frame named in shown: forward, reversed, rotated, and reversed
    // from a middle frame. Four different starts rule out a fixed choice such as frame 0.
    const struct
    {
        std::vector<int32_t> order;
        int shown;
    } cases[] = {
        {{0, 1, 2, 3, 4}, 0},
        {{4, 3, 2, 1, 0}, 4},
        {{2, 3, 4, 0, 1}, 2},
        {{1, 0, 4, 3, 2}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        FillEngine(5);
        // The order is set after the photos are in, because it lists the indices of the five
        // frames just made.
        ASSERT_TRUE(VexaImgProc::GetImgProcLib()->Caches().SetFramesOrder(c.order));
        auto session = NewSession();
        const auto thumbnail = session->GetThumbnail();
        ASSERT_TRUE(thumbnail);
        const cv::Mat pixels = vimage::opencv::CopyToMat(thumbnail.get());
        ASSERT_FALSE(pixels.empty());
        // Channel 0 is blue. For the order that starts with frame 4 the expected value is 20 * 4 =
        // 80, and for the one that starts with frame 2 it is 40.
        EXPECT_EQ(int(pixels.at<cv::Vec4b>(10, 10)[0]), 20 * c.shown);
    }
}

TEST_F(PhotoSession, VideoThumbnailNeedsAWholeLookUpTableNamedByAFileName)
{
    WriteLookUpTable(QStringLiteral("short"), video::kLookUpTableSize - 3);
    // A whole table outside the folder, reached through a link inside it.
    const QString tables = DataPaths::LookUpTables();
    const QString outside = QString::fromStdString(m_dir.File("outside.lut"));
    ASSERT_TRUE(QFile::copy(tables + QStringLiteral("/invert.lut"), outside));
    // A link left by an earlier run has to go first, because QFile::link fails when the name is
    // already taken.
    QFile::remove(tables + QStringLiteral("/escape.lut"));
    ASSERT_TRUE(QFile::link(outside, tables + QStringLiteral("/escape.lut")));

    struct Case
    {
        const char* lut;
        bool thumbnail;
    };
    // Only a plain name of a complete table gives a thumbnail. A short or absent table, an empty
    // name, a path, a drive prefix, a parent folder and a link leading out of the folder all give
    // null.
    for (const Case& row : {Case{"invert", true}, Case{"short", false}, Case{"missing", false},
                            Case{"../LookUpTables/invert", false}, Case{"", false}, Case{"escape", false},
                            Case{"C:invert", false}, Case{"..", false}}) {
        auto session = NewSession();
        session->SetVideo(OpenVideo(MakeVideo("lut.mkv", row.lut)));
        const auto thumbnail = session->GetThumbnail();
        EXPECT_EQ(thumbnail != nullptr, row.thumbnail) << row.lut;
        if (thumbnail) {
            EXPECT_EQ(thumbnail->Width(), 64);
        }
    }
}

TEST_F(PhotoSession, VideoListsAndSettingsRefuseWhatDoesNotFit)
{
    auto session = NewSession();
    EXPECT_FALSE(session->SetVideos({}));
    EXPECT_FALSE(session->SetVideos({nullptr}));
    // The session has no video yet, so even a single settings entry has nothing to belong to and
    // is refused.
    EXPECT_FALSE(session->SetVideoSettings({vexaformat::VideoFrameInfo()}));
    // SetVideo on an empty session creates the slot together with a default settings entry, whose
    // first frame index of -1 marks a range that has not been set.
    session->SetVideo(OpenVideo(MakeVideo("slot.mkv")));
    ASSERT_EQ(session->GetVideoCount(), 1u);
    ASSERT_EQ(session->GetVideoSettings().size(), 1u);
    EXPECT_EQ(session->GetVideoSettings()[0].firstFrameIndex, -1);
    EXPECT_FALSE(session->GetVideo(1));
    // With one video the settings list must have exactly one entry. Lists of none and of two are
    // refused, and the existing entry stays in place.
    EXPECT_FALSE(session->SetVideoSettings({}));
    EXPECT_FALSE(session->SetVideoSettings({{}, {}}));
    EXPECT_EQ(session->GetVideoSettings().size(), 1u);
}

} // namespace
