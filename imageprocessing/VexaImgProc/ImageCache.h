#pragma once

#include "imageprocessing/VexaImgProc/FrameEntry.h"
#include "imageprocessing/VexaImgProc/IImageCache.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QIODevice;

namespace VexaImgProc {

// The 40-byte header at the start of a cache device (little-endian int64s).
struct CacheIndexHeader
{
    int64_t frameCount = 0;
    int64_t dataStart = 40;
    int64_t recordsOffset = -1;
    int64_t orderOffset = -1;
    int64_t endOffset = -1;
};

// Where one frame's bytes lie in the device and how they are stored; 64 bytes
// on the device.
struct FrameRecord
{
    int64_t offset = 0;
    int64_t length = 0;
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    int32_t storedWidth = 0;
    int32_t storedHeight = 0;
    int32_t encoding = 0; // 0 raw rows, 1 JPEG
    int32_t quality = 0;
    int32_t progressive = 0;
    int32_t optimize = 0;
};

// The frames of one photo series in one device (a buffer or a file): frame
// bytes appended from position 40, and on closing the record and order
// tables behind them with the header rewritten to point at them.
//
// Every operation locks the cache, so frame reads, appends, imports, copies,
// order changes, opening and closing may come from several threads at once:
// a reopen on a worker never shares the device with a screen still reading
// the previous series (the device keeps one read and write buffer, and a
// position, for all of them).
class ImageCache : public IImageCache
{
public:
    static constexpr int64_t HeaderSize = 40;
    static constexpr int64_t RecordSize = 64;
    // Sides of raw frames read back are bounded by this.
    static constexpr int MaxSide = 65535;

    // Called with (kind, fraction): kind 2 for imports, 3 for copies.
    using ProgressFn = std::function<void(int, float)>;

    explicit ImageCache(ProgressFn progress = {});
    ~ImageCache() override;
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    bool OpenInMemory();
    // Opens the file truncated; on failure the previous (closed) device stays.
    bool OpenFile(const QString& path);
    // Writes the index and closes the device; always true.
    bool Close();

    bool AppendRaw(const cv::Mat& frame, int maxSide);
    bool AppendJpeg(const cv::Mat& frame, int maxSide, int quality, bool progressive, bool optimize);

    bool GetImage(int displayIndex, cv::Mat& out) override;
    bool GetImageByOriginalIndex(int index, cv::Mat& out) override;
    bool GetFirst(cv::Mat& out) override;
    bool GetLast(cv::Mat& out) override;
    int64_t Count() override;
    // From the frame's record: no pixel is read.
    bool GetImageSize(int displayIndex, int& width, int& height) override;
    // Why the last frame read failed; empty after a read that succeeded.
    std::string LastError();

    static bool WriteIndex(QIODevice* device, int64_t base, const std::vector<FrameRecord>& records,
                           const std::vector<int32_t>& order);
    static bool ReadIndex(QIODevice* device, std::vector<FrameRecord>& records, std::vector<int32_t>& order);

    // Writes a self-contained copy of this cache at the target's position.
    bool CopyTo(QIODevice* target);
    // Fills a freshly opened cache with the source's frames; type 1 marks
    // them JPEG, anything else raw.
    bool ImportFrames(int type, const IFrameSource* source, const std::vector<int32_t>& order);

    std::vector<FrameEntry> DescribeFrames(const std::string& format, int kind) const;
    static std::vector<FrameEntry> DescribeFrames(const std::vector<FrameRecord>& records, int64_t base,
                                                  const std::string& format, int kind);
    static std::vector<FrameRecord> RecordsFromEntries(int kind, const std::vector<FrameEntry>& entries,
                                                       int sourceWidth, int sourceHeight);

    // The device when it is open and readable and the tables agree; else null.
    QIODevice* GetReadableDevice() const;
    int64_t DataStart() const;
    QByteArray ReadBytes(int64_t offset, int64_t n);

    // Copies: the tables may grow on another thread while the caller looks.
    std::vector<FrameRecord> Records() const;
    std::vector<int32_t> Order() const;
    void SetOrder(const std::vector<int32_t>& order);
    void RotateOrder(int k);
    void ReverseOrderKeepFirst();

private:
    bool WriteEmptyHeader();
    bool Append(const cv::Mat& stored, const QByteArray* encoded, const FrameRecord& shape);
    bool ReadRecord(const FrameRecord& record, cv::Mat& out);
    void Report(int kind, float fraction) const;

    std::unique_ptr<QIODevice> m_device;
    std::vector<FrameRecord> m_records;
    std::vector<int32_t> m_order;
    int64_t m_dataStart = -1;
    ProgressFn m_progress;
    std::string m_lastError;
    // Recursive: the public forms call one another (opening closes first).
    mutable std::recursive_mutex m_mutex;
};

} // namespace VexaImgProc
