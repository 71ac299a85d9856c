/*
 * Tests the ZIP archive wrapper through its whole cycle: open or create, queue entries, commit,
 * then read them back by name. Additions and replacements take effect only on Commit, after which
 * the same object can be read or changed further. An archive can also carry a four-byte magic in
 * place of its first local header signature; the tests swap the standard signature back in and let
 * the unzip tool judge the result. Other tests feed in encrypted, damaged and mismatched archives,
 * which must fail at a defined step.
 */
#include "ZipTestSupport.h"

#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vzip/IZipArchive.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace ziptest;
using vzip::EntryOptions;

namespace {

// Stored entries keep their bytes unchanged in the archive file, which lets a test find and alter
// an entry's content there.
const EntryOptions kStored{false, 0, ""};
const EntryOptions kDeflated{true, 9, ""};

} // namespace

TEST(ZipMagicTest, ArchiveWithLeadingMagicReopensAndPassesUnzipWithSignatureRestored)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("container.vxm");
    const std::string big = Noise(300000);
    {
        auto archive = vzip::OpenArchiveWithMagic(path, "ORBQ");
        ASSERT_TRUE(archive);
        ASSERT_TRUE(archive->AddEntry("00000000", TextStream("{\"kind\":1}"), kDeflated));
        ASSERT_TRUE(archive->AddEntry("vxm", TextStream(std::string(64, 'k')), kStored));
        ASSERT_TRUE(archive->AddEntry("frames/big.bin", TextStream(big), kDeflated));
        ASSERT_TRUE(archive->Commit(nullptr));
        EXPECT_EQ(archive->EntryNames(), (std::vector<std::string>{"00000000", "vxm", "frames/big.bin"}));
    }
    const std::string bytes = FileBytes(path);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 4), "ORBQ");
    // Only the first signature differs: the central directory still names
    // its local headers with the standard signature.
    EXPECT_NE(bytes.find("PK\x01\x02"), std::string::npos);
    // Searching from 0 and from 1 gives the same answer only if there is no match at offset 0. The
    // later entries still have their standard signatures.
    EXPECT_EQ(bytes.find("PK\x03\x04"), bytes.find("PK\x03\x04", 1)); // none at offset 0

    // The unary plus turns each lambda into a plain function pointer. Both then have one type,
    // which the braced list needs for the loop variable to be deduced. The plain opener must read
    // a file with the magic just as well.
    for (auto open : {+[](const std::string& p) { return vzip::OpenArchiveWithMagic(p, "ORBQ"); },
                      +[](const std::string& p) { return vzip::OpenArchive(p); }}) {
        auto reopened = open(path);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->EntryCount(), 3);
        EXPECT_EQ(ReadEntry(*reopened, "00000000"), "{\"kind\":1}");
        EXPECT_EQ(ReadEntry(*reopened, "vxm"), std::string(64, 'k'));
        EXPECT_EQ(ReadEntry(*reopened, "frames/big.bin"), big);
    }
    EXPECT_EQ(FileBytes(path), bytes); // reading changed nothing

    // An outside reader sees a sound ZIP once the signature is back.
    const std::string copy = dir.File("restored.zip");
    // Four bytes replace four bytes, so the offsets recorded in the central directory stay right.
    WriteBytes(copy, "PK\x03\x04" + bytes.substr(4));
    // unzip -t checks the entries' data and exits with 0 when all is well. The file that still has
    // the magic must fail the same check.
    EXPECT_EQ(RunShell("unzip -tqq '" + copy + "' > /dev/null 2>&1"), 0);
    EXPECT_NE(RunShell("unzip -tqq '" + path + "' > /dev/null 2>&1"), 0);
}

TEST(ZipMagicTest, PlainArchiveIsAStandardZip)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("plain.zip");
    auto archive = vzip::OpenArchive(path);
    ASSERT_TRUE(archive);
    ASSERT_TRUE(archive->AddEntry("a.txt", TextStream("alpha"), kDeflated));
    ASSERT_TRUE(archive->Commit(nullptr));
    EXPECT_EQ(FileBytes(path).substr(0, 4), "PK\x03\x04");
    EXPECT_EQ(RunShell("unzip -tqq '" + path + "' > /dev/null 2>&1"), 0);
    // The pipeline's exit status is that of grep, which succeeds only if a whole line equals
    // "alpha".
    EXPECT_EQ(RunShell("unzip -p '" + path + "' a.txt | grep -qx alpha"), 0);
}

