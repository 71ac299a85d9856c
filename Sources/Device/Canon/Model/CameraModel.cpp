/*
 * Keeps the last known state of one camera and hands it out by property id or by named accessor.
 * An id is first turned into a fixed array slot by a search in one of two constant tables, and
 * only a known id gets as far as the lock and the arrays. Getters copy out under a shared lock and
 * setters replace under an exclusive one, so many readers can run together while a writer runs
 * alone.
 */
#include "Sources/Device/Canon/Model/CameraModel.h"

#include <algorithm>
#include <mutex>

namespace canon {

namespace {

// The cached values, and the described properties in their record order.
constexpr uint32_t kCachedIds[] = {0x436, 0x405, 0x406, 0x402, 0x403, 0x407, 0x100,
                                   0x501, 0x500, 0x504, 0x507, 0x50E, 0x502};
// An id's position in its table is its slot in the matching array, so the table lengths must stay
// equal to kCachedCount (13) and kDescribedCount (9). The two positions differ for the same id:
// 0x50E is slot 11 in m_values but slot 7 in m_descs.
constexpr uint32_t kDescribedIds[] = {0x436, 0x405, 0x406, 0x402, 0x403, 0x407, 0x100, 0x50E, 0x502};

using Shared = std::shared_lock<std::shared_timed_mutex>;
using Exclusive = std::unique_lock<std::shared_timed_mutex>;

} // namespace

CameraModel::CameraModel(sdk::IEds& eds, sdk::EdsRef camera) : m_eds(eds), m_camera(camera) {}

CameraModel::~CameraModel() = default;

// The slot is the distance of the match from the table start, for example 0 for 0x436 and 12 for
// 0x502. Callers must test for -1 before the cast to size_t, which would turn it into a huge
// index.
int CameraModel::CachedIndex(uint32_t id)
{
    const auto* end = std::end(kCachedIds);
    const auto* it = std::find(std::begin(kCachedIds), end, id);
    return it == end ? -1 : static_cast<int>(it - std::begin(kCachedIds));
}

int CameraModel::DescribedIndex(uint32_t id)
{
    const auto* end = std::end(kDescribedIds);
    const auto* it = std::find(std::begin(kDescribedIds), end, id);
    return it == end ? -1 : static_cast<int>(it - std::begin(kDescribedIds));
}

bool CameraModel::IsCachedValue(uint32_t id) { return CachedIndex(id) >= 0; }
bool CameraModel::IsDescribed(uint32_t id) { return DescribedIndex(id) >= 0; }

int32_t CameraModel::Value(uint32_t id) const
{
    const int index = CachedIndex(id);
    if (index < 0)
        return 0;
    Shared lock(m_lock);
    return m_values[static_cast<size_t>(index)];
}

// True means that the id has a slot, not that the value changed: an equal value is written again
// and also gives true.
bool CameraModel::SetValue(uint32_t id, int32_t value)
{
    const int index = CachedIndex(id);
    if (index < 0)
        return false;
    Exclusive lock(m_lock);
    m_values[static_cast<size_t>(index)] = value;
    return true;
}

sdk::EdsPropertyDesc CameraModel::Desc(uint32_t id) const
{
    const int index = DescribedIndex(id);
    if (index < 0)
        return sdk::EdsPropertyDesc{};
    Shared lock(m_lock);
    return m_descs[static_cast<size_t>(index)];
}

bool CameraModel::SetDesc(uint32_t id, const sdk::EdsPropertyDesc& desc)
{
    const int index = DescribedIndex(id);
    if (index < 0)
        return false;
    sdk::EdsPropertyDesc stored = desc;
    // A count of 200 is stored as 128 and -1 as 0, so a reader that loops up to numElements stays
    // inside propDesc. The clamp works on a copy because the caller's record is const.
    stored.numElements = std::max(0, std::min(stored.numElements, 128));
    Exclusive lock(m_lock);
    m_descs[static_cast<size_t>(index)] = stored;
    return true;
}

std::string CameraModel::BodyId() const
{
    Shared lock(m_lock);
    return m_bodyId;
}

void CameraModel::SetBodyId(const std::string& text)
{
    Exclusive lock(m_lock);
    m_bodyId = text;
}

std::string CameraModel::ProductName() const
{
    Shared lock(m_lock);
    return m_productName;
}

void CameraModel::SetProductName(const std::string& text)
{
    Exclusive lock(m_lock);
    m_productName = text;
}

QString CameraModel::DownloadedFile() const
{
    Shared lock(m_lock);
    return m_downloadedFile;
}

void CameraModel::SetDownloadedFile(const QString& path)
{
    Exclusive lock(m_lock);
    m_downloadedFile = path.isEmpty() ? QString() : path;
}

CameraModel::ZoomPosition CameraModel::LiveViewZoomPosition() const
{
    Shared lock(m_lock);
    return m_zoomPosition;
}

CameraModel::ZoomRect CameraModel::LiveViewZoomRect() const
{
    Shared lock(m_lock);
    return m_zoomRect;
}

// Both parts change under one lock. The getters lock separately, so a position and a rectangle
// read by two calls can stem from two different updates.
void CameraModel::SetLiveViewZoom(const ZoomPosition& position, const ZoomRect& rect)
{
    Exclusive lock(m_lock);
    m_zoomPosition = position;
    m_zoomRect = rect;
}

CameraModel::FocusInfo CameraModel::Focus() const
{
    Shared lock(m_lock);
    return m_focus;
}

void CameraModel::SetFocus(const FocusInfo& info)
{
    Exclusive lock(m_lock);
    m_focus = info;
}

std::vector<uint8_t> CameraModel::LiveViewBuffer() const
{
    Shared lock(m_lock);
    return m_liveView;
}

void CameraModel::SetLiveViewBuffer(const uint8_t* bytes, size_t size)
{
    // The bytes are copied before the lock is taken, so readers are not held up by the allocation.
    // The swap only exchanges the storage, and the old bytes are freed after the lock is released,
    // because copy is declared first and destroyed last.
    std::vector<uint8_t> copy(bytes, bytes + size);
    Exclusive lock(m_lock);
    m_liveView.swap(copy);
}

std::vector<uint8_t> CameraModel::PictureBuffer() const
{
    Shared lock(m_lock);
    return m_picture;
}

void CameraModel::SetPictureBuffer(const uint8_t* bytes, size_t size)
{
    std::vector<uint8_t> copy(bytes, bytes + size);
    Exclusive lock(m_lock);
    m_picture.swap(copy);
}

void CameraModel::ClearBuffers()
{
    Exclusive lock(m_lock);
    m_liveView.clear();
    m_picture.clear();
}

} // namespace canon
