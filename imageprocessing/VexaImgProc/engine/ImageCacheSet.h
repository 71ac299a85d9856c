#pragma once

#include "imageprocessing/VexaImgProc/IImageCache.h"
#include "imageprocessing/VexaImgProc/engine/FilterProfileStore.h"
#include "imageprocessing/vimage/IImage.h"

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace VexaImgProc {

class MemoryImageCacheImp;

// The engine's three frame caches, indexed by this value.
enum CacheType : int
{
    PreviewImages = 0,      // raw, longer side at most PreviewSizeLimit
    CompressedImages = 1,   // JPEG, full size
    UncompressedImages = 2, // raw, full size
};

// The frame caches of one photo series. Each frame is given once and stored
// three ways. All three caches are held in memory here; the cache folder is
// kept and created for the file-backed caches.
//
// Reopening, closing and adding must not overlap reads from other threads;
// the set hands out its caches under its own lock.
class ImageCacheSet
{
public:
    static constexpr int PreviewSizeLimit = 1024;

    // The engine is handed to the filter profile store; without one the
    // store keeps its document but has no editing state to read or set.
    explicit ImageCacheSet(ImgProcLib* engine = nullptr);
    ~ImageCacheSet();
    ImageCacheSet(const ImageCacheSet&) = delete;
    ImageCacheSet& operator=(const ImageCacheSet&) = delete;

    // Null until the caches were opened, and for any other value.
    std::shared_ptr<IImageCache> GetCache(int type) const;
    // Stores the folder and creates it with its parents; a failure is not
    // reported.
    void SetCacheFolder(const QString& folder);
    QString CacheFolder() const;
    // Starts an empty series in all three caches; true when all are open.
    bool ReopenCaches();
    // Closes the three caches: reads fail until the next reopen.
    void CloseAll();
    // Appends a frame of 8-bit pixels with 1, 3 or 4 channels (stored as
    // B, G, R) to the three caches in type order; false for an empty or
    // other matrix, closed caches or a failing cache (no rollback).
    bool AddFrame(const cv::Mat& frame);
    // AddFrame of the image's matrix; false for a null image.
    bool AddImage(const std::shared_ptr<vimage::IImage>& image);

    // Appends a frame to one cache only (stored compressed in the compressed
    // cache); false as for AddFrame.
    bool AddFrameTo(int type, const cv::Mat& frame);
    // The cache's display order as capture indices; empty for a cache that
    // is not open.
    std::vector<int> DisplayOrder(int type) const;
    // The user's filter profiles (GUI thread only).
    FilterProfileStore& ProfileStore() { return m_profileStore; }
    // Replaces the display order; false (nothing changed) for an unknown
    // cache or an index that is not a frame record.
    bool SetDisplayOrder(int type, const std::vector<int>& order);

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<MemoryImageCacheImp> m_caches[3];
    QString m_folder;
    FilterProfileStore m_profileStore;
};

} // namespace VexaImgProc
