/*
 * Checks the two preparers that turn images into a bank of encoded chunks, one chunk per image.
 * The first takes items that each bring their own images and gives one record per item; the second
 * runs one set of images through a list of items with optional actions. Asynchronous runs report
 * through callbacks or an observer, and a small wait helper brings the result back to the test
 * thread. Encoded sizes and pixel values identify which image ended up where. The last test passes
 * a prepared bank on to the packer.
 */
#include "Sources/Utils/vpack/Packer.h"
#include "Sources/Utils/vpack/preparers/DataPreparers.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "imageprocessing/vimage/MemoryImage.h"
#include "imageprocessing/vimagecodecs/RawCodec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace vpack;

namespace {

std::shared_ptr<vimage::IImageArray> Images(int count, int width, int height)
{
    auto array = vimage::CreateMemoryImageArray();
    for (int i = 0; i < count; ++i) {
        auto image = vimage::CreateMemoryImage(width, height, 3);
        // One value fills the whole image, i * 40 + width modulo 256, so a decoded pixel tells
        // which image of which width it came from.
        std::vector<uint8_t> pixels(image->DataSize(), static_cast<uint8_t>(i * 40 + width));
        image->SetData(pixels);
        array->Append(image);
    }
    return array;
}

ImageArrayItem Item(int count, int width, int height)
{
    // Each call opens a new stream, so items do not write into one another.
    return {"raw", Images(count, width, height), vimage::CreateRawEncoder(), vstreams::OpenStdMemoryStream()};
}

// Waits for one completion on another thread.
template <class T> class Completion
{
public:
    void Set(T value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Value and flag change under the same lock, so a waiter that sees the flag also sees the
        // value.
        m_value = std::move(value);
        m_done = true;
        m_cv.notify_all();
    }
    T Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A timeout is recorded as a failure but does not stop the test: the default value is
        // returned, for a pointer null.
        EXPECT_TRUE(m_cv.wait_for(lock, std::chrono::seconds(60), [&] { return m_done; }));
        return m_value;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_done = false;
    T m_value{};
};

// Halves an image and counts its uses.
class HalvingAction : public vimage::IImageAction
{
public:
    std::shared_ptr<vimage::IImage> Apply(const vimage::IImage* image) override
    {
        // Atomic because the asynchronous run may apply the action on another thread. The new
        // image gets no pixels from the source; the tests look at sizes and counts.
        ++applied;
        return vimage::CreateMemoryImage(image->Width() / 2, image->Height() / 2, 3);
    }
    std::atomic<int> applied{0};
};

class Observer : public IDataPreparerObserver
{
public:
    // The list has no lock of its own. Tests read it only after waiting for the result, so
    // progress must be reported before the bank is delivered.
    void OnProgress(double fraction) override { progress.push_back(fraction); }
    void OnPrepared(std::shared_ptr<ICompressedDataBank> bank) override { result.Set(bank); }
    std::vector<double> progress;
    Completion<std::shared_ptr<ICompressedDataBank>> result;
};

} // namespace

TEST(ImageArrayDataPreparer, OneRecordPerItemSortedByWidth)
{
    // Without any items there is no preparer at all, unlike a preparer whose items have been used
    // up.
    EXPECT_FALSE(CreatePreparerForImageArrays({}));
    auto preparer = CreatePreparerForImageArrays(
        {Item(0, 50, 50), Item(2, 300, 20), Item(1, 100, 80), Item(3, 200, 10)});
    std::vector<double> progress;
    auto bank = preparer->Prepare([&](double f) { progress.push_back(f); });
    ASSERT_TRUE(bank);
    ASSERT_EQ(bank->GetNames(), std::vector<std::string>{"raw"});
    ASSERT_EQ(bank->GetRecordCount("raw"), 3u) << "an empty array adds no record";
    const int widths[] = {100, 200, 300};
    // Chunk counts follow their records through the sort: the item of width 300 came before the
    // others but ends up last with its 2 images.
    const uint64_t chunks[] = {1, 3, 2};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(bank->GetRecordSize("raw", r).width, widths[r]);
        EXPECT_EQ(bank->GetChunkCount("raw", r), chunks[r]);
    }
    // The chunks decode back to the images.
    std::vector<char> bytes;
    // After sorting, record 1 is the item of width 200, and chunk 2 is its third image. The pixel
    // value 2 * 40 + 200 = 280 is stored as 24.
    ASSERT_TRUE(bank->ReadChunk("raw", 1, 2, bytes));
    auto decoded = vimage::CreateRawDecoder()->Decode(vstreams::MakeVectorStream(&bytes), bytes.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width(), 200);
    EXPECT_EQ(decoded->LockData()[0], static_cast<uint8_t>(2 * 40 + 200));
    decoded->UnlockData();

    // Each of the four items spans a quarter, the empty one included, so the first report is
    // already 1/4. The three images of the last item give 3/4, 7/8 and 1. Repeated values belong
    // to the expected sequence.
    const std::vector<double> expected = {1 / 4.0, 2 / 4.0, 2 / 4.0, 2 / 4.0, 3 / 4.0, 3 / 4.0,
                                          3 / 4.0 + 1 / 8.0, 1.0, 1.0, 1.0};
    ASSERT_EQ(progress.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(progress[i], expected[i], 1e-9) << i;

    auto again = preparer->Prepare({});
    ASSERT_TRUE(again) << "a consumed preparer gives a bank without names";
    EXPECT_TRUE(again->GetNames().empty());
}

