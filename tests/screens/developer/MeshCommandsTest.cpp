// The mesh family on small OBJ files written here and on the CGAL demo
// bunny; assimp (a reader sharing no code with ours) judges the results.
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "screens/developer/MeshCommands.h"
#include "tests/Sources/Mesh/CgalDemoData.h"
#include "tests/screens/developer/support/ConsoleFixture.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QTextStream>

#include <cstdlib>

using namespace developertest;

namespace {

struct Obj
{
    std::vector<std::array<float, 3>> v;
    // WriteObj adds the 1 that the OBJ format needs.
    std::vector<std::array<int, 3>> f; // 0-based
};

// Returns an empty string if the file can't be opened. The stream is declared after the file, so
// on return it is destroyed first and flushes its text into a file that is still open; a command
// given the path then finds the whole mesh on disk.
QString WriteObj(velmoratest::TempDir& dir, const char* name, const Obj& obj)
{
    const QString path = QString::fromStdString(dir.File(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    QTextStream out(&file);
    for (const auto& p : obj.v)
        out << "v " << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
    // OBJ counts vertices from 1, so the triangle {0, 2, 4} is written as "f 1 3 5".
    for (const auto& t : obj.f)
        out << "f " << t[0] + 1 << ' ' << t[1] + 1 << ' ' << t[2] + 1 << '\n';
    return path;
}

// k triangles round a centre: an open disc.
Obj Disc(int k)
{
    // Vertex 0 is the centre and vertices 1 to k are the rim, all in the plane y = 0.
    Obj obj;
    obj.v.push_back({0, 0, 0});
    for (int i = 0; i < k; ++i) {
        const float a = 6.2831853f * float(i) / float(k);
        obj.v.push_back({std::cos(a), 0.0f, std::sin(a)});
    }
    // The modulo closes the fan: with k = 8, i = 0 gives {0, 2, 1} and the last step, i = 7, gives
    // {0, 1, 8}, which leads back to the first rim vertex.
    for (int i = 0; i < k; ++i)
        obj.f.push_back({0, 1 + (i + 1) % k, 1 + i});
    return obj;
}

// A closed octahedron of radius r around (cx, 0, 0).
Obj Octahedron(float r, float cx, int firstIndex = 0, Obj obj = Obj())
{
    // Indices 0 and 1 lie on the x axis, 2 and 3 on y, 4 and 5 on z, the positive end first. The
    // face table below relies on this order.
    const std::array<std::array<float, 3>, 6> v = {{{r, 0, 0}, {-r, 0, 0}, {0, r, 0}, {0, -r, 0}, {0, 0, r}, {0, 0, -r}}};
    for (auto p : v)
        obj.v.push_back({p[0] + cx, p[1], p[2]});
    // Neighbouring faces run along their shared edge in opposite directions, so the surface is
    // closed and consistently oriented, with its normals pointing outwards: 0-2 in the first face
    // is 2-0 in the fifth.
    const int faces[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    // firstIndex has to equal the number of vertices obj held on entry. For a second shape after
    // six vertices it is 6, and the face {0, 2, 4} becomes {6, 8, 10}; with 0 the new faces would
    // join the vertices of the first shape.
    for (const auto& f : faces)
        obj.f.push_back({firstIndex + f[0], firstIndex + f[1], firstIndex + f[2]});
    return obj;
}

QString TempMeshes() { return DataPaths::DocumentsRoot(QStringLiteral("TempMeshes")); }

QStringList TempMeshesFiles(const QString& pattern)
{
    return QDir(TempMeshes()).entryList({pattern}, QDir::Files, QDir::Name);
}

// Only the exit status of the assimp command line tool counts, its output is thrown away. The
// quotes keep a path with spaces in one argument.
bool AssimpReads(const QString& path)
{
    const std::string command = "assimp info '" + path.toStdString() + "' > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

class MeshConsoleTest : public ConsoleTest
{
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        // Several tests expect exactly one file of a pattern, so results left by an earlier test
        // must be gone before the command runs.
        QDir(TempMeshes()).removeRecursively();
    }
    velmoratest::TempDir dir;
};

} // namespace

TEST(MeshCommands, StressBudgetsRunFrom100To150100)
{
    const std::vector<int> budgets = StressBudgets();
    // Stops the test here on a wrong size, because front() and the index below need the elements
    // to exist. The sixteen budgets rise by 10000: 100 + 15 * 10000 = 150100.
    ASSERT_EQ(budgets.size(), 16u);
    EXPECT_EQ(budgets.front(), 100);
    EXPECT_EQ(budgets[1], 10100);
    EXPECT_EQ(budgets.back(), 150100);
}

TEST_F(MeshConsoleTest, FuhrmannAtBudgetZeroReportsTooFewVertices)
{
    // Only the path is scripted and no number, so the question for the budget finds no answer
    // waiting.
    prompts->paths.push_back(WriteObj(dir, "octa.obj", Octahedron(1.0f, 0.0f)));
    Type(QStringLiteral("Fuhrmann"));
    const QStringList lines = Lines();
    // This has to be an ASSERT: indexOf gives -1 for a line that is absent, and the order check
    // below would then pass without the message.
    ASSERT_TRUE(lines.contains(QStringLiteral("Too few vertices in budget"))) << lines.join('\n').toStdString();
    EXPECT_GT(lines.indexOf(QStringLiteral("Remeshing finished")), lines.indexOf(QStringLiteral("Too few vertices in budget")));
    EXPECT_EQ(lines.front(), QStringLiteral("Remeshing started"));
    // Entry 0 of the asked questions is the console's own prompt, which Type answers with the
    // command. The command's questions start at 1.
    EXPECT_EQ(prompts->asked[1].kind, QStringLiteral("open"));
    EXPECT_EQ(prompts->asked[1].title, QStringLiteral("OBJ"));
    EXPECT_EQ(prompts->asked[1].label, QStringLiteral("Obj File (*.obj)"));
    EXPECT_EQ(prompts->asked[2].title, QStringLiteral("Vertex budget"));
    // A result file is written even when the budget was too small.
    EXPECT_EQ(TempMeshesFiles(QStringLiteral("remeshed_*.obj")).size(), 1);
}

TEST_F(MeshConsoleTest, FuhrmannRemeshesTheBunnyIntoAFileAssimpReads)
{
    const std::string off = cgaldemo::Unpack("data/meshes/bunny00.off");
    ASSERT_FALSE(off.empty()) << "CGAL demo data missing";
    const QString obj = QString::fromStdString(dir.File("bunny.obj"));
    // The demo mesh comes as OFF while the command asks for an OBJ file, so assimp converts it
    // first.
    const std::string convert = "assimp export '" + off + "' '" + obj.toStdString() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(convert.c_str()), 0);
    prompts->paths.push_back(obj);
    prompts->numbers.push_back(2000);
    Type(QStringLiteral("Fuhrmann"));
    const QStringList files = TempMeshesFiles(QStringLiteral("remeshed_*.obj"));
    // Exactly one file must exist before front() is used to build the path that the log line is
    // compared with.
    ASSERT_EQ(files.size(), 1);
    const QString result = TempMeshes() + QLatin1Char('/') + files.front();
    EXPECT_TRUE(AssimpReads(result));
    EXPECT_TRUE(Lines().contains(QStringLiteral("Result saved to %1").arg(result)));
    EXPECT_FALSE(Lines().contains(QStringLiteral("Too few vertices in budget")));
}

TEST_F(MeshConsoleTest, RemeshingLoadFailures)
{
    // The path is only composed and no file is created there, so the dialog is answered but the
    // load fails.
    const QString missing = QString::fromStdString(dir.File("missing.obj"));
    prompts->paths.push_back(missing);
    Type(QStringLiteral("Fuhrmann"));
    // The reader's own error line follows; nothing of the remeshing.
    EXPECT_EQ(Lines().front(), QStringLiteral("Remeshing started"));
    EXPECT_FALSE(Lines().contains(QStringLiteral("Remeshing finished")));
    EXPECT_TRUE(TempMeshesFiles(QStringLiteral("*")).isEmpty());

    // The stress test still removes its marker and says it finished.
    ConsoleLines::Instance().Clear();
    prompts->paths.push_back(missing);
    Type(QStringLiteral("FuhrmannStress"));
    const QStringList lines = Lines();
    EXPECT_EQ(lines.front(), QStringLiteral("Remeshing stress-test started"));
    // StressBudgets has sixteen entries, yet one budget line is expected: the run ends at the
    // first failed load and doesn't try the larger budgets.
    EXPECT_EQ(lines.filter(QStringLiteral("Vertex budget = ")), QStringList{QStringLiteral("Vertex budget = 100")});
    EXPECT_EQ(lines.back(), QStringLiteral("Remeshing stress-test finished"));
    EXPECT_TRUE(TempMeshesFiles(QStringLiteral("failed_budget_*")).isEmpty());
}

TEST_F(MeshConsoleTest, TestMeshCancelledAtTheSecondNameSavesOne)
{
    // The script holds two paths, one for the input and one for the first save. The second save
    // question finds the script empty, which counts as a cancel.
    prompts->paths.push_back(WriteObj(dir, "octa.obj", Octahedron(1.0f, 0.0f)));
    const QString first = QString::fromStdString(dir.File("first.obj"));
    prompts->paths.push_back(first);
    Type(QStringLiteral("testmesh"));
    EXPECT_TRUE(AssimpReads(first));
    // The two files are the input octa.obj and the saved first.obj; a second saved mesh would make
    // three.
    EXPECT_EQ(QDir(QString::fromStdString(dir.Path())).entryList({QStringLiteral("*.obj")}, QDir::Files).size(), 2);
    EXPECT_EQ(prompts->asked.back().kind, QStringLiteral("save"));
    EXPECT_EQ(prompts->asked.back().label, QStringLiteral("OBJ File (*.obj)"));
}

TEST_F(MeshConsoleTest, DelaunayIntersectionsAndPatchWriteTheirFiles)
{
    prompts->paths.push_back(WriteObj(dir, "disc.obj", Disc(8)));
    Type(QStringLiteral("Delaunay"));
    EXPECT_EQ(TempMeshesFiles(QStringLiteral("delaunay_triangulation_*.obj")).size(), 1);
    EXPECT_TRUE(Lines().contains(QStringLiteral("Delaunay triangulation saved")));

    // Two overlapping closed shapes.
    prompts->paths.push_back(WriteObj(dir, "two.obj", Octahedron(1.0f, 0.6f, 6, Octahedron(1.0f, 0.0f))));
    // Both shapes have radius 1 and their centres are 0.6 apart, so they span x from -1 to 1 and
    // from -0.4 to 1.6 and cut through each other.
    Type(QStringLiteral("removeIntersections"));
    const QStringList removal = TempMeshesFiles(QStringLiteral("intersectionsRemoval_*.obj"));
    ASSERT_EQ(removal.size(), 1);
    EXPECT_TRUE(AssimpReads(TempMeshes() + QLatin1Char('/') + removal.front()));
    EXPECT_TRUE(Lines().contains(QStringLiteral("Intersection removal finished")));
    EXPECT_EQ(prompts->asked.back().title, QStringLiteral("Input"));

    prompts->paths.push_back(WriteObj(dir, "patch.obj", Disc(8)));
    Type(QStringLiteral("flattenPatch"));
    // The 2 in the pattern keeps the patch_parametrization_ files out of this count; a plain
    // patch_* would match both kinds.
    EXPECT_EQ(TempMeshesFiles(QStringLiteral("patch_2*.obj")).size(), 1);
    const QStringList charts = TempMeshesFiles(QStringLiteral("patch_parametrization_*.obj"));
    ASSERT_EQ(charts.size(), 1);
    EXPECT_TRUE(AssimpReads(TempMeshes() + QLatin1Char('/') + charts.front()));
    EXPECT_TRUE(Lines().contains(QStringLiteral("Parametrization saved to %1").arg(TempMeshes() + QLatin1Char('/') + charts.front())));
}

TEST_F(MeshConsoleTest, FlattenPatchRefusesAClosedMesh)
{
    // An octahedron has no border edge, unlike the disc that the same command flattens in the test
    // above.
    prompts->paths.push_back(WriteObj(dir, "octa.obj", Octahedron(1.0f, 0.0f)));
    Type(QStringLiteral("flattenPatch"));
    EXPECT_TRUE(TempMeshesFiles(QStringLiteral("patch_*")).isEmpty());
    // The refusal is the only thing logged since SetUp cleared the lines.
    EXPECT_EQ(Lines().size(), 1);
}

TEST_F(MeshConsoleTest, BoxAndPedestalTestsLogTheirLines)
{
    const QString boxes = QString::fromStdString(dir.File("boxes.txt"));
    // Read as a lower and an upper bound per axis, the two boxes share the range 0.5 to 1 on all
    // three axes.
    ASSERT_TRUE(Write(boxes, "2\n0 1 0 1 0 1\n0.5 2 0.5 2 0.5 2\n"));
    prompts->paths.push_back(boxes);
    Type(QStringLiteral("intersectBoxes"));
    EXPECT_TRUE(Lines().contains(QStringLiteral("Box intersection test started")));
    EXPECT_TRUE(Lines().contains(QStringLiteral("Slow intersection finished")));

    // The checks below should see only what the pedestal command logs.
    ConsoleLines::Instance().Clear();
    prompts->paths.push_back(WriteObj(dir, "disc.obj", Disc(8)));
    Type(QStringLiteral("addPedestalTest"));
    EXPECT_TRUE(Lines().contains(QStringLiteral("Pedestal unit test started")));
    EXPECT_EQ(Lines().back(), QStringLiteral("Pedestal unit test finished"));
}
