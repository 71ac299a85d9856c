/*
 * Checks that GetCurrentFrameIndex gives 0 while the renderer's own position is still negative,
 * and otherwise passes that position on. Each test first asserts the renderer's position, so the
 * result has a known input.
 */
#include "Module/Filtering/View3DHelpers/EngineImageArrays.h"
#include "tests/imageprocessing/VexaImgProc/viewer/EngineGlFixture.h"

namespace {

using viewertest::EngineGl;

// The renderer has shown nothing yet: its position is -1.
TEST_F(EngineGl, CurrentFrameIsNeverNegative)
{
    ASSERT_LT(Renderer().CurrentIndex(), 0);
    EXPECT_EQ(GetCurrentFrameIndex(*engine), 0);
}

class ShownSeries : public EngineGl
{
protected:
    int ShowScreenFrames() const override { return 4; }
};

TEST_F(ShownSeries, CurrentFrameFollowsThePreview)
{
    Renderer().ShowFrame(2);
    ASSERT_EQ(Renderer().CurrentIndex(), 2);
    EXPECT_EQ(GetCurrentFrameIndex(*engine), 2);
}

} // namespace
