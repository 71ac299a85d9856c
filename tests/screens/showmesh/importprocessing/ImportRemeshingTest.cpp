// Remeshing an imported model end to end: the real engine and observer on
// the behaviour's worker, boxes answered through the box observers.
#include "tests/screens/showmesh/importprocessing/ImportModelFixture.h"

#include <QThread>

#include <atomic>

namespace importtest {
namespace {

using ImportRemeshingTest = ImportFixture;

// The text of the box that a stopped run ends with; the cancel tests expect it as the single box.
const QString kCanceled = QStringLiteral("Processing was canceled");

// The soup with one more triangle on an existing edge: three faces meet there.
TriangleSoup WithFin(TriangleSoup soup)
{
    // A copy, because adding to the faces below may move them and would leave a reference
    // dangling. The new point is the sphere's centre and gets the last index; the caller's soup
    // stays as it is, since this one was passed by value.
    const auto face = soup.faces[0];
    soup.vertices.push_back({0.0f, 0.0f, 0.0f});
    soup.faces.push_back({face[0], face[1], static_cast<int>(soup.vertices.size()) - 1});
    return soup;
}

// Calls the owner's stop button on the GUI thread and waits for it there.
void PressStopFromWorker(BehaviorShowMeshImpl* owner)
{
    // The calling thread stands still until the stop has been handled, so the engine cannot go on
    // before the request is in. Calling this on the GUI thread would deadlock, and the GUI thread
    // has to be handling events meanwhile.
    QMetaObject::invokeMethod(owner, [owner] { owner->OnClickStopProcessing(); }, Qt::BlockingQueuedConnection);
}

TEST_F(ImportRemeshingTest, ATexturedModelRemeshedAfterYesIsAnUntexturedManifoldOfAboutTheBudget)
{
    Open(ImportObj(dir, StretchedSphere(3), true));
    // Taken before the run, to show that replacing the working mesh does not change the hash,
    // which belongs to the import.
    const QByteArray hash = processing->GetGeometryHash();
    answerer->answers = {true};
    Remesh(5000);
    EXPECT_EQ(answerer->texts,
              QStringList({"This option is not available for textured meshes yet, texture will be removed. Do you "
                           "want to continue?"}));
    const std::shared_ptr<OrbTexturedMesh> working = Working();
    EXPECT_EQ(working->TextureCount(), 0u);
    EXPECT_TRUE(IsClosedTwoManifold(*working));
    // The engine comes close to the budget but does not hit it exactly; 250 is 5 percent of 5000.
    EXPECT_NEAR(static_cast<double>(working->Positions().size()), 5000.0, 250.0);
    EXPECT_FALSE(session->saved);
    // The stored budget follows from the positions the result really has and not from the 5000
    // asked for, hence the calculation here.
    EXPECT_EQ(session->vertexBudget,
              vertexbudget::FromPositionCount(working->Positions().size(), 1000, 150000, 1000));
    EXPECT_EQ(processing->GetGeometryHash(), hash);
    // The start with a cancel button belongs to remeshing; preparing options sends the plain
    // "started".
    EXPECT_EQ(emitted, QStringList({"started with cancel", "finished"}));
    EXPECT_TRUE(showmeshtest::g_calls.contains(QStringLiteral("view RefreshView")));
    // The imported mesh is untouched.
    EXPECT_EQ(session->ImportedMesh()->Positions().size(), 642u);
    EXPECT_GT(session->ImportedMesh()->TextureCount(), 0u);
}

TEST_F(ImportRemeshingTest, NoToTheTextureQuestionRunsNothing)
{
    Open(ImportObj(dir, StretchedSphere(2), true));
    answerer->answers = {false};
    Remesh(2000);
    // No start was signalled, just this ending, which is why Remesh waits for either of the two.
    EXPECT_EQ(emitted, QStringList({"finished applying"}));
    EXPECT_GT(Working()->TextureCount(), 0u);
    EXPECT_TRUE(session->saved);
}

TEST_F(ImportRemeshingTest, OutcomesWithoutAResultEndInTheirOwnTexts)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<OrbTexturedMesh> mesh;
        int budget;
        std::vector<bool> answers;
        QStringList boxes;
        QString line;
        bool error;
    };
    // Keeps its vertices, so it is the missing faces alone that make the mesh count as empty.
    TriangleSoup noFaces = StretchedSphere(1);
    noFaces.faces.clear();
    // The boxes and the log line are checked separately: a budget of 0 is just logged, missing
    // faces just open a box, and the refused fin does both. An empty line means that no log text
    // is checked.
    const std::vector<Case> cases = {
        {"budget 0", MeshOf(StretchedSphere(2)), 0, {}, {}, "Invalid vertex budget for remeshing", false},
        {"no faces", MeshOf(noFaces), 2000, {}, {"Can't perform remeshing: the mesh is empty"}, "", false},
        {"fin, no", MeshOf(WithFin(StretchedSphere(2))), 2000, {false},
         {"The mesh has some non-manifold elements. Remove them?"},
         "Couldn't complete remeshing: option is valid only for 2-manifold meshes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.mesh);
        // One answerer serves all cases, so its texts have to be emptied each time; Open already
        // clears the signals.
        answerer->texts.clear();
        answerer->answers = c.answers;
        const size_t positions = Working()->Positions().size();
        Remesh(c.budget);
        EXPECT_EQ(answerer->texts, c.boxes);
        // An empty text would match any line, so it is left out and not looked up.
        if (!c.line.isEmpty()) {
            EXPECT_TRUE(Logged(c.line, c.error));
        }
        EXPECT_TRUE(session->saved);
        EXPECT_EQ(Working()->Positions().size(), positions);
        // All three outcomes still end with exactly one "finished", so whoever waits for it is
        // released even when nothing was remeshed.
        EXPECT_EQ(emitted.count(QStringLiteral("finished")), 1);
    }
    // The log record is not cleared between the cases, so the line can still be found after the
    // loop.
    EXPECT_TRUE(Logged(QStringLiteral("Non-manifold mesh"), false));
}

TEST_F(ImportRemeshingTest, AFinAnsweredYesIsRemovedAndTheModelRemeshed)
{
    Open(MeshOf(WithFin(StretchedSphere(2))));
    // With a "yes" the same mesh that ended in an error above goes through, and the session
    // becomes unsaved.
    answerer->answers = {true};
    Remesh(2000);
    EXPECT_EQ(answerer->texts, QStringList({"The mesh has some non-manifold elements. Remove them?"}));
    EXPECT_FALSE(session->saved);
    EXPECT_NEAR(static_cast<double>(Working()->Positions().size()), 2000.0, 200.0);
}

TEST_F(ImportRemeshingTest, EveryRunStartsFromTheImportedMesh)
{
    Open(MeshOf(StretchedSphere(3)));
    Remesh(2000);
    EXPECT_NEAR(MaxX(*Working()), 2.0f, 0.05f);
    // Turns the long side of the working mesh to -x. If the next run started from that mesh, its
    // largest x would stay near 1; it is near 2 again, so the flip is lost and the import was the
    // source.
    processing->Flip(0);
    EXPECT_NEAR(MaxX(*Working()), 1.0f, 0.05f);
    Remesh(3000);
    EXPECT_NEAR(MaxX(*Working()), 2.0f, 0.05f);
    EXPECT_NEAR(static_cast<double>(Working()->Positions().size()), 3000.0, 250.0);
}

TEST_F(ImportRemeshingTest, CancelWhilePreparingLoadsNothingAndSaysSo)
{
    Open(MeshOf(StretchedSphere(3)));
    // Changed in the hook on the reporting thread and read here, hence atomic.
    std::atomic<int> preparingReports{0};
    std::atomic<int> afterCancel{0};
    std::atomic<bool> pressed{false};
    {
        std::lock_guard<std::mutex> lock(Hub().mutex);
        Hub().onProgress = [&](const char* text) {
            if (QString::fromUtf8(text) != QStringLiteral("Preparing mesh"))
                return;
            // Set before the stop is pressed, so any further preparing report counts as coming
            // after the cancel; the count must stay 0, which means that the preparation ends at
            // the report that was stopped.
            if (pressed) {
                ++afterCancel;
                return;
            }
            ++preparingReports;
            pressed = true;
            PressStopFromWorker(owner.get());
        };
    }
    Remesh(2000);
    EXPECT_EQ(preparingReports, 1);
    EXPECT_EQ(afterCancel, 0);
    EXPECT_EQ(answerer->texts, QStringList({kCanceled}));
    EXPECT_TRUE(session->saved);
    // Still the count of the import: a cancelled run leaves the working mesh and the saved flag
    // alone.
    EXPECT_EQ(Working()->Positions().size(), 642u);
}

TEST_F(ImportRemeshingTest, CancelWhileRunningEndsAsCanceled)
{
    Open(MeshOf(StretchedSphere(3)));
    std::atomic<bool> pressed{false};
    {
        std::lock_guard<std::mutex> lock(Hub().mutex);
        // The text is tested first, so other lines do not use up the flag; exchange returns the
        // old value, so the first iteration line presses stop and later ones return. The hook runs
        // without the Hub's mutex, so waiting for the GUI thread here does not block its logging.
        Hub().onLog = [&](const QString& text) {
            // The engine's thread, between two relaxation iterations.
            if (!text.startsWith(QStringLiteral("Relaxation: iteration")) || pressed.exchange(true))
                return;
            PressStopFromWorker(owner.get());
        };
    }
    Remesh(5000);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(answerer->texts, QStringList({kCanceled}));
    EXPECT_TRUE(session->saved);
    EXPECT_EQ(Working()->Positions().size(), 642u);
    // The observer must not keep a pointer to the engine's manager once the run is over.
    EXPECT_EQ(processing->GetObserver()->manager, nullptr);
}

TEST_F(ImportRemeshingTest, DestroyingThePartMidRunReturnsOnceTheRunHasEnded)
{
    Open(ImportObj(dir, StretchedSphere(3), true));
    std::atomic<bool> running{false};
    {
        std::lock_guard<std::mutex> lock(Hub().mutex);
        Hub().onLog = [&](const QString& text) {
            if (text.startsWith(QStringLiteral("Relaxation: iteration")))
                running = true;
        };
    }
    answerer->answers = {true};
    auto options = std::make_shared<ExportOptions>();
    options->SetVertexBudget(5000);
    processing->ApplyOptions(options);
    // The part is destroyed only after an iteration line, so its destructor meets a run in
    // progress.
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return running.load(); }));
    // The record of calls is global; emptied here, it shows just what happens from the destruction
    // on.
    showmeshtest::g_calls.clear();
    // The owner goes first and then the last reference to the part, whose destructor returns when
    // the worker is done. The session lives on in the fixture and holds the result.
    owner.reset();
    processing.reset();
    // The run went to its end: the result is in the session's working mesh.
    EXPECT_EQ(Working()->TextureCount(), 0u);
    EXPECT_NEAR(static_cast<double>(Working()->Positions().size()), 5000.0, 250.0);
    // Delivers whatever the run had queued; a refresh reaching the view after its owner is gone
    // would show up in the calls.
    QCoreApplication::processEvents();
    EXPECT_FALSE(showmeshtest::g_calls.contains(QStringLiteral("view RefreshView")));
    // That one text is the texture question; destroying the part opens no box about a cancel.
    EXPECT_EQ(answerer->texts.size(), 1);
}

} // namespace
} // namespace importtest
