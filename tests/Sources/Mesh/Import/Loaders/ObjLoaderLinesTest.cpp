// The one-pass OBJ import against the line-by-line one (Qt's readLine): the
// same mesh bit for bit, the same deletion marks, textures and result
// record, for a table of files and for generated and garbage ones.
#include "Sources/Mesh/Import/Loaders/ObjLoader.h"
#include "tests/Sources/Mesh/Import/Loaders/LoaderTestSupport.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <random>
#include <thread>

using importtest::SetFlags;

namespace {

// Compares bytes and not values, so a NaN equals the same NaN and -0 differs from 0, unlike with
// ==. Padding bytes would count too, so this fits element types without any. Two empty vectors are
// equal without memcmp, whose pointers must not be null.
template <typename T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Each test hands a text to ExpectSameAsByLines, which takes the line-by-line import as the
// reference. What is correct is therefore not written down here, only that both ways agree.
// Libraries and pictures must be in the folder before that call, because both imports look for
// them next to the OBJ file.
class ObjLoaderLinesTest : public ::testing::Test
{
protected:
    void Write(const std::string& name, const std::string& content) { importtest::WriteBytes(m_dir.File(name), content); }

    // Reads text line by line, then in one pass cut into chunks of each of
    // the sizes (every line its own chunk at 1 byte) on one and four threads.
    void ExpectSameAsByLines(const std::string& what, const std::string& text,
                             const std::vector<size_t>& chunkSizes = {1, 2, 7, 64, 4096, size_t(4) << 20})
    {
        // The same file name is used for each text, so the previous one is overwritten.
        const std::string path = m_dir.File("mesh.obj");
        importtest::WriteBytes(path, text);
        const QFileInfo file(QString::fromStdString(path));
        OrbTexturedMesh byLines;
        // The reference is read once and then compared with every pairing of chunk size and thread
        // count: twelve one-pass imports with the default sizes.
        const ImportResultFlags expected = LoadObjFileByLines(file, &byLines);
        for (size_t chunkBytes : chunkSizes) {
            for (unsigned threads : {1u, 4u}) {
                OrbTexturedMesh onePass;
                // The braces give the thread count first and the chunk size second. Swapped, they
                // would still compile for some types but ask for something else.
                const ImportResultFlags actual = LoadObjFileWith(file, &onePass, {threads, chunkBytes});
                ExpectSame(what + ", chunks of " + std::to_string(chunkBytes) + " bytes, " +
                               std::to_string(threads) + " threads",
                           expected, byLines, actual, onePass);
            }
        }
    }

    // Most checks are EXPECT, so one run shows every part that differs. The text in "what" names
    // the input, chunk size and thread count, without which a failure could not be traced to its
    // pairing.
    static void ExpectSame(const std::string& what, const ImportResultFlags& expected, const OrbTexturedMesh& byLines,
                           const ImportResultFlags& actual, const OrbTexturedMesh& onePass)
    {

        EXPECT_EQ(SetFlags(actual), SetFlags(expected)) << what;
        EXPECT_EQ(actual.Report(), expected.Report()) << what;
        EXPECT_EQ(actual.warnings, expected.warnings) << what;
        EXPECT_EQ(actual.errors, expected.errors) << what;
        EXPECT_TRUE(SameBits(onePass.Positions(), byLines.Positions())) << what;
        EXPECT_TRUE(SameBits(onePass.Normals(), byLines.Normals())) << what;
        EXPECT_TRUE(SameBits(onePass.TexCoords(), byLines.TexCoords())) << what;
        EXPECT_TRUE(SameBits(onePass.Vertices(), byLines.Vertices())) << what;
        EXPECT_TRUE(SameBits(onePass.Faces(), byLines.Faces())) << what;
        // The sizes are compared first because the loops index both meshes by the size of one. If
        // they differ, both loops are skipped. The result is one value, so a bad file gives one
        // failure and not thousands.
        bool marksAgree = onePass.Vertices().size() == byLines.Vertices().size() &&
                          onePass.Faces().size() == byLines.Faces().size();
        for (size_t v = 0; marksAgree && v < byLines.Vertices().size(); ++v)
            marksAgree = onePass.IsVertexDeleted(v) == byLines.IsVertexDeleted(v);
        for (size_t f = 0; marksAgree && f < byLines.Faces().size(); ++f)
            marksAgree = onePass.IsFaceDeleted(f) == byLines.IsFaceDeleted(f);
        EXPECT_TRUE(marksAgree) << what;
        // This one must stop the function, since the loop below would otherwise read textures that
        // the one-pass mesh does not have.
        ASSERT_EQ(onePass.TextureCount(), byLines.TextureCount()) << what;
        for (size_t t = 0; t < byLines.TextureCount(); ++t) {
            EXPECT_EQ(onePass.Texture(t).width, byLines.Texture(t).width) << what;
            EXPECT_EQ(onePass.Texture(t).height, byLines.Texture(t).height) << what;
            EXPECT_EQ(onePass.Texture(t).flag, byLines.Texture(t).flag) << what;
        }
    }

