/*
 * Writes OBJ text to a file in a temporary folder, loads it with vmesh::LoadObj and checks the
 * arrays, face records and error lines that result. The fixture keeps one mesh and one file name
 * for all loads of a test, so tests that load repeatedly also show that a new load replaces the
 * old content. Broken input is judged by walking all references of the mesh, whether or not the
 * load succeeded. An ErrorCapture has to exist before the load whose messages it collects. Larger
 * inputs are made by saving a grid with SaveObj and reading the text back.
 */
#include "Sources/Mesh/MeshFiles/ObjReader.h"
#include "Sources/Mesh/MeshFiles/ObjWriter.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "tests/Sources/Mesh/MeshFiles/FileTestSupport.h"
#include "tests/Sources/Mesh/MeshTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QString>

#include <random>

using meshtest::ErrorCapture;
using meshtest::WriteFile;
using vmesh::Float3;

namespace {

// Every reference of the mesh stays inside its arrays.
void ExpectConsistentReferences(const OrbMesh& mesh)
{
    // A vertex record must have a position, while -1 is the valid mark for a missing normal or
    // texture coordinate. The checks are EXPECTs, so the loops run to the end and callers ask
    // HasFailure afterwards.
    for (const OrbMesh::Vertex& v : mesh.Vertices()) {
        EXPECT_TRUE(v.position >= 0 && size_t(v.position) < mesh.Positions().size());
        EXPECT_TRUE(v.normal == -1 || (v.normal >= 0 && size_t(v.normal) < mesh.Normals().size()));
        EXPECT_TRUE(v.texCoord == -1 || (v.texCoord >= 0 && size_t(v.texCoord) < mesh.TexCoords().size()));
    }
    for (const OrbMesh::Face& f : mesh.Faces()) {
        for (int32_t c : f.corner)
            EXPECT_TRUE(c >= 0 && size_t(c) < mesh.Vertices().size());
    }
}

class ObjReaderTest : public ::testing::Test
{
protected:
    // Overwrites the same file on each call and passes on the result of LoadObj. Tests of damaged
    // text may ignore that result and look at the mesh alone.
    bool Load(const std::string& text)
    {
        const std::string path = m_dir.File("in.obj");
        WriteFile(path, text);
        return vmesh::LoadObj(mesh, path);
    }

    // GoogleTest builds a new fixture for each test, so the folder and the mesh are shared between
    // the loads of one test but not between tests.
    velmoratest::TempDir m_dir;
    OrbMesh mesh;
};

} // namespace

TEST_F(ObjReaderTest, ReadsAllFourFaceForms)
{
    ASSERT_TRUE(Load("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                     "vt 0 0\nvt 1 0\nvt 1 1 0.5\n"
                     "vn 0 0 1\nvn 0 0 -1\n"
                     "f 1/1/1 2/2/1 3/3/2\n"
                     "f 1//2 3//2 4//1\n"
                     "f 1/3 2/2 4/1\n"
                     "f 4 3 1\n"));
    ASSERT_EQ(mesh.Positions().size(), 4u);
    ASSERT_EQ(mesh.TexCoords().size(), 3u);
    ASSERT_EQ(mesh.Normals().size(), 2u);
    ASSERT_EQ(mesh.Faces().size(), 4u);
    // Each corner gets a record of its own, 4 faces of 3 corners, although there are just 4
    // positions to refer to.
    ASSERT_EQ(mesh.Vertices().size(), 12u);
    const auto record = [this](size_t face, int corner) { return mesh.Vertices()[mesh.Faces()[face].corner[corner]]; };
    // The corner "3/3/2" is position, texture coordinate and normal counted from 1, so the record
    // holds 2, 2 and 1.
    EXPECT_EQ(record(0, 2).position, 2);
    EXPECT_EQ(record(0, 2).texCoord, 2);
    EXPECT_EQ(record(0, 2).normal, 1);
    // In "1//2" the middle field is empty, which leaves the texture coordinate at -1. Below, "1/3"
    // leaves out the normal in the same way.
    EXPECT_EQ(record(1, 0).texCoord, -1);
    EXPECT_EQ(record(1, 0).normal, 1);
    EXPECT_EQ(record(2, 0).texCoord, 2);
    EXPECT_EQ(record(2, 0).normal, -1);
    EXPECT_EQ(record(3, 0).position, 3);
    EXPECT_EQ(record(3, 0).texCoord, -1);
    EXPECT_EQ(record(3, 0).extra, -1);
    for (const OrbMesh::Face& f : mesh.Faces())
        EXPECT_EQ(f.tag, -1);
    EXPECT_FALSE(mesh.IsFaceFaceValid());
    EXPECT_FALSE(mesh.IsBoundingBoxValid());
}

