/*
 * Exercises an archive's queue of changes and its commit, against real files in a temporary
 * folder. AddEntry and ReplaceEntry check a change and queue it; Commit applies the queue, after
 * which the tests look at names, contents, raw file bytes or streams opened earlier. Most tests
 * start from MakeArchive, whose result has been committed once and is still open, so later calls
 * meet entries already on disk. Where the file must stay unchanged, FileBytes is taken before
 * Commit and compared after it.
 */
#include "ZipTestSupport.h"

#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vzip/IZipArchive.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace ziptest;
using vzip::EntryOptions;

namespace {

const EntryOptions kStored{false, 0, ""};
const EntryOptions kDeflated{true, 6, ""};

// Queues all entries with the same options and commits them in one go. A step that fails yields an
// empty pointer, so callers must assert the result before using it.
std::shared_ptr<vzip::IZipArchive> MakeArchive(const std::string& path,
                                               const std::vector<std::pair<std::string, std::string>>& entries,
                                               const EntryOptions& options = kStored)
{
    auto archive = vzip::OpenArchive(path);
    if (!archive)
        return {};
    for (const auto& entry : entries)
        if (!archive->AddEntry(entry.first, TextStream(entry.second), options))
            return {};
    if (!archive->Commit(nullptr))
        return {};
    return archive;
}

} // namespace

TEST(ZipQueueTest, NamesAreCheckedWithExactCase)
{
    velmoratest::TempDir dir;
    auto archive = MakeArchive(dir.File("q.zip"), {{"Entry", "1"}});
    ASSERT_TRUE(archive);
    EXPECT_FALSE(archive->AddEntry("Entry", TextStream("2"), kStored));
    // The archive holds "Entry", so "entry" names nothing to replace. The null stream on the next
    // line asks for a removal, which needs an existing entry just the same.
    EXPECT_FALSE(archive->ReplaceEntry("entry", TextStream("2"), kStored));
    EXPECT_FALSE(archive->ReplaceEntry("missing", nullptr, kStored));
    EXPECT_FALSE(archive->AddEntry("", TextStream("2"), kStored));
    EXPECT_FALSE(archive->AddEntry("x", nullptr, kStored));
    // A stream closed before queueing is refused here at once; one closed after queueing shows up
    // only when Commit fails.
    auto closed = TextStream("c");
    closed->Close();
    EXPECT_FALSE(archive->AddEntry("x", closed, kStored));
}

TEST(ZipQueueTest, CompressionLevelIsCheckedOnlyWhenCompressing)
{
    velmoratest::TempDir dir;
    auto archive = MakeArchive(dir.File("l.zip"), {{"e", "1"}});
    ASSERT_TRUE(archive);
    // 10 and -1 lie just outside the accepted levels. With compression off, the same 10 passes,
    // because the level is then not looked at.
    EXPECT_FALSE(archive->AddEntry("a", TextStream("x"), EntryOptions{true, 10, ""}));
    EXPECT_FALSE(archive->AddEntry("a", TextStream("x"), EntryOptions{true, -1, ""}));
    EXPECT_FALSE(archive->ReplaceEntry("e", TextStream("x"), EntryOptions{true, 10, ""}));
    EXPECT_TRUE(archive->AddEntry("a", TextStream("x"), EntryOptions{false, 10, ""}));
    EXPECT_TRUE(archive->Commit(nullptr));
}

TEST(ZipQueueTest, AdditionsDifferingInCaseMergeIntoTheFirstName)
{
    velmoratest::TempDir dir;
    auto archive = vzip::OpenArchive(dir.File("m.zip"));
    ASSERT_TRUE(archive->AddEntry("Photo.JPG", TextStream("first"), kStored));
    // Neither spelling is in the archive yet, so both calls are accepted. On commit the second
    // falls on the first one's entry, which keeps its name but takes the new data and options.
    ASSERT_TRUE(archive->AddEntry("photo.jpg", TextStream("second"), kDeflated));
    ASSERT_TRUE(archive->Commit(nullptr));
    EXPECT_EQ(archive->EntryNames(), std::vector<std::string>{"Photo.JPG"});
    EXPECT_EQ(ReadEntry(*archive, "Photo.JPG"), "second");
    // Deflated as the second call asked, so the entry cannot seek.
    EXPECT_EQ(archive->OpenEntry("Photo.JPG", "")->Seek(1), -1);
}

