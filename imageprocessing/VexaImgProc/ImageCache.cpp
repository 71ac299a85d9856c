/*
 * Stores a series of three-channel images in one Qt device: a 40-byte header, the frame bytes,
 * then a table of 64-byte records and a table of 4-byte display positions. Opening writes an empty
 * header; appends scale or encode a frame, write it at the device end and add to `m_records` and
 * `m_order`; closing writes both tables and then the header that points at them. Display reads go
 * through `m_order` to a record and on to `ReadRecord`, while reads by original index skip the
 * order. Reads and writes share one device position, so they seek before they touch frame bytes.
 * Copies and imports move whole frames without decoding them.
 */
#include "imageprocessing/VexaImgProc/ImageCache.h"

#include "Sources/Utils/vstreams/IStream.h"

#include <QBuffer>
#include <QFile>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>
#include <string>

namespace VexaImgProc {

namespace {

// Emits the lowest byte first by shifting, so the layout does not depend on the host's byte order:
// 0x0102 in two bytes becomes 02 01. A negative number cast to unsigned keeps its bit pattern, so
// -1 is stored as all FF bytes.
void PutInt(char* at, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint64_t GetInt(const char* at, int bytes)
{
    uint64_t value = 0;
    // The cast through unsigned char stops a byte of 0x80 or more from being sign-extended and
    // setting all the higher bits of the result.
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    return value;
}

int64_t Get64(const char* at) { return static_cast<int64_t>(GetInt(at, 8)); }
// Narrows to 32 unsigned bits before turning signed, so four FF bytes come back as -1 and not as
// 4294967295.
int32_t Get32(const char* at) { return static_cast<int32_t>(static_cast<uint32_t>(GetInt(at, 4))); }

QByteArray HeaderBytes(const CacheIndexHeader& h)
{
    QByteArray bytes(ImageCache::HeaderSize, '\0');
    // The sequence fixes the header layout: frameCount at 0, dataStart at 8, recordsOffset at 16,
    // orderOffset at 24, endOffset at 32. `ReadIndex` picks the values out by these positions, so
    // both must change together.
    const int64_t fields[5] = {h.frameCount, h.dataStart, h.recordsOffset, h.orderOffset, h.endOffset};
    for (int i = 0; i < 5; ++i)
        PutInt(bytes.data() + 8 * i, static_cast<uint64_t>(fields[i]), 8);
    return bytes;
}

void PutRecord(char* at, const FrameRecord& r)
{
    // The fields fill 48 of the 64 bytes (two of 8 and eight of 4); clearing first makes the
    // remaining 16 zero whatever the caller's memory held.
    std::memset(at, 0, ImageCache::RecordSize);
    PutInt(at, static_cast<uint64_t>(r.offset), 8);
    PutInt(at + 8, static_cast<uint64_t>(r.length), 8);
    // Slot i lands at byte 16 + 4 * i, so encoding, at i = 4, goes to byte 32. `GetRecord` reads
    // the same positions, and reordering this list would change the stored format.
    const int32_t fields[8] = {r.sourceWidth, r.sourceHeight, r.storedWidth, r.storedHeight,
                               r.encoding,    r.quality,      r.progressive, r.optimize};
    for (int i = 0; i < 8; ++i)
        PutInt(at + 16 + 4 * i, static_cast<uint32_t>(fields[i]), 4);
}

FrameRecord GetRecord(const char* at)
{
    FrameRecord r;
    r.offset = Get64(at);
    r.length = Get64(at + 8);
    r.sourceWidth = Get32(at + 16);
    r.sourceHeight = Get32(at + 20);
    r.storedWidth = Get32(at + 24);
    r.storedHeight = Get32(at + 28);
    r.encoding = Get32(at + 32);
    r.quality = Get32(at + 36);
    r.progressive = Get32(at + 40);
    r.optimize = Get32(at + 44);
    return r;
}

bool WriteAll(QIODevice* device, const QByteArray& bytes)
{
    return device->write(bytes) == bytes.size();
}

// Loops because a device may hand over fewer bytes than asked for. A read of zero or less ends it
// with false, which also keeps it from spinning at the end of the data; `data` may then be partly
// filled.
bool ReadExactly(QIODevice* device, char* data, int64_t n)
{
    int64_t done = 0;
    while (done < n) {
        const qint64 got = device->read(data + done, n - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

bool SeekToEnd(QIODevice* device)
{
    return device->pos() == device->size() || device->seek(device->size());
}

// Accepts nothing but 8-bit three-channel frames, as `Append` counts three bytes per pixel when it
// writes rows. Frames are only ever shrunk: a `maxSide` of zero or less, or one not below the
// longer side, keeps the size.
bool Stored(const cv::Mat& frame, int maxSide, cv::Mat& stored)
{
    if (frame.empty() || frame.data == nullptr || frame.rows == 0 || frame.cols == 0 || frame.type() != CV_8UC3)
        return false;
    const int longer = std::max(frame.cols, frame.rows);
    if (maxSide > 0 && maxSide < longer) {
        // One factor for both axes keeps the proportions: 4000 x 3000 with maxSide 1000 gives 0.25
        // and so 1000 x 750.
        const double factor = static_cast<double>(maxSide) / longer;
        cv::resize(frame, stored, cv::Size(), factor, factor, cv::INTER_AREA);
    } else {
        // Written out row by row at once; no copy is needed.
        stored = frame;
    }
    return true;
}

} // namespace

// Starts with a closed buffer so that `m_device` is never null; methods called before the first
// open can ask `isOpen()` and simply fail.
ImageCache::ImageCache(ProgressFn progress)
    : m_device(new QBuffer)
    , m_progress(std::move(progress))
{
}

// Closing here writes the tables of a cache that is still open, so a file cache keeps its frames
// even without an explicit `Close`.
ImageCache::~ImageCache()
{
    Close();
}

// Runs the callback in the calling thread while the copy or import holds the lock. The callback
// may call back into the cache, as the mutex is recursive, but other threads wait until it
// returns.
void ImageCache::Report(int kind, float fraction) const
{
    if (m_progress)
        m_progress(kind, fraction);
}

// Needs a device standing at position 0. A default header has a frame count of 0 and table offsets
// of -1, which `ReadIndex` takes as an empty cache. The position after it, 40, becomes
// `m_dataStart`, which `ImportFrames` later compares with the device position.
bool ImageCache::WriteEmptyHeader()
{
    if (!WriteAll(m_device.get(), HeaderBytes(CacheIndexHeader())))
        return false;
    // The header reaches the disk at once, so a file cache is a valid (empty)
    // cache from its first moment.
    if (auto* file = qobject_cast<QFileDevice*>(m_device.get()))
        file->flush();
    m_dataStart = m_device->pos();
    return true;
}

bool ImageCache::OpenInMemory()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The old device must be closed before it is replaced, since closing is what writes its index
    // and empties the tables for the new series.
    Close();
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::ReadWrite);
    m_device = std::move(buffer);
    return WriteEmptyHeader();
}

bool ImageCache::OpenFile(const QString& path)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Close();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadWrite | QIODevice::Truncate))
        return false;
    m_device = std::move(file);
    m_device->seek(0);
    return WriteEmptyHeader();
}

