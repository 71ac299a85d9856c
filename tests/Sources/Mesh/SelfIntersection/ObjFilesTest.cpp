// The store's minimal OBJ files.
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/SelfIntersection/SelfIntersectionRemover.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <clocale>
#include <string>
#include <vector>

namespace {

using Triple = std::array<int32_t, 3>;

// Gives each test a temporary folder and records the mesh errors raised while it runs.
class ObjFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink captures this fixture and keeps the one it replaces. Each error becomes one
        // string, such as "key|argument", so the tests can compare whole lists.
        m_previous = vmesh::SetMeshErrorSink(
            [this](const std::string& key, const std::string& argument) { m_errors.push_back(key + "|" + argument); });
    }
    // The recording sink must not outlive the fixture it points to, so the earlier one is put
    // back.
    void TearDown() override { vmesh::SetMeshErrorSink(m_previous); }
    // Opening for writing truncates, so one name can serve many cases. The file is closed when the
    // function returns, so the text is complete on disk before the path is used.
    QString Write(const char* name, const QByteArray& text)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // Gathers the corners as zero-based triples that can be compared in one step.
    static std::vector<Triple> Faces(const SelfIntersectionRemover& store)
    {
        std::vector<Triple> faces;
        for (int32_t f = 0; f < store.FaceCount(); ++f)
            faces.push_back({store.FacePoint(f, 0), store.FacePoint(f, 1), store.FacePoint(f, 2)});
        return faces;
    }

    // Removes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir m_dir;
    std::vector<std::string> m_errors;
    vmesh::MeshErrorSink m_previous;
};

// Nine points let the row "7/8/9" use valid numbers, and make 10 the first index out of range.
constexpr const char* kNinePoints = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 2 0 0\nv 0 2 0\nv 2 2 0\nv 3 0 0\nv 0 3 0\n";

