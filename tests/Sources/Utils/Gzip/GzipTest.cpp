/*
 * Checks gzip compression and decompression between byte arrays and between files. Results are
 * compared with the original input and also exchanged in both directions with the system's gzip
 * tools, so that an error shared by both of our directions would still show. The failure tests
 * fill the output or destination beforehand and expect it to be unchanged afterwards. File tests
 * work inside a TempDir.
 */
#include "Sources/Utils/Gzip/Gzip.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sys/wait.h>
#include <zlib.h>

namespace {

QString Q(const std::string& path)
{
    return QString::fromStdString(path);
}

// The fixed seed gives the same bytes on every run. Such data hardly compresses, so the compressed
// form stays about as large as the input.
QByteArray RandomBytes(int size)
{
    std::mt19937 generator(11);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// std::system returns a wait status, from which the exit code has to be extracted. A command that
// did not exit normally gives -1, which no check here takes for success.
int Shell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The marker text keeps a file that cannot be opened from looking like an empty one in a
// comparison.
QByteArray FileBytes(const std::string& path)
{
    QFile file(Q(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failed ASSERT_TRUE leaves only this helper, not the calling test, and it compiles here only
// because the function returns void.
void WriteFile(const std::string& path, const QByteArray& bytes)
{
    QFile file(Q(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(GzipTest, RoundTripsEmptyTextAndSeveralWorkAreas)
{
    // The random megabyte yields a large compressed form, while the run of three million equal
    // bytes yields a tiny one that expands enormously when decoded.
    const std::vector<QByteArray> inputs = {QByteArray(), QByteArray("hello gzip"), RandomBytes(1000000),
                                            QByteArray(3000000, 'a')};
    for (const QByteArray& input : inputs) {
        QByteArray compressed;
        ASSERT_TRUE(Gzip::Compress(input, compressed)) << input.size();
        // Ten header bytes and eight trailer bytes are present even when the input is empty.
        ASSERT_GE(compressed.size(), 18); // header and trailer
        EXPECT_EQ(static_cast<unsigned char>(compressed[0]), 0x1F);
        EXPECT_EQ(static_cast<unsigned char>(compressed[1]), 0x8B);
        QByteArray decoded;
        ASSERT_TRUE(Gzip::Decompress(compressed, decoded)) << input.size();
        EXPECT_EQ(decoded, input);
    }
}

TEST(GzipTest, TheGzipToolAcceptsOurOutputAndWeReadItsOutput)
{
    velmoratest::TempDir dir;
    const std::string ours = dir.File("ours.gz");
    const QByteArray input = RandomBytes(700000) + QByteArray(200000, 'z');
    const std::string plain = dir.File("plain.bin");
    WriteFile(plain, input);
    ASSERT_TRUE(Gzip::CompressToFile(Q(ours), input));
    EXPECT_EQ(Shell("gzip -t '" + ours + "'"), 0);
    EXPECT_EQ(Shell("gunzip -t '" + ours + "'"), 0);
    // The shell reports the status of the last command in a pipe, so this 0 comes from cmp and
    // means that the contents are identical.
    EXPECT_EQ(Shell("gunzip -c '" + ours + "' | cmp -s - '" + plain + "'"), 0);

    // -k keeps plain.bin, which the steps below still read, and -f stops gzip from asking before
    // it overwrites.
    ASSERT_EQ(Shell("gzip -kf '" + plain + "'"), 0);
    QByteArray decoded;
    ASSERT_TRUE(Gzip::DecompressFromFile(Q(plain + ".gz"), decoded));
    EXPECT_EQ(decoded, input);

    const std::string compressedCopy = dir.File("copy.gz");
    ASSERT_TRUE(Gzip::CompressFile(Q(plain), Q(compressedCopy)));
    EXPECT_EQ(Shell("gunzip -c '" + compressedCopy + "' | cmp -s - '" + plain + "'"), 0);
    const std::string restored = dir.File("restored.bin");
    ASSERT_TRUE(Gzip::DecompressFile(Q(compressedCopy), Q(restored)));
    EXPECT_EQ(FileBytes(restored), input);
}

TEST(GzipTest, TruncatedOrForeignDataFails)
{
    QByteArray compressed;
    ASSERT_TRUE(Gzip::Compress(RandomBytes(100000), compressed));

    // The zlib format wraps the same deflate data in a different header and trailer, so it must be
    // refused even though its body could be decoded. compress() replaces zlibSize with the real
    // length, and the buffer is then cut to that.
    QByteArray zlibWrapped(static_cast<int>(compressBound(5)), '\0');
    uLongf zlibSize = static_cast<uLongf>(zlibWrapped.size());
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(zlibWrapped.data()), &zlibSize,
                       reinterpret_cast<const Bytef*>("hello"), 5), Z_OK);
    zlibWrapped.resize(static_cast<int>(zlibSize));

    QByteArray corrupt = compressed;
    // The trailer holds the four CRC-32 bytes and then the four length bytes, so size - 5 is the
    // last byte of the CRC. The deflate data stays intact, and only a check of the trailer can
    // notice the flipped bit.
    corrupt[corrupt.size() - 5] = static_cast<char>(corrupt[corrupt.size() - 5] ^ 0x40); // the stored length

    struct Case { const char* name; QByteArray bytes; };
    const std::vector<Case> cases = {
        {"first half", compressed.left(compressed.size() / 2)},
        {"all but the trailer", compressed.left(compressed.size() - 8)},
        {"header only", compressed.left(10)},
        {"empty", QByteArray()},
        {"zlib-wrapped", zlibWrapped},
        {"text", QByteArray("not gzip at all")},
        {"wrong trailer", corrupt},
    };
    for (const Case& c : cases) {
        QByteArray output("untouched");
        EXPECT_FALSE(Gzip::Decompress(c.bytes, output)) << c.name;
        EXPECT_EQ(output, QByteArray("untouched")) << c.name;
    }
}

// Decoding ends with the first member: the 13 extra bytes neither cause a failure nor show up in
// the output.
TEST(GzipTest, BytesAfterTheMemberAreIgnored)
{
    QByteArray compressed;
    ASSERT_TRUE(Gzip::Compress("payload", compressed));
    QByteArray decoded;
    ASSERT_TRUE(Gzip::Decompress(compressed + QByteArray("trailing junk"), decoded));
    EXPECT_EQ(decoded, QByteArray("payload"));
}

TEST(GzipTest, FileFormsFailWithoutTouchingTheDestination)
{
    velmoratest::TempDir dir;
    const std::string notGzip = dir.File("text.txt");
    WriteFile(notGzip, "plain words");
    const std::string destination = dir.File("dest.bin");
    WriteFile(destination, "keep me");
    EXPECT_FALSE(Gzip::DecompressFile(Q(notGzip), Q(destination)));
    EXPECT_EQ(FileBytes(destination), QByteArray("keep me"));

    QByteArray output;
    EXPECT_FALSE(Gzip::DecompressFromFile(Q(dir.File("missing.gz")), output));
    // The source is missing, so the existing destination must be neither emptied nor replaced; the
    // last check covers this call and the DecompressFile call below.
    EXPECT_FALSE(Gzip::CompressFile(Q(dir.File("missing")), Q(destination)));
    EXPECT_FALSE(Gzip::CompressToFile(Q(dir.File("no/such/folder/x.gz")), "x"));
    EXPECT_FALSE(Gzip::DecompressFile(Q(dir.File("missing.gz")), Q(destination)));
    EXPECT_EQ(FileBytes(destination), QByteArray("keep me"));
}
