/*
 * Builds imported-model sessions from generated shapes, runs the import processing part on them
 * and records what it reports. A test calls Open first, which creates the session, the part and
 * its owner; Remesh and Working rely on these. Signals land in `emitted`, box texts in the
 * answerer, and log lines in the process-wide Hub record, whose hooks let a test act in the middle
 * of a run. Log and progress reports may come from worker threads, so the Hub is used under its
 * mutex, while `emitted` is filled on the part's own thread. SetUp empties the record and TearDown
 * drops the part before it removes hooks and answerer.
 */
#pragma once

#include "formats/importedmodel/ImportedModelSession.h"
#include "screens/showmesh/importprocessing/BehaviorImportDataProcessing.h"
#include "screens/showmesh/importprocessing/VertexBudget.h"
#include "Sources/Mesh/Import/Loaders/ObjLoader.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/screens/showmesh/behavior/ShowMeshTestParts.h"
#include "tests/Sources/Mesh/Remeshing/MeshFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"
#include "widgets/messagebox/MessageBoxObservers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMetaObject>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace importtest {

using remeshing_test::TriangleSoup;

// A unit icosphere pulled out along +x, so that a mirror shows.
inline TriangleSoup StretchedSphere(int levels)
{
    // After the stretch x runs from -1 to 2, so the largest x tells the orientation: 2 as built, 1
    // once mirrored along x. Level 3 has 10 * 4^3 + 2 = 642 vertices.
    TriangleSoup soup = remeshing_test::Icosphere(levels);
    for (auto& p : soup.vertices) {
        if (p[0] > 0)
            p[0] *= 2.0f;
    }
    return soup;
}

// Writes the soup as an OBJ with spherical texture coordinates, and with a
// material and its PNG when textured, and reads it back with the importer.
inline std::shared_ptr<OrbTexturedMesh> ImportObj(const velmoratest::TempDir& dir, const TriangleSoup& soup,
                                                  bool textured)
{
    const QString folder = QString::fromStdString(dir.Path());
    const QString objPath = folder + QStringLiteral("/model.obj");
    QFile obj(objPath);
    EXPECT_TRUE(obj.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&obj);
    if (textured) {
        QImage texture(32, 32, QImage::Format_RGB32);
        texture.fill(QColor(200, 40, 40));
        EXPECT_TRUE(texture.save(folder + QStringLiteral("/skin.png")));
        // Closed, and so written out, by its destructor at the end of this block, before the
        // loader looks for it. The texture is named relative to the folder that all three files
        // share.
        QFile mtl(folder + QStringLiteral("/model.mtl"));
        EXPECT_TRUE(mtl.open(QIODevice::WriteOnly | QIODevice::Text));
        mtl.write("newmtl skin\nKd 1 1 1\nmap_Kd skin.png\n");
        out << "mtllib model.mtl\n";
    }
    for (const auto& p : soup.vertices)
        out << "v " << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
    // One texture coordinate per vertex, in vertex order, so a face can use the same index for
    // both. Both values lie in about 0 to 1: the point (2, 0, 0) gives 0.5 and 0.5, the top (0, 1,
    // 0) gives 0.5 and 1. The stretch along x leaves y within -1 to 1.
    for (const auto& p : soup.vertices)
        out << "vt " << 0.5 + std::atan2(p[2], p[0]) / 6.2832 << ' ' << 0.5 + p[1] / 2.0 << '\n';
    // A material applies to the faces that follow it, so this has to come before them.
    if (textured)
        out << "usemtl skin\n";
    // OBJ counts from 1, the soup from 0: the face {0, 1, 2} becomes "f 1/1 2/2 3/3".
    for (const auto& f : soup.faces)
        out << "f " << f[0] + 1 << '/' << f[0] + 1 << ' ' << f[1] + 1 << '/' << f[1] + 1 << ' ' << f[2] + 1 << '/'
            << f[2] + 1 << '\n';
    // The stream has a buffer of its own; it is emptied into the file before the file is closed
    // and read back.
    out.flush();
    obj.close();

    auto mesh = std::make_shared<OrbTexturedMesh>();
    ObjLoader loader(mesh.get());
    loader.Load(QFileInfo(objPath));
    return mesh;
}

// The soup as a mesh without texture, built in memory (shapes an OBJ
// importer would already change, such as a fin).
inline std::shared_ptr<OrbTexturedMesh> MeshOf(const TriangleSoup& soup)
{
    // The soup's face indices are used unchanged, which relies on adding the vertices in soup
    // order. All vertices get the same normal, whatever the surface's shape.
    auto mesh = std::make_shared<OrbTexturedMesh>();
    for (const auto& p : soup.vertices)
        mesh->AddVertex({p[0], p[1], p[2]}, {0, 0, 1}, {0, 0}, -1);
    for (const auto& f : soup.faces)
        mesh->AddFace(f[0], f[1], f[2], -1);
    return mesh;
}

