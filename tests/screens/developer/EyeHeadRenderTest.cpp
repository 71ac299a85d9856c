// The eye/head words on the real render modes (OpenGL under X): the sensor
// view's depth and colour image toggled by "eyetoggle".
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"
#include "tests/screens/developer/support/ConsoleFixture.h"
#include "viewmodes/eyehead/OrbEyeHeadMode.h"

using namespace developertest;

namespace {

class EyeHeadRender : public ConsoleTest
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        // Without a display Init is not called, so GetRenderModes is expected to be null and SetUp
        // skips the test instead of failing it.
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            RenderSystem::Instance().Init();
    }
    static void TearDownTestSuite() { RenderSystem::Instance().Release(); }
    void SetUp() override
    {
        // The skip returns from SetUp at once, so the console fixture is not set up for a test
        // that will not run.
        if (!RenderSystem::Instance().GetRenderModes())
            GTEST_SKIP() << "the render modes need OpenGL through an X server (DISPLAY)";
        ConsoleTest::SetUp();
    }
};

} // namespace

TEST_F(EyeHeadRender, EyeToggleTwiceRestoresEitherView)
{
    // The mode is fetched from the console after this word has run; the toggles below then act on
    // that same object.
    Type(QStringLiteral("eyeinit"));
    std::shared_ptr<OrbEyeHeadMode> mode = console->GetEyeHeadMode();
    ASSERT_TRUE(mode);
    // Starting from both states shows that the word flips the view rather than setting a fixed
    // one.
    for (bool initial : {false, true}) {
        mode->SetRenderView(initial);
        ASSERT_EQ(mode->GetRenderView(), initial);
        Type(QStringLiteral("eyetoggle"));
        EXPECT_EQ(mode->GetRenderView(), !initial);
        Type(QStringLiteral("eyetoggle"));
        EXPECT_EQ(mode->GetRenderView(), initial);
    }
}