// A second call finds the device closed and does nothing. The index goes out before the tables are
// cleared and before the device shuts, because it is built from the one and written to the other.
// The closed device object stays in place until the next open.
bool ImageCache::Close()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_device && m_device->isOpen()) {
        WriteIndex(m_device.get(), 0, m_records, m_order);
        m_device->close();
        m_records.clear();
        m_order.clear();
        m_dataStart = -1;
    }
    return true;
}

// Writes either the encoded bytes or, when `encoded` is null, the pixel rows of `stored`. The
// caller holds the lock and supplies sizes and encoding in `shape`; offset and length are filled
// in here from what was really written.
bool ImageCache::Append(const cv::Mat& stored, const QByteArray* encoded, const FrameRecord& shape)
{
    // Frame reads leave the shared position in the middle of the data, so without this step an
    // append could overwrite earlier frames.
    if (!SeekToEnd(m_device.get()))
        return false;
    FrameRecord record = shape;
    record.offset = m_device->pos();
    qint64 written = 0;
    if (encoded) {
        written = m_device->write(*encoded);
        if (written != encoded->size())
            return false;
    } else {
        const qint64 rowBytes = static_cast<qint64>(stored.cols) * 3;
        // Rows go out one at a time because a matrix may have padding between them, for example
        // when it is a region of a larger image. The device thus holds cols * 3 bytes per row with
        // no gaps, as `ReadRecord` expects.
        for (int y = 0; y < stored.rows; ++y) {
            const qint64 n = m_device->write(reinterpret_cast<const char*>(stored.ptr(y)), rowBytes);
            if (n != rowBytes)
                return false;
            written += n;
        }
    }
    record.length = written;
    // Both tables grow only after the whole frame is written, so a failed write adds no record.
    // The new frame is shown last, whatever reordering was done before.
    m_records.push_back(record);
    m_order.push_back(static_cast<int32_t>(m_records.size() - 1));
    return true;
}