    velmoratest::TempDir m_dir;
};

// Four corners with matching texture coordinates and a single normal, so the normal index 1 is
// valid in any corner and 7 is not.
const char* const kSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n";

struct TextCase
{
    const char* name;
    std::string text;
};

TEST_F(ObjLoaderLinesTest, TableOfFiles)
{
    // A std::string, since two string literals cannot be joined with +.
    const std::string square = kSquare;
    // Some rows depend on exact numbers. With the square's four vertices "f -4 -3 -2" means 1 2 3,
    // and after one more "v" line -1 means vertex 5. The index 4294967299 is 2^32 + 3, so cut to
    // 32 bits it would wrongly become the valid 3. In "continuation after a vertex" the backslash
    // joins the next line to the "v" line, and both imports must agree on what is left of that
    // face.
    const std::vector<TextCase> cases = {
        {"empty file", ""},
        {"only line ends", "\n\n\r\n\n"},
        {"four face forms", square + "f 1 2 3\nf 1/1 2/2 3/3\nf 1//1 2//1 3//1\nf 1/1/1 3/3/1 4/4/1\n"},
        {"CRLF line ends", "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n"},
        {"CRLF without a final line end", "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3"},
        {"no final line end", square + "f 1 2 3 4"},
        {"blanks and tabs around lines", "  v 0 0 0  \n\tv 1 0 0\t\nv 0 1 0 \t \n   f 1 2 3   \n"},
        {"comments and # f lines", square + "# f 1 2 3\n#f 1 2 3\nf 1 2 3 # tail\n# \\\nf 2 3 4\n"},
        {"continued face", square + "f 1 2 \\\n3 4\n"},
        {"continued face over three lines", square + "f 1 \\\n 2 \\\n 3\n"},
        {"continuation ending the file", square + "f 1 2 3 \\"},
        {"continuation then blank line", square + "f 1 2 \\\n\n3\nf 1 2 3\n"},
        {"continuation glued to a word", square + "f 1 2\\\n3\n"},
        {"continuation after a vertex", square + "v 2 2 2 \\\nf 1 2 3\nf 1 2 5\n"},
        {"continuation after a comment", square + "# note \\\nf 1 2 3\n"},
        {"continued face with a bad corner", square + "f 1 x \\\n3 4\nf 1 2 3\n"},
        {"continuation with CRLF", "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 \\\r\n2 3\r\n"},
        {"relative indices", square + "f -4 -3 -2\nf -4/-4/-1 -2/-2/-1 -1/-1/-1\nv 5 5 5\nf -1 -2 -3\n"},
        {"relative index beyond the start", square + "f -5 1 2\nf 1 2 3\n"},
        {"zero, out-of-range and beyond-int32 indices", square + "f 0 1 2\nf 1 2 9\nf 1 2 99999999999\nf 1/9 2 3\nf 1//7 2 3\n"},
        {"odd corner forms", square + "f 1/ 2/ 3/\nf / 1 2\nf 1/2/3/ 2 3\nf 1/2/3/4 2 3\nf 1a 2b 3c\nf +1 +2 +3\n"},
        {"mixed corner forms on one line", square + "f 1 2/2 3//1 4/4/1\nf 1/1/1 2//1 3/3 4\nf 1\v2\f3\t4\n"},
        {"index digit counts", square + "f 01 002 000000003\nf 0000000001 2 3\nf 1000000001 2 3\nf 1 2 4294967299\n"},
        {"zero and signed parts in plain-looking corners",
         square + "f 1/0/1 2/0/1 3/0/1\nf 1//0 2//1 3//1\nf 1/+1 2 3\nf 1 -1 2\nf 1/1/-1 2/2/1 3/3/1\n"},
        {"corner forms the plain reading leaves", square + "f 1/2/ 2 3\nf 1// 2 3\nf 1 2 3/\nf 1 2 3 \\ \nf 1 2 3\n"},
        {"short and long faces", square + "f 1 2\nf 1\nf\nf 1 2 3 4 1 2 3 4\n"},
        {"bad and short coordinates", "v 1 x 3\nv 1 2\nv\nvn 0 1\nvn a b c\nvt 0.5\nvt q 0\nv 0 0 0\nv 1 0 0\nf 1 2 3 4 5\n"},
        {"tiling texture coordinates", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt -0.25 1.5\nvt 3 -7\nvt nan inf\nf 1/1 2/2 3/3\n"},
        {"odd numbers", "v 1e3 -0 +2.5\nv .5 5. 1e-45\nv inf -inf nan\nv 0x10 1,5 3\nf 1 2 3\n"},
        {"every statement kind",
         square + "vp 1\nvx 1\ng a\no b\ns 1\np 1\nl 1 2\nusemap m\nmaplib m\ncurv2 1\ntrace_obj x\nbevel on\nzz 1\n"
                  "f 1 2 3\n"},
        {"keyword look-alikes", square + "fo 1 2 3\nf\t1 2 3\ng\tx\nusemtlx\nmtllibx\n\fv 1 2 3\nf 1 2 3\n"},
        {"usemtl without a name", square + "usemtl\nf 1 2 3\nusemtl \nf 1 3 4\n"},
        {"faces before later vertices", "f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"},
    };
    for (const TextCase& textCase : cases)
        ExpectSameAsByLines(textCase.name, textCase.text);
}

// Material switches go back and forth, with a library, textures, a
// material defined nowhere and the default material.
TEST_F(ObjLoaderLinesTest, MaterialSwitches)
{
    // The two pictures differ in width, 2 against 4, so textures in swapped places are noticed.
    ASSERT_TRUE(importtest::WritePng(m_dir.File("a.png"), 2, 2, Qt::blue));
    ASSERT_TRUE(importtest::WritePng(m_dir.File("b.png"), 4, 2, Qt::red));
    Write("lib.mtl", "newmtl a\nmap_Kd a.png\nnewmtl b\nmap_Kd b.png\n");
    // With one-byte chunks each usemtl line is in another chunk than its faces, so the current
    // material has to be carried over chunk borders. Returning to a and b after "nowhere" checks
    // that a material seen before gets its old number again.
    const std::string body = std::string("mtllib lib.mtl\n") + kSquare +
                             "f 1/1 2/2 3/3\nusemtl b\nf 1/1 3/3 4/4\nusemtl a\nf 1 2 3\nusemtl b\nf 2 3 4\n"
                             "usemtl nowhere\nf 1 2 4\nusemtl a\nf 1 2 3 \\\n 4\nusemtl b\nf 1 2\n";
    ExpectSameAsByLines("usemtl switches", body);
    ExpectSameAsByLines("usemtl switches, CRLF", [&] {
        std::string crlf;
        for (char c : body)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return crlf;
    }());
    // Here the library does not exist, so the name in usemtl is found nowhere.
    ExpectSameAsByLines("missing library", std::string("mtllib none.mtl\n") + kSquare + "usemtl a\nf 1 2 3\n");
}

// Carriage returns inside a line and NUL bytes: Qt's text mode keeps or
// drops such a return by where its read buffer ends, so the line is put
// both inside one buffer and across the end of one (16 KiB).
TEST_F(ObjLoaderLinesTest, ReturnsInsideLinesAndNulBytes)
{
    // The texts with a NUL byte give their length, because a string made from a plain literal
    // would end at the first NUL.
    const std::vector<std::string> oddLines = {
        "v 1\r2 3 4\n", "f\r1 2 3\n", "usemtl a\rb\nf 1 2 3\n", "v 1 2 3\r\r\n", "\r\n\r", "v 1 2 \r3\n",
        std::string("v 1 2 3\0 4\n", 12), std::string("f 1 2 3\n\0\n", 10), "f 1 2 3\r",
    };
    for (const std::string& odd : oddLines) {
        // The lead is the offset at which the odd line starts. With 16384 - 7 the return in "v 1 2
        // \r3" is at 16377 + 6 = 16383, the last byte of the first 16 KiB. With 16384 - 3 the
        // return in "v 1\r2 3 4" is at 16381 + 3 = 16384, the first byte after them.
        for (size_t lead : {size_t(0), size_t(16384 - 7), size_t(16384 - 3), size_t(16384)}) {
            std::string text = kSquare;
            // The blanks become the start of the odd line itself, as the square ends with a line
            // feed. The comparison guards the unsigned subtraction: with lead 0 it would wrap to a
            // huge length.
            text += std::string(lead > text.size() ? lead - text.size() : 0, ' ');
            // Ordinary statements follow, so that a reader that lost its place in the odd line is
            // noticed. The relative -1 also depends on how many vertices were counted up to there.
            text += odd + "f 1 2 3\nv 0 0 1\nf -1 1 2\n";
            ExpectSameAsByLines("odd line " + std::to_string(lead), text);
        }
    }
}

// A generated scan with every kind of face (relative ones reaching back
// over many chunk boundaries), material switches and, in one form, continued
// faces (which keep it in one pass); in LF and CRLF.
std::string GeneratedScan(bool continuedFaces)
{
    // A fixed seed repeats the same text in each run with the same standard library. Both imports
    // read the same file in any case, so the values themselves do not matter.
    std::mt19937 random(45);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    std::string text;
    // Gives 120 * 120 = 14400 vertices, each with its own texture coordinate and normal, so one
    // number is valid in all three places of a corner.
    const int side = 120;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            text += "v " + std::to_string(x * 0.5f) + " " + std::to_string(y * 0.25f) + " " +
                    std::to_string(coordinate(random)) + "\n";
            text += "vt " + std::to_string(x / float(side)) + " " + std::to_string(y / float(side)) + "\n";
            text += "vn 0 0 1\n";
        }
    }
    // Cells, not points, are counted here: 119 in each direction, so the neighbours to the right
    // and above exist. That makes 14161 faces.
    for (int y = 0; y + 1 < side; ++y) {
        // Switches at rows 0, 17, 34 up to 102. As 17 is odd, the two names alternate. Neither is
        // defined, because the text names no library.
        if (y % 17 == 0)
            text += y % 2 == 0 ? "usemtl even\n" : "usemtl odd\n";
        for (int x = 0; x + 1 < side; ++x) {
            // OBJ indices start at 1 and run along the rows: x = 2, y = 1 gives 1 * 120 + 2 + 1 =
            // 123.
            const int a = y * side + x + 1;
            const std::string c = std::to_string(a);
            const std::string right = std::to_string(a + 1);
            const std::string up = std::to_string(a + side);
            // The form changes from cell to cell, so neighbouring lines, and most chunks of more
            // than a few lines, mix the forms.
            switch ((x + y) % 4) {
            case 0:
                text += "f " + c + "/" + c + "/" + c + " " + right + "/" + right + "/" + right + " " + up + "/" + up +
                        "/" + up + "\n";
                break;
            case 1:
                // The break falls between the second and the third corner, so a chunk must not be
                // cut between these two lines.
                text += "f " + c + "//" + c + " " + std::to_string(a + side + 1) + "//1 " +
                        (continuedFaces ? "\\\n  " : "") + up + "//1\n";
                break;
            case 2:
                // All vertices stand before the first face, so this is the same triangle each
                // time: 14400, 14399 and 14280. A chunk holding only faces can resolve it only
                // with the vertex count of the chunks before it.
                text += "f -1 -2 -" + std::to_string(side + 1) + "\n";
                break;
            default:
                text += "f " + c + " " + right + " " + std::to_string(a + side + 1) + " " + up + "\n";
            }
        }
    }
    return text;
}

