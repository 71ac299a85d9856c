/*
 * Checks zip archives built and read in memory, both against themselves and against the command
 * line tools zip, unzip, cmp and grep. Most tests build an archive with the static helpers or a
 * writing buffer, then read it back by name, by position or as a whole list. The failure tests
 * patch or cut the bytes of a good archive and expect a refusal. Qt messages go to a static list
 * while a catcher lives, so a test can count them or keep them off the console.
 */
#include "Sources/Utils/ZipBuffer/ZipBuffer.h"
#include "tests/support/PeakResidentSet.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sys/wait.h>

namespace {

QString Q(const std::string& path)
{
    return QString::fromStdString(path);
}

int Shell(const std::string& command)
{
    // The result of system() is a wait status, not an exit code, so it has to be unpacked. A
    // command ended by a signal gives -1, which no comparison with 0 accepts.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void WriteFile(const std::string& path, const QByteArray& bytes)
{
    QFile file(Q(path));
    // A fatal assertion in a void helper leaves only the helper: the calling test goes on with the
    // file missing. On success the QFile destructor closes the file, so shell commands started
    // afterwards see all the bytes.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray RandomBytes(int size)
{
    // The fixed seed gives the same bytes on every run, and bytes this irregular hardly compress.
    std::mt19937 generator(3);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Collects Qt warnings while alive.
class WarningCatcher
{
public:
    // Clearing here lets each test start from an empty list, since the list outlives every
    // catcher.
    WarningCatcher() { s_messages.clear(); m_previous = qInstallMessageHandler(&Handler); }
    ~WarningCatcher() { qInstallMessageHandler(m_previous); }
    static QStringList s_messages;

private:
    // Qt takes a plain function pointer as handler, hence the static method and static list. The
    // message type is ignored, so debug output would be collected along with warnings.
    static void Handler(QtMsgType, const QMessageLogContext&, const QString& message) { s_messages << message; }
    QtMessageHandler m_previous;
};
QStringList WarningCatcher::s_messages;

} // namespace

TEST(ZipBufferTest, SingleFileRoundTripAndOutsideReaderAgrees)
{
    // One half barely compresses and the other shrinks to almost nothing, so both kinds of data
    // pass through a single entry.
    const QByteArray session = RandomBytes(50000) + QByteArray(50000, 's');
    auto zip = ZipBuffer::ZipSingleFile({session, "session"});
    ASSERT_TRUE(zip);
    auto back = ZipBuffer::UnzipSingleFile(*zip, "");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, session);
    auto byName = ZipBuffer::UnzipSingleFile(*zip, "session");
    ASSERT_TRUE(byName);
    EXPECT_EQ(*byName, session);
    EXPECT_FALSE(ZipBuffer::UnzipSingleFile(*zip, "other"));

    velmoratest::TempDir dir;
    const std::string path = dir.File("single.zip");
    WriteFile(path, *zip);
    EXPECT_EQ(Shell("unzip -tqq '" + path + "' > /dev/null"), 0);
    // With -x a whole output line must equal the word, so a longer archive comment containing it
    // would not pass.
    EXPECT_EQ(Shell("unzip -z '" + path + "' | grep -qx Revidovuz"), 0);
    // Defl:N is how unzip lists an entry that is really deflated, as opposed to merely stored.
    EXPECT_EQ(Shell("unzip -v '" + path + "' | grep -q 'Defl:N.*session'"), 0);
}

TEST(ZipBufferTest, CompanionsFollowTheMainFileInOrder)
{
    // Companion bytes and names are two parallel lists: "tex0" belongs to "t0.png" and "tex1" to
    // "t1.png".
    ZipBuffer::FileWithCompanions files{"mesh", "model.wrl", {"tex0", "tex1"}, {"t0.png", "t1.png"}};
    auto zip = ZipBuffer::ZipFiles(files);
    ASSERT_TRUE(zip);
    ZipBuffer buffer;
    ASSERT_TRUE(buffer.SetData(*zip));
    ASSERT_TRUE(buffer.Open(ZipBuffer::Reading));
    std::vector<ZipBuffer::Entry> entries;
    ASSERT_TRUE(buffer.ExtractAll(entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "model.wrl");
    EXPECT_EQ(*entries[0].bytes, QByteArray("mesh"));
    EXPECT_EQ(entries[2].name, "t1.png");
    EXPECT_EQ(*entries[2].bytes, QByteArray("tex1"));

    auto twoLeading = ZipBuffer::ZipFiles({"a", "first"}, {"b", "second"}, {"c"}, {"third"});
    ASSERT_TRUE(twoLeading);
    EXPECT_EQ(*ZipBuffer::UnzipSingleFile(*twoLeading, "third"), QByteArray("c"));

    // A companion name without bytes fails the whole archive.
    ZipBuffer::FileWithCompanions unmatched{"mesh", "model.wrl", {}, {"t0.png"}};
    EXPECT_FALSE(ZipBuffer::ZipFiles(unmatched));
}

TEST(ZipBufferTest, UnzippingSeveralEntriesReturnsTheFirstAndWarnsOnce)
{
    auto zip = ZipBuffer::ZipFiles({"1", "one"}, {"2", "two"}, {"3"}, {"three"});
    ASSERT_TRUE(zip);
    WarningCatcher catcher;
    auto first = ZipBuffer::UnzipSingleFile(*zip, "");
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, QByteArray("1"));
    // Comparing the whole list also proves that the two further entries add no second warning.
    EXPECT_EQ(WarningCatcher::s_messages,
              QStringList{"Warning: Archive contains more than one file. Only first file will be extracted"});
}

// A legacy session's compressed chunk may hold any number of entries: only
// the first is inflated, however large the others are.
TEST(ZipBufferTest, UnzippingTheFirstOfManyEntriesInflatesNoOther)
{
    constexpr int kOthers = 12;
    constexpr int kOtherBytes = 16 << 20;
    // The inner scope releases the 16 MiB source array and the lists before memory is measured;
    // only the archive is kept.
    std::shared_ptr<QByteArray> zip;
    {
        const QByteArray zeros(kOtherBytes, '\0'); // one array, shared by every entry
        QList<QByteArray> bytes;
        QStringList names;
        for (int i = 0; i < kOthers; ++i) {
            bytes << zeros;
            names << QStringLiteral("other-%1").arg(i);
        }
        zip = ZipBuffer::ZipFiles({"session", "session.vxs"}, {"second", "second.vxs"}, bytes, names);
    }
    ASSERT_TRUE(zip);
    // The 192 MiB of zeros must pack into less than 2 MiB, so the archive itself cannot account
    // for much of the growth allowed below.
    ASSERT_LT(zip->size(), kOtherBytes / 8);

    peakrss::Reset();
    const double before = peakrss::PeakMiB();
    auto first = ZipBuffer::UnzipSingleFile(*zip, QString());
    const double grown = peakrss::PeakMiB() - before;
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, QByteArray("session"));
    // Every entry inflated would hold kOthers * 16 MiB at once.
    EXPECT_LT(grown, 40.0);
}

TEST(ZipBufferTest, ModesAndNamesAreChecked)
{
    ZipBuffer buffer;
    EXPECT_FALSE(buffer.AddFile("x", "y"));
    EXPECT_EQ(buffer.LastError(), "Incorrect mode. Expect Write mode");
    // A number that is neither of the two modes is refused and leaves the buffer closed, so the
    // next Open succeeds.
    EXPECT_FALSE(buffer.Open(3));
    ASSERT_TRUE(buffer.Open(ZipBuffer::Writing));
    EXPECT_FALSE(buffer.Open(ZipBuffer::Writing));
    EXPECT_EQ(buffer.LastError(), "Zip buffer already opened");
    EXPECT_FALSE(buffer.AddFile("", "bytes"));
    EXPECT_EQ(buffer.LastError(), "Incorrect file name.");
    EXPECT_FALSE(buffer.SetData("x"));
    EXPECT_EQ(buffer.LastError(), "Incorrect mode");
    EXPECT_FALSE(buffer.ReadFile("x"));
    EXPECT_EQ(buffer.LastError(), "Incorrect mode. Expect Read mode");
    EXPECT_TRUE(buffer.AddFile("kept", "bytes")); // still open after the refusals
    EXPECT_TRUE(buffer.Close());
    // Closing a closed buffer counts as success.
    EXPECT_TRUE(buffer.Close());
    EXPECT_EQ(*ZipBuffer::UnzipSingleFile(*buffer.GetData(), ""), QByteArray("bytes"));
}

TEST(ZipBufferTest, BadArchivesGiveNothing)
{
    auto zip = ZipBuffer::ZipSingleFile({QByteArray(20000, 'q'), "data"});
    ASSERT_TRUE(zip);
    // These are the zip signatures of the end record and of a central directory header. Both
    // follow the file data, so the search runs from the back; with one entry, the last central
    // header is the only one.
    const int eocd = zip->lastIndexOf("PK\x05\x06");
    const int central = zip->lastIndexOf("PK\x01\x02");
    ASSERT_GT(eocd, 0);
    ASSERT_GT(central, 0);

    // The uncompressed size sits 24 bytes into the central header, little-endian: 00 00 00 40 is
    // 0x40000000. The explicit length of 4 is needed because the value contains zero bytes.
    QByteArray hugeSize = *zip;
    // 1 GiB claimed for 20000 bytes: fits an array, but no deflate data expands so far.
    hugeSize.replace(central + 24, 4, QByteArray("\x00\x00\x00\x40", 4));
    QByteArray hugeCount = *zip;
    // Offset 8 of the end record holds two adjacent 16-bit entry counts; both become 65535 while
    // one entry exists.
    hugeCount.replace(eocd + 8, 4, "\xFF\xFF\xFF\xFF");

    WarningCatcher quiet;
    struct Case { const char* name; QByteArray bytes; };
    // An end record takes at least 22 bytes, so keeping 10 of them cuts it in the middle, whereas
    // half the archive loses it altogether.
    const std::vector<Case> cases = {
        {"empty", QByteArray()},
        {"text", QByteArray("no archive here")},
        {"truncated", zip->left(zip->size() / 2)},
        {"truncated end record", zip->left(eocd + 10)},
        {"huge uncompressed size", hugeSize},
        {"huge entry count", hugeCount},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ZipBuffer::UnzipSingleFile(c.bytes, "")) << c.name;
}

TEST(ZipBufferTest, DamagedOnlyEntryFailsExtractAll)
{
    ZipBuffer writer;
    ASSERT_TRUE(writer.Open(ZipBuffer::Writing));
    ASSERT_TRUE(writer.AddFile("only", RandomBytes(4000)));
    ASSERT_TRUE(writer.Close());
    QByteArray bytes = *writer.GetData();
    // The first match is the name in the local header, which precedes the data. Another 100 bytes
    // on lies inside the 4000 bytes of content, and XOR with a nonzero value is certain to change
    // the byte.
    const int data = bytes.indexOf("only") + 4;
    bytes[data + 100] = static_cast<char>(bytes[data + 100] ^ 0x5A);

    WarningCatcher quiet;
    ZipBuffer reader;
    ASSERT_TRUE(reader.SetData(bytes));
    ASSERT_TRUE(reader.Open(ZipBuffer::Reading));
    // The list starts with an entry so that the test can tell a cleared list from an untouched
    // one.
    std::vector<ZipBuffer::Entry> entries{{"stale", nullptr}};
    EXPECT_FALSE(reader.ExtractAll(entries));
    EXPECT_TRUE(entries.empty());
}

TEST(ZipBufferTest, FilesRoundTripAndReadAnOutsideArchive)
{
    velmoratest::TempDir dir;
    WriteFile(dir.File("a.txt"), "from the zip tool");
    // Changing directory first makes the tool store the plain name "a.txt", which the later lookup
    // uses.
    ASSERT_EQ(Shell("cd '" + dir.Path() + "' && zip -q outside.zip a.txt"), 0);
    ZipBuffer buffer;
    ASSERT_TRUE(buffer.LoadFromFile(Q(dir.File("outside.zip"))));
    ASSERT_TRUE(buffer.Open(ZipBuffer::Reading));
    auto read = buffer.ReadFile("a.txt");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, QByteArray("from the zip tool"));
    // Opening and reading must leave the loaded bytes untouched: the saved copy is compared byte
    // for byte with the source.
    EXPECT_TRUE(buffer.SaveToFile(Q(dir.File("copy.zip"))));
    EXPECT_EQ(Shell("cmp -s '" + dir.File("copy.zip") + "' '" + dir.File("outside.zip") + "'"), 0);
    EXPECT_FALSE(buffer.LoadFromFile(Q(dir.File("missing.zip"))));
    EXPECT_FALSE(buffer.SaveToFile(Q(dir.File("no/such/dir/x.zip"))));
}
