/*
 * Runs the folder writer against a temporary folder and checks the files, the progress fractions
 * and the order of jobs. NumberedArray feeds it small grey images whose pixels carry their index,
 * so ValueOf can load a written file and tell which image landed under which name. Failures are
 * provoked with a gap in the array and with a folder that is not there. Overlapping jobs are
 * forced by a gate that holds the first worker inside an image request, so the overlap does not
 * depend on timing.
 */
#include "imageprocessing/vimageexport/ImageFolderWriter.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "Sources/Utils/vstreams/FileUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>

using vimage::IImage;

namespace {

// Gray 2 x 2 images whose pixels hold the index plus a base; positions in
// `holes` give no image.
class NumberedArray : public vimage::IImageArray
{
public:
    NumberedArray(size_t count, std::vector<size_t> holes = {}) : m_count(count), m_holes(std::move(holes)) {}
    size_t Count() override { return m_count; }
    std::shared_ptr<IImage> GetImage(size_t index) override
    {
        if (index >= m_count || std::find(m_holes.begin(), m_holes.end(), index) != m_holes.end())
            return {};
        auto image = vimage::opencv::CreateImage(2, 2, vimage::PixelFormat::Gray);
        // Four bytes fill the 2 x 2 image. The sum is cut to 8 bits: base 100 and index 1 give
        // 101, while sums above 255 wrap round. base is read on each request, so a change shows
        // from the next image on.
        image->SetData(std::vector<uint8_t>(4, static_cast<uint8_t>(base + index)));
        return image;
    }
    std::atomic<uint8_t> base{0}; // changed while a worker may read it

private:
    size_t m_count;
    std::vector<size_t> m_holes;
};

// Gives -1 when no image was loaded, a value no pixel can have, so a missing file shows up as a
// failed comparison.
int ValueOf(const std::shared_ptr<IImage>& image)
{
    std::vector<uint8_t> pixels;
    if (!image)
        return -1;
    image->GetData(pixels);
    return pixels.at(0);
}

} // namespace

TEST(ImageFolderWriterTest, WritesNumberedFilesAndReportsEachOne)
{
    velmoratest::TempDir dir;
    std::vector<double> progress;
    vimage::ImageFolderWriterParams params;
    params.images = std::make_shared<NumberedArray>(3);
    params.encoder = vimage::opencv::CreatePngEncoder(1);
    params.digits = 1;
    params.prefix = dir.File("a");
    params.suffix = ".png";
    params.onProgress = [&progress](double fraction) { progress.push_back(fraction); };
    auto writer = vimage::CreateImageFolderWriter(params);
    ASSERT_TRUE(writer);
    EXPECT_TRUE(writer->Run());
    // Each fraction is files done over the total, and the last one must be exactly 1.0.
    EXPECT_EQ(progress, (std::vector<double>{1.0 / 3, 2.0 / 3, 1.0}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ValueOf(vimage::opencv::LoadImage(dir.File("a" + std::to_string(i) + ".png"))), i);

    // The default width pads to eight digits; longer numbers are written whole.
    params.digits = 8;
    params.prefix = dir.File("image");
    params.onProgress = nullptr;
    ASSERT_TRUE(vimage::CreateImageFolderWriter(params)->Run());
    EXPECT_TRUE(vstreams::FileExists(dir.File("image00000002.png")));
}

TEST(ImageFolderWriterTest, AMissingImageEndsTheJobAfterTheFilesBeforeIt)
{
    velmoratest::TempDir dir;
    std::vector<double> progress;
    vimage::ImageFolderWriterParams params;
    // The gap at index 1 leaves index 0 writable, so one file and one report of 1/3 come before
    // the failure.
    params.images = std::make_shared<NumberedArray>(3, std::vector<size_t>{1});
    params.encoder = vimage::opencv::CreatePngEncoder(1);
    params.digits = 1;
    params.prefix = dir.File("a");
    params.suffix = ".png";
    params.onProgress = [&progress](double fraction) { progress.push_back(fraction); };
    EXPECT_FALSE(vimage::CreateImageFolderWriter(params)->Run());
    EXPECT_EQ(progress, (std::vector<double>{1.0 / 3}));
    EXPECT_TRUE(vstreams::FileExists(dir.File("a0.png")));
    EXPECT_FALSE(vstreams::FileExists(dir.File("a1.png")));

    // A folder that does not exist fails at the first file.
    params.images = std::make_shared<NumberedArray>(3);
    params.prefix = dir.File("missing/a");
    EXPECT_FALSE(vimage::CreateImageFolderWriter(params)->Run());
}

TEST(ImageFolderWriterTest, RunsOneJobAtATime)
{
    velmoratest::TempDir dir;
    // The first job stops inside its first image until the gate opens.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::promise<void> entered;
    struct GatedArray : NumberedArray
    {
        GatedArray(std::shared_future<void> gate, std::promise<void>* entered)
            : NumberedArray(2), m_gate(std::move(gate)), m_entered(entered) {}
        std::shared_ptr<IImage> GetImage(size_t index) override
        {
            // Only the first request signals and waits. The pointer is cleared so that later
            // requests pass straight through; setting the promise twice would throw.
            if (m_entered) {
                m_entered->set_value();
                m_entered = nullptr;
                m_gate.wait();
            }
            return NumberedArray::GetImage(index);
        }
        std::shared_future<void> m_gate;
        std::promise<void>* m_entered;
    };
    auto array = std::make_shared<GatedArray>(opened, &entered);
    vimage::ImageFolderWriterParams params;
    params.images = array;
    params.encoder = vimage::opencv::CreatePngEncoder(1);
    params.prefix = dir.File("g");
    params.suffix = ".png";
    auto writer = vimage::CreateImageFolderWriter(params);

    std::mutex mutex;
    std::vector<std::string> finished;
    writer->RunAsync([&](bool ok) {
        std::lock_guard<std::mutex> lock(mutex);
        finished.push_back(ok ? "first" : "first failed");
    });
    // From here on the first job is surely inside GetImage and stays there.
    entered.get_future().wait();
    // This start is expected to block, so it gets a thread of its own. Made on the test's thread,
    // it would keep the test from ever opening the gate.
    auto second = std::async(std::launch::async, [&]() {
        writer->RunAsync([&](bool ok) {
            std::lock_guard<std::mutex> lock(mutex);
            finished.push_back(ok ? "second" : "second failed");
        });
    });
    // The second start waits for the first job, which waits for the gate.
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_TRUE(finished.empty());
    }
    gate.set_value();
    // Returns once the second start has got through; the second job itself may still be running.
    second.get();
    // Run joins the second worker, then writes again from name 0.
    array->base = 100;
    EXPECT_TRUE(writer->Run());
    // Read without the lock, because Run has waited for the workers and has no callback of its own
    // that could add an entry.
    EXPECT_EQ(finished, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ValueOf(vimage::opencv::LoadImage(dir.File("g00000000.png"))), 100);
}

TEST(ImageFolderWriterTest, FactoryRefusesMissingParameters)
{
    vimage::ImageFolderWriterParams params;
    params.encoder = vimage::opencv::CreatePngEncoder(1);
    EXPECT_FALSE(vimage::CreateImageFolderWriter(params));
    params.images = std::make_shared<NumberedArray>(0);
    EXPECT_FALSE(vimage::CreateImageFolderWriter(params));
    params.images = std::make_shared<NumberedArray>(1);
    params.encoder = nullptr;
    EXPECT_FALSE(vimage::CreateImageFolderWriter(params));
}
