/*
 * Covers the lifetime and naming rules of temporary folders. A folder hands out paths numbered by
 * one counter, and a file it creates or adopts is deleted with its stream. Folder, subfolder and
 * file objects keep the directories above them alive, so the tree is removed only once the last of
 * them is released.
 */
#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

using namespace vstreams;

TEST(TempFolderTest, RefusesAnExistingPath)
{
    velmoratest::TempDir dir;
    const std::string root = dir.File("VelmoraTemp");
    ASSERT_TRUE(MakeDirectory(root, true));
    // The folder must be created by the call itself, so a path that already exists is refused.
    // Once it is removed, the same path works.
    EXPECT_FALSE(MakeTempFolder(root));
    ASSERT_TRUE(RemoveDirectory(root));
    EXPECT_TRUE(MakeTempFolder(root));
}

TEST(TempFolderTest, NamesFilesByCounterAndSkipsTakenNames)
{
    velmoratest::TempDir dir;
    auto folder = MakeTempFolder(dir.File("t"));
    ASSERT_TRUE(folder);
    auto first = folder->CreateTempFile("jpg", false);
    auto second = folder->CreateTempFile("jpg", false);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Path(), folder->Path() + "/0.jpg");
    EXPECT_EQ(second->Path(), folder->Path() + "/1.jpg");
    // This takes number 2 behind the folder's back. The next file therefore gets 3, and the path
    // after it 4, with no dot because the extension is empty.
    std::ofstream(folder->Path() + "/2.jpg") << "taken";
    auto third = folder->CreateTempFile("jpg", false);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->Path(), folder->Path() + "/3.jpg");
    EXPECT_EQ(folder->MakeUniquePath(""), folder->Path() + "/4");

    // A temporary file goes with its stream, even while the folder lives.
    const std::string path = first->Path();
    EXPECT_EQ(first->Write("x", 1), 1);
    first.reset();
    EXPECT_FALSE(FileExists(path));
}

TEST(TempFolderTest, DirectoriesLiveAsLongAsAnythingMadeFromThem)
{
    velmoratest::TempDir dir;
    auto root = MakeTempFolder(dir.File("t"));
    ASSERT_TRUE(root);
    const std::string rootPath = root->Path();
    // The two files take 0 and 1, so the subfolder becomes "2": files and folders draw from the
    // same counter.
    auto a = root->CreateTempFile("", false);
    auto b = root->CreateTempFile("", false);
    auto sub = root->CreateSubFolder();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->Path(), rootPath + "/2");
    auto inSub = sub->CreateTempFile("txt", true);
    ASSERT_TRUE(inSub);
    a.reset();
    b.reset();

    // Dropping the root object alone removes nothing, because the subfolder and the file inside it
    // still depend on the directory.
    root.reset();
    EXPECT_TRUE(DirectoryExists(rootPath));
    EXPECT_TRUE(DirectoryExists(rootPath + "/2"));

    // The file's stream is now the last holder. Releasing it lets the subfolder and then the root
    // go.
    sub.reset();
    inSub.reset();
    EXPECT_FALSE(DirectoryExists(rootPath));
}

TEST(TempFolderTest, AdoptsOnlyReadableWritableFiles)
{
    velmoratest::TempDir dir;
    auto folder = MakeTempFolder(dir.File("t"));
    ASSERT_TRUE(folder);
    EXPECT_FALSE(folder->AdoptFile(dir.File("missing"), false));
    EXPECT_FALSE(folder->AdoptFile(dir.Path(), false));

    const std::string readOnly = dir.File("ro.bin");
    std::ofstream(readOnly) << "ro";
    QFile::setPermissions(QString::fromStdString(readOnly), QFile::ReadOwner);
    EXPECT_FALSE(folder->AdoptFile(readOnly, false));

    const std::string outside = dir.File("adopt.bin");
    std::ofstream(outside) << "content";
    {
        // The adopted file stays at its own path outside the folder, yet it is still deleted when
        // its stream goes.
        auto adopted = folder->AdoptFile(outside, false);
        ASSERT_TRUE(adopted);
        EXPECT_EQ(adopted->Size(), 7);
    }
    EXPECT_FALSE(FileExists(outside));
}

TEST(TempFolderTest, ThreadsNeverShareANumber)
{
    velmoratest::TempDir dir;
    std::shared_ptr<const ITempFolder> folder = MakeTempFolder(dir.File("t"));
    ASSERT_TRUE(folder);
    std::vector<std::vector<std::string>> paths(4);
    std::vector<std::thread> threads;
    // Each thread fills its own slot of a vector sized beforehand, so the lists need no lock. The
    // index is captured by value because the loop goes on changing it.
    for (size_t t = 0; t < paths.size(); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i)
                paths[t].push_back(folder->MakeUniquePath("bin"));
        });
    for (auto& thread : threads)
        thread.join();
    std::set<std::string> unique;
    for (const auto& list : paths)
        unique.insert(list.begin(), list.end());
    // 4 threads with 50 paths each give 200. A number handed out twice would make the set smaller.
    EXPECT_EQ(unique.size(), 200u);
}