TEST(ZipQueueTest, ReplaceAndRemoveInQueueOrder)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("r.zip");
    auto archive = MakeArchive(path, {{"a", "alpha"}, {"b", "beta"}});
    ASSERT_TRUE(archive);
    ASSERT_TRUE(archive->ReplaceEntry("a", TextStream("ALPHA"), kDeflated));
    // A null stream removes "b". The replaced "a" keeps its place and "c" goes to the end, hence
    // the order a, c below.
    ASSERT_TRUE(archive->ReplaceEntry("b", nullptr, kStored));
    ASSERT_TRUE(archive->AddEntry("c", TextStream("gamma"), kStored));
    ASSERT_TRUE(archive->Commit(nullptr));
    EXPECT_EQ(archive->EntryNames(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(ReadEntry(*archive, "a"), "ALPHA");

    // Removing every entry leaves an empty file that opens as an empty archive.
    ASSERT_TRUE(archive->ReplaceEntry("a", nullptr, kStored));
    ASSERT_TRUE(archive->ReplaceEntry("c", nullptr, kStored));
    // By default libzip deletes the file of an archive left without entries, so this commit
    // differs from an ordinary one.
    ASSERT_TRUE(archive->Commit(nullptr));
    EXPECT_EQ(archive->EntryCount(), 0);
    EXPECT_EQ(vstreams::FileSize(path), 0);
    archive.reset();
    EXPECT_TRUE(vzip::OpenArchive(path));
}

TEST(ZipQueueTest, DirectoryEntriesCannotBeOpened)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("d.zip");
    ziptest::WriteBytes(dir.File("inner.txt"), "in");
    // Needs the zip command on the machine. Its -r option stores the folder itself as "sub/"
    // besides the file in it, and the cd keeps the names relative.
    ASSERT_EQ(RunShell("cd '" + dir.Path() + "' && mkdir -p sub && cp inner.txt sub/ && zip -qr d.zip sub"), 0);
    auto archive = vzip::OpenArchive(path);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->EntryNames(), (std::vector<std::string>{"sub/", "sub/inner.txt"}));
    EXPECT_FALSE(archive->OpenEntry("sub/", ""));
    EXPECT_EQ(ReadEntry(*archive, "sub/inner.txt"), "in");
}

TEST(ZipCommitTest, NothingQueuedLeavesTheFileAlone)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("n.zip");
    auto archive = MakeArchive(path, {{"a", "1"}});
    ASSERT_TRUE(archive);
    const std::string before = FileBytes(path);
    int reports = 0;
    // An empty queue counts as success, and the callback does not run even for a final 1.0.
    EXPECT_TRUE(archive->Commit([&](double) { ++reports; }));
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(FileBytes(path), before);
}

TEST(ZipCommitTest, ReportsProgressUpToOne)
{
    velmoratest::TempDir dir;
    auto archive = vzip::OpenArchive(dir.File("p.zip"));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(archive->AddEntry("e" + std::to_string(i), TextStream(Noise(200000, i)), kDeflated));
    std::vector<double> fractions;
    ASSERT_TRUE(archive->Commit([&](double f) { fractions.push_back(f); }));
    // This must stay an ASSERT: front and back below are undefined on an empty vector.
    ASSERT_GE(fractions.size(), 2u);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
    EXPECT_GE(fractions.front(), 0.0);
}

TEST(ZipCommitTest, EntryStreamsSurviveACommit)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("s.zip");
    auto archive = vzip::OpenArchive(path);
    ASSERT_TRUE(archive->AddEntry("stored", TextStream("0123456789"), kStored));
    ASSERT_TRUE(archive->AddEntry("deflated", TextStream("abcdefghij"), kDeflated));
    ASSERT_TRUE(archive->AddEntry("doomed", TextStream("xyz"), kStored));
    ASSERT_TRUE(archive->Commit(nullptr));

    auto stored = archive->OpenEntry("stored", "");
    auto deflated = archive->OpenEntry("deflated", "");
    auto doomed = archive->OpenEntry("doomed", "");
    // A second stream on the same entry, closed before the next commit, which must not open it
    // again.
    auto closed = archive->OpenEntry("stored", "");
    ASSERT_TRUE(stored && deflated && doomed && closed);
    char buffer[4];
    ASSERT_EQ(stored->Read(buffer, 4), 4);
    ASSERT_EQ(deflated->Read(buffer, 4), 4);
    closed->Close();

    ASSERT_TRUE(archive->ReplaceEntry("doomed", nullptr, kStored));
    ASSERT_TRUE(archive->AddEntry("more", TextStream("m"), kStored));
    ASSERT_TRUE(archive->Commit(nullptr));

    // A stored entry can seek, so its stream is put back where it stood: four of ten characters
    // were read, and "456789" remains.
    EXPECT_EQ(stored->Position(), 4);
    EXPECT_EQ(ReadRest(*stored), "456789");
    // A deflated entry cannot seek, so its stream starts over at 0 and delivers the first four
    // characters again. Code that reads across a commit has to look at Position.
    EXPECT_EQ(deflated->Position(), 0);
    EXPECT_EQ(ReadRest(*deflated), "abcdefghij");
    EXPECT_FALSE(doomed->IsOpen());
    // The entry is gone, so its stream is closed and Read gives -1, not the 0 that would look like
    // a normal end of data.
    EXPECT_EQ(doomed->Read(buffer, 1), -1);
    EXPECT_FALSE(closed->IsOpen());
}

