/*
 * Gives read access to the engine's uncompressed photo cache, its display order and its crop
 * geometry. The three Create functions go through MakeArray to one array class, whose addressing
 * mode decides how a position becomes a cache read. The size helpers form a chain from first frame
 * size to crop in pixels, longest side and fit scale; a missing photo passes down it as an empty
 * size, a zero rectangle and finally a scale of 1.0.
 */
#include "Module/Filtering/View3DHelpers/EngineImageArrays.h"

#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "imageprocessing/vimagebindings/ImageCacheAdapter.h"
#include "Sources/Utils/Indexers/Indexers.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <vector>

namespace {

// Selects the adapter for a read: the first two modes differ in the flag given to
// ImageCacheAdapter, the third uses ImageCacheAdapterOriginalIndices, which can also run
// backwards.
enum class Addressing
{
    Display,
    Capture,
    ReversibleCapture,
};

// Holds the engine rather than the cache: the engine's shutdown drops its
// caches, and each read asks for cache 2 again and keeps it alive meanwhile.
class EngineCacheArray : public vimage::IImageArray
{
public:
    EngineCacheArray(std::shared_ptr<VexaImgProc::ImgProcLib> engine, Addressing addressing, bool reversed)
        : m_engine(std::move(engine)), m_addressing(addressing), m_reversed(reversed)
    {
    }

    size_t Count() override
    {
        const auto cache = Cache();
        return cache ? revidovuz::bindings::ImageCacheAdapter(cache.get(), false).Count() : 0;
    }

    std::shared_ptr<vimage::IImage> GetImage(size_t index) override
    {
        // The adapters receive a raw pointer, so this shared_ptr has to stay in scope until the
        // read is finished.
        const auto cache = Cache();
        if (!cache)
            return nullptr;
        if (m_addressing != Addressing::ReversibleCapture)
            return revidovuz::bindings::ImageCacheAdapter(cache.get(), m_addressing == Addressing::Capture)
                .GetImage(index);
        revidovuz::bindings::ImageCacheAdapterOriginalIndices adapter(cache.get());
        adapter.SetReversed(m_reversed);
        return adapter.GetImage(index);
    }

private:
    std::shared_ptr<VexaImgProc::IImageCache> Cache() const
    {
        return m_engine->Caches().GetCache(VexaImgProc::UncompressedImages);
    }

    std::shared_ptr<VexaImgProc::ImgProcLib> m_engine;
    Addressing m_addressing;
    bool m_reversed;
};

std::shared_ptr<vimage::IImageArray> MakeArray(const std::shared_ptr<VexaImgProc::ImgProcLib>& engine,
                                               Addressing addressing)
{
    // EngineCacheArray uses its engine without a null check and relies on this one.
    if (!engine)
        return nullptr;
    // The direction is sampled once, so an existing array keeps it even if the display order is
    // turned round later.
    const bool reversed = addressing == Addressing::ReversibleCapture && IsFramesOrderReversed(*engine);
    return std::make_shared<EngineCacheArray>(engine, addressing, reversed);
}

// Capture indices are never negative in a cache's order; a damaged entry
// becomes an index no array holds rather than a wrapped huge one.
vutil::IndexerPtr IndexerOf(const std::vector<int32_t>& order)
{
    // A null indexer stands for an empty order, so callers have to test the result before using
    // it.
    if (order.empty())
        return nullptr;
    std::vector<size_t> table;
    table.reserve(order.size());
    for (int32_t index : order)
        table.push_back(index >= 0 ? size_t(index) : vutil::kInvalidIndex);
    return vutil::MakeVectorIndexer(table);
}

bool ReadFirstDisplayed(VexaImgProc::ImgProcLib& engine, cv::Mat& frame)
{
    const auto cache = engine.Caches().GetCache(VexaImgProc::UncompressedImages);
    return cache && cache->GetImage(0, frame) && !frame.empty();
}

} // namespace

std::shared_ptr<vimage::IImageArray> CreatePreviewCacheArray(const std::shared_ptr<VexaImgProc::ImgProcLib>& engine)
{
    return MakeArray(engine, Addressing::Display);
}

std::shared_ptr<vimage::IImageArray> CreateCaptureIndexArray(const std::shared_ptr<VexaImgProc::ImgProcLib>& engine)
{
    return MakeArray(engine, Addressing::Capture);
}

std::shared_ptr<vimage::IImageArray> CreateReversibleCaptureIndexArray(
    const std::shared_ptr<VexaImgProc::ImgProcLib>& engine)
{
    return MakeArray(engine, Addressing::ReversibleCapture);
}