bool ImageCache::AppendRaw(const cv::Mat& frame, int maxSide)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    cv::Mat stored;
    if (!m_device->isOpen() || !Stored(frame, maxSide, stored))
        return false;
    FrameRecord shape;
    // The source size is that of the frame before scaling; the stored size is what the bytes hold
    // and what reads rely on. Encoding stays at its default of 0, raw rows.
    shape.sourceWidth = frame.cols;
    shape.sourceHeight = frame.rows;
    shape.storedWidth = stored.cols;
    shape.storedHeight = stored.rows;
    return Append(stored, nullptr, shape);
}

bool ImageCache::AppendJpeg(const cv::Mat& frame, int maxSide, int quality, bool progressive, bool optimize)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    cv::Mat stored;
    if (!m_device->isOpen() || !Stored(frame, maxSide, stored))
        return false;
    std::vector<uchar> bytes;
    const std::vector<int> params = {cv::IMWRITE_JPEG_QUALITY, quality, cv::IMWRITE_JPEG_OPTIMIZE, optimize ? 1 : 0,
                                     cv::IMWRITE_JPEG_PROGRESSIVE, progressive ? 1 : 0};
    // OpenCV reports some encoding failures by exception and others by returning false; both
    // become false here, before anything is written to the device.
    try {
        if (!cv::imencode(".jpg", stored, bytes, params))
            return false;
    } catch (const cv::Exception&) {
        return false;
    }
    const QByteArray encoded(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    FrameRecord shape;
    shape.sourceWidth = frame.cols;
    shape.sourceHeight = frame.rows;
    shape.storedWidth = stored.cols;
    shape.storedHeight = stored.rows;
    shape.encoding = 1;
    shape.quality = quality;
    shape.progressive = progressive ? 1 : 0;
    shape.optimize = optimize ? 1 : 0;
    return Append(stored, &encoded, shape);
}

