// The first working mesh built on the pool against the same built on one
// thread. A suite of its own, so that the race detector runs it too.
#include "Sources/Mesh/Remeshing/FuhrmannRemeshing.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"
#include "tests/Sources/Mesh/Remeshing/MeshFixtures.h"
#include "tests/Sources/Mesh/Remeshing/RemeshingResultSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace fuhrmann_remeshing_property;
using namespace remeshing_test;

// The input copies of a large mesh are removed on the pool in rounds; the
// mesh must come out as the removal one by one in index order leaves it,
// which is what a run held to one thread does. A sphere's copies mostly go
// in the rounds; a torus's, numbered ring by ring, chain one to the next and
// are soon left to the removal in order.
TEST(InitialMeshRounds, InitialMeshOnThePoolIsTheOneOnOneThread)
{
    if (vexathread::MeshWorkers().ThreadsFor() <= 1)
        GTEST_SKIP() << "one core: the rounds never run";
    const std::vector<std::pair<const char*, TriangleSoup>> shapes = {{"icosphere", Icosphere(4)},
                                                                      {"torus", Torus(64, 40)}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.first);
        ASSERT_GE(shape.second.vertices.size(), 2048u);
        const auto remesh = [&](bool oneThread) {
            std::unique_ptr<vexathread::ThreadCap> alone;
            if (oneThread)
                alone = std::make_unique<vexathread::ThreadCap>(1);
            RemeshingSettings settings;
            settings.relaxationIterations = 0;
            settings.removeSelfIntersections = false;
            settings.maxRelaxationThreads = 1;
            FuhrmannRemeshing engine(settings);
            engine.inputMesh = ToInputMesh(shape.second);
            EXPECT_TRUE(engine.Prepare());
            EXPECT_TRUE(engine.Run(static_cast<int>(shape.second.vertices.size()) * 3 / 2));
            return SoupOf(engine.workingMesh);
        };
        const TriangleSoup alone = remesh(true);
        const TriangleSoup pooled = remesh(false);
        ASSERT_FALSE(alone.faces.empty());
        EXPECT_EQ(pooled.vertices, alone.vertices);
        EXPECT_EQ(pooled.faces, alone.faces);
    }
}