TEST(ZipEncryptionTest, Aes256EntryRoundTrips)
{
    ASSERT_TRUE(vzip::IsAes256Supported()) << "this libzip cannot write AES-256 entries";
    velmoratest::TempDir dir;
    const std::string path = dir.File("secret.vxm");
    const std::string secret = "metadata " + Noise(5000, 7);
    {
        auto archive = vzip::OpenArchiveWithMagic(path, "ORBQ");
        ASSERT_TRUE(archive);
        // The password is given as UTF-8 bytes, and the same bytes must be passed when reading.
        // Encryption is set per entry, so an unencrypted one can sit beside this one.
        ASSERT_TRUE(archive->AddEntry("meta", TextStream(secret), EntryOptions{true, 9, "p4ss w\xC3\xB6rd"}));
        ASSERT_TRUE(archive->AddEntry("plain", TextStream("visible"), kStored));
        ASSERT_TRUE(archive->Commit(nullptr));
    }
    EXPECT_EQ(FileBytes(path).find("metadata"), std::string::npos);

    auto archive = vzip::OpenArchiveWithMagic(path, "ORBQ");
    ASSERT_TRUE(archive);
    EXPECT_FALSE(archive->OpenEntry("meta", ""));
    // A wrong password is already refused when the entry is opened, not at the first read.
    EXPECT_FALSE(archive->OpenEntry("meta", "wrong"));
    EXPECT_EQ(ReadEntry(*archive, "meta", "p4ss w\xC3\xB6rd"), secret);
    EXPECT_EQ(ReadEntry(*archive, "plain"), "visible");
    // Encrypted entries cannot seek.
    auto entry = archive->OpenEntry("meta", "p4ss w\xC3\xB6rd");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Seek(3), -1);
}

TEST(ZipArchiveTest, MissingFileIsCreatedAndRemovedWithoutCommit)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("new.zip");
    {
        auto archive = vzip::OpenArchive(path);
        ASSERT_TRUE(archive);
        // Opening a missing path puts a file there at once. Unless something is committed, that
        // file goes away with the archive object.
        EXPECT_TRUE(vstreams::FileExists(path));
        EXPECT_EQ(archive->EntryCount(), 0);
        EXPECT_TRUE(archive->EntryNames().empty());
        // Adding succeeds but only queues the entry, so without a commit it is dropped when the
        // block ends.
        EXPECT_TRUE(archive->AddEntry("queued", TextStream("x"), kStored));
    }
    EXPECT_FALSE(vstreams::FileExists(path));

    {
        auto archive = vzip::OpenArchive(path);
        ASSERT_TRUE(archive->AddEntry("kept", TextStream("x"), kStored));
        ASSERT_TRUE(archive->Commit(nullptr));
    }
    EXPECT_TRUE(vstreams::FileExists(path));
    EXPECT_FALSE(vzip::OpenArchive(""));
    // The magic takes the place of a four-byte signature, so one of three bytes is refused.
    EXPECT_FALSE(vzip::OpenArchiveWithMagic(path, "ORB"));
}

TEST(ZipArchiveTest, EntryStreamsReadWithinTheEntryAndCannotWrite)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("e.zip");
    auto archive = vzip::OpenArchive(path);
    ASSERT_TRUE(archive->AddEntry("stored", TextStream("0123456789"), kStored));
    ASSERT_TRUE(archive->AddEntry("folder/", nullptr, kStored) == false); // a stream is required
    ASSERT_TRUE(archive->Commit(nullptr));

    // The entry can be read from the same archive object after Commit; reopening the file isn't
    // needed.
    auto entry = archive->OpenEntry("stored", "");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Path(), "stored");
    EXPECT_EQ(entry->Size(), 10);
    char buffer[32];
    EXPECT_EQ(entry->Read(buffer, 4), 4);
    EXPECT_EQ(entry->Seek(8), 8);
    // At position 8 of 10 only two bytes remain, so a request for 32 returns 2, and the next one
    // returns 0 at the end.
    EXPECT_EQ(entry->Read(buffer, 32), 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(entry->Read(buffer, 32), 0);
    // Seeks past the end are clamped to the entry's size, as in the memory streams.
    EXPECT_EQ(entry->Seek(100), 10);
    EXPECT_EQ(entry->Write("x", 1), -1);
    entry->Close();
    // Closing an entry stream is final, unlike closing a vector or file stream. Reading the entry
    // again takes a new OpenEntry call.
    EXPECT_FALSE(entry->Open());
    EXPECT_EQ(entry->Read(buffer, 1), -1);
    EXPECT_FALSE(archive->OpenEntry("Stored", "")); // exact case only
    EXPECT_FALSE(archive->OpenEntry("missing", ""));
}

