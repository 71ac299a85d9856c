#pragma once

#include "imageprocessing/VexaImgProc/ImageCache.h"
#include "imageprocessing/VexaImgProc/engine/FilterProfileStore.h"
#include "imageprocessing/vimage/IImage.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <map>
#include <string>
#include <memory>
#include <vector>

class QIODevice;
class QTemporaryDir;

namespace VexaImgProc {

// The engine's three frame caches, indexed by this value.
enum CacheType : int
{
    PreviewImages = 0,      // in memory, raw, longer side at most 1024
    CompressedImages = 1,   // "c.cch" in the cache folder, JPEG, full size
    UncompressedImages = 2, // "u.cch" in the cache folder, raw, full size
};

// One typed value of the set's property map. Kinds: 0 and 2 two int32,
// 1 and 3 a 64-bit value, 4 two floats, 5 a double, 6 bytes, 7 a text.
struct CacheProperty
{
    int32_t kind = 6;
    int32_t first = 0;
    int32_t second = 0;
    int64_t value64 = 0;
    float floats[2] = {0.f, 0.f};
    double real = 0.0;
    QByteArray bytes;
    QString text;
};

// The frame caches of one photo series. Each frame is given once and stored
// three ways. The set also keeps the compressed cache's JPEG options, a
// property map ("Frames": first and last frame of the series), the frame list
// of the video loop detection and the filter profile store.
//
// Each cache locks itself, so a frame read on one thread and an append or a
// reopen on another never meet inside a cache; the set takes no lock of its
// own, so a reader may see one cache a frame ahead of another.
class ImageCacheSet
{
public:
    static constexpr int PreviewSizeLimit = 1024;

    // The engine is handed to the caches (progress) and the profile store.
    explicit ImageCacheSet(ImgProcLib* engine = nullptr);
    ~ImageCacheSet();
    ImageCacheSet(const ImageCacheSet&) = delete;
    ImageCacheSet& operator=(const ImageCacheSet&) = delete;

    // Null for a value that names no cache. The caches exist from the start
    // and stay closed until ReopenCaches.
    std::shared_ptr<IImageCache> GetCache(int type) const;
    std::shared_ptr<ImageCache> GetFrameCache(int type) const;
    // The display order of the preview cache.
    std::vector<int32_t> GetFramesOrder() const;

    // Stores the folder and creates it with its parents; a failure is not
    // reported. Until a folder is set the files go to a private temporary one.
    void SetCacheFolder(const QString& folder);
    QString CacheFolder() const { return m_folder; }
    // Starts an empty series: preview buffer fresh, both files truncated.
    bool ReopenCaches();
    void CloseAll();
    // Appends a frame of 8-bit pixels with 1, 3 or 4 channels (stored as
    // B, G, R) to the three caches in type order; false for any other matrix
    // or at the first failing cache (no rollback).
    bool AddFrame(const cv::Mat& frame);
    bool AddImage(const std::shared_ptr<vimage::IImage>& image);
    void SetJpegOptions(int quality, bool progressive, bool optimize);
    int JpegQuality() const { return m_jpegQuality; }

    void SetStartFrame(int k);
    void ReverseFrames();
    // False, changing nothing, unless every cache holds as many frames as the
    // list has entries.
    bool SetFramesOrder(const std::vector<int32_t>& order);

    bool ImportFrames(int type, const IFrameSource* source, const std::vector<int32_t>& order);
    bool CopyCacheTo(int type, QIODevice* target);
    // The first uncompressed frame's size; invalid when there is none.
    QSize GetFrameSize() const;
    // 1, 2 or 3 for the first frame's longer (cropped) side against the
    // thresholds; 1 when there is no frame.
    int GradeFirstFrame(int type, int t1, int t2, int t3, int t4) const;

    // Appends a frame to one cache only (JPEG in the compressed cache, raw
    // and unscaled in the others); false as for AddFrame.
    bool AddFrameTo(int type, const cv::Mat& frame);
    // The cache's display order; empty for an unknown cache.
    std::vector<int> DisplayOrder(int type) const;
    // Replaces one cache's display order; false (nothing changed) for an
    // unknown cache or an index that is not a frame record.
    bool SetDisplayOrder(int type, const std::vector<int>& order);

    // The property map.
    void SetProperty(const QString& key, int kind, int32_t first, int32_t second); // kinds 0, 2
    void SetProperty64(const QString& key, int kind, int64_t value);                // kinds 1, 3
    void SetPropertyFloats(const QString& key, float first, float second);         // kind 4
    void SetPropertyDouble(const QString& key, double value);                      // kind 5
    void SetPropertyBytes(const QString& key, const QByteArray& value);            // kind 6
    void SetPropertyText(const QString& key, const QString& value);                // kind 7
    // Creates a default entry (kind 6, empty) when the key is missing.
    CacheProperty& Property(const QString& key);
    const std::map<QString, CacheProperty>& Properties() const { return m_properties; }
    void ClearProperties() { m_properties.clear(); }
    bool WriteProperties(QIODevice* device) const;
    // Entries read before a damaged one stay in the map.
    bool ReadProperties(QIODevice* device);

    const std::vector<int32_t>& FrameList() const { return m_frameList; }
    void SetFrameList(const std::vector<int32_t>& frames) { m_frameList = frames; }

    FilterProfileStore& ProfileStore() { return m_profileStore; }

    static bool EncodeFrame(const cv::Mat& frame, const QByteArray& format, int quality, bool progressive,
                            bool optimize, QByteArray& out);
    static bool IsReadableDevice(QIODevice* device);
    static bool IsWritableDevice(QIODevice* device);

    // Editing-state loading (EditingState.cpp).
    // The processing parameters and brush strokes of a session; false when
    // either does not read (strokes already loaded stay loaded).
    bool LoadProcessingState(const std::string& parametersJson, const std::string& strokesJson);
    // Tells the editors that the engine's settings changed.
    void NotifySettingsLoaded();
    // Mask painter, colour settings and transform, one after the other.
    bool ReadState(QIODevice* device);
    bool WriteState(QIODevice* device) const;
    // The frame list: int64 count, then the int32 items (little-endian).
    bool WriteFrameList(QIODevice* device) const;
    bool ReadFrameList(QIODevice* device);
    bool WriteShift(QIODevice* device) const;
    bool ReadShift(QIODevice* device);
    // Replaces the series with an older photo stream's frames and settings.
    // Optional sections are absent at a negative position.
    bool ImportLegacyPhotoStream(QIODevice* device, int64_t mainPosition, int64_t strokesPosition,
                                 int64_t extraPosition, int64_t levelsPosition);

private:
    QString CacheFilePath(const char* name);

    ImgProcLib* m_engine;
    std::shared_ptr<ImageCache> m_caches[3];
    std::vector<int32_t> m_frameList;
    int m_jpegQuality = 100;
    bool m_jpegProgressive = false;
    bool m_jpegOptimize = false;
    std::map<QString, CacheProperty> m_properties;
    FilterProfileStore m_profileStore;
    QString m_folder;
    std::unique_ptr<QTemporaryDir> m_fallbackFolder;
};

} // namespace VexaImgProc
