// The video view mode on the render record, fed by the record's video
// feeder with a clip the test makes; the screenshot stays in the test's
// working folder.
#include "tests/render/rendersystem/RecordFixture.h"
#include "tests/render/support/ColourClips.h"

#include "render/modes/ImageViewMode.h"
#include "render/videoupdater/VideoUpdater.h"

using namespace recordtest;
using namespace cliptest;

namespace {

using VideoViewRecord = RenderRecord;

} // namespace

TEST_F(VideoViewRecord, ModeThirteenShowsTheFramesTurnedByTheClipsRotation)
{
    velmoratest::TempDir dir;
    const Clip clip({160, 90}, 2, "5", "", 90, true);
    const std::string path = MakeClip(dir, "turned", clip);
    VideoUpdater& feeder = *record().GetVideoUpdater();
    ASSERT_TRUE(feeder.Open(QString::fromStdString(path)));
    EXPECT_EQ(feeder.GetFrameSize(), QSize(160, 90)) << "the decoder does not turn the frames itself";
    VideoViewMode& video = modes().GetVideoViewMode();
    EXPECT_EQ(video.GetRotation(), feeder.GetRotation());
    ASSERT_TRUE(feeder.GetRotation() == 90 || feeder.GetRotation() == 270);
    modes().SwitchMode(VideoViewKind);
    Settle();
    const QImage shot = ReadSurface();
    Save(shot, "mode-13-video-view");
    const QPoint c(shot.width() / 2, shot.height() / 2);
    // Upright 160 x 90 becomes 90 wide and 160 high round the centre; the
    // coloured left half ends on top for a clockwise quarter turn.
    const bool clockwise = feeder.GetRotation() == 90;
    const QColor top(shot.pixel(c + QPoint(0, -60))), bottom(shot.pixel(c + QPoint(0, 60)));
    EXPECT_TRUE(Near(clockwise ? top : bottom, kFrameColours[0], 16));
    EXPECT_TRUE(Near(clockwise ? bottom : top, Qt::white, 16));
    EXPECT_TRUE(Near(QColor(shot.pixel(c + QPoint(60, 0))), Qt::white, 2)) << "outside the 90 pixel width";
    feeder.Close();
    modes().SwitchMode(NoRenderMode);
}