TEST(ZipArchiveTest, ExtractEntryCopiesIntoAStream)
{
    velmoratest::TempDir dir;
    auto archive = vzip::OpenArchive(dir.File("x.zip"));
    // This is 3,145,733 bytes, five more than three whole mebibytes, so a copy made in blocks of a
    // power of two ends with a partial one.
    const std::string content = Noise(3 * 1048576 + 5, 3);
    ASSERT_TRUE(archive->AddEntry("blob", TextStream(content), kDeflated));
    ASSERT_TRUE(archive->Commit(nullptr));
    auto output = vstreams::MakeMemoryStream();
    ASSERT_TRUE(archive->ExtractEntry("blob", "", output));
    // Extraction wrote through the output's position, so it has to be rewound before the content
    // can be read back.
    output->Seek(0);
    EXPECT_EQ(ReadRest(*output), content);
    EXPECT_FALSE(archive->ExtractEntry("none", "", vstreams::MakeMemoryStream()));
    EXPECT_FALSE(archive->ExtractEntry("blob", "", nullptr));
}

TEST(ZipArchiveTest, ArchiveOverAStreamIsReadOnly)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("s.zip");
    {
        auto archive = vzip::OpenArchive(path);
        ASSERT_TRUE(archive->AddEntry("one", TextStream("first"), kDeflated));
        ASSERT_TRUE(archive->Commit(nullptr));
    }
    const std::string bytes = FileBytes(path);
    auto archive = vzip::OpenArchiveStream(TextStream(bytes));
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->EntryNames(), std::vector<std::string>{"one"});
    EXPECT_EQ(ReadEntry(*archive, "one"), "first");

    // A vector stream too (it clamps seeks instead of failing them).
    std::vector<char> vector(bytes.begin(), bytes.end());
    auto overVector = vzip::OpenArchiveStream(vstreams::MakeVectorStream(&vector));
    ASSERT_TRUE(overVector);
    EXPECT_EQ(ReadEntry(*overVector, "one"), "first");

    // Queueing an entry works even here, because nothing is written yet. The read-only rule shows
    // only when Commit returns false.
    ASSERT_TRUE(archive->AddEntry("two", TextStream("second"), kStored));
    EXPECT_FALSE(archive->Commit(nullptr));
    EXPECT_EQ(ReadEntry(*archive, "one"), "first"); // still readable
    EXPECT_FALSE(vzip::OpenArchiveStream(nullptr));
}

TEST(ZipBadInputTest, DamagedArchivesFailCleanlyAndStayAsTheyWere)
{
    velmoratest::TempDir dir;
    const std::string good = dir.File("good.zip");
    {
        auto archive = vzip::OpenArchive(good);
        ASSERT_TRUE(archive->AddEntry("a", TextStream(Noise(2000)), kDeflated));
        ASSERT_TRUE(archive->AddEntry("b", TextStream("bee"), kStored));
        ASSERT_TRUE(archive->Commit(nullptr));
    }
    const std::string bytes = FileBytes(good);
    // This is the signature of the end of central directory record. The record stands at the end
    // of the archive, so the search runs backwards and skips a chance match in entry data.
    const size_t eocd = bytes.rfind("PK\x05\x06");
    ASSERT_NE(eocd, std::string::npos);

    // Overwrites bytes in a copy without changing its length, so everything outside the patched
    // field keeps its offset.
    auto patched = [&](size_t offset, const std::string& with) {
        std::string copy = bytes;
        copy.replace(offset, with.size(), with);
        return copy;
    };
    struct Case { const char* name; std::string content; };
    // Counted from the end record's signature, the entry counts are at offset 8, the directory
    // size at 12 and the directory offset at 16, all little-endian. The last patch therefore gives
    // an offset of 16,777,215, far beyond this small file. Its explicit length of 4 keeps the
    // final zero byte, which the literal alone would lose. Cutting 10 bytes leaves only 12 of the
    // 22 bytes an end record needs.
    const std::vector<Case> cases = {
        {"truncated in the middle", bytes.substr(0, bytes.size() / 2)},
        {"truncated end record", bytes.substr(0, bytes.size() - 10)},
        {"text file", "this is not an archive at all, just some words"},
        {"huge entry counts", patched(eocd + 8, "\xFF\xFF\xFF\xFF")},
        {"huge central directory size", patched(eocd + 12, "\xFF\xFF\xFF\x7F")},
        {"central directory offset past the end", patched(eocd + 16, std::string("\xFF\xFF\xFF\x00", 4))},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("bad.zip");
        // Each case overwrites the same path, so the comparison at the end of the loop shows that
        // the failed opens neither repaired, emptied nor removed that case's file.
        WriteBytes(path, c.content);
        EXPECT_FALSE(vzip::OpenArchive(path)) << c.name;
        EXPECT_FALSE(vzip::OpenArchiveWithMagic(path, "ORBQ")) << c.name;
        EXPECT_FALSE(vzip::OpenArchiveStream(TextStream(c.content))) << c.name;
        EXPECT_EQ(FileBytes(path), c.content) << c.name;
    }
}