TEST_F(ObjReaderTest, QuadKeepsItsFirstThreeCorners)
{
    ASSERT_TRUE(Load("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n"
                     "f 1 2 3 4\nf 1/1/1 2/1/1 3/1/1 4/1/1\nv 5 5 5\n"));
    // A quad gives one face and not two triangles; its fourth corner is dropped.
    EXPECT_EQ(mesh.Faces().size(), 2u);
    EXPECT_EQ(mesh.Positions().size(), 5u) << "the line after the quad is still read";
    EXPECT_EQ(mesh.Vertices()[2].position, 2);
}

TEST_F(ObjReaderTest, CommentsAndOtherStatementsAreSkippedWhole)
{
    // The names "v" and "f" stand where a reader that looks for letters anywhere in the line would
    // take them for statements, and the first two lines hide whole statements behind a "#".
    ASSERT_TRUE(Load("# v 9 9 9\n# f 1 2 3\nmtllib v.mtl\no v\ng f\nusemtl f\ns 1\n"
                     "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
    EXPECT_EQ(mesh.Positions().size(), 3u);
    EXPECT_EQ(mesh.Faces().size(), 1u);
}

TEST_F(ObjReaderTest, ShortAndUnreadableNumbersStayZero)
{
    // Reading a line stops at the first text that is no number: in "v 1 abc 3" the 3 is not moved
    // up into y, and y and z stay 0. Tabs, repeated blanks, a plus sign and a carriage return are
    // accepted, and the fourth number of "vn" is ignored.
    ASSERT_TRUE(Load("v 1 2\nv 1 abc 3\nv\t+2.5e1   -0.5 .25\r\nvt 0.5\nvn 1 2 3 4\n"));
    ASSERT_EQ(mesh.Positions().size(), 3u);
    EXPECT_TRUE(mesh.Positions()[0] == (Float3{1, 2, 0}));
    EXPECT_TRUE(mesh.Positions()[1] == (Float3{1, 0, 0}));
    EXPECT_TRUE(mesh.Positions()[2] == (Float3{25, -0.5f, 0.25f}));
    EXPECT_EQ(mesh.TexCoords()[0].u, 0.5f);
    EXPECT_EQ(mesh.TexCoords()[0].v, 0.0f);
    EXPECT_TRUE(mesh.Normals()[0] == (Float3{1, 2, 3}));
}

TEST_F(ObjReaderTest, OnlyPositionsIsFine)
{
    // The last line has no line feed and must still be read.
    ASSERT_TRUE(Load("v 1 2 3\nv 4 5 6"));
    EXPECT_EQ(mesh.Positions().size(), 2u);
    EXPECT_TRUE(mesh.Faces().empty());
}

TEST_F(ObjReaderTest, NumbersIgnoreTheProcessLocale)
{
    meshtest::GermanNumericLocale german;
    // Without a locale that uses the decimal comma the test would pass without proving anything,
    // so it is skipped. Under such a locale, a reader that follows it would stop at the point and
    // read 1.5 as 1.
    if (!german.IsActive())
        GTEST_SKIP() << "no German locale can be made on this machine";
    ASSERT_TRUE(Load("v 1.5 2.25 -3.125\n"));
    EXPECT_TRUE(mesh.Positions()[0] == (Float3{1.5f, 2.25f, -3.125f}));
}

TEST_F(ObjReaderTest, FaceWithTwoCornersFails)
{
    ErrorCapture errors;
    EXPECT_FALSE(Load("v 0 0 0\nv 1 0 0\nf 1 2\nv 3 3 3\n"));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(errors.lines[0], "ERROR: Error. Couldn't load face with more than 3 vertices.");
    // Loading ends at the bad face, so the position on the line after it is not added.
    EXPECT_EQ(mesh.Positions().size(), 2u) << "what was read before stays";
    EXPECT_TRUE(mesh.Faces().empty());
}

TEST_F(ObjReaderTest, FacesOutsideTheArraysAreRejected)
{
    // The header supplies 3 positions, 1 texture coordinate, 1 normal and a good face. Each bad
    // face is followed by another good one, so a count of exactly one face shows both that loading
    // stopped there and that the faces of the previous round are gone.
    const char* const header = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1 2 3\n";
    const char* const badFaces[] = {
        "f 1 2 4\n",        // position beyond the array
        "f 0 1 2\n",        // OBJ indices start at 1
        "f -1 -2 -3\n",     // relative indices are not resolved
        "f 1/2 2/1 3/1\n",  // texture coordinate beyond the array
        "f 1//1 2//1 3//9\n",
        "f 1/1/1 2/1/1 3/1/2147483647\n",
        "f 1 2 99999999999\n", // beyond int: no form matches
    };
    for (const char* bad : badFaces) {
        // A new capture in each round makes the expected count one message per bad face.
        ErrorCapture errors;
        EXPECT_FALSE(Load(std::string(header) + bad + "f 1 2 3\n")) << bad;
        ASSERT_EQ(errors.lines.size(), 1u) << bad;
        EXPECT_EQ(mesh.Faces().size(), 1u) << bad;
        ExpectConsistentReferences(mesh);
    }
}

TEST_F(ObjReaderTest, MissingFileIsReported)
{
    ErrorCapture errors;
    const std::string path = m_dir.File("nothing-here.obj");
    EXPECT_FALSE(vmesh::LoadObj(mesh, path));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(errors.lines[0], "ERROR: Error. Couldn't load from " + path);
    // This call comes after the messages were counted; just its result is tested.
    EXPECT_FALSE(vmesh::LoadObj(mesh, m_dir.Path())) << "a folder is no file";
}

TEST_F(ObjReaderTest, TruncatedFilesNeverLeaveBadReferences)
{
    OrbMesh source = meshtest::MakeGrid(3, true);
    const std::string path = m_dir.File("whole.obj");
    ASSERT_TRUE(vmesh::SaveObj(source, QString::fromStdString(path), false, false));
    const std::string whole = meshtest::ReadFile(path);
    ErrorCapture quiet;
    // Steps of 5 bytes cut lines in the middle of numbers too, where the rest can still be a valid
    // but different index. The load may then succeed or fail; neither may leave a reference
    // outside the arrays.
    for (size_t cut = 0; cut <= whole.size(); cut += 5) {
        Load(whole.substr(0, cut));
        ExpectConsistentReferences(mesh);
        if (HasFailure())
            FAIL() << "cut at " << cut;
    }
    // The loop reaches the full length just when it is a multiple of 5, so the whole text is
    // loaded once more to show that it was readable.
    ASSERT_TRUE(Load(whole));
    EXPECT_EQ(mesh.Faces().size(), source.Faces().size());
}

TEST_F(ObjReaderTest, GarbageNeverCrashes)
{
    std::mt19937 random(1234);
    // Bytes biased towards the characters of the format.
    static const char kAlphabet[] = "vtnf/ 0123456789.-+e#\n\r\t\0\xff";
    // The length is given explicitly because the array contains a zero byte, at which construction
    // from a plain pointer would end. The 1 taken off is the terminating zero.
    const std::string alphabet(kAlphabet, sizeof(kAlphabet) - 1);
    ErrorCapture quiet;
    for (int round = 0; round < 200; ++round) {
        std::string text;
        const size_t length = random() % 2000;
        for (size_t i = 0; i < length; ++i) {
            // About a quarter of the bytes are fully random and the others come from the alphabet,
            // so that many lines get far enough to be parsed as statements.
            if (random() % 4 == 0)
                text.push_back(static_cast<char>(random() % 256));
            else
                text.push_back(alphabet[random() % alphabet.size()]);
        }
        Load(text);
        ExpectConsistentReferences(mesh);
        if (HasFailure())
            FAIL() << "round " << round;
    }
    // A token far longer than any line buffer.
    EXPECT_TRUE(Load(std::string(100000, 'x') + "\nv 1 2 3\n"));
    EXPECT_EQ(mesh.Positions().size(), 1u);
}

TEST_F(ObjReaderTest, LinesCrossingReadChunksAreWhole)
{
    // A file of several read chunks, and a comment line longer than one.
    OrbMesh source = meshtest::MakeGrid(150, true);
    const std::string path = m_dir.File("large.obj");
    ASSERT_TRUE(vmesh::SaveObj(source, QString::fromStdString(path), false, false));
    const std::string text = meshtest::ReadFile(path);
    ASSERT_GT(text.size(), size_t(3) << 20);
    // The long comment consists of the letter f, so a reader that took the start of a chunk for
    // the start of a line would see a face statement. Its odd length also shifts the lines behind
    // it against the chunk borders.
    ASSERT_TRUE(Load("# " + std::string((size_t(3) << 20) + 7, 'f') + "\n" + text));
    EXPECT_EQ(mesh.Positions().size(), source.Positions().size());
    EXPECT_EQ(mesh.Faces().size(), source.Faces().size());
    // Equal counts would not reveal a number cut in two at a chunk border, so the triangles are
    // compared as well.
    EXPECT_TRUE(meshtest::SameSurface(meshtest::Surface(mesh), meshtest::Surface(source)));
}

TEST_F(ObjReaderTest, LineLongerThanTheBoundFailsCleanly)
{
    // A file without line feeds is not gathered whole in memory.
    ErrorCapture errors;
    const std::string path = m_dir.File("no-line-feeds.obj");
    // The line starts with a complete position followed by 9 MiB of blanks. The position must not
    // be added, since the line it stands on is refused as a whole.
    WriteFile(path, "v 1 2 3 " + std::string(size_t(9) << 20, ' '));
    EXPECT_FALSE(vmesh::LoadObj(mesh, path));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(errors.lines[0], "ERROR: Error. A line is too long in " + path);
    EXPECT_TRUE(mesh.Positions().empty());
}
