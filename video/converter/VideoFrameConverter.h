#pragma once

#include "video/engine/IVideoFrameConverter.h"

#include <cstdint>
#include <vector>

namespace vvideo {

// Bytes of a Y'CbCr-to-sRGB table: 256 x 256 x 256 cells of three bytes.
constexpr uint64_t kFrameTableBytes = uint64_t(256) * 256 * 256 * 3;

// The converter of one video. Holds the table it was given (never copied)
// and the video's description, which, when set and its pixels are not
// square, makes every image come out at the display size.
class VideoFrameConverter : public IVideoFrameConverter
{
public:
    VideoFrameConverter(std::vector<uint8_t> table, SharedVideoInfo info);
    ~VideoFrameConverter() override;

    std::shared_ptr<vimage::IImage> ConvertRgb24(const SharedVideoFrame& frame) const override;
    std::shared_ptr<vimage::IImage> ConvertArgb(const SharedVideoFrame& frame) const override;
    std::shared_ptr<vimage::IImage> ConvertYuv(const SharedVideoFrame& frame) const override;
    std::shared_ptr<vimage::IImage> ConvertYuva(const SharedVideoFrame& frame) const override;
    std::shared_ptr<vimage::IImage> ConvertGray(const SharedVideoFrame& frame) const override;
    uint64_t GetLutSize() const override { return m_table.size(); }
    const uint8_t* GetLutData() const override { return m_table.data(); }

private:
    std::shared_ptr<vimage::IImage> FitToDisplay(std::shared_ptr<vimage::IImage> image) const;

    const std::vector<uint8_t> m_table;
    const SharedVideoInfo m_info;
};

// Empty unless the table is exactly kFrameTableBytes long; the table is
// moved in. The description may be empty.
SharedVideoFrameConverter CreateFrameConverter(SharedVideoInfo info, std::vector<uint8_t>&& table);

} // namespace vvideo