// Takes a record as untrusted input, since its numbers may come from a damaged table, and checks
// them before allocating. The caller holds the lock.
bool ImageCache::ReadRecord(const FrameRecord& r, cv::Mat& out)
{
    m_lastError.clear();
    if (r.offset < 0 || r.length < 0 || !m_device->seek(r.offset)) {
        m_lastError = "frame record outside the cache";
        return false;
    }
    if (r.encoding != 0) {
        // Comparing the length with the bytes left after the offset avoids adding two large
        // numbers, which could overflow. With a size of 1000 and an offset of 900, a length of 100
        // passes and 101 is refused.
        if (r.length > m_device->size() - r.offset || r.length > INT32_MAX) {
            m_lastError = "encoded frame of " + std::to_string(r.length) + " bytes reaches past the cache";
            return false;
        }
        std::vector<uchar> bytes(static_cast<size_t>(r.length));
        if (!ReadExactly(m_device.get(), reinterpret_cast<char*>(bytes.data()), r.length))
            return false;
        try {
            out = cv::imdecode(bytes, cv::IMREAD_COLOR);
        } catch (const cv::Exception&) {
            out = cv::Mat();
        }
        // True means that the bytes were read. Bytes that do not decode leave `out` empty, so
        // callers need to test `out.empty()` before using the picture.
        return true;
    }
    if (r.storedWidth < 1 || r.storedHeight < 1 || r.storedWidth > MaxSide || r.storedHeight > MaxSide) {
        m_lastError = "raw frame of " + std::to_string(r.storedWidth) + " x " + std::to_string(r.storedHeight)
                      + " pixels: outside 1.." + std::to_string(MaxSide);
        return false;
    }
    // A damaged record may claim a huge frame over a few bytes; the pixels
    // are only allocated once the device really holds all of them.
    const int64_t pixelBytes = static_cast<int64_t>(r.storedWidth) * r.storedHeight * 3;
    if (r.length != pixelBytes || r.length > m_device->size() - r.offset) {
        m_lastError = "raw frame of " + std::to_string(r.storedWidth) + " x " + std::to_string(r.storedHeight)
                      + " pixels needs " + std::to_string(pixelBytes) + " bytes, its record holds "
                      + std::to_string(r.length) + " of which the cache has "
                      + std::to_string(std::max<int64_t>(0, std::min<int64_t>(r.length, m_device->size() - r.offset)));
        return false;
    }
    // A matrix allocated this way has no padding between rows, so a single read can fill it. `out`
    // is replaced only once every byte has arrived.
    cv::Mat image(r.storedHeight, r.storedWidth, CV_8UC3);
    if (!ReadExactly(m_device.get(), reinterpret_cast<char*>(image.data), r.length)) {
        m_lastError = "raw frame cut short";
        return false;
    }
    out = image;
    return true;
}

bool ImageCache::GetImage(int displayIndex, cv::Mat& out)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_device->isOpen() || displayIndex < 0 || static_cast<size_t>(displayIndex) >= m_order.size())
        return false;
    // The order may have been set by a caller and is not checked there, so the index found in it
    // is checked against the records before use.
    const int32_t index = m_order[displayIndex];
    if (index < 0 || static_cast<size_t>(index) >= m_records.size())
        return false;
    return ReadRecord(m_records[index], out);
}

// Counts in the sequence in which frames were added, unaffected by rotation or reversal. The index
// must lie within both tables, so an order shorter than the records also hides the records beyond
// its length.
bool ImageCache::GetImageByOriginalIndex(int index, cv::Mat& out)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_device->isOpen() || index < 0 || static_cast<size_t>(index) >= m_order.size()
        || static_cast<size_t>(index) >= m_records.size())
        return false;
    return ReadRecord(m_records[index], out);
}

// Gives the size after any scaling by `maxSide`, not the size of the source frame. On false,
// `width` and `height` are left as they were.
bool ImageCache::GetImageSize(int displayIndex, int& width, int& height)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_device->isOpen() || displayIndex < 0 || static_cast<size_t>(displayIndex) >= m_order.size())
        return false;
    const int32_t index = m_order[displayIndex];
    if (index < 0 || static_cast<size_t>(index) >= m_records.size())
        return false;
    width = m_records[index].storedWidth;
    height = m_records[index].storedHeight;
    return true;
}

std::string ImageCache::LastError()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_lastError;
}

// First in the sequence of adding, not of display; `GetLast` works the same way. The lock is held
// across both steps so the table cannot change between the test for empty and the read.
bool ImageCache::GetFirst(cv::Mat& out)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return !m_records.empty() && GetImageByOriginalIndex(0, out);
}

