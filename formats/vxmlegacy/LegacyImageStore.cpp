/*
 * Gathers images in one temporary file and keeps an entry for each with its place, sizes and
 * encoding. Images arrive one at a time through Append, scaled and perhaps JPEG-encoded, or as a
 * whole stored chunk whose blobs are copied over and given new offsets. BuildIndex then turns the
 * entries into a container index, reading each signature from the blob itself. These methods share
 * one stream and its position, so each seeks before it reads or writes.
 */
#include "formats/vxmlegacy/LegacyImageStore.h"

#include "imageprocessing/vimagecontainer/ContainerIndex.h"
#include "Sources/Utils/vstreams/StreamUtils.h"

#include <QIODevice>
#include <QtEndian>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace vexaformat::legacy {

namespace {

// The Qt call reads byte by byte order rather than through a cast pointer, so the offset need not
// be aligned and the host may be big-endian.
int64_t Int64At(const char* bytes, int offset)
{
    return qFromLittleEndian<qint64>(bytes + offset);
}

int32_t Int32At(const char* bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes + offset);
}

} // namespace

// The fields fill the first 48 bytes of a record; the other 16 of its 64 are not read. Tables must
// therefore be stepped through by kLegacyImageEntryBytes, not by the size of the struct.
LegacyImageEntry DecodeLegacyImageEntry(const char* bytes)
{
    LegacyImageEntry entry;
    entry.offset = Int64At(bytes, 0);
    entry.size = Int64At(bytes, 8);
    entry.sourceWidth = Int32At(bytes, 16);
    entry.sourceHeight = Int32At(bytes, 20);
    entry.storedWidth = Int32At(bytes, 24);
    entry.storedHeight = Int32At(bytes, 28);
    entry.kind = Int32At(bytes, 32);
    entry.quality = Int32At(bytes, 36);
    entry.progressive = Int32At(bytes, 40);
    entry.optimize = Int32At(bytes, 44);
    return entry;
}

// Without a folder there is no data file, and adding, reading and indexing then fail.
LegacyImageStore::LegacyImageStore(std::shared_ptr<const vstreams::ITempFolder> folder)
    : m_folder(std::move(folder))
{
    if (m_folder)
        m_data = m_folder->CreateTempFile("images", false);
}

// The encoded pointer is only a switch: non-null selects JPEG, and the vector behind it is not
// read. The entry brings the encoding settings, and the place and sizes are filled in here.
bool LegacyImageStore::Append(const cv::Mat& image, int maxSize, const std::vector<uchar>* encoded,
                              LegacyImageEntry entry)
{
    if (!m_data || !m_data->IsOpen() || image.empty() || image.cols <= 0 || image.rows <= 0)
        return false;
    cv::Mat stored = image;
    const int longer = std::max(image.cols, image.rows);
    // Images are only ever made smaller. With maxSize 1000, a 4000 by 3000 image gets scale 0.25
    // and becomes 1000 by 750. The size differs from the source, so resize gives stored its own
    // memory and the caller's pixels stay untouched.
    if (maxSize > 0 && maxSize < longer) {
        const double scale = static_cast<double>(maxSize) / longer;
        cv::resize(image, stored, cv::Size(), scale, scale, cv::INTER_AREA);
    }
    std::vector<uchar> bytes;
    if (encoded) {
        const std::vector<int> options = {cv::IMWRITE_JPEG_QUALITY, entry.quality, cv::IMWRITE_JPEG_OPTIMIZE,
                                          entry.optimize, cv::IMWRITE_JPEG_PROGRESSIVE, entry.progressive};
        if (!cv::imencode(".jpg", stored, bytes, options) || bytes.empty())
            return false;
    } else {
        const cv::Mat continuous = stored.isContinuous() ? stored : stored.clone();
        bytes.assign(continuous.datastart, continuous.dataend);
    }
    // The blob goes at the end of the file, wherever the shared stream stood before. After a short
    // write no entry is added, and the next call starts behind the leftover bytes, so later
    // offsets stay right.
    const int64_t offset = m_data->Size();
    if (offset < 0 || m_data->Seek(offset) < 0)
        return false;
    const auto size = static_cast<int64_t>(bytes.size());
    if (m_data->Write(reinterpret_cast<const char*>(bytes.data()), size) != size)
        return false;
    entry.offset = offset;
    entry.size = size;
    entry.sourceWidth = image.cols;
    entry.sourceHeight = image.rows;
    entry.storedWidth = stored.cols;
    entry.storedHeight = stored.rows;
    m_entries.push_back(entry);
    m_order.push_back(static_cast<int32_t>(m_entries.size() - 1));
    return true;
}

bool LegacyImageStore::AddRaw(const cv::Mat& image, int maxSize)
{
    return Append(image, maxSize, nullptr, LegacyImageEntry{});
}