TEST_F(ObjFilesTest, FacePatternsTable)
{
    struct Case
    {
        const char* name;
        const char* faces;
        bool ok;
        std::vector<Triple> expected;
    };
    // Only the number before the first slash counts, turned to zero-based: "1/2/3 4/5/6 7/8/9"
    // gives 0, 3, 6. Mixing plain and slashed faces in one file fails in either order. In the
    // comment row, the word v inside the comment adds a tenth point, so index 10 is valid there
    // and becomes 9.
    const std::vector<Case> cases = {
        {"v/t/n", "f 1/2/3 4/5/6 7/8/9\n", true, {{0, 3, 6}}},
        {"v//n", "f 1//2 3//4 5//6\n", true, {{0, 2, 4}}},
        {"v/t", "f 1/2 3/4 5/6\nf 2/1 3/1 4/1\n", true, {{0, 2, 4}, {1, 2, 3}}},
        {"plain", "f 1 2 3\n", true, {{0, 1, 2}}},
        {"quad keeps three", "f 1 2 3 4\nf 5 6 7\n", true, {{0, 1, 2}, {4, 5, 6}}},
        {"plain then slashes", "f 1 2 3\nf 1/1/1 2/2/2 3/3/3\n", false, {}},
        {"slashes then plain", "f 1//1 2//2 3//3\nf 1 2 3\n", false, {}},
        {"two numbers", "f 1 2\n", false, {}},
        {"index past the points", "f 1 2 10\n", false, {}},
        {"index zero", "f 0 1 2\n", false, {}},
        {"relative index", "f -1 -2 -3\n", false, {}},
        {"huge index", "f 1 2 99999999999999999999\n", false, {}},
        {"comment word v adds a point", "# a v 5 5 5 here\nf 1 2 10\n", true, {{0, 1, 9}}},
        {"other keywords skipped", "vt 0.5 0.5\nvn 0 0 1\ng part\ns 1\nusemtl m\no obj\nf 1 2 3\n", true, {{0, 1, 2}}},
        {"no faces", "", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through the whole table, so errors of an earlier row would otherwise
        // be counted again.
        m_errors.clear();
        SelfIntersectionRemover store;
        const QString path = Write("case.obj", QByteArray(kNinePoints) + c.faces);
        EXPECT_EQ(store.LoadObj(path), c.ok);
        EXPECT_EQ(Faces(store), c.expected);
        if (c.ok) {
            // At least nine, not exactly nine, because the comment row adds one.
            EXPECT_GE(store.PointCount(), 9);
            EXPECT_TRUE(m_errors.empty());
        } else {
            EXPECT_EQ(store.PointCount(), 0) << "a failed load leaves the store empty";
            // Exactly one error is expected, with the %s of the key left unfilled and the path
            // passed beside it.
            EXPECT_EQ(m_errors,
                      std::vector<std::string>{"Loading Obj File Has Failed. Invalid Obj File %s|" + path.toStdString()});
        }
    }
}

TEST_F(ObjFilesTest, PointsAndPlanesAreRead)
{
    SelfIntersectionRemover store;
    // Covers a sign, an exponent (+3e1 is 30) and a word that is not a number.
    ASSERT_TRUE(store.LoadObj(Write("p.obj", "v 1.5 -2 +3e1\nv 2.5 -2 30\nv 1.5 -1 30\nv 7 x 9\nf 1 2 3\n")));
    ASSERT_EQ(store.PointCount(), 4);
    EXPECT_FLOAT_EQ(store.GetPoint(0).x, 1.5f);
    EXPECT_FLOAT_EQ(store.GetPoint(0).z, 30.0f);
    EXPECT_FLOAT_EQ(store.GetPoint(3).x, 7.0f);
    EXPECT_FLOAT_EQ(store.GetPoint(3).y, 0.0f) << "an unreadable coordinate is 0";
    const SelfIntersectionRemover::Face& face = store.GetFace(0);
    // The edges run along +x and +y, so the normal is +z. The plane lies at z = 30, and the offset
    // is minus the normal times a point: -30.
    EXPECT_FLOAT_EQ(face.normal[2], 1.0f);
    EXPECT_FLOAT_EQ(face.offset, -30.0f);

    // A word longer than the token limit is read in pieces and skipped.
    ASSERT_TRUE(store.LoadObj(Write("long.obj", QByteArray(kNinePoints) + "# " + QByteArray(2000, 'x') + "\nf 1 2 3\n")));
    // The store already held a face from the first load, so a count of 1 also shows that loading
    // replaces the contents.
    EXPECT_EQ(store.FaceCount(), 1);
}

TEST_F(ObjFilesTest, SaveWritesEveryPointAndTheLiveFacesOnly)
{
    SelfIntersectionRemover store;
    store.AddPoint(0.25f, 0, 0);
    store.AddPoint(1, 0, 0);
    store.AddPoint(0, 1, 0);
    // No face uses this point, yet it must be written, or the numbering of the file would no
    // longer match the store.
    store.AddPoint(5, 5, 5);
    store.AddFace(0, 1, 2);
    // The same triangle with its corners rotated; it must be kept as a separate face, in its own
    // corner order.
    store.AddFace(1, 2, 0);
    // A locale with a decimal comma must not reach the file.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const QString path = m_dir.filePath("out.obj");
    ASSERT_TRUE(store.SaveObj(path));
    // setlocale gives null when that locale is not installed; nothing was changed then, so there
    // is nothing to reset.
    if (previous != nullptr)
        std::setlocale(LC_NUMERIC, "C");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Fifteen decimals and one-based indices. The coordinates are exact in binary, so the digits
    // hold no rounding noise.
    EXPECT_EQ(file.readAll(), QByteArray("v 0.250000000000000 0.000000000000000 0.000000000000000\n"
                                         "v 1.000000000000000 0.000000000000000 0.000000000000000\n"
                                         "v 0.000000000000000 1.000000000000000 0.000000000000000\n"
                                         "v 5.000000000000000 5.000000000000000 5.000000000000000\n"
                                         "f 1 2 3\nf 2 3 1\n"));

    SelfIntersectionRemover reread;
    // The written text must also be readable by the store's own loader, with the same faces in the
    // same order.
    ASSERT_TRUE(reread.LoadObj(path));
    EXPECT_EQ(reread.PointCount(), 4);
    EXPECT_EQ(Faces(reread), Faces(store));
}

TEST_F(ObjFilesTest, MissingFilesGiveTheirErrors)
{
    SelfIntersectionRemover store;
    // Gives the store something to lose: the failed load must bring the count from 1 to 0.
    store.AddPoint(1, 2, 3);
    const QString missing = m_dir.filePath("nope.obj");
    EXPECT_FALSE(store.LoadObj(missing));
    EXPECT_EQ(store.PointCount(), 0);
    // The parent folder does not exist, so the file cannot be created.
    const QString unwritable = m_dir.filePath("no/such/folder/out.obj");
    store.AddPoint(1, 2, 3);
    EXPECT_FALSE(store.SaveObj(unwritable));
    // Both errors, in the order of the calls, and no others.
    EXPECT_EQ(m_errors, (std::vector<std::string>{"Can't load Obj File: %s|" + missing.toStdString(),
                                                  "Can't create Obj File: %s|" + unwritable.toStdString()}));
}

} // namespace
