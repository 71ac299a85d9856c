#pragma once

#include "Sources/Utils/vpack/CompressedDataBank.h"
#include "Sources/Utils/vpack/PackWorker.h"
#include "imageprocessing/vimage/IImageAction.h"
#include "imageprocessing/vimage/IImageArray.h"
#include "imageprocessing/vimagecodecs/IImageEncoder.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vpack {

// One resolution level of a content set: its images become one record
// under `name`, encoded into `stream`.
struct ImageArrayItem
{
    std::string name;
    std::shared_ptr<vimage::IImageArray> images;
    std::shared_ptr<vimage::IImageEncoder> encoder;
    std::shared_ptr<vstreams::IStream> stream;
};

using BankCallback = std::function<void(std::shared_ptr<ICompressedDataBank>)>;

// Encodes every image of every item into a new bank, one record per item.
// A run consumes the items, so a second run gives a bank without names.
class IImageArrayDataPreparer
{
public:
    virtual ~IImageArrayDataPreparer() = default;
    // On the caller's thread; a cancel asked before stays in force. Empty
    // when cancelled or an append failed.
    virtual std::shared_ptr<ICompressedDataBank> Prepare(std::function<void(double)> progress) = 0;
    virtual void StartPrepare(std::function<void(double)> progress, BankCallback done) = 0;
    virtual void Cancel() = 0;
};

class ImageArrayDataPrepaperImp : public IImageArrayDataPreparer
{
public:
    explicit ImageArrayDataPrepaperImp(std::vector<ImageArrayItem> items);
    ~ImageArrayDataPrepaperImp() override;

    std::shared_ptr<ICompressedDataBank> Prepare(std::function<void(double)> progress) override;
    void StartPrepare(std::function<void(double)> progress, BankCallback done) override;
    void Cancel() override;

private:
    std::shared_ptr<ICompressedDataBank> Body(const std::function<void(double)>& progress);

    std::vector<ImageArrayItem> m_items;
    PackWorker m_worker;
};

// Empty for an empty vector.
std::unique_ptr<IImageArrayDataPreparer> CreatePreparerForImageArrays(std::vector<ImageArrayItem> items);

// One output of the shared-array preparer: the image it encodes is derived
// from the source image through `action` (none: the previous item's image).
struct DataPreparerItem
{
    std::string name;
    std::shared_ptr<vimage::IImageAction> action;
    std::shared_ptr<vimage::IImageEncoder> encoder;
    std::shared_ptr<vstreams::IStream> stream;
};

class IDataPreparerProgress
{
public:
    virtual ~IDataPreparerProgress() = default;
    virtual void OnProgress(double fraction) = 0;
};

class IDataPreparerResult
{
public:
    virtual ~IDataPreparerResult() = default;
    // Empty when the run failed or was cancelled.
    virtual void OnPrepared(std::shared_ptr<ICompressedDataBank> bank) = 0;
};

// The listener of an asynchronous shared-array run.
class IDataPreparerObserver : public IDataPreparerProgress, public IDataPreparerResult
{
};

class IDataPreparer
{
public:
    virtual ~IDataPreparer() = default;
    virtual std::shared_ptr<ICompressedDataBank> Prepare(std::vector<DataPreparerItem> items,
                                                         std::shared_ptr<vimage::IImageArray> images) = 0;
    virtual void StartPrepare(std::vector<DataPreparerItem> items, std::shared_ptr<vimage::IImageArray> images,
                              std::shared_ptr<IDataPreparerObserver> observer) = 0;
    virtual void Cancel() = 0;
};

// One image array shared by every item; each image is encoded once per item.
class DataPreparerImp : public IDataPreparer
{
public:
    DataPreparerImp() = default;
    // Cancels a running worker and waits for it.
    ~DataPreparerImp() override;

    std::shared_ptr<ICompressedDataBank> Prepare(std::vector<DataPreparerItem> items,
                                                 std::shared_ptr<vimage::IImageArray> images) override;
    void StartPrepare(std::vector<DataPreparerItem> items, std::shared_ptr<vimage::IImageArray> images,
                      std::shared_ptr<IDataPreparerObserver> observer) override;
    void Cancel() override;

private:
    std::shared_ptr<ICompressedDataBank> Body();

    std::mutex m_mutex;
    std::vector<DataPreparerItem> m_items;
    std::shared_ptr<vimage::IImageArray> m_images;
    std::shared_ptr<IDataPreparerObserver> m_observer;
    PackWorker m_worker;
};

// The encoded bytes of one image; empty when it does not encode.
std::vector<char> EncodeImage(const vimage::IImage* image, vimage::IImageEncoder* encoder);

} // namespace vpack