bool ImageCache::GetLast(cv::Mat& out)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return !m_records.empty() && GetImageByOriginalIndex(static_cast<int>(m_records.size() - 1), out);
}

int64_t ImageCache::Count()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int64_t>(m_records.size());
}

// Appends both tables at the device end and then rewrites the header at `base`. Offsets are
// absolute device positions. For two frames of 100 bytes at base 0, the data fills 40 to 239,
// records start at 240, the order at 240 + 128 = 368, and the end is 376. Tables of different
// lengths are refused.
bool ImageCache::WriteIndex(QIODevice* device, int64_t base, const std::vector<FrameRecord>& records,
                            const std::vector<int32_t>& order)
{
    if (!device || !device->isOpen() || !device->isWritable() || records.size() != order.size())
        return false;
    if (!SeekToEnd(device))
        return false;
    CacheIndexHeader header;
    header.frameCount = static_cast<int64_t>(records.size());
    header.dataStart = base + HeaderSize;
    // With no frames both table offsets stay at -1, which `ReadIndex` recognises as an empty
    // cache.
    if (!records.empty()) {
        header.recordsOffset = device->pos();
        QByteArray table(static_cast<int>(records.size() * RecordSize), '\0');
        for (size_t i = 0; i < records.size(); ++i)
            PutRecord(table.data() + i * RecordSize, records[i]);
        if (!WriteAll(device, table))
            return false;
        header.orderOffset = device->pos();
        QByteArray orderBytes(static_cast<int>(order.size() * 4), '\0');
        for (size_t i = 0; i < order.size(); ++i)
            PutInt(orderBytes.data() + i * 4, static_cast<uint32_t>(order[i]), 4);
        if (!WriteAll(device, orderBytes))
            return false;
    }
    header.endOffset = device->pos();
    // The header comes last on purpose: if writing a table fails, the earlier header stays and
    // does not point at incomplete tables.
    if (!device->seek(base) || !WriteAll(device, HeaderBytes(header)))
        return false;
    // Leaves the device behind the whole cache, so that a caller can go on writing other data
    // there.
    return device->seek(header.endOffset);
}

// Reads the header at the device's current position, so the caller must place it first, and ends
// at the stored end offset. Frame offsets inside the records are passed on unchecked; `ReadRecord`
// checks them when a frame is read.
bool ImageCache::ReadIndex(QIODevice* device, std::vector<FrameRecord>& records, std::vector<int32_t>& order)
{
    if (!device || !device->isOpen() || !device->isReadable())
        return false;
    char head[HeaderSize];
    if (!ReadExactly(device, head, HeaderSize))
        return false;
    const int64_t frameCount = Get64(head);
    const int64_t recordsOffset = Get64(head + 16);
    const int64_t orderOffset = Get64(head + 24);
    const int64_t endOffset = Get64(head + 32);
    if (recordsOffset < 1 || orderOffset < 1 || frameCount < 1) {
        records.clear();
        order.clear();
    } else {
        // A count the device cannot hold is damage, not a reason to allocate.
        if (frameCount > device->size() / (RecordSize + 4))
            return false;
        std::vector<FrameRecord> readRecords(static_cast<size_t>(frameCount));
        std::vector<int32_t> readOrder(static_cast<size_t>(frameCount));
        QByteArray table(static_cast<int>(frameCount * RecordSize), '\0');
        if (!device->seek(recordsOffset) || !ReadExactly(device, table.data(), table.size()))
            return false;
        for (int64_t i = 0; i < frameCount; ++i)
            readRecords[i] = GetRecord(table.constData() + i * RecordSize);
        if (device->pos() != orderOffset && !device->seek(orderOffset))
            return false;
        QByteArray orderBytes(static_cast<int>(frameCount * 4), '\0');
        if (!ReadExactly(device, orderBytes.data(), orderBytes.size()))
            return false;
        for (int64_t i = 0; i < frameCount; ++i)
            readOrder[i] = Get32(orderBytes.constData() + i * 4);
        // The caller's vectors are replaced together, after both tables have been read in full.
        records = std::move(readRecords);
        order = std::move(readOrder);
    }
    return endOffset >= 0 && device->seek(endOffset);
}

