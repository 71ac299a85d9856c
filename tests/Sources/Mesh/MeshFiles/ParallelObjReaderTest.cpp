// The chunked reader against the one-thread reader: the same mesh (bit for
// bit, including what stays after a refusal), the same result and the same
// error line, for every way of cutting the file.
#include "Sources/Mesh/MeshFiles/ObjReader.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "tests/Sources/Mesh/MeshFiles/FileTestSupport.h"
#include "tests/Sources/Mesh/MeshTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using meshtest::ErrorCapture;

namespace {

// Compares raw bytes, not values: a NaN equals the same NaN, while 0 and -0 differ, and both can
// come from a line such as "vn inf nan -0". The empty check keeps memcmp from being handed the
// null pointer that data() may return for an empty vector.
template <typename T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Uses EXPECT throughout, so one run reports each array that differs, and what names the case, the
// chunk size and the thread count.
void ExpectSameMesh(const OrbMesh& expected, const OrbMesh& actual, const std::string& what)
{
    EXPECT_TRUE(SameBits(expected.Positions(), actual.Positions())) << what;
    EXPECT_TRUE(SameBits(expected.Normals(), actual.Normals())) << what;
    EXPECT_TRUE(SameBits(expected.TexCoords(), actual.TexCoords())) << what;
    EXPECT_TRUE(SameBits(expected.Vertices(), actual.Vertices())) << what;
    EXPECT_TRUE(SameBits(expected.Faces(), actual.Faces())) << what;
    bool marksAgree = true;
    // The smaller size bounds the loop so that both meshes can be asked about v. A difference in
    // size has already failed in SameBits above.
    for (size_t v = 0; v < std::min(expected.Vertices().size(), actual.Vertices().size()); ++v)
        marksAgree = marksAgree && expected.IsVertexDeleted(v) == actual.IsVertexDeleted(v);
    for (size_t f = 0; f < std::min(expected.Faces().size(), actual.Faces().size()); ++f)
        marksAgree = marksAgree && expected.IsFaceDeleted(f) == actual.IsFaceDeleted(f);
    EXPECT_TRUE(marksAgree) << what;
}

class ParallelObjReaderTest : public ::testing::Test
{
protected:
    // Reads text with the one-thread reader and with the chunked one cut
    // at each of chunkSizes on one and on four threads.
    void ExpectSameAsSerial(const std::string& name, const std::string& text, const std::vector<size_t>& chunkSizes)
    {
        // Both readers get the same path because an error line contains it; with two file names
        // equal refusals would compare as different.
        const std::string path = m_dir.File("in.obj");
        meshtest::WriteFile(path, text);
        OrbMesh serial;
        ErrorCapture serialErrors;
        const bool serialResult = vmesh::LoadObjSerial(serial, path);
        // A copy taken before the chunked reads start, so nothing they report can alter what is
        // expected.
        const std::vector<std::string> expectedErrors = serialErrors.lines;
        for (size_t chunkBytes : chunkSizes) {
            for (unsigned threads : {1u, 4u}) {
                const std::string what = name + ", chunks of " + std::to_string(chunkBytes) + " bytes, " +
                                         std::to_string(threads) + " threads";
                OrbMesh parallel;
                // The serial mesh starts empty, so a chunked reader that appended to the old
                // contents would end with one position too many and fail in ExpectSameMesh.
                parallel.AddPosition({9, 9, 9}); // emptied first
                ErrorCapture errors;
                EXPECT_EQ(vmesh::LoadObjWith(parallel, path, {threads, chunkBytes}), serialResult) << what;
                EXPECT_EQ(errors.lines, expectedErrors) << what;
                ExpectSameMesh(serial, parallel, what);
            }
        }
    }