vutil::IndexerPtr GetFramesOrder(VexaImgProc::ImgProcLib& engine)
{
    return IndexerOf(engine.Caches().GetFramesOrder());
}

vutil::IndexerPtr GetCanonicalFramesOrder(VexaImgProc::ImgProcLib& engine)
{
    std::vector<int32_t> order = engine.Caches().GetFramesOrder();
    if (IsOrderReversed(order)) {
        // Searching from the end, base() points just past the 0, so the rotation puts 0 last: 2,
        // 1, 0, 4, 3 becomes 4, 3, 2, 1, 0. A 0 that is already last needs no turn.
        const auto zero = std::find(order.rbegin(), order.rend(), 0);
        if (zero != order.rend() && zero != order.rbegin())
            std::rotate(order.begin(), zero.base(), order.end());
    } else {
        // In a forward order the 0 itself moves to the front: 3, 4, 0, 1, 2 becomes 0, 1, 2, 3, 4.
        const auto zero = std::find(order.begin(), order.end(), 0);
        if (zero != order.end())
            std::rotate(order.begin(), zero, order.end());
    }
    return IndexerOf(order);
}

int64_t GetCurrentFrameIndex(VexaImgProc::ImgProcLib& engine)
{
    const VexaImgProc::PreviewRenderer* renderer = engine.GetPreviewRenderer();
    return renderer ? std::max<int64_t>(0, renderer->CurrentIndex()) : 0;
}

QRectF GetCropRect(VexaImgProc::ImgProcLib& engine)
{
    return engine.GetTransform().GetCropRect();
}

QSize GetFirstFrameSize(VexaImgProc::ImgProcLib& engine)
{
    cv::Mat frame;
    return ReadFirstDisplayed(engine, frame) ? QSize(frame.cols, frame.rows) : QSize();
}

QRect GetCropPixelRect(VexaImgProc::ImgProcLib& engine)
{
    const QSize size = GetFirstFrameSize(engine);
    if (size.isEmpty())
        return QRect(0, 0, 0, 0);
    const QRectF crop = GetCropRect(engine);
    // Positions scale by the size minus 1, so a fraction of 1 still lands on the last pixel, and
    // int drops the remainder. A 4000 x 3000 photo with x 0.25, y 0.5, width 0.5 and height 0.25
    // gives 999, 1499, 2000 and 750.
    return QRect(int(crop.x() * (size.width() - 1)), int(crop.y() * (size.height() - 1)),
                 int(crop.width() * size.width()), int(crop.height() * size.height()));
}

int GetCropLongestSide(VexaImgProc::ImgProcLib& engine)
{
    const QRect crop = GetCropPixelRect(engine);
    return std::max(crop.width(), crop.height());
}

double ComputeFitScale(int longestSide, int minSize, int maxSize)
{
    const bool validRange = minSize >= 0 && maxSize >= minSize;
    // A side of 0 is what GetCropLongestSide gives without a photo; returning here also keeps 0
    // out of the divisor below.
    if (!validRange || longestSide <= 0 || (longestSide >= minSize && longestSide <= maxSize))
        return 1.0;
    // For a range of 500 to 1000, a side of 2000 gives 0.5 and a side of 400 gives 2.5.
    return double(maxSize) / double(longestSide);
}

double ComputeFitScale(VexaImgProc::ImgProcLib& engine, int minSize, int maxSize)
{
    return ComputeFitScale(GetCropLongestSide(engine), minSize, maxSize);
}

void GetSavedShift(VexaImgProc::ImgProcLib& engine, double& x, double& y)
{
    const VexaImgProc::TransformState& saved = engine.GetTransform().Saved();
    x = saved.shiftX;
    y = saved.shiftY;
}

QColor GetBackgroundColor(VexaImgProc::ImgProcLib& engine)
{
    // This is the adjusted colour; the stored one, which BuildFilterSettingsJson writes, comes
    // from the settings' GetBackgroundColor.
    return engine.GetColorSettings().GetAdjustmentColor();
}

int GetAdvancedPackQualityLevel(VexaImgProc::ImgProcLib& engine)
{
    const Image3DViewParams& view = Settings::Image3DView();
    // The grade counts one higher than the levels returned here, so a grade of 3 becomes level 2.
    return engine.Caches().GradeFirstFrame(VexaImgProc::UncompressedImages, view.AdvancedBaseQualityMax,
                                           view.AdvancedSDQualityMin, view.AdvancedSDQualityMax,
                                           view.AdvancedHDQualityMin)
           - 1;
}