bool LegacyImageStore::AddEncoded(const cv::Mat& image, int maxSize, int quality, bool progressive, bool optimize)
{
    LegacyImageEntry entry;
    entry.kind = 1;
    entry.quality = quality;
    entry.progressive = progressive ? 1 : 0;
    entry.optimize = optimize ? 1 : 0;
    const std::vector<uchar> marker;
    return Append(image, maxSize, &marker, entry);
}

// Replaces the entries and order of the store, while the blobs are added behind data already in
// the file. The positions in the header count from the start of the device, not of the chunk. A
// count or table position below 1 gives an empty store, which is a success.
bool LegacyImageStore::ReadFromDevice(QIODevice* device, const std::function<void(double)>& progress)
{
    if (!device || !device->isOpen() || !device->isReadable() || !m_data || !m_data->IsOpen())
        return false;
    char header[kLegacyImageStoreHeaderBytes];
    if (device->read(header, sizeof header) != static_cast<qint64>(sizeof header))
        return false;
    const int64_t count = Int64At(header, 0);
    const int64_t entryTable = Int64At(header, 16);
    const int64_t orderTable = Int64At(header, 24);
    const int64_t end = Int64At(header, 32);
    std::vector<LegacyImageEntry> entries;
    std::vector<int32_t> order;
    if (count >= 1 && entryTable >= 1 && orderTable >= 1) {
        // The tables must fit in the device before anything is allocated.
        if (count > device->size() / kLegacyImageEntryBytes || !device->seek(entryTable))
            return false;
        const QByteArray table = device->read(count * kLegacyImageEntryBytes);
        if (table.size() != count * kLegacyImageEntryBytes)
            return false;
        if (device->pos() != orderTable && !device->seek(orderTable))
            return false;
        const QByteArray orderBytes = device->read(count * 4);
        if (orderBytes.size() != count * 4)
            return false;
        for (int64_t i = 0; i < count; ++i) {
            entries.push_back(DecodeLegacyImageEntry(table.constData() + i * kLegacyImageEntryBytes));
            order.push_back(Int32At(orderBytes.constData(), static_cast<int>(i * 4)));
        }
    }
    if (!device->seek(end))
        return false;
    int64_t largest = 0;
    for (const auto& entry : entries) {
        // Subtracting avoids the overflow that offset plus size could cause. In a device of 1000
        // bytes, a blob of 300 may start at 700 but not at 701. All entries are checked before the
        // first is copied, and the largest size then sets one buffer for the whole loop.
        if (entry.size < 0 || entry.offset < 0 || entry.size > device->size() || entry.offset > device->size() - entry.size)
            return false;
        largest = std::max(largest, entry.size);
    }
    std::vector<char> buffer(static_cast<size_t>(largest));
    int64_t written = m_data->Size();
    if (written < 0 || m_data->Seek(written) < 0)
        return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        auto& entry = entries[i];
        if (!device->seek(entry.offset) || device->read(buffer.data(), entry.size) != entry.size
            || m_data->Write(buffer.data(), entry.size) != entry.size)
            return false;
        // Where the blob now lies; the same as its offset less start + 40
        // when the blobs sat back to back, and still right when they did not.
        entry.offset = written;
        written += entry.size;
        // Reported from the index before it advances: four images give 0, 0.25, 0.5 and 0.75, so 1
        // is not reached here.
        if (progress)
            progress(static_cast<double>(i) / static_cast<double>(entries.size()));
    }
    // The members change only now, so a failed read leaves the earlier entries and order in place.
    m_entries = std::move(entries);
    m_order = std::move(order);
    return true;
}

// Records follow the order of the entries, not the display order. They carry the stored size, not
// the source size, since that is what the blob holds. One unreadable signature gives up the whole
// index.
std::vector<uint8_t> LegacyImageStore::BuildIndex(int64_t signatureLength) const
{
    if (m_entries.empty() || !m_data || m_data->Size() <= 0 || m_data->Seek(0) != 0)
        return {};
    std::vector<vimage::ImageContainerEntry> records;
    for (const auto& entry : m_entries) {
        const std::vector<char> signature = vstreams::ReadRange(m_data, signatureLength, entry.offset);
        if (signature.empty())
            return {};
        vimage::ImageContainerEntry record;
        record.offset = entry.offset;
        record.size = entry.size;
        record.width = entry.storedWidth;
        record.height = entry.storedHeight;
        record.channelsCount = 3;
        record.format = entry.kind == 1 ? "jpg" : "raw";
        record.signature.assign(signature.begin(), signature.end());
        records.push_back(std::move(record));
    }
    // Reading signatures moved the stream that GetDataStream shares, so it is rewound for whoever
    // reads it next.
    if (m_data->Seek(0) != 0)
        return {};
    return vimage::WriteContainerIndex(records);
}

} // namespace vexaformat::legacy
