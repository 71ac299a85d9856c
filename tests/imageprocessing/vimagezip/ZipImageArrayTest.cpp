/*
 * Checks which zip entries count as images, in what order they are listed and what they read back
 * as. Ordinary archives are made with the external zip tool; those with odd names or encryption
 * are written through vzip. PNG files made by ZipWithInfoZip hold numbers counted up from 10 in
 * creation order, so a pixel value tells which file an entry came from. Opening and reading fail
 * separately: a damaged or locked entry still leaves a usable array and gives a null image when
 * asked for.
 */
#include "imageprocessing/vimagezip/ZipImageArray.h"

#include "ZipTestSupport.h"
#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vzip/IZipArchive.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Makes the files (a name ending in '/' is a folder) and zips them with
// Info-ZIP in the order given.
std::string ZipWithInfoZip(const velmoratest::TempDir& dir, const std::vector<std::string>& names,
                           const std::string& level = "-6")
{
    const std::string content = dir.File("content");
    vstreams::MakeDirectory(content, false);
    // Folders and files that are not PNG use up no number: for b.png, notes.txt, a.png the images
    // hold 10 and 11.
    int value = 10;
    for (const std::string& name : names) {
        const std::string path = content + "/" + name;
        if (name.back() == '/') {
            vstreams::MakeDirectory(path, false);
            continue;
        }
        // A nested name such as images/.x.png needs its folder before the file can be written.
        vstreams::MakeDirectory(vstreams::DirectoryOf(path), false);
        // The length is tested first because size() - 4 would wrap to a huge position for a name
        // such as db, and compare would throw. The match is case-sensitive, so A.PNG gets the text
        // content.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
            ziptest::WritePng(path, value++);
        else
            std::ofstream(path) << "not an image";
    }
    const std::string zipPath = dir.File("images.zip");
    std::vector<std::string> arguments = {"-q", "-D", level, zipPath};
    arguments.insert(arguments.end(), names.begin(), names.end());
    // The tool runs inside the content folder, so entries are stored under the names given and not
    // under the path of the temporary folder.
    const auto result = ziptest::RunTool("zip", arguments, content);
    // ASSERT macros can stand only in functions that return void, so a failure is recorded here
    // and the path is still returned.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return zipPath;
}

// The indices are entry positions in the archive, so they must come from the same zip file, and
// that file must open.
std::vector<std::string> NamesOf(const std::string& zipPath, const std::vector<size_t>& indices)
{
    auto archive = vzip::OpenArchive(zipPath);
    std::vector<std::string> names;
    for (size_t index : indices)
        names.push_back(archive->EntryName(static_cast<int64_t>(index)));
    return names;
}

} // namespace

TEST(ZipImageArrayTest, SkipsSystemFilesAndFoldersAndSortsByName)
{
    velmoratest::TempDir dir;
    // b.png is made first and holds 10, a.png holds 11. Sorted by name they read 11, 10, which
    // cannot be mistaken for archive order.
    const auto zipPath = ZipWithInfoZip(
        dir, {"b.png", "a.png", "__MACOSX/._a.png", ".DS_Store", "Thumbs.db", "notes.txt", "dir/"});
    auto array = vimage::OpenZipImageArray(zipPath, ".png", "");
    ASSERT_TRUE(array);
    ASSERT_EQ(array->Count(), 2u);
    EXPECT_EQ(ziptest::ValueOf(array->GetImage(0)), 11); // a.png
    EXPECT_EQ(ziptest::ValueOf(array->GetImage(1)), 10); // b.png
    EXPECT_FALSE(array->GetImage(2));

    // Without an extension notes.txt is a candidate, which does not decode;
    // the others still read.
    auto any = vimage::OpenZipImageArray(zipPath, "", "");
    ASSERT_EQ(any->Count(), 3u);
    EXPECT_EQ(NamesOf(zipPath, vimage::ListZipImageEntries(vzip::OpenArchive(zipPath), "")),
              (std::vector<std::string>{"a.png", "b.png", "notes.txt"}));
    EXPECT_FALSE(any->GetImage(2));
    EXPECT_EQ(ziptest::ValueOf(any->GetImage(0)), 11);
}

TEST(ZipImageArrayTest, OrdersNamesBytewiseAndMatchesTheExtensionExactly)
{
    velmoratest::TempDir dir;
    const auto zipPath = ZipWithInfoZip(dir, {"mask2.png", "a.png", "mask10.png", "A.PNG", "Z.png", "abc",
                                              "images/.x.png", "db"});
    const auto listed = vimage::ListZipImageEntries(vzip::OpenArchive(zipPath), ".png");
    // By byte value capitals come before small letters, and mask10 before mask2 because 1 is less
    // than 2. A.PNG is missing since its extension differs in case, while the dot file .x.png
    // stays in.
    EXPECT_EQ(NamesOf(zipPath, listed),
              (std::vector<std::string>{"Z.png", "a.png", "images/.x.png", "mask10.png", "mask2.png"}));
}

