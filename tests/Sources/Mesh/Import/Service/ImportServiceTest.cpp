/*
 * Takes mesh files from disk through the import service to the session that opens for them, and
 * checks the boxes, log lines and progress plate met on the way. Import returns before its work is
 * done, so the tests wait with Qt's event loop running until a session, a box or a hook call turns
 * up. The opener given to the service in SetUp appends to m_opened, which the tests read as the
 * outcome. Log lines go to a list that the whole process shares under a mutex.
 */
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Mesh/Import/Service/ImportService.h"
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Utils/GuiLog/LogManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "formats/importedmodel/ImportedModelSession.h"
#include "tests/support/TempDir.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "widgets/progress/ProgressPlate.h"
#include "widgets/progress/ProgressPlatePresenter.h"

#include <QDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

void WriteText(const std::string& path, const std::string& content)
{
    // Binary mode keeps each "\n" a single byte on every platform. A failed ASSERT_NE leaves only
    // this helper, and the calling test runs on.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
}

const char* const kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

std::mutex g_logMutex;
// Nothing empties this list between tests, so a line that Logged finds may come from an earlier
// test in the same process.
std::vector<std::pair<QString, bool>> g_log;

void RecordLog(const QString& text, bool error)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.emplace_back(text, error);
}

bool Logged(const QString& text, bool error)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    for (const auto& line : g_log) {
        if (line.first == text && line.second == error)
            return true;
    }
    return false;
}

class ImportServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs before each test, but the static initialiser runs once per process. Without
        // it the listener would be added again for each test and g_log would hold repeated lines.
        static const bool listening = [] {
            LogHub::AddLogListener(&RecordLog);
            return true;
        }();
        (void)listening;
        // The GUI log mirror, as in the program: error lines get their box.
        LogManager::Instance();
        m_window.resize(800, 600);
        CreateProgressPlate(GetProgressPlate(), &m_window);
        m_service.Create();
        // The view id is recorded even when a cast fails or the handler has no session; the mesh
        // is then null. A wrong container thus shows up as a failed mesh check, not as a wait that
        // times out.
        m_service.SetSessionOpener([this](int viewId, SharedTransmittedContainer container) {
            auto carried = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(container);
            auto handler = carried ? std::dynamic_pointer_cast<orbsession::ImportedModelHandler>(carried->Handler())
                                   : nullptr;
            m_opened.push_back({viewId, handler && handler->GetSession() ? handler->GetSession()->ImportedMesh() : nullptr});
        });
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the service goes before the progress plate that was created
        // ahead of it. The empty sink then stops later mesh errors from reaching a target set
        // during this test.
        m_service.Destroy();
        DestroyProgressPlate(GetProgressPlate());
        vmesh::SetMeshErrorSink({});
    }

    std::string File(const std::string& name) const { return m_dir.File(name); }

    // Runs the import and waits for its completion on the GUI thread.
    void ImportAndWait(const std::string& path, size_t openedBefore, bool expectSession)
    {
        // openedBefore is the size of m_opened before the call, so sessions that are already there
        // do not end the wait. Without expectSession this returns straight after Import and waits
        // for nothing.
        m_service.Import(QString::fromStdString(path));
        if (expectSession) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_opened.size() > openedBefore; }, 60000));
        }
    }

    bool PlateShown() const
    {
        // A plate without a presenter counts as not shown.
        ProgressPlatePresenter* presenter = GetProgressPlate().Presenter();
        return presenter != nullptr && presenter->IsShown();
    }

    struct Opened
    {
        int viewId;
        std::shared_ptr<OrbTexturedMesh> mesh;
    };

    velmoratest::TempDir m_dir;
    QWidget m_window;
    ImportService m_service;
    std::vector<Opened> m_opened;
};