    velmoratest::TempDir m_dir;
};

// Chunks of 1 byte ask for a cut at each byte, between \r and \n or inside a number as well. The
// last size, 4 MiB, is larger than any text in the table and leaves it in one piece.
const std::vector<size_t> kSmallCuts = {1, 2, 3, 5, 8, 13, 31, 64, size_t(4) << 20};

struct TextCase
{
    const char* name;
    const char* text;
    bool reads; // what the one-thread reader answers, as a check on the case itself
};

// A face may only use what stands above it, and two cases catch a check against the totals of the
// whole file. In "position out of range" the face asks for position 5 when 4 are defined, and the
// fifth follows on the next line; in "position defined only after the face" the same happens with
// position 3. The value 99999999999 is above the int32 limit of 2147483647.
const TextCase kCases[] = {
    {"empty file", "", true},
    {"all four face forms",
     "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\n"
     "f 1/1/1 2/2/1 3/3/1\nf 1//1 2//1 3//1\nf 1/1 2/2 3/3\nf 1 2 3\nf 3 2 1 1\n",
     true},
    {"CRLF line ends", "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nvn 0 0 1\r\nf 1//1 2//1 3//1\r\n", true},
    {"comments and \"# f\" lines",
     "# v 5 5 5\nv 0 0 0\n  # f 1 1 1\nv 1 0 0\nv 0 1 0\n#f 1 2 3\nf 1 2 3\n# f 9 9 9\n", true},
    {"no final line end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3", true},
    {"short, odd and unreadable numbers", "v 1.5e3 -2 +7\nv 1\nv x y z\nvt .5\nvn inf nan -0\nv\t3\v4\f5\n", true},
    {"other statements and blank lines", "o thing\n\n\ng a\nusemtl m\nv 0 0 0\nv 1 0 0\nv 0 1 0\ns 1\nf 1 2 3\nvp 1\n",
     true},
    {"faces before and after new vertices", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nv 1 1 0\nf 2 4 3\n", true},
    {"negative index refused", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf -1 -2 -3\nf 1 2 3\n", false},
    {"position out of range", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nv 3 3 3\nf 1 2 5\nv 4 4 4\n", false},
    {"position defined only after the face", "v 0 0 0\nv 1 0 0\nf 1 2 3\nv 0 1 0\n", false},
    {"texture coordinate out of range", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/2\n", false},
    {"normal out of range", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//2\n", false},
    {"index beyond int32", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999999999\n", false},
    {"face with two corners", "v 0 0 0\nv 1 0 0\nvn 0 0 1\nf 1 2\nv 3 3 3\n", false},
    {"zero index", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", false},
};

} // namespace

TEST_F(ParallelObjReaderTest, ReadsTheTableAsTheOneThreadReader)
{
    for (const TextCase& c : kCases) {
        OrbMesh serial;
        ErrorCapture quiet;
        const std::string path = m_dir.File("check.obj");
        meshtest::WriteFile(path, c.text);
        // Checks the serial reader against the table first; otherwise two readers that are wrong
        // in the same way would pass.
        ASSERT_EQ(vmesh::LoadObjSerial(serial, path), c.reads) << c.name;
        ExpectSameAsSerial(c.name, c.text, kSmallCuts);
    }
}

TEST_F(ParallelObjReaderTest, FirstRefusalWinsWhereverTheCutsFall)
{
    // Two refusals far apart: the earlier one decides, and all before it stays.
    std::string text;
    // Each round adds a position before its face, so "f 1 1 1" is valid from the first round on.
    for (int i = 0; i < 2000; ++i)
        text += "v " + std::to_string(i) + " 0 0\nf 1 1 1\n";
    // Two corners are too few. This line starts at byte 36890 and the last bad face at byte 73786,
    // so chunks of 30000 bytes put them in the second and the third chunk, where different threads
    // may meet them in either order.
    text += "f 1 2\n";
    for (int i = 0; i < 2000; ++i)
        text += "v 0 " + std::to_string(i) + " 0\nf 1 2 3\n";
    text += "f 1 2 99999\n";
    ExpectSameAsSerial("bad face before missing vertex", text, {1, 100, 4096, 30000});
}

TEST_F(ParallelObjReaderTest, LongLinesAreRefusedAsByTheOneThreadReader)
{
    // The bound is checked at the end of each 1 MiB read: a line of 8.5 MiB
    // passes from the start of the file and is refused from 0.75 MiB on.
    const size_t mib = size_t(1) << 20;
    // Exactly 8.5 MiB: one '#' and 8.5 MiB - 1 letters, without the line feed.
    const std::string longComment = "#" + std::string(8 * mib + mib / 2 - 1, 'c');
    // Exactly 0.75 MiB with its '#' and line feed. Below, substr(8) drops as many bytes as "v 1 2
    // 3\n" adds, so the long line starts at 0.75 MiB to the byte.
    const std::string filler = "#" + std::string(3 * mib / 4 - 2, 'x') + "\n";
    const std::vector<size_t> cuts = {64 << 10, 4 * mib};
    ExpectSameAsSerial("8.5 MiB line at the start", longComment + "\nv 1 2 3\n", cuts);
    // After nine reads of 1 MiB, 8.25 MiB of this line are pending without a line feed. In the
    // case above at most 8 MiB are pending, because the ninth read already brings the line's end.
    ExpectSameAsSerial("8.5 MiB line at 0.75 MiB", "v 1 2 3\n" + filler.substr(8) + longComment + "\nv 4 5 6\n", cuts);
    ExpectSameAsSerial("no line feed at all", "v 1 2 3 " + std::string(9 * mib, ' '), cuts);
    ExpectSameAsSerial("a line far past the bound, tiny cuts", "v 1 2 3\n" + std::string(17 * mib, 'v') + "\n", {1});

    // The comparisons above only show that the readers agree. This part fixes the message itself
    // and goes through LoadObj, which takes no thread count or chunk size from the caller.
    OrbMesh mesh;
    ErrorCapture errors;
    const std::string path = m_dir.File("refused.obj");
    meshtest::WriteFile(path, "v 1 2 3\n" + filler.substr(8) + longComment + "\nv 4 5 6\n");
    EXPECT_FALSE(vmesh::LoadObj(mesh, path));
    EXPECT_EQ(errors.lines, std::vector<std::string>{"ERROR: Error. A line is too long in " + path});
    // The position before the long line stays and the one after it is not read.
    EXPECT_EQ(mesh.Positions().size(), 1u);
}

TEST_F(ParallelObjReaderTest, GeneratedScanReadsAlikeOnAllCores)
{
    // A larger file of every form, cut into many default-sized chunks.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    std::string text = "# scan\n";
    for (int i = 0; i < 60000; ++i) {
        text += "v " + std::to_string(coordinate(random)) + " " + std::to_string(coordinate(random)) + " " +
                std::to_string(coordinate(random)) + "\nvt 0.25 0.5\nvn 0 0 1\n";
        // Face i uses indices up to i + 1, which is the number of positions, texture coordinates
        // and normals written so far. The first face, at i = 2, is "1/2/3 2/1/1 3/2/3" and needs
        // all three of each.
        if (i >= 2)
            text += "f " + std::to_string(i - 1) + "/" + std::to_string(i) + "/" + std::to_string(i + 1) + " " +
                    std::to_string(i) + "/1/1 " + std::to_string(i + 1) + "/2/3\r\n";
    }
    ExpectSameAsSerial("generated scan", text, {4096, 1 << 16, 1 << 20});
}

TEST_F(ParallelObjReaderTest, GarbageReadsAlike)
{
    std::mt19937 random(99);
    static const char kAlphabet[] = "vtnf/ 0123456789.-+e#\n\r\t\0\xff";
    // The length is given because the alphabet contains a zero byte, where a plain C string would
    // end; the - 1 drops only the terminator.
    const std::string alphabet(kAlphabet, sizeof(kAlphabet) - 1);
    for (int round = 0; round < 60; ++round) {
        // A few valid elements first, so that random faces with small indices can be accepted as
        // well as refused.
        std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n";
        const size_t length = random() % 600;
        for (size_t i = 0; i < length; ++i) {
            text.push_back(random() % 6 == 0 ? static_cast<char>(random() % 256)
                                             : alphabet[random() % alphabet.size()]);
        }
        ExpectSameAsSerial("round " + std::to_string(round), text, {1, 7, 64});
        // ExpectSameAsSerial does not stop the test on a mismatch. Leaving here names the first
        // bad round, and the fixed seed produces the same text again.
        if (HasFailure())
            FAIL() << "round " << round;
    }
}