// Expects text with bare line feeds. A CR LF already in it would become CR CR LF.
std::string WithCrlf(const std::string& text)
{
    std::string crlf;
    // Twice the length is enough even if every character is a line feed.
    crlf.reserve(text.size() * 2);
    for (char ch : text) {
        if (ch == '\n')
            crlf += '\r';
        crlf += ch;
    }
    return crlf;
}

TEST_F(ObjLoaderLinesTest, GeneratedScan)
{
    // Fewer sizes than the default: at one byte, each of the more than 57000 lines would be its
    // own chunk.
    const std::vector<size_t> cuts = {64, 4096, 100000};
    for (bool continued : {false, true}) {
        const std::string text = GeneratedScan(continued);
        const std::string form = continued ? " with continued faces" : "";
        ExpectSameAsByLines("generated scan" + form, text, cuts);
        ExpectSameAsByLines("generated scan, CRLF" + form, WithCrlf(text), cuts);
    }
}

// Garbage from the characters OBJ statements are made of.
TEST_F(ObjLoaderLinesTest, GarbageFiles)
{
    // A character that stands here twice, such as "t" or "e", is picked twice as often. The
    // backslash, CR, LF and # are included so that continuations, line ends and comments turn up
    // in odd places.
    const std::string alphabet = "vfntp/-+0123456789.e \t\\\n\r#usemtlgo";
    std::mt19937 random(4545);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    for (int file = 0; file < 80; ++file) {
        // Even files begin with the square, so that some random faces can refer to vertices that
        // exist. Odd files begin with nothing.
        std::string text = file % 2 == 0 ? kSquare : "";
        // The picked characters number from 200 to 200 + 79 * 37 = 3123, so the larger chunk sizes
        // hold a whole file.
        const size_t length = 200 + static_cast<size_t>(file) * 37;
        // Most files keep their returns before line feeds, so that they take
        // the one-pass path; every third keeps lone returns too.
        for (size_t i = 0; i < length; ++i) {
            const char c = alphabet[pick(random)];
            text += c;
            if (c == '\r' && file % 3 != 0)
                text += '\n';
        }
        ExpectSameAsByLines("garbage " + std::to_string(file), text);
    }
}