TEST(ZipCommitTest, EntryStreamKeepsTheArchiveAlive)
{
    velmoratest::TempDir dir;
    auto archive = MakeArchive(dir.File("k.zip"), {{"a", "kept alive"}});
    ASSERT_TRUE(archive);
    auto entry = archive->OpenEntry("a", "");
    // Drops the test's only pointer to the archive before anything is read, so the entry stream
    // must itself hold what it reads from.
    archive.reset();
    ASSERT_TRUE(entry);
    EXPECT_EQ(ReadRest(*entry), "kept alive");
}

TEST(ZipCommitTest, WriteFailureIsReportedAndNothingIsLost)
{
    velmoratest::TempDir dir;
    const std::string folder = dir.File("gone");
    ASSERT_TRUE(vstreams::MakeDirectory(folder, true));
    auto archive = MakeArchive(folder + "/a.zip", {{"a", "1"}});
    ASSERT_TRUE(archive);
    // The folder disappears under the archive: libzip cannot write its
    // temporary file, and the commit must say so.
    ASSERT_TRUE(vstreams::RemoveDirectory(folder));
    ASSERT_TRUE(archive->AddEntry("b", TextStream("2"), kStored));
    EXPECT_FALSE(archive->Commit(nullptr));
    // With the folder gone there is no file to go back to: the archive shows no entries and takes
    // no more changes. When the file is still there, as in the next test, a failed commit leaves
    // the archive usable.
    EXPECT_EQ(archive->EntryCount(), 0);
    EXPECT_FALSE(archive->AddEntry("c", TextStream("3"), kStored));
}

TEST(ZipCommitTest, FailingChangeLeavesTheArchiveAsItWas)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("f.zip");
    auto archive = MakeArchive(path, {{"a", "alpha"}});
    ASSERT_TRUE(archive);
    const std::string before = FileBytes(path);
    // Changes are checked against the archive as it is; a second removal
    // of one entry fails only when libzip applies the queue.
    ASSERT_TRUE(archive->AddEntry("b", TextStream("beta"), kStored));
    ASSERT_TRUE(archive->ReplaceEntry("a", nullptr, kStored));
    ASSERT_TRUE(archive->ReplaceEntry("a", nullptr, kStored));
    // The queue is applied as a whole or not at all: the valid addition of "b" is dropped together
    // with the second removal that fails.
    EXPECT_FALSE(archive->Commit(nullptr));
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(ReadEntry(*archive, "a"), "alpha");
    EXPECT_EQ(archive->EntryNames(), std::vector<std::string>{"a"});
}

TEST(ZipCommitTest, UnreadableEntryDataFailsTheCommitAndKeepsTheFile)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("u.zip");
    auto archive = MakeArchive(path, {{"a", "alpha"}});
    ASSERT_TRUE(archive);
    const std::string before = FileBytes(path);
    auto data = TextStream("will be closed");
    // The stream is still open here, so the check on queueing passes. The test keeps its own
    // pointer to the stream, and closing it affects the queued one.
    ASSERT_TRUE(archive->AddEntry("b", data, kStored));
    data->Close(); // the bytes are read only at commit time
    EXPECT_FALSE(archive->Commit(nullptr));
    EXPECT_EQ(FileBytes(path), before);
    // The failed addition leaves no trace in the names, and "a" can still be read through the same
    // archive object.
    EXPECT_EQ(archive->EntryNames(), std::vector<std::string>{"a"});
    EXPECT_EQ(ReadEntry(*archive, "a"), "alpha");
}
