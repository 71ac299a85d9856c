/*
 * Derives and encodes one image per item from each image of a shared array, and collects the
 * results in a new bank. Prepare and StartPrepare first wait for an earlier run, then store their
 * arguments in the members under m_mutex; Body reads them from there and empties the items and
 * images at the end. Only StartPrepare sets an observer, so a run through Prepare reports no
 * progress.
 */
#include "Sources/Utils/vpack/preparers/DataPreparers.h"

namespace vpack {

DataPreparerImp::~DataPreparerImp()
{
    m_worker.SetCancel(); // the worker member then waits for the thread
}

std::shared_ptr<ICompressedDataBank> DataPreparerImp::Prepare(std::vector<DataPreparerItem> items,
                                                              std::shared_ptr<vimage::IImageArray> images)
{
    if (!m_worker.WaitForPrevious())
        return {};
    m_worker.ClearCancel();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_items = std::move(items);
        m_images = std::move(images);
        m_observer.reset();
    }
    return Body();
}

void DataPreparerImp::StartPrepare(std::vector<DataPreparerItem> items, std::shared_ptr<vimage::IImageArray> images,
                                   std::shared_ptr<IDataPreparerObserver> observer)
{
    if (!m_worker.WaitForPrevious()) {
        if (observer)
            observer->OnPrepared({});
        return;
    }
    m_worker.ClearCancel();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_items = std::move(items);
        m_images = std::move(images);
        m_observer = std::move(observer);
    }
    m_worker.Start([this] {
        auto bank = Body();
        std::shared_ptr<IDataPreparerObserver> observer;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            observer = std::move(m_observer);
            m_observer.reset();
            if (observer)
                observer->OnPrepared(std::move(bank));
        }
    });
}

void DataPreparerImp::Cancel()
{
    // Takes no lock, because Body holds m_mutex for the whole run.
    m_worker.Cancel();
}

std::shared_ptr<ICompressedDataBank> DataPreparerImp::Body()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto bank = std::make_shared<CompressedDataBank>();
    const size_t n = m_images ? m_images->Count() : 0;
    // Element j keeps the record number that item j gets on the first image. Later images append
    // to that record, so it holds one chunk per image, in array order.
    std::vector<uint64_t> records(m_items.size(), 0);
    for (size_t i = 0; i < n; ++i) {
        const std::shared_ptr<vimage::IImage> source = m_images->GetImage(i);
        std::shared_ptr<vimage::IImage> current = source;
        const vimage::IImageAction* lastAction = nullptr;
        // Each action starts from the source image, not from the previous result. With actions A,
        // A, none, B, Apply runs twice per image: the first three items share A's result and the
        // fourth gets B's.
        for (size_t j = 0; j < m_items.size(); ++j) {
            const DataPreparerItem& item = m_items[j];
            // Neighbouring items with one action share its result.
            if (item.action && item.action.get() != lastAction) {
                current = item.action->Apply(source.get());
                lastAction = item.action.get();
            }
            if (i == 0) {
                RecordSize key;
                if (current)
                    key = {current->Width(), current->Height()};
                records[j] = bank->AddRecord(item.name, key, item.stream);
            }
            if (!bank->AppendChunk(item.name, records[j], EncodeImage(current.get(), item.encoder.get()))) {
                m_items.clear();
                m_images.reset();
                return {};
            }
            if (m_worker.IsCanceled())
                break;
        }
        if (m_observer)
            m_observer->OnProgress(static_cast<double>(i + 1) / static_cast<double>(n));
        if (m_worker.IsCanceled())
            break;
    }
    // Read once, so that the sort and the return value agree even if a cancel arrives in between.
    const bool canceled = m_worker.IsCanceled();
    if (!canceled) {
        // Sorting waits for the last append, because the appends use the record numbers handed out
        // before it.
        for (const std::string& name : bank->GetNames())
            bank->SortRecords(name);
        if (m_observer)
            m_observer->OnProgress(1.0);
    }
    m_items.clear();
    m_images.reset();
    if (canceled)
        return {};
    return bank;
}

} // namespace vpack
