/*
 * Runs the zip packer from numbered images to a finished archive, then checks the result with the
 * external unzip tool and with the library's own zip reader. PackerParams supplies a valid set of
 * parameters, which tests extend, or spoil to provoke a refusal. A hole in the image source makes
 * a run fail part-way, and FilesIn then shows whether an earlier file survived and whether
 * something was left beside it.
 */
#include "imageprocessing/vimagezip/ImageZipPacker.h"
#include "imageprocessing/vimagezip/ZipImageArray.h"

#include "ZipTestSupport.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>

#include <fstream>
#include <mutex>

using ziptest::NumberedArray;

namespace {

// Image i has the pixel value i, and an index in holes gives no image. The scratch stream is made
// anew per call, so packers built from separate calls do not share one.
vimage::ImageZipPackerParams PackerParams(const std::string& zipPath, size_t count, std::vector<size_t> holes = {})
{
    vimage::ImageZipPackerParams params;
    params.images = std::make_shared<NumberedArray>(count, std::move(holes));
    params.encoder = vimage::opencv::CreatePngEncoder(1);
    params.scratch = vstreams::MakeMemoryStream();
    params.zipPath = zipPath;
    params.prefix = "image";
    params.suffix = ".png";
    return params;
}

// Hidden files are listed as well, so a leftover whose name starts with a dot would also be
// noticed.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const QString& name : QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden))
        names.push_back(name.toStdString());
    return names;
}

} // namespace

TEST(ImageZipPackerTest, PacksNumberedEntriesThatUnzipAccepts)
{
    velmoratest::TempDir dir;
    const std::string zipPath = dir.File("masks.zip");
    std::vector<double> progress;
    auto params = PackerParams(zipPath, 4);
    params.onProgress = [&progress](double fraction) { progress.push_back(fraction); };
    auto packer = vimage::CreateImageZipPacker(params);
    ASSERT_TRUE(packer);
    ASSERT_TRUE(packer->Run());

    // 0.125 .. 0.5 while encoding, 0.5, the archive's own share, then 1.0.
    ASSERT_GE(progress.size(), 6u);
    // Encoding takes the first half of the progress, so image n of 4 reports n / 4 * 0.5: 0.125
    // after the first and 0.5 after the fourth. The fifth report is the second 0.5.
    EXPECT_EQ(std::vector<double>(progress.begin(), progress.begin() + 5),
              (std::vector<double>{0.125, 0.25, 0.375, 0.5, 0.5}));
    EXPECT_EQ(progress.back(), 1.0);
    // The number of reports from the archive stage is not fixed, so those in between are checked
    // for range and for not going back. The last one is left out, as it was compared with 1.0
    // above.
    for (size_t i = 5; i + 1 < progress.size(); ++i) {
        EXPECT_GE(progress[i], 0.5);
        EXPECT_LE(progress[i], 1.0);
        EXPECT_GE(progress[i], progress[i - 1]);
    }

    const auto tested = ziptest::RunTool("unzip", {"-t", zipPath});
    EXPECT_EQ(tested.exitCode, 0) << tested.output;
    const auto listed = ziptest::RunTool("unzip", {"-Z1", zipPath});
    // The numbers are padded to eight digits, which makes the order by name equal to the order of
    // the images.
    EXPECT_EQ(listed.output, "image00000000.png\nimage00000001.png\nimage00000002.png\nimage00000003.png\n");
    const auto verbose = ziptest::RunTool("unzip", {"-v", zipPath});
    EXPECT_NE(verbose.output.find("Defl:X"), std::string::npos) << verbose.output; // deflate at level 9

    // The entries hold the images.
    auto array = vimage::OpenZipImageArray(zipPath, ".png", "");
    ASSERT_TRUE(array);
    ASSERT_EQ(array->Count(), 4u);
    EXPECT_EQ(ziptest::ValueOf(array->GetImage(3)), 3);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"masks.zip"}); // no part file left
}

TEST(ImageZipPackerTest, AFailedRunLeavesTheExistingFileAlone)
{
    velmoratest::TempDir dir;
    const std::string zipPath = dir.File("masks.zip");
    std::ofstream(zipPath) << "earlier export";
    // Index 1 is a hole: image 0 can be encoded, then the next one is missing and the run has to
    // give up.
    auto packer = vimage::CreateImageZipPacker(PackerParams(zipPath, 3, {1}));
    ASSERT_TRUE(packer);
    EXPECT_FALSE(packer->Run());
    EXPECT_EQ(vstreams::ReadFileText(zipPath), "earlier export");
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"masks.zip"});

    // A successful run replaces it.
    ASSERT_TRUE(vimage::CreateImageZipPacker(PackerParams(zipPath, 2))->Run());
    EXPECT_EQ(ziptest::RunTool("unzip", {"-t", zipPath}).exitCode, 0);

    // A folder that does not exist: nothing is made.
    EXPECT_FALSE(vimage::CreateImageZipPacker(PackerParams(dir.File("missing/masks.zip"), 2))->Run());
}

TEST(ImageZipPackerTest, AsyncRunsFollowOneAnother)
{
    velmoratest::TempDir dir;
    std::mutex mutex;
    std::vector<bool> results;
    auto params = PackerParams(dir.File("a.zip"), 3);
    auto packer = vimage::CreateImageZipPacker(params);
    // The callback may run on another thread, so the vector is changed under the mutex.
    const auto record = [&](bool ok) {
        std::lock_guard<std::mutex> lock(mutex);
        results.push_back(ok);
    };
    packer->RunAsync(record);
    packer->RunAsync(record); // joins the first before starting
    EXPECT_TRUE(packer->Run());
    // Destroying the packer must wait for outstanding work. The results are read without the lock
    // after this point.
    packer.reset();
    // Three runs give two results, because Run answers through its return value and does not call
    // record.
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_EQ(ziptest::RunTool("unzip", {"-t", dir.File("a.zip")}).exitCode, 0);
}

TEST(ImageZipPackerTest, FactoryRefusesMissingParameters)
{
    // The cases start from fresh valid parameters and break one thing, so a refusal can be traced
    // to it.
    auto params = PackerParams("x.zip", 2);
    params.zipPath.clear();
    EXPECT_FALSE(vimage::CreateImageZipPacker(params));
    params = PackerParams("x.zip", 2);
    params.scratch = nullptr;
    EXPECT_FALSE(vimage::CreateImageZipPacker(params));
    // An image array is present here but holds no images, which is refused like a missing
    // parameter.
    params = PackerParams("x.zip", 0);
    EXPECT_FALSE(vimage::CreateImageZipPacker(params));
    params = PackerParams("x.zip", 2);
    params.encoder = nullptr;
    EXPECT_FALSE(vimage::CreateImageZipPacker(params));
}
