#pragma once

#include "Sources/Device/Canon/Sdk/IEds.h"

#include <QString>

#include <array>
#include <cstdint>
#include <shared_mutex>
#include <string>
#include <vector>

namespace canon {

// The property cache of one camera: the last values and description records
// the camera reported, its identity texts, the last downloaded file and the
// bytes of the last live-view image and in-memory picture. One reader/writer
// lock guards everything; readers get copies, so no record is seen half
// written. The model makes no camera calls.
class CameraModel
{
public:
    static constexpr size_t kFocusInfoSize = sdk::kFocusInfoSize;
    using FocusInfo = std::array<uint8_t, kFocusInfoSize>;
    struct ZoomRect
    {
        int32_t x = 0, y = 0, width = 0, height = 0;
    };
    struct ZoomPosition
    {
        int32_t x = 0, y = 0;
    };

    // eds serves camera; the model does not release the camera.
    CameraModel(sdk::IEds& eds, sdk::EdsRef camera);
    virtual ~CameraModel();
    CameraModel(const CameraModel&) = delete;
    CameraModel& operator=(const CameraModel&) = delete;

    sdk::IEds& Eds() const { return m_eds; }
    sdk::EdsRef Camera() const { return m_camera; }

    // Whether id is one of the cached values / described properties.
    static bool IsCachedValue(uint32_t id);
    static bool IsDescribed(uint32_t id);

    // 0 for an id that is not cached.
    int32_t Value(uint32_t id) const;
    // False (nothing stored) for an id that is not cached.
    bool SetValue(uint32_t id, int32_t value);

    // An all-zero record for an id without one. Stored counts are clamped
    // to 0..128.
    sdk::EdsPropertyDesc Desc(uint32_t id) const;
    bool SetDesc(uint32_t id, const sdk::EdsPropertyDesc& desc);

    std::string BodyId() const;
    void SetBodyId(const std::string& text);
    std::string ProductName() const;
    void SetProductName(const std::string& text);
    // The last downloaded file; setting the empty text clears it.
    QString DownloadedFile() const;
    void SetDownloadedFile(const QString& path);

    ZoomPosition LiveViewZoomPosition() const;
    ZoomRect LiveViewZoomRect() const;
    void SetLiveViewZoom(const ZoomPosition& position, const ZoomRect& rect);

    FocusInfo Focus() const;
    void SetFocus(const FocusInfo& info);

    std::vector<uint8_t> LiveViewBuffer() const;
    void SetLiveViewBuffer(const uint8_t* bytes, size_t size);
    std::vector<uint8_t> PictureBuffer() const;
    void SetPictureBuffer(const uint8_t* bytes, size_t size);
    void ClearBuffers();

private:
    static constexpr size_t kCachedCount = 13;
    static constexpr size_t kDescribedCount = 9;
    static int CachedIndex(uint32_t id);
    static int DescribedIndex(uint32_t id);

    sdk::IEds& m_eds;
    const sdk::EdsRef m_camera;
    std::string m_bodyId;
    std::string m_productName;
    QString m_downloadedFile;
    std::array<int32_t, kCachedCount> m_values{};
    ZoomPosition m_zoomPosition;
    ZoomRect m_zoomRect;
    FocusInfo m_focus{};
    std::array<sdk::EdsPropertyDesc, kDescribedCount> m_descs{};
    std::vector<uint8_t> m_liveView;
    std::vector<uint8_t> m_picture;
    mutable std::shared_timed_mutex m_lock;
};

// The model of cameras whose device sub-type is 0.
class CameraModelLegacy : public CameraModel
{
public:
    using CameraModel::CameraModel;
    virtual bool IsLegacy() const { return true; }
};

} // namespace canon