// Needs equal table lengths in this cache, which `GetReadableDevice` checks. The frame bytes are
// copied as stored, so JPEG frames lose no quality.
bool ImageCache::CopyTo(QIODevice* target)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!target || !target->isOpen() || !target->isWritable() || !GetReadableDevice())
        return false;
    const int64_t base = target->pos();
    const int64_t kept = m_device->pos();
    if (!WriteAll(target, HeaderBytes(CacheIndexHeader())))
        return false;
    std::vector<FrameRecord> copies = m_records;
    const size_t count = m_records.size();
    bool ok = true;
    for (size_t i = 0; i < count && ok; ++i) {
        const FrameRecord& r = m_records[i];
        // Shifts each offset by the copy's start: a frame at 40 copied to base 1000 lies at 1040.
        // This holds for frames packed back to back from position 40 in record order, as
        // successful appends lay them out.
        copies[i].offset = r.offset + base;
        const QByteArray bytes = r.length >= 0 && m_device->seek(r.offset) ? m_device->read(r.length) : QByteArray();
        ok = bytes.size() == r.length && WriteAll(target, bytes);
        // The fraction is the index of the finished frame over the count, so four frames report 0,
        // 0.25, 0.5 and 0.75, and 1 is not reached.
        if (ok)
            Report(3, static_cast<float>(i) / count);
    }
    if (ok)
        ok = WriteIndex(target, base, copies, m_order);
    // Puts the position back because `ImportFrames` accepts a cache only while it stands at
    // `m_dataStart`; copying an empty cache must not spoil that.
    m_device->seek(kept);
    return ok;
}

// Copies the source's frame bytes in behind the empty header, then builds the records from its
// entries. The tables are assigned at the very end, so a failed import leaves them unchanged.
bool ImageCache::ImportFrames(int type, const IFrameSource* source, const std::vector<int32_t>& order)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!source || !m_device->isOpen() || !m_device->isWritable() || m_device->pos() != m_dataStart)
        return false;
    const std::vector<FrameEntry> entries = source->Entries();
    if (entries.empty())
        return false;
    const std::shared_ptr<vstreams::IFileStream> stream = source->Stream();
    if (!stream || !stream->IsOpen())
        return false;
    const int64_t streamSize = stream->Size();
    int64_t largest = 0;
    for (const FrameEntry& e : entries) {
        // Every entry must lie inside the stream before anything is allocated.
        if (e.offset < 0 || e.length < 0 || streamSize < 0 || e.length > streamSize || e.offset > streamSize - e.length)
            return false;
        largest = std::max(largest, e.length);
    }
    // One buffer of the largest entry's size serves all frames, so nothing is reallocated in the
    // loop.
    std::vector<char> buffer(static_cast<size_t>(largest));
    for (size_t i = 0; i < entries.size(); ++i) {
        const FrameEntry& e = entries[i];
        if (stream->Seek(e.offset) != e.offset)
            return false;
        int64_t done = 0;
        while (done < e.length) {
            const int64_t got = stream->Read(buffer.data() + done, e.length - done);
            if (got <= 0)
                return false;
            done += got;
        }
        if (m_device->write(buffer.data(), e.length) != e.length)
            return false;
        Report(2, static_cast<float>(i) / entries.size());
    }
    std::vector<FrameRecord> records = RecordsFromEntries(type == 1 ? 1 : 0, entries, entries.front().width,
                                                          entries.front().height);
    // Entry offsets count from the start of the source data and record offsets from the start of
    // the device, so 0 becomes 40. The result matches the bytes written above when the entries lie
    // back to back from stream offset 0.
    for (FrameRecord& r : records)
        r.offset += m_dataStart;
    m_records = std::move(records);
    m_order = order;
    return true;
}