// The progress a chunked import reports while it parses: the calling thread's
// reports only, rising to the whole file.
struct ImportReport
{
    float fraction;
    // The thread on which the listener was called, kept so that the test can compare it with its
    // own.
    std::thread::id thread;
};
// The listener is a plain function without a context, so its reports go to globals. The lock
// guards them in case a report comes from a worker thread, which is what the test must be able to
// notice.
std::mutex g_reportsLock;
std::vector<ImportReport> g_reports;
void RecordImportProgress(float fraction, const char* text)
{
    // Progress under another text belongs to other steps and would break the rising order. Null is
    // tested first, since strcmp must not get it.
    if (text == nullptr || std::strcmp(text, "Import") != 0)
        return;
    const std::lock_guard<std::mutex> lock(g_reportsLock);
    g_reports.push_back({fraction, std::this_thread::get_id()});
}

TEST_F(ObjLoaderLinesTest, ChunkedImportReportsRisingProgressFromTheCallingThread)
{
    // The static initializer runs once per process, so repeating the test does not add the
    // listener again and record each report twice.
    static const bool added = [] {
        LogHub::AddProgressListener(&RecordImportProgress);
        return true;
    }();
    (void)added;
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "v " + std::to_string(i) + " 0 0\n";
    // Starts at 1, 4, 7 up to 19996, which makes the 6666 faces expected below. Vertices 19999 and
    // 20000 are left over.
    for (int i = 1; i + 2 <= 20000; i += 3)
        text += "f " + std::to_string(i) + " " + std::to_string(i + 1) + " " + std::to_string(i + 2) + "\n";
    const std::string path = m_dir.File("progress.obj");
    importtest::WriteBytes(path, text);
    {
        // The lock ends with this block. The listener takes the same mutex on this thread during
        // the import, so holding it any longer would block the import.
        const std::lock_guard<std::mutex> lock(g_reportsLock);
        g_reports.clear();
    }
    OrbTexturedMesh mesh;
    // Chunks of 4096 bytes cut the file into many parts for the four threads, so there is progress
    // to report between them.
    LoadObjFileWith(QFileInfo(QString::fromStdString(path)), &mesh, {4u, 4096});
    EXPECT_EQ(mesh.LiveFaceCount(), 6666u);

    const std::lock_guard<std::mutex> lock(g_reportsLock);
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(g_reports.empty());
    float last = 0.0f;
    for (const ImportReport& report : g_reports) {
        EXPECT_EQ(report.thread, std::this_thread::get_id());
        // Strictly greater: a repeated value fails, and so does a first report of 0.
        EXPECT_GT(report.fraction, last);
        EXPECT_LE(report.fraction, 1.0f);
        last = report.fraction;
    }
}

} // namespace
