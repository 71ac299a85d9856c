#include "imageprocessing/VexaImgProc/engine/ImageCacheSet.h"

#include "imageprocessing/VexaImgProc/MemoryImageCache.h"
#include "imageprocessing/vimage/CvImage.h"

#include <QDir>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace VexaImgProc {

namespace {

bool ToBgr(const cv::Mat& frame, cv::Mat& bgr)
{
    if (frame.empty() || frame.depth() != CV_8U)
        return false;
    switch (frame.channels()) {
    case 1:
        cv::cvtColor(frame, bgr, cv::COLOR_GRAY2BGR);
        return true;
    case 3:
        bgr = frame;
        return true;
    case 4:
        cv::cvtColor(frame, bgr, cv::COLOR_BGRA2BGR);
        return true;
    default:
        return false;
    }
}

cv::Mat ScaledForPreview(const cv::Mat& bgr)
{
    const int longer = std::max(bgr.cols, bgr.rows);
    if (longer <= ImageCacheSet::PreviewSizeLimit)
        return bgr;
    const double scale = static_cast<double>(ImageCacheSet::PreviewSizeLimit) / longer;
    const cv::Size size(std::max(1, static_cast<int>(bgr.cols * scale)), std::max(1, static_cast<int>(bgr.rows * scale)));
    cv::Mat scaled;
    cv::resize(bgr, scaled, size, 0, 0, cv::INTER_AREA);
    return scaled;
}

} // namespace

ImageCacheSet::ImageCacheSet(ImgProcLib* engine)
    : m_profileStore(engine)
{
}

ImageCacheSet::~ImageCacheSet() = default;

std::shared_ptr<IImageCache> ImageCacheSet::GetCache(int type) const
{
    if (type < PreviewImages || type > UncompressedImages)
        return {};
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_caches[type];
}

void ImageCacheSet::SetCacheFolder(const QString& folder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_folder = folder;
    if (!folder.isEmpty())
        QDir().mkpath(folder);
}

QString ImageCacheSet::CacheFolder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_folder;
}

bool ImageCacheSet::ReopenCaches()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& cache : m_caches) {
        if (cache)
            cache->Close();
        cache = std::make_shared<MemoryImageCacheImp>();
    }
    return true;
}

void ImageCacheSet::CloseAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int type : {CompressedImages, UncompressedImages, PreviewImages}) {
        if (m_caches[type])
            m_caches[type]->Close();
    }
}

bool ImageCacheSet::AddFrame(const cv::Mat& frame)
{
    cv::Mat bgr;
    if (!ToBgr(frame, bgr))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_caches[PreviewImages] || !m_caches[CompressedImages] || !m_caches[UncompressedImages])
        return false;
    return m_caches[PreviewImages]->AddFrame(ScaledForPreview(bgr), false)
        && m_caches[CompressedImages]->AddFrame(bgr, true) && m_caches[UncompressedImages]->AddFrame(bgr, false);
}

bool ImageCacheSet::AddImage(const std::shared_ptr<vimage::IImage>& image)
{
    if (!image)
        return false;
    return AddFrame(vimage::opencv::ToMat(image.get()));
}

bool ImageCacheSet::AddFrameTo(int type, const cv::Mat& frame)
{
    cv::Mat bgr;
    if (type < PreviewImages || type > UncompressedImages || !ToBgr(frame, bgr))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_caches[type])
        return false;
    return m_caches[type]->AddFrame(bgr, type == CompressedImages);
}

std::vector<int> ImageCacheSet::DisplayOrder(int type) const
{
    if (type < PreviewImages || type > UncompressedImages)
        return {};
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_caches[type] ? m_caches[type]->DisplayOrder() : std::vector<int>();
}

bool ImageCacheSet::SetDisplayOrder(int type, const std::vector<int>& order)
{
    if (type < PreviewImages || type > UncompressedImages)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_caches[type] && m_caches[type]->SetDisplayOrder(order);
}

} // namespace VexaImgProc
