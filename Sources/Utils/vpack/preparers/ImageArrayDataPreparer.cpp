/*
 * Encodes the images of each item into one record of a new bank, item after item. Prepare runs
 * Body on the caller's thread and StartPrepare runs it on the worker, both after waiting for an
 * earlier run. Body checks for a cancel after each image and sorts the records of each name only
 * when the run was not cancelled.
 */
#include "Sources/Utils/vpack/preparers/DataPreparers.h"

#include <algorithm>

namespace vpack {

ImageArrayDataPrepaperImp::ImageArrayDataPrepaperImp(std::vector<ImageArrayItem> items)
    : m_items(std::move(items))
{
}

ImageArrayDataPrepaperImp::~ImageArrayDataPrepaperImp() = default; // the worker waits

std::shared_ptr<ICompressedDataBank> ImageArrayDataPrepaperImp::Prepare(std::function<void(double)> progress)
{
    // An earlier Cancel is not cleared here, unlike in StartPrepare, so Body then returns an empty
    // pointer and still uses up the items.
    if (!m_worker.WaitForPrevious())
        return {};
    return Body(progress);
}

void ImageArrayDataPrepaperImp::StartPrepare(std::function<void(double)> progress, BankCallback done)
{
    if (!m_worker.WaitForPrevious()) {
        if (done)
            done({});
        return;
    }
    m_worker.ClearCancel();
    m_worker.Start([this, progress = std::move(progress), done = std::move(done)] {
        auto bank = Body(progress);
        // The preparer may be gone once `done` returns.
        if (done)
            done(std::move(bank));
    });
}

void ImageArrayDataPrepaperImp::Cancel()
{
    m_worker.Cancel();
}

std::shared_ptr<ICompressedDataBank> ImageArrayDataPrepaperImp::Body(const std::function<void(double)>& progress)
{
    auto bank = std::make_shared<CompressedDataBank>();
    const double n = static_cast<double>(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i) {
        const ImageArrayItem& item = m_items[i];
        const size_t count = item.images ? item.images->Count() : 0;
        // An item without images adds no record and reports no progress of its own.
        if (count == 0)
            continue;
        const auto first = item.images->GetImage(0);
        RecordSize key;
        if (first)
            key = {first->Width(), first->Height()};
        const uint64_t record = bank->AddRecord(item.name, key, item.stream);
        // An item of one image reports 0 inside it rather than dividing by 0.
        const double span = static_cast<double>(std::max<size_t>(count - 1, 1)) * n;
        for (size_t k = 0; k < count; ++k) {
            const auto image = k == 0 ? first : item.images->GetImage(k);
            if (!bank->AppendChunk(item.name, record, EncodeImage(image.get(), item.encoder.get())))
                return {};
            // Each item covers an equal share 1/n of the range. With 2 items of 5 images, span is
            // 4 * 2 = 8, so image 2 of item 1 reports 2/8 + 1/2 = 0.75, and the last image of item
            // 0 reports 4/8 = 0.5, the same as the report after that item.
            if (progress)
                progress(static_cast<double>(k) / span + static_cast<double>(i) / n);
            if (m_worker.IsCanceled())
                break;
        }
        if (progress)
            progress(static_cast<double>(i + 1) / n);
        if (m_worker.IsCanceled())
            break;
    }
    const bool canceled = m_worker.IsCanceled();
    if (!canceled) {
        for (const std::string& name : bank->GetNames())
            bank->SortRecords(name);
        if (progress)
            progress(1.0);
    }
    // The items are dropped after a cancel too, so a cancelled run cannot be resumed with the same
    // preparer.
    m_items.clear();
    if (canceled)
        return {};
    return bank;
}

std::unique_ptr<IImageArrayDataPreparer> CreatePreparerForImageArrays(std::vector<ImageArrayItem> items)
{
    if (items.empty())
        return {};
    return std::make_unique<ImageArrayDataPrepaperImp>(std::move(items));
}

} // namespace vpack