// Every edge of the mesh's live faces, by position pair, is used by two
// faces: a closed 2-manifold surface.
inline bool IsClosedTwoManifold(const OrbMesh& mesh)
{
    // Keyed by position index and not by vertex index, so two faces that meet at a texture seam
    // with separate vertices still share their edge.
    std::map<std::pair<int32_t, int32_t>, int> uses;
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        if (mesh.IsFaceDeleted(f))
            continue;
        int32_t corner[3];
        for (int c = 0; c < 3; ++c)
            corner[c] = mesh.Vertices()[mesh.Faces()[f].corner[c]].position;
        // The smaller index goes first, so neighbours that run along an edge in opposite
        // directions, 4 to 7 and 7 to 4, count under the same key.
        for (int e = 0; e < 3; ++e)
            ++uses[std::minmax(corner[e], corner[(e + 1) % 3])];
    }
    // Without live faces the loop below would find nothing wrong and the empty mesh would pass as
    // closed.
    if (uses.empty())
        return false;
    for (const auto& use : uses) {
        // A count of 1 is an open border; 3 is an edge with a fin on it.
        if (use.second != 2)
            return false;
    }
    return true;
}

struct LogLine
{
    QString text;
    bool error;
};

// Log lines and progress reports of the process, and hooks a test sets to
// act on them on the reporting thread.
struct HubRecord
{
    // Guards the lines and both hooks, which the test thread sets while a worker may be reporting.
    std::mutex mutex;
    std::vector<LogLine> lines;
    std::function<void(const QString&)> onLog;
    std::function<void(const char*)> onProgress;
};

inline HubRecord& Hub()
{
    // One record for all users of this header; the initialization of a local static is
    // thread-safe, so the first call may come from any thread.
    static HubRecord hub;
    return hub;
}

inline void RecordLog(const QString& text, bool error)
{
    // The hook is copied under the lock and called after its release. A hook may block until the
    // GUI thread has done something, or cause more log lines; with the mutex still held, either
    // could deadlock.
    std::function<void(const QString&)> hook;
    {
        std::lock_guard<std::mutex> lock(Hub().mutex);
        Hub().lines.push_back({text, error});
        hook = Hub().onLog;
    }
    if (hook)
        hook(text);
}

inline void RecordProgress(float, const char* text)
{
    std::function<void(const char*)> hook;
    {
        std::lock_guard<std::mutex> lock(Hub().mutex);
        hook = Hub().onProgress;
    }
    // The progress value is dropped, and a report without text does not reach the hook, so hooks
    // can use the pointer unchecked.
    if (hook && text)
        hook(text);
}

// Answers each box with the next scripted answer (true: the first button,
// yes or ok; false: the second) and keeps its text; unscripted boxes get
// their first button.
class ScriptedAnswerer : public IMessageBoxObserver
{
public:
    void OnMessageBox(QObject* firstButton, QObject* secondButton, QString text) override
    {
        texts << text;
        bool first = true;
        // Answers are used up from the front: with {false} the first box gets its second button
        // and the next box its first.
        if (!answers.empty()) {
            first = answers.front();
            answers.erase(answers.begin());
        }
        // Queued, so the click happens when the button's event loop gets to it, after this call
        // has returned. A "no" to a box with one button falls back to that button, so the box
        // still closes.
        QMetaObject::invokeMethod(!first && secondButton ? secondButton : firstButton, "click", Qt::QueuedConnection);
    }
    std::vector<bool> answers;
    QStringList texts;
};

class ImportFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A failed assertion leaves this function at once, so the listeners are not added without
        // the defaults.
        ASSERT_TRUE(LoadBuiltInDefaults());
        LogHub::AddLogListener(&RecordLog);
        LogHub::AddProgressListener(&RecordProgress);
    }

    void SetUp() override
    {
        {
            // Lines left by an earlier test would otherwise satisfy Logged in this one.
            std::lock_guard<std::mutex> lock(Hub().mutex);
            Hub().lines.clear();
            Hub().onLog = nullptr;
            Hub().onProgress = nullptr;
        }
        answerer = std::make_shared<ScriptedAnswerer>();
        MessageBoxObservers().Add(answerer);
    }

    void TearDown() override
    {
        // The owner holds a reference to the part too, so both go. Destroying the part waits for a
        // remeshing still running, which therefore ends before the hooks are cleared and the
        // answerer is removed.
        owner.reset();
        processing.reset();
        {
            std::lock_guard<std::mutex> lock(Hub().mutex);
            Hub().onLog = nullptr;
            Hub().onProgress = nullptr;
        }
        MessageBoxObservers().Remove(answerer);
    }

    // A new session over the imported mesh, opened as a new result.
    void Open(std::shared_ptr<OrbTexturedMesh> imported)
    {
        // Lets a test open several models in turn and count signals from zero for each.
        emitted.clear();
        session = std::make_shared<orbsession::OrbImportedModelSession>();
        session->SetImportedMesh(std::move(imported));
        session->saved = true;
        processing = std::make_shared<BehaviorImportDataProcessing>();
        processing->SetObserverSetup([](fuhrmann_remeshing_property::FuhrmannObserver& observer) {
            observer.SetOverlayTarget({});
        });
        owner = std::make_unique<BehaviorShowMeshImpl>(std::make_unique<showmeshtest::RecordingView>(),
                                                       std::make_unique<showmeshtest::RecordingOptions>(),
                                                       std::make_unique<showmeshtest::FixedExport>(), processing);
        // Connected before the session is set, so signals sent while the result is being prepared
        // are recorded as well.
        for (const auto& signal : {std::make_pair(&IBehaviorShowMeshDataProcessing::FinishedMeshProcessingSignal,
                                                  "finished"),
                                   std::make_pair(&IBehaviorShowMeshDataProcessing::FinishedApplyingOptionsSignal,
                                                  "finished applying"),
                                   std::make_pair(&IBehaviorShowMeshDataProcessing::StartedMeshProcessingSignal,
                                                  "started"),
                                   std::make_pair(
                                       &IBehaviorShowMeshDataProcessing::StartedMeshProcessingWithCancelSignal,
                                       "started with cancel")}) {
            const QString name = QString::fromLatin1(signal.second);
            // With the part as the receiver, a signal sent from a worker is queued to the part's
            // thread, so `emitted` needs no lock. The connection ends with the part.
            QObject::connect(processing.get(), signal.first, processing.get(), [this, name] { emitted << name; });
        }
        ASSERT_TRUE(processing->SetSession(session));
        processing->OnNewResult();
        // Set again after the preparation, so that a later false comes from what the test did.
        session->saved = true;
    }

    // Applies the budget and waits for the chain's end.
    void Remesh(int budget)
    {
        auto options = std::make_shared<ExportOptions>();
        options->SetVertexBudget(budget);
        // Both endings count, since a run that is declined finishes with "finished applying"
        // instead. The count is taken before ApplyOptions, which may already signal before it
        // returns. It compares whole entries, so "finished" does not match "finished applying".
        const int finishedBefore = emitted.count(QStringLiteral("finished")) +
                                   emitted.count(QStringLiteral("finished applying"));
        processing->ApplyOptions(options);
        ASSERT_TRUE(velmoratest::WaitUntil([&] {
            return emitted.count(QStringLiteral("finished")) + emitted.count(QStringLiteral("finished applying")) >
                   finishedBefore;
        }));
        // The signal alone is not taken as the end of the task; waiting for it as well lets the
        // caller read the working mesh.
        processing->WaitForTask();
    }

    std::vector<LogLine> Lines()
    {
        // Returns a copy, so the caller can walk through the lines while a worker adds more.
        std::lock_guard<std::mutex> lock(Hub().mutex);
        return Hub().lines;
    }
    bool Logged(const QString& text, bool error)
    {
        // Matches a part of the line but the exact error flag. An empty text is contained in any
        // line, so callers have to skip the check for it.
        for (const LogLine& line : Lines()) {
            if (line.text.contains(text) && line.error == error)
                return true;
        }
        return false;
    }
    static float MaxX(const OrbMesh& mesh)
    {
        // Also the result for a mesh without positions.
        float maxX = -1e9f;
        for (const auto& p : mesh.Positions())
            maxX = std::max(maxX, p.x);
        return maxX;
    }
    // Asked from the session at each call, so it follows the mesh the session holds now; it needs
    // Open first.
    std::shared_ptr<OrbTexturedMesh> Working() const { return session->WorkingMesh(); }

    velmoratest::TempDir dir;
    std::shared_ptr<ScriptedAnswerer> answerer;
    // Held here besides the part, so its meshes can still be read after the owner and the part are
    // gone.
    std::shared_ptr<orbsession::OrbImportedModelSession> session;
    std::shared_ptr<BehaviorImportDataProcessing> processing;
    std::unique_ptr<BehaviorShowMeshImpl> owner;
    QStringList emitted;
};

} // namespace importtest
