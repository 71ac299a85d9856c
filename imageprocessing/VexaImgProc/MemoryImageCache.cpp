/*
 * Keeps frames in one growing byte block, with a record per frame saying where its bytes lie.
 * Adding a frame appends bytes, a record and a display position together under the mutex; reading
 * looks up a record, through the display order or directly, and decodes or copies its bytes.
 * Closing drops the bytes but keeps the records and the order.
 */
#include "imageprocessing/VexaImgProc/MemoryImageCache.h"

#include <opencv2/imgcodecs.hpp>

#include <cstring>

namespace VexaImgProc {

bool MemoryImageCacheImp::AddFrame(const cv::Mat& bgr, bool compressed)
{
    if (bgr.empty() || bgr.type() != CV_8UC3)
        return false;
    // The bytes are prepared before the lock is taken, so a slow JPEG encoding does not hold up
    // readers. The open flag is tested afterwards, under the lock.
    std::vector<unsigned char> bytes;
    if (compressed) {
        try {
            if (!cv::imencode(".jpg", bgr, bytes))
                return false;
        } catch (const std::exception&) {
            return false;
        }
    } else {
        // A matrix with gaps between its rows is cloned into a gapless one, since the next step
        // copies it as a single block.
        const cv::Mat continuous = bgr.isContinuous() ? bgr : bgr.clone();
        bytes.assign(continuous.data, continuous.data + continuous.total() * continuous.elemSize());
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return false;
    FrameRecord record;
    // Must be read before the insert below, while the block's size is still the start of the new
    // frame.
    record.offset = m_device.size();
    record.size = bytes.size();
    record.width = bgr.cols;
    record.height = bgr.rows;
    record.compressed = compressed;
    m_device.insert(m_device.end(), bytes.begin(), bytes.end());
    m_displayOrder.push_back(static_cast<int>(m_records.size()));
    m_records.push_back(record);
    return true;
}

bool MemoryImageCacheImp::SetDisplayOrder(const std::vector<int>& order)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Checks the whole list before assigning, so a bad index leaves the old order intact. Repeated
    // or left-out frames are allowed.
    for (int index : order) {
        if (index < 0 || static_cast<size_t>(index) >= m_records.size())
            return false;
    }
    m_displayOrder = order;
    return true;
}

void MemoryImageCacheImp::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // With the flag down, reads stop before `ReadFrame` forms a pointer into the emptied block.
    m_open = false;
    m_device.clear();
}

bool MemoryImageCacheImp::GetImage(int displayIndex, cv::Mat& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open || displayIndex < 0 || static_cast<size_t>(displayIndex) >= m_displayOrder.size())
        return false;
    return ReadFrame(m_displayOrder[static_cast<size_t>(displayIndex)], out);
}

bool MemoryImageCacheImp::GetImageByOriginalIndex(int index, cv::Mat& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The bound is the display order's length; the record must exist too.
    if (!m_open || index < 0 || static_cast<size_t>(index) >= m_displayOrder.size())
        return false;
    return ReadFrame(index, out);
}

std::vector<int> MemoryImageCacheImp::DisplayOrder()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_displayOrder;
}

int MemoryImageCacheImp::Count()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_records.size());
}

// The lock must stay held throughout, because an added frame may move the byte block and leave
// `bytes` dangling.
bool MemoryImageCacheImp::ReadFrame(int recordIndex, cv::Mat& out) const
{
    if (recordIndex < 0 || static_cast<size_t>(recordIndex) >= m_records.size())
        return false;
    const FrameRecord& record = m_records[static_cast<size_t>(recordIndex)];
    const unsigned char* bytes = m_device.data() + record.offset;
    if (record.compressed) {
        try {
            // Wraps the stored bytes without copying them; the constructor wants a mutable
            // pointer, though decoding only reads.
            const cv::Mat encoded(1, static_cast<int>(record.size), CV_8UC1, const_cast<unsigned char*>(bytes));
            out = cv::imdecode(encoded, cv::IMREAD_COLOR);
        } catch (const std::exception&) {
            return false;
        }
        return !out.empty();
    }
    out.create(record.height, record.width, CV_8UC3);
    // The size equals width * height * 3, as `AddFrame` stored the rows without gaps.
    std::memcpy(out.data, bytes, record.size);
    return true;
}

} // namespace VexaImgProc