TEST(ImageArrayDataPreparer, CancelGivesNoBankAndConsumesTheItems)
{
    auto preparer = CreatePreparerForImageArrays({Item(3, 40, 30), Item(3, 80, 60)});
    // A plain pointer keeps the callback from owning the preparer it is handed to.
    IImageArrayDataPreparer* raw = preparer.get();
    Completion<std::shared_ptr<ICompressedDataBank>> done;
    preparer->StartPrepare(
        [raw](double f) {
            if (f > 0.6) // inside the second item
                raw->Cancel();
        },
        [&](std::shared_ptr<ICompressedDataBank> bank) { done.Set(bank); });
    EXPECT_FALSE(done.Wait());

    Completion<std::shared_ptr<ICompressedDataBank>> again;
    // The cancel does not carry over into a new asynchronous run: it delivers a bank, although an
    // empty one.
    preparer->StartPrepare({}, [&](std::shared_ptr<ICompressedDataBank> bank) { again.Set(bank); });
    auto bank = again.Wait();
    ASSERT_TRUE(bank);
    EXPECT_TRUE(bank->GetNames().empty()) << "the item list is empty after a cancelled run";

    // A synchronous run after a cancel stops after its first chunk.
    ImageArrayItem item = Item(5, 40, 30);
    // A second reference to the stream lets the test measure what was written, whatever the
    // preparer does with its item.
    auto stream = item.stream;
    auto stopped = CreatePreparerForImageArrays({item});
    stopped->Cancel();
    EXPECT_FALSE(stopped->Prepare({}));
    // One header and 3600 pixel bytes are exactly one of the five images, so the flag is looked at
    // after a chunk is written.
    EXPECT_EQ(stream->Size(), vimage::kRawHeaderSize + 40 * 30 * 3);
}

TEST(ImageArrayDataPreparer, FailedAppendEndsTheRun)
{
    ImageArrayItem item = Item(2, 40, 30);
    // The images still encode, but the closed stream refuses the chunk, and the run gives no bank
    // instead of a partial one.
    item.stream->Close();
    EXPECT_FALSE(CreatePreparerForImageArrays({item})->Prepare({}));
}

TEST(DataPreparer, SharedActionRunsOncePerImage)
{
    auto action = std::make_shared<HalvingAction>();
    // An item without an action takes the image of the item before it, and the first takes the
    // source image. Two neighbours share one action object, whose result is to be reused.
    std::vector<DataPreparerItem> items = {
        {"full", nullptr, vimage::CreateRawEncoder(), vstreams::OpenStdMemoryStream()},
        {"half", action, vimage::CreateRawEncoder(), vstreams::OpenStdMemoryStream()},
        {"half2", action, vimage::CreateRawEncoder(), vstreams::OpenStdMemoryStream()},
        {"previous", nullptr, vimage::CreateRawEncoder(), vstreams::OpenStdMemoryStream()},
    };
    auto preparer = std::make_shared<DataPreparerImp>();
    auto observer = std::make_shared<Observer>();
    preparer->StartPrepare(items, Images(3, 64, 32), observer);
    auto bank = observer->result.Wait();
    ASSERT_TRUE(bank);
    // Two items with three images each would make six calls; three show that the shared result is
    // used again.
    EXPECT_EQ(action->applied.load(), 3);
    EXPECT_EQ(bank->GetNames(), (std::vector<std::string>{"full", "half", "half2", "previous"}));
    EXPECT_EQ(bank->GetRecordSize("full", 0).width, 64);
    EXPECT_EQ(bank->GetRecordSize("half2", 0).width, 32);
    EXPECT_EQ(bank->GetRecordSize("previous", 0).width, 32) << "no action: the previous item's image";
    EXPECT_EQ(bank->GetChunkCount("previous", 0), 3u);
    // One report per image, then a closing 1.0, so the last value comes twice.
    EXPECT_EQ(observer->progress, (std::vector<double>{1 / 3.0, 2 / 3.0, 1.0, 1.0}));

    // This preparer is given its items with each call and can run again. The count of 2 below
    // shows that the new bank does not include the chunks of the first run, although the streams
    // are the same.
    auto sync = preparer->Prepare(items, Images(2, 64, 32));
    ASSERT_TRUE(sync);
    EXPECT_EQ(sync->GetChunkCount("half", 0), 2u);
}

TEST(DataPreparer, PreparedBankPacks)
{
    auto preparer = CreatePreparerForImageArrays({Item(4, 40, 30), Item(4, 80, 60)});
    auto bank = preparer->Prepare({});
    ASSERT_TRUE(bank);
    // No size limits and no display order (-1), with a first subpack of 2 chunks.
    auto packer = CreatePacker("orbqinfo", bank, {{"raw", PackParams{0, {}, -1, 2}}}, vstreams::OpenStdMemoryStream());
    ASSERT_TRUE(packer->Pack({}));
    EXPECT_EQ(packer->GetEntryCount("raw"), 3u);
    // The second pack is the record of width 80: its four images are each a header and 14400 pixel
    // bytes. Splitting into subpacks adds no bytes to the pack.
    EXPECT_EQ(packer->GetEntrySize("raw", 2), 4u * (vimage::kRawHeaderSize + 80 * 60 * 3));
}
