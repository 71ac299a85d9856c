// The parameter record's defaults as its users get them, and the state code
// callers read after a run.
#include "Sources/Mesh/Remeshing/FuhrmannParameters.h"
#include "Sources/Mesh/Remeshing/FuhrmannManager.h"
#include "tests/Sources/Mesh/Remeshing/RemeshingResultSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace fuhrmann_remeshing_property;
using namespace remeshing_test;

namespace {

void ExpectDefaults(const FuhrmannParameters& p)
{
    EXPECT_EQ(p.maxDensity, 1000.0f);
    EXPECT_EQ(p.minDensity, 0.0f);
    EXPECT_EQ(p.densitySmoothingIterations, 5);
    EXPECT_EQ(p.relaxationIterations, 5);
    EXPECT_EQ(p.maxRelaxationThreads, 4u);
    EXPECT_EQ(p.reserved, 100);
    EXPECT_EQ(p.contrastExponent, 1.0f);
    EXPECT_TRUE(p.relaxOnInputSurface);
    EXPECT_EQ(p.patchPoolCapacity, 50u);
    EXPECT_EQ(p.maxCurvature, 1000.0f);
    EXPECT_TRUE(p.removeSelfIntersections);
    ASSERT_TRUE(p.log);
    EXPECT_FALSE(*p.log);
    EXPECT_FALSE(p.secondCallback);
}

} // namespace

TEST(FuhrmannParameters, FreshRecordsHoldTheDefaults)
{
    const std::unique_ptr<FuhrmannParameters> made = MakeFuhrmannParameters();
    ASSERT_TRUE(made);
    ExpectDefaults(*made);
    ExpectDefaults(FuhrmannParameters());
    // Each record owns its callback holder.
    EXPECT_NE(made->log, FuhrmannParameters().log);
}

TEST(FuhrmannParameters, StateCodeOfANewEngineAndOfAZeroBudget)
{
    FuhrmannRemeshing engine(*MakeFuhrmannParameters());
    EXPECT_EQ(engine.GetState(), 3);
    // Not prepared yet: the run refuses and leaves the code alone.
    EXPECT_FALSE(engine.Run(0));
    EXPECT_EQ(engine.GetState(), 3);

    engine.inputMesh = ToInputMesh(Icosphere(2));
    ASSERT_TRUE(engine.Prepare());
    EXPECT_EQ(engine.GetState(), 1);
    EXPECT_FALSE(engine.Run(0));
    EXPECT_EQ(engine.GetState(), 4);
}

// The defaults leave the message callback empty; a run must then stay
// silent, and a callback installed in the shared holder hears every message.
TEST(FuhrmannParameters, RunsWithTheDefaultsWithAndWithoutACallback)
{
    for (bool listening : {false, true}) {
        const std::unique_ptr<FuhrmannParameters> parameters = MakeFuhrmannParameters();
        QStringList messages;
        if (listening)
            *parameters->log = [&messages](const QString& text) { messages << text; };
        FuhrmannManager manager(*parameters);
        FuhrmannRemeshing& engine = manager.Engine();
        engine.inputMesh = ToInputMesh(Icosphere(2));
        ASSERT_TRUE(engine.Prepare());
        const bool done = engine.Run(200);
        EXPECT_TRUE(done || engine.GetState() == 6) << engine.GetState();
        if (!listening)
            continue;
        ASSERT_GE(messages.size(), 6) << messages.join('|').toStdString();
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(messages[k], QStringLiteral("Relaxation: iteration %1").arg(k));
        EXPECT_TRUE(messages.last() == "Successfully removed all self-intersections"
                    || messages.last() == "Some intersections could not be removed")
            << messages.last().toStdString();
    }
}