TEST(ZipBadInputTest, CorruptEntryDataFailsTheRead)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("c.zip");
    const std::string content = Noise(20000, 9);
    {
        auto archive = vzip::OpenArchive(path);
        // The entry must be stored, not deflated, or its content could not be found in the file
        // below.
        ASSERT_TRUE(archive->AddEntry("data", TextStream(content), kStored));
        ASSERT_TRUE(archive->Commit(nullptr));
    }
    std::string bytes = FileBytes(path);
    const size_t at = bytes.find(content.substr(0, 64));
    ASSERT_NE(at, std::string::npos);
    // The XOR flips four bits of one byte, 100 bytes into the entry's data. Sizes and headers are
    // untouched, so the archive still opens and the damage shows only when the data is read.
    bytes[at + 100] = static_cast<char>(bytes[at + 100] ^ 0x55); // the CRC no longer matches
    WriteBytes(path, bytes);

    auto archive = vzip::OpenArchive(path);
    ASSERT_TRUE(archive);
    auto output = vstreams::MakeMemoryStream();
    EXPECT_FALSE(archive->ExtractEntry("data", "", output));
}

TEST(ZipMagicTest, LaterCommitsKeepTheMagic)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("again.vxm");
    {
        auto archive = vzip::OpenArchiveWithMagic(path, "ORBQ");
        ASSERT_TRUE(archive->AddEntry("first", TextStream("1"), kStored));
        ASSERT_TRUE(archive->Commit(nullptr));
        // The archive object stays usable after a commit. This second round adds one entry and
        // replaces one that the first commit has already written.
        ASSERT_TRUE(archive->AddEntry("second", TextStream(Noise(5000)), kDeflated));
        ASSERT_TRUE(archive->ReplaceEntry("first", TextStream("one"), kDeflated));
        ASSERT_TRUE(archive->Commit(nullptr));
    }
    auto archive = vzip::OpenArchiveWithMagic(path, "ORBQ");
    ASSERT_TRUE(archive->AddEntry("third", TextStream("3"), kStored));
    ASSERT_TRUE(archive->Commit(nullptr));
    EXPECT_EQ(ReadEntry(*archive, "first"), "one");
    // Replacing "first" kept its name and added nothing, so the total is first, second and third.
    EXPECT_EQ(archive->EntryCount(), 3);

    const std::string bytes = FileBytes(path);
    // The magic has to survive three commits, the last of them made after reopening, even though
    // replacing "first" changes the entry data in the file.
    EXPECT_EQ(bytes.substr(0, 4), "ORBQ");
    const std::string copy = dir.File("restored.zip");
    WriteBytes(copy, "PK\x03\x04" + bytes.substr(4));
    EXPECT_EQ(RunShell("unzip -tqq '" + copy + "' > /dev/null 2>&1"), 0);
}

TEST(ZipMagicTest, EntriesLibzipMishandlesAreRefusedWhenOpened)
{
    // Inputs found by fuzzing: a stored entry whose records give a
    // compressed size of 0 and a size of 8448 (seeking in it crashed inside
    // libzip), and an entry flagged with strong encryption (libzip leaked on
    // every failed open).
    velmoratest::TempDir dir;
    for (const char* name : {"zip-stored-entry-size-mismatch.orbq", "zip-strong-encryption-flag.orbq"}) {
        const std::string path = dir.File(name);
        // The bytes are copied into the temporary directory and the copy is opened, so the test
        // data itself stays untouched.
        const std::vector<char> bytes =
            vstreams::ReadFileBytes(std::string(VELMORA_TEST_DATA_DIR) + "/Sources/Utils/vzip/" + name);
        // An empty result here means the test data could not be read, which would make the checks
        // below meaningless.
        ASSERT_FALSE(bytes.empty()) << name;
        FILE* copy = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(copy);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), copy), bytes.size());
        std::fclose(copy);
        auto archive = vzip::OpenArchiveWithMagic(path, "ORBQ");
        // The archive as a whole must still open and list its entry. Only opening or extracting
        // that entry is refused, and giving a password makes no difference.
        ASSERT_TRUE(archive) << name;
        ASSERT_EQ(archive->EntryNames(), std::vector<std::string>{"a"}) << name;
        EXPECT_FALSE(archive->OpenEntry("a", "")) << name;
        EXPECT_FALSE(archive->OpenEntry("a", "password")) << name;
        std::vector<char> output;
        EXPECT_FALSE(archive->ExtractEntry("a", "", vstreams::MakeVectorStream(&output))) << name;
    }
}