// Reads each file directly through the static ReadMeshFile, with no session or box involved.
// "chair.low.obj" must count as OBJ by its last suffix, while "model.ply" shows that a file can
// open and still have no known kind. A directory named like a mesh must be reported as not opened.
TEST_F(ImportServiceTest, ReaderChosenByTheLastSuffixInAnyCase)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(File("Mixed Case/Models"))));
    const std::string folder = "Mixed Case/Models/";
    WriteText(File(folder + "Chair.OBJ"), kTriangle);
    WriteText(File(folder + "chair.low.obj"), kTriangle);
    WriteText(File(folder + "Part.Stl"), "solid p\nfacet normal 0 0 1\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                                         "endfacet\nendsolid p\n");
    WriteText(File(folder + "model.ply"), "ply\n");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(File(folder + "folder.obj"))));

    struct Case
    {
        std::string name;
        bool opened;
        uint32_t kind;
        size_t faces;
    };
    const Case cases[] = {
        {"Chair.OBJ", true, ImportResultFlags::KindObj, 1},
        {"chair.low.obj", true, ImportResultFlags::KindObj, 1},
        {"Part.Stl", true, ImportResultFlags::KindStl, 1},
        {"model.ply", true, ImportResultFlags::KindUnknown, 0},
        {"chair.obj", false, ImportResultFlags::KindUnknown, 0}, // names are not re-cased
        {"missing.stl", false, ImportResultFlags::KindUnknown, 0},
        {"folder.obj", false, ImportResultFlags::KindUnknown, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new mesh for each case keeps faces read earlier out of the count.
        auto mesh = std::make_shared<OrbTexturedMesh>();
        const ImportResultFlags flags = ImportService::ReadMeshFile(QString::fromStdString(File(folder + c.name)), mesh);
        EXPECT_EQ(flags.fileOpened, c.opened);
        EXPECT_EQ(flags.kind, c.kind);
        EXPECT_EQ(mesh->LiveFaceCount(), c.faces);
    }
}

TEST_F(ImportServiceTest, WarningsAreShownThenTheSessionOpens)
{
    // The answerer has to be in place before the import starts, because the warnings box needs an
    // answer before the session opens.
    velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);
    // The "g seat" line is what brings up the groups warning; the triangle after it still gives
    // one face.
    WriteText(File("chair.obj"), std::string("g seat\n") + kTriangle);
    ImportAndWait(File("chair.obj"), 0, true);

    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0].viewId, 18);
    ASSERT_TRUE(m_opened[0].mesh);
    EXPECT_EQ(m_opened[0].mesh->LiveFaceCount(), 1u);
    const auto seen = answerer->Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Warnings:\nGroups and objects information was ignored\n");
    // The plate may still be up when the session opens, so its hiding is waited for and not
    // checked at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !PlateShown(); }, 10000));
}

TEST_F(ImportServiceTest, RefusedFilesShowOneErrorAndOpenNothing)
{
    WriteText(File("empty.obj"), "# only a comment\ng part\n");
    // The content is a valid OBJ triangle, so the refusal can only come from the suffix.
    WriteText(File("notes.txt"), kTriangle);
    const struct
    {
        std::string name;
        QString text;
    } cases[] = {
        {"missing.obj", "Errors:\nCould not open mesh file"},
        {"notes.txt", "Errors:\nUnknown file format"},
        {"empty.obj", "Errors:\nThe mesh is empty\nWarnings:\nGroups and objects information was ignored\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own answerer, so Seen()[0] is the box of this case and not one left
        // from the case before.
        velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);
        m_service.Import(QString::fromStdString(File(c.name)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer->Seen().empty(); }, 60000));
        EXPECT_EQ(answerer->Seen()[0].text, c.text);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !PlateShown(); }, 10000));
    }
    // Lets events that are still queued run, so that a session opened late would be caught by the
    // check below.
    QTest::qWait(50);
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(ImportServiceTest, TwoImportsCompleteInOrder)
{
    // The first file takes a while to read; the second import waits for it.
    std::string big;
    const int rows = 300;
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= rows; ++i)
            big += "v " + std::to_string(i) + " " + std::to_string(j) + " 0\n";
    }
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < rows; ++i) {
            // OBJ indices start at 1 and a row holds rows + 1 = 301 vertices. The first cell (i =
            // 0, j = 0) has a = 1 and becomes "f 1 2 303 302", going round the square. Each of the
            // 90000 quads counts as two faces, which gives the 180000 expected below.
            const int a = j * (rows + 1) + i + 1;
            big += "f " + std::to_string(a) + " " + std::to_string(a + 1) + " " + std::to_string(a + rows + 2) + " " +
                   std::to_string(a + rows + 1) + "\n";
        }
    }
    WriteText(File("big.obj"), big);
    WriteText(File("small.stl"), "solid s\nfacet normal 0 0 1\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendfacet\n"
                                 "endsolid s\n");

    // Both imports are started before any waiting. If they ran side by side, the single triangle
    // would likely finish first and the face counts below would be swapped.
    m_service.Import(QString::fromStdString(File("big.obj")));
    m_service.Import(QString::fromStdString(File("small.stl")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_opened.size() == 2; }, 120000));
    EXPECT_EQ(m_opened[0].mesh->LiveFaceCount(), size_t(2 * rows * rows));
    EXPECT_EQ(m_opened[1].mesh->LiveFaceCount(), 1u);
}