TEST(ZipImageArrayTest, UnsafeNamesAreNoImagesAndNamesAreNeverPaths)
{
    velmoratest::TempDir dir;
    const std::string zipPath = dir.File("odd.zip");
    {
        auto archive = vzip::OpenArchive(zipPath);
        ASSERT_TRUE(archive);
        // The last name is ok.png followed by one backslash. The content is no image, which does
        // not matter because listing goes by name and does not decode.
        for (const char* name : {"../evil.png", "/abs.png", "ok.png", "ok.png\\"}) {
            std::vector<char> bytes(4, 'x');
            auto stream = vstreams::OpenStdMemoryStream();
            stream->Write(bytes.data(), 4);
            // Writing leaves the stream at its end, so it is rewound before the archive gets it.
            stream->Seek(0);
            ASSERT_TRUE(archive->AddEntry(name, stream, {}));
        }
        ASSERT_TRUE(archive->Commit(nullptr));
    }
    EXPECT_EQ(NamesOf(zipPath, vimage::ListZipImageEntries(vzip::OpenArchive(zipPath), ".png")),
              std::vector<std::string>{"ok.png"});
}

TEST(ZipImageArrayTest, ChosenIndicesInTheirOrder)
{
    velmoratest::TempDir dir;
    const auto zipPath = ZipWithInfoZip(dir, {"a.png", "b.png", "c.png", "d.txt", "e.png"});
    auto array = vimage::OpenZipImageArrayFromIndices(zipPath, {2, 0, 2}, "");
    ASSERT_TRUE(array);
    // The array follows the index list, repeats included: 2, 0, 2 gives c.png, a.png, c.png with
    // the values 12, 10, 12.
    ASSERT_EQ(array->Count(), 3u);
    EXPECT_EQ(ziptest::ValueOf(array->GetImage(0)), 12);
    EXPECT_EQ(ziptest::ValueOf(array->GetImage(1)), 10);
    EXPECT_EQ(ziptest::ValueOf(array->GetImage(2)), 12);
    // The archive has five entries, 0 to 4, so the 5 makes the factory refuse the whole list
    // although 0 is valid.
    EXPECT_FALSE(vimage::OpenZipImageArrayFromIndices(zipPath, {0, 5}, ""));
    EXPECT_FALSE(vimage::OpenZipImageArrayFromIndices(zipPath, {}, ""));
    EXPECT_FALSE(vimage::OpenZipImageArrayFromIndices(dir.File("none.zip"), {0}, ""));
    EXPECT_FALSE(vimage::OpenZipImageArray("", ".png", ""));
    EXPECT_FALSE(vimage::OpenZipImageArray(dir.File("none.zip"), ".png", ""));
    // OpenArchive can start a new archive where no file exists, as the test with odd names uses
    // it. Opening for reading must not leave such a file behind.
    EXPECT_FALSE(vstreams::FileExists(dir.File("none.zip")));
}

TEST(ZipImageArrayTest, DamagedEntriesGiveNoImage)
{
    velmoratest::TempDir dir;
    // Stored entries keep the PNG bytes unchanged in the zip file, so the signature can be
    // searched for below; deflate would hide it.
    const auto zipPath = ZipWithInfoZip(dir, {"a.png", "b.png"}, "-0"); // stored
    // Flip a byte inside the first entry's data: its CRC no longer matches.
    std::vector<char> bytes = vstreams::ReadFileBytes(zipPath);
    const std::string png = "\x89PNG";
    const auto at = std::search(bytes.begin(), bytes.end(), png.begin(), png.end());
    // The search stops at the first signature, which belongs to a.png. Changing a byte after it
    // touches entry data and leaves the archive's directory readable, so the array still opens
    // with two entries.
    ASSERT_NE(at, bytes.end());
    *(at + 30) ^= 0x55;
    std::ofstream(zipPath, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    auto array = vimage::OpenZipImageArray(zipPath, ".png", "");
    ASSERT_TRUE(array);
    ASSERT_EQ(array->Count(), 2u);
    EXPECT_FALSE(array->GetImage(0));
    // b.png was the second PNG made, hence 11: damage to one entry does not affect the other.
    EXPECT_EQ(ziptest::ValueOf(array->GetImage(1)), 11);
}

TEST(ZipImageArrayTest, EncryptedEntriesNeedTheirPassword)
{
    if (!vzip::IsAes256Supported())
        GTEST_SKIP() << "libzip here cannot write AES-256 entries";
    velmoratest::TempDir dir;
    ziptest::WritePng(dir.File("a.png"), 77);
    const std::string zipPath = dir.File("locked.zip");
    {
        // The archive is closed at the end of this block, after Commit, so the file is complete
        // before it is opened with passwords.
        auto archive = vzip::OpenArchive(zipPath);
        auto stream = vstreams::OpenStdMemoryStream();
        const std::vector<char> png = vstreams::ReadFileBytes(dir.File("a.png"));
        ASSERT_EQ(stream->Write(png.data(), static_cast<int64_t>(png.size())), static_cast<int64_t>(png.size()));
        stream->Seek(0);
        ASSERT_TRUE(archive->AddEntry("a.png", stream, {true, 6, "secret"}));
        ASSERT_TRUE(archive->Commit(nullptr));
    }
    EXPECT_EQ(ziptest::ValueOf(vimage::OpenZipImageArray(zipPath, ".png", "secret")->GetImage(0)), 77);
    // A missing or wrong password does not stop the archive from opening: an array comes back, and
    // the failure shows when the image is read.
    EXPECT_FALSE(vimage::OpenZipImageArray(zipPath, ".png", "")->GetImage(0));
    EXPECT_FALSE(vimage::OpenZipImageArray(zipPath, ".png", "wrong")->GetImage(0));
}
