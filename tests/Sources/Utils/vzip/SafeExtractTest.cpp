/*
 * Checks that extracting archive entries writes only below the chosen output folder. One test
 * covers the check on names alone; the others build a small archive, commit it and extract by
 * name, then look both at the result and at the places outside where bytes must not land. The file
 * system tests use harmless entry names, so there the protection has to come from how the target
 * is opened: links in the path are not followed, and an existing file is replaced.
 */
#include "ZipTestSupport.h"

#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vzip/SafeExtract.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace ziptest;

TEST(SafeExtractTest, EntryNamesThatLeaveTheFolderAreUnsafe)
{
    struct Case { std::string name; bool safe; };
    // Names are judged by whole components, with the backslash counted as a separator. "..a/b.."
    // passes because neither part is exactly "..", while "sub/.." fails although it would end
    // inside the folder. Absolute paths, drive prefixes, "." parts, empty parts in the middle and
    // embedded zero bytes are refused too, but one trailing slash is allowed. The explicit length
    // 3 keeps the zero byte, at which the plain literal would end as "a".
    const std::vector<Case> cases = {
        {"a.txt", true},
        {"sub/dir/a.txt", true},
        {"sub\\a.txt", true},
        {"dir/", true},
        {"..a/b..", true},
        {"", false},
        {"../evil.txt", false},
        {"sub/../../evil.txt", false},
        {"sub/..", false},
        {"..\\evil.txt", false},
        {"/etc/passwd", false},
        {"\\share\\x", false},
        {"C:evil", false},
        {"c:\\windows\\x", false},
        {std::string("a\0b", 3), false},
        {"./a.txt", false},
        {"a//b.txt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vzip::IsSafeEntryName(c.name), c.safe) << c.name;
}

TEST(SafeExtractTest, WritesSafeEntriesAndRefusesTheRest)
{
    velmoratest::TempDir dir;
    const std::string out = dir.File("out");
    ASSERT_TRUE(vstreams::MakeDirectory(out, true));
    auto archive = vzip::OpenArchive(dir.File("names.zip"));
    const vzip::EntryOptions stored{false, 0, ""};
    for (const std::string name : {"good/file.txt", "../escape.txt", "/tmp/velmora-absolute.txt",
                                   "good/../../escape2.txt", "folder/"}) {
        // Names ending in a slash are passed over, so "folder/" is never added to the archive.
        if (name.back() == '/')
            continue;
        // The archive accepts the hostile names as they are, so the refusals below come from the
        // extraction step.
        ASSERT_TRUE(archive->AddEntry(name, TextStream("content of " + name), stored)) << name;
    }
    ASSERT_TRUE(archive->Commit(nullptr));

    // Only "out" exists at this point, so extraction also has to create the "good" folder.
    EXPECT_TRUE(vzip::ExtractEntryToFolder(*archive, "good/file.txt", "", out));
    EXPECT_EQ(FileBytes(out + "/good/file.txt"), "content of good/file.txt");
    for (const std::string name : {"../escape.txt", "/tmp/velmora-absolute.txt", "good/../../escape2.txt"})
        EXPECT_FALSE(vzip::ExtractEntryToFolder(*archive, name, "", out)) << name;
    EXPECT_FALSE(vstreams::FileExists(dir.File("escape.txt")));
    EXPECT_FALSE(vstreams::FileExists(dir.Path() + "/../escape2.txt"));
    EXPECT_FALSE(vstreams::FileExists("/tmp/velmora-absolute.txt"));
    // An entry that doesn't exist must fail without leaving an empty file behind.
    EXPECT_FALSE(vzip::ExtractEntryToFolder(*archive, "missing.txt", "", out));
    EXPECT_FALSE(vstreams::FileExists(out + "/missing.txt"));
}

TEST(SafeExtractTest, RefusesPathsThroughSymbolicLinks)
{
    velmoratest::TempDir dir;
    const std::string out = dir.File("out");
    const std::string elsewhere = dir.File("elsewhere");
    ASSERT_TRUE(vstreams::MakeDirectory(out, true));
    ASSERT_TRUE(vstreams::MakeDirectory(elsewhere, true));
    // The entry name "link/x.txt" is harmless in itself. It leads out of the folder only because
    // "link" already exists there as a symbolic link.
    ASSERT_EQ(::symlink(elsewhere.c_str(), (out + "/link").c_str()), 0);
    auto archive = vzip::OpenArchive(dir.File("l.zip"));
    ASSERT_TRUE(archive->AddEntry("link/x.txt", TextStream("x"), vzip::EntryOptions{}));
    ASSERT_TRUE(archive->Commit(nullptr));
    EXPECT_FALSE(vzip::ExtractEntryToFolder(*archive, "link/x.txt", "", out));
    EXPECT_FALSE(vstreams::FileExists(elsewhere + "/x.txt"));
}

TEST(SafeExtractTest, FolderSwappedForALinkDuringExtractionIsNeverFollowed)
{
    // Another process keeps turning the entry's folder into a link to
    // elsewhere and back while entries are extracted: a check followed by
    // an open by name would sooner or later write through the link.
    velmoratest::TempDir dir;
    const std::string out = dir.File("out");
    const std::string elsewhere = dir.File("elsewhere");
    ASSERT_TRUE(vstreams::MakeDirectory(out, true));
    ASSERT_TRUE(vstreams::MakeDirectory(elsewhere, true));
    auto archive = vzip::OpenArchive(dir.File("race.zip"));
    ASSERT_TRUE(archive->AddEntry("sub/x.txt", TextStream("x"), vzip::EntryOptions{}));
    ASSERT_TRUE(archive->Commit(nullptr));

    const std::string sub = out + "/sub";
    std::atomic<bool> stop{false};
    // rmdir removes only an empty directory, so the extracted file goes first, and the link can be
    // made only once the name is free. If the extraction recreates the folder in between, symlink
    // fails and the loop simply tries again.
    std::thread swapper([&] {
        while (!stop) {
            ::unlink((sub + "/x.txt").c_str());
            ::rmdir(sub.c_str());
            if (::symlink(elsewhere.c_str(), sub.c_str()) == 0) {
                // Yielding while the link is in place gives the extracting thread a chance to run
                // into it.
                std::this_thread::yield();
                ::unlink(sub.c_str());
            }
        }
    });
    // The result is ignored because a round may succeed or fail depending on timing. What counts
    // is that none of the 3000 rounds puts a file in "elsewhere".
    for (int round = 0; round < 3000; ++round)
        vzip::ExtractEntryToFolder(*archive, "sub/x.txt", "", out);
    // The flag must be set before join, or the swapping loop would never end.
    stop = true;
    swapper.join();
    EXPECT_FALSE(vstreams::FileExists(elsewhere + "/x.txt"));
}

TEST(SafeExtractTest, AFileAlreadyThereIsReplacedNotWrittenThrough)
{
    // A hard link placed where an entry lands must not carry the entry's
    // bytes into the file it links to.
    velmoratest::TempDir dir;
    const std::string out = dir.File("out");
    const std::string elsewhere = dir.File("elsewhere");
    ASSERT_TRUE(vstreams::MakeDirectory(out, true));
    ASSERT_TRUE(vstreams::MakeDirectory(elsewhere, true));
    {
        std::ofstream(elsewhere + "/target.txt") << "keep";
    }
    // Both names now refer to the same file, so opening h.txt and overwriting it in place would
    // also change target.txt. Extraction has to put a new file under the name instead, which is
    // why the two contents differ at the end.
    ASSERT_EQ(::link((elsewhere + "/target.txt").c_str(), (out + "/h.txt").c_str()), 0);
    auto archive = vzip::OpenArchive(dir.File("h.zip"));
    ASSERT_TRUE(archive->AddEntry("h.txt", TextStream("entry bytes"), vzip::EntryOptions{}));
    ASSERT_TRUE(archive->Commit(nullptr));
    EXPECT_TRUE(vzip::ExtractEntryToFolder(*archive, "h.txt", "", out));
    EXPECT_EQ(FileBytes(out + "/h.txt"), "entry bytes");
    EXPECT_EQ(FileBytes(elsewhere + "/target.txt"), "keep");
}