TEST_F(ImportServiceTest, MissingMeshIsAnImportError)
{
    // The error line is shown to the user in a box of its own.
    velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);
    // Calls the load step directly with no mesh to fill. The log line is there as soon as the call
    // returns, whereas the box comes later and has to be waited for.
    const ImportService::LoadResult result = m_service.LoadMesh(QString::fromStdString(File("x.obj")), nullptr);
    EXPECT_FALSE(result.first);
    EXPECT_EQ(result.second, "Import error");
    EXPECT_TRUE(Logged("ERROR: Import error", true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer->Seen().empty(); }, 60000));
    EXPECT_TRUE(answerer->Seen()[0].text.contains("Import error"));
}

TEST_F(ImportServiceTest, MeshErrorsReachTheUserTranslated)
{
    // The service routes the mesh code's errors to the log hub for the user.
    velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);
    // The argument itself contains "%s". It must come through unchanged, which fails if the
    // finished text is used as a format string again.
    vmesh::LogMeshErrorWithArg("Could not open file %s", "/data/100%s.obj");
    EXPECT_TRUE(Logged("ERROR: Could not open file /data/100%s.obj", true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer->Seen().empty(); }, 60000));
    EXPECT_TRUE(answerer->Seen()[0].text.contains("/data/100%s.obj"));
}

} // namespace

TEST_F(ImportServiceTest, AServiceMadeAfterTheScreensConnectedTellsTheResultKindThenOpensTheView)
{
    // What the main window installs before it makes its service; a service
    // made ready before that (the fixture's) keeps reporting to its own opener.
    std::vector<std::string> calls;
    std::shared_ptr<OrbTexturedMesh> toldMesh;
    // Both hooks append to the same list, which fixes their order. The kind hook also keeps the
    // mesh, so the open hook can tell whether the session holds that very object or another one.
    ImportService::InstallScreenHooks(
        {[&](int viewId, SharedTransmittedContainer container) {
             auto carried = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(container);
             auto handler = carried ? std::dynamic_pointer_cast<orbsession::ImportedModelHandler>(carried->Handler())
                                    : nullptr;
             const bool sameMesh = handler && handler->GetSession() && handler->GetSession()->ImportedMesh() == toldMesh;
             calls.push_back("open " + std::to_string(viewId) + (sameMesh ? " same mesh" : " other mesh"));
         },
         [&](int kind, std::shared_ptr<OrbTexturedMesh> mesh) {
             toldMesh = std::move(mesh);
             calls.push_back("kind " + std::to_string(kind));
         }});
    // Made after the hooks are installed and given no opener of its own, so the calls recorded
    // here come through the hooks.
    ImportService connected;
    connected.Create();
    WriteText(File("chair.obj"), kTriangle);
    connected.Import(QString::fromStdString(File("chair.obj")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.size() == 2; }, 60000));
    EXPECT_EQ(calls, (std::vector<std::string>{"kind 4", "open 18 same mesh"}));
    // The fixture's service has its own opener, which must not hear of this import.
    EXPECT_TRUE(m_opened.empty());
    connected.Destroy();
    // The hooks hold references to this test's local variables, so they are replaced before those
    // go out of scope.
    ImportService::InstallScreenHooks({});
}
