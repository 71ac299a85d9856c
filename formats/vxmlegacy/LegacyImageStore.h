#pragma once

#include "Sources/Utils/vstreams/IStream.h"
#include "Sources/Utils/vstreams/TempFolder.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QIODevice;

namespace vexaformat::legacy {

// One image of a legacy image store; 64 bytes, little-endian, in chunks 27
// and 28 and in memory alike.
struct LegacyImageEntry
{
    int64_t offset = 0;
    int64_t size = 0;
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    int32_t storedWidth = 0;
    int32_t storedHeight = 0;
    int32_t kind = 0; // 0 raw BGR pixels, 1 JPEG
    int32_t quality = 0;
    int32_t progressive = 0;
    int32_t optimize = 0;
};

constexpr int64_t kLegacyImageEntryBytes = 64;
constexpr int64_t kLegacyImageStoreHeaderBytes = 40;

// Images appended to one temporary file, with their entries and display order.
class LegacyImageStore
{
public:
    explicit LegacyImageStore(std::shared_ptr<const vstreams::ITempFolder> folder);

    // BGR image; scaled with area interpolation when its longer side is above maxSize > 0.
    bool AddRaw(const cv::Mat& image, int maxSize);
    bool AddEncoded(const cv::Mat& image, int maxSize, int quality, bool progressive, bool optimize);
    // A legacy store chunk from the device's position.
    bool ReadFromDevice(QIODevice* device, const std::function<void(double)>& progress);

    std::shared_ptr<vstreams::IStream> GetDataStream() const { return m_data; }
    const std::vector<int32_t>& GetOrder() const { return m_order; }
    const std::vector<LegacyImageEntry>& GetEntries() const { return m_entries; }
    // The image-container index (CBOR), each entry's format from its kind;
    // empty when there are no entries or a signature cannot be read.
    std::vector<uint8_t> BuildIndex(int64_t signatureLength) const;

private:
    bool Append(const cv::Mat& image, int maxSize, const std::vector<uchar>* encoded, LegacyImageEntry entry);

    std::shared_ptr<const vstreams::ITempFolder> m_folder;
    std::shared_ptr<vstreams::IStream> m_data;
    std::vector<LegacyImageEntry> m_entries;
    std::vector<int32_t> m_order;
};

LegacyImageEntry DecodeLegacyImageEntry(const char* bytes);

} // namespace vexaformat::legacy