std::vector<FrameEntry> ImageCache::DescribeFrames(const std::string& format, int kind) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return DescribeFrames(m_records, m_dataStart, format, kind);
}

// Turns records into entries whose offsets count from `base`: with base 40, a frame at 40 is
// described at 0. The source size and JPEG settings have no place in an entry and are dropped.
std::vector<FrameEntry> ImageCache::DescribeFrames(const std::vector<FrameRecord>& records, int64_t base,
                                                   const std::string& format, int kind)
{
    std::vector<FrameEntry> entries;
    entries.reserve(records.size());
    for (const FrameRecord& r : records) {
        FrameEntry e;
        e.offset = r.offset - base;
        e.length = r.length;
        e.width = r.storedWidth;
        e.height = r.storedHeight;
        e.kind = kind;
        e.format = format;
        entries.push_back(e);
    }
    return entries;
}

// Leaves offsets as the entries give them; the caller adds the start of the data. All records get
// the same source size, and quality is set to 100 for raw frames too.
std::vector<FrameRecord> ImageCache::RecordsFromEntries(int kind, const std::vector<FrameEntry>& entries,
                                                        int sourceWidth, int sourceHeight)
{
    std::vector<FrameRecord> records;
    records.reserve(entries.size());
    for (const FrameEntry& e : entries) {
        FrameRecord r;
        r.offset = e.offset;
        r.length = e.length;
        r.sourceWidth = sourceWidth;
        r.sourceHeight = sourceHeight;
        r.storedWidth = e.width;
        r.storedHeight = e.height;
        r.encoding = kind == 1 ? 1 : 0;
        r.quality = 100;
        records.push_back(r);
    }
    return records;
}

// The cache keeps ownership of the returned device. The lock ends with this call, and a later
// successful open replaces the object, so the pointer must not be kept across one.
QIODevice* ImageCache::GetReadableDevice() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_device && m_device->isOpen() && m_device->isReadable() && m_order.size() == m_records.size())
        return m_device.get();
    return nullptr;
}

// Cuts the request at the device end: asking for 100 bytes with 30 left returns 30. A read that
// yields fewer than that returns nothing at all, never a partial block.
QByteArray ImageCache::ReadBytes(int64_t offset, int64_t n)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_device->isOpen() || offset < 0 || n < 0 || !m_device->seek(offset))
        return {};
    const int64_t want = std::min<int64_t>(m_device->size() - m_device->pos(), n);
    const QByteArray bytes = m_device->read(want);
    return bytes.size() == want ? bytes : QByteArray();
}

int64_t ImageCache::DataStart() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_dataStart;
}

std::vector<FrameRecord> ImageCache::Records() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_records;
}

std::vector<int32_t> ImageCache::Order() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_order;
}

// Takes the order as given. It should be as long as the record table, because `WriteIndex`,
// `CopyTo` and `GetReadableDevice` refuse tables of different lengths.
void ImageCache::SetOrder(const std::vector<int32_t>& order)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_order = order;
}

// Makes display position k the new first one: k = 2 turns 0 1 2 3 4 into 2 3 4 0 1. A k of zero,
// below zero, or at or past the length changes nothing.
void ImageCache::RotateOrder(int k)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (k > 0 && static_cast<size_t>(k) < m_order.size())
        std::rotate(m_order.begin(), m_order.begin() + k, m_order.end());
}

void ImageCache::ReverseOrderKeepFirst()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Turns 0 1 2 3 into 0 3 2 1, so the series runs backwards from the same starting picture. The
    // size test also keeps `begin() + 1` valid for an empty order.
    if (m_order.size() >= 2)
        std::reverse(m_order.begin() + 1, m_order.end());
}

} // namespace VexaImgProc
