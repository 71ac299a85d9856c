/*
 * Turns a decoded frame into an image in three steps: check the frame's kind and planes, write the
 * pixels into a new image, then resize it when the display size differs from the stored size.
 * Planar kinds take their colours from the table and their grey from the luma plane; packed kinds
 * are reordered, greyed or answered with a black image. A refused frame gives an empty pointer.
 * The table and description are fixed at construction, so conversions share them without a lock.
 */
#include "video/converter/VideoFrameConverter.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageBufferView.h"
#include "imageprocessing/vimageactions/CvActionMakers.h"
#include "video/converter/FrameLayouts.h"
#include "video/converter/TableHugePages.h"
#include "video/engine/IVideoFrame.h"
#include "video/engine/IVideoInfo.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstring>
#include <exception>
#include <utility>
#include <vector>

namespace vvideo {

namespace {

using vimage::PixelFormat;

// YuvAlpha and Unknown are left out: both need a converter first, so ConvertYuv and ConvertYuva
// answer them with an empty pointer.
bool IsYuvKind(int kind)
{
    switch (kind) {
    case FrameFormatKind::Yuv420:
    case FrameFormatKind::Yuv422:
    case FrameFormatKind::Yuv444:
    case FrameFormatKind::Yuva420:
    case FrameFormatKind::Nv12:
    case FrameFormatKind::Nv21: return true;
    default: return false;
    }
}

// A recognised layout the conversion does not fill: a black image.
bool IsPackedKind(int kind)
{
    return kind == FrameFormatKind::Rgb24 || kind == FrameFormatKind::Argb;
}

// ConvertYuv and ConvertYuva return this image untouched as their black picture, so they rely on
// new pixels being zero.
std::shared_ptr<vimage::IImage> NewImage(const IVideoFrame& frame, PixelFormat format)
{
    return vimage::opencv::CreateImage(frame.GetWidth(), frame.GetHeight(), format);
}

// Grey of a packed frame through OpenCV's RGB-to-grey weights.
std::shared_ptr<vimage::IImage> GrayOfPacked(const IVideoFrame& frame)
{
    const int kind = frame.GetFormatKind();
    cv::Mat rgb;
    // The headers only read the frame's bytes.
    uint8_t* bytes = const_cast<uint8_t*>(frame.GetPlaneData(0));
    if (kind == FrameFormatKind::Rgb24) {
        // The line size is the row step, so padding is skipped: at width 10 and line size 32, 30
        // bytes of each row are pixels.
        rgb = cv::Mat(frame.GetHeight(), frame.GetWidth(), CV_8UC3, bytes, size_t(frame.GetLineSize(0)));
    } else {
        const cv::Mat argb(frame.GetHeight(), frame.GetWidth(), CV_8UC4, bytes, size_t(frame.GetLineSize(0)));
        std::vector<cv::Mat> planes;
        cv::split(argb, planes);
        // Plane 0 is alpha and is dropped; 1, 2 and 3 are red, green and blue, the order
        // COLOR_RGB2GRAY expects.
        cv::merge(std::vector<cv::Mat>{planes[1], planes[2], planes[3]}, rgb);
    }
    cv::Mat gray;
    // The result gets a buffer of its own, so the image does not depend on the frame's bytes.
    cv::cvtColor(rgb, gray, cv::COLOR_RGB2GRAY);
    return vimage::opencv::MakeImage(gray);
}

// An image whose every byte the caller writes: a zero fill first would be a
// whole extra pass over the frame.
std::shared_ptr<vimage::IImage> UnfilledImage(const IVideoFrame& frame, int type)
{
    try {
        return vimage::opencv::MakeImage(cv::Mat(frame.GetHeight(), frame.GetWidth(), type));
    } catch (const std::exception&) {
        // The matrix library's out-of-memory error, or std::bad_alloc.
        return {};
    }
}

} // namespace

VideoFrameConverter::VideoFrameConverter(std::vector<uint8_t> table, SharedVideoInfo info)
    : m_table(std::move(table))
    , m_info(std::move(info))
{
    // Must follow the move into m_table, whose buffer then keeps this address for the converter's
    // whole life.
    tablepages::MoveToLargePages(m_table.data(), m_table.size());
}

VideoFrameConverter::~VideoFrameConverter()
{
    // Runs before m_table is destroyed, so the address still belongs to a live buffer.
    tablepages::Forget(m_table.data());
}

std::shared_ptr<vimage::IImage> VideoFrameConverter::FitToDisplay(std::shared_ptr<vimage::IImage> image) const
{
    // An empty image passes straight through, so callers may hand over a failed allocation
    // unchecked.
    if (!image || !m_info || !m_info->HasNonSquarePixels())
        return image;
    const vimage::ImageSize display{m_info->GetDisplayWidth(), m_info->GetDisplayHeight()};
    // A description with no display size also counts as non-square (720 against 0); the image then
    // keeps its stored size.
    if (display.width <= 0 || display.height <= 0)
        return image;
    return vimage::opencv::CreateResizeToSizeAction(display)->Apply(image.get());
}

std::shared_ptr<vimage::IImage> VideoFrameConverter::ConvertRgb24(const SharedVideoFrame& frame) const
{
    // The null test must stay first, because the later tests dereference the frame.
    if (!frame || frame->GetFormatKind() != FrameFormatKind::Rgb24
        || !layouts::HasPlanesFor(*frame, FrameFormatKind::Rgb24))
        return {};
    std::shared_ptr<vimage::IImage> image = NewImage(*frame, PixelFormat::BGR);
    if (!image)
        return {};
    {
        // The inner scope ends the view before the image is handed on for resizing.
        vimage::ImageBufferView view(image);
        layouts::SwapRgb24(*frame, view.data);
    }
    return FitToDisplay(std::move(image));
}

std::shared_ptr<vimage::IImage> VideoFrameConverter::ConvertArgb(const SharedVideoFrame& frame) const
{
    if (!frame || frame->GetFormatKind() != FrameFormatKind::Argb || !layouts::HasPlanesFor(*frame, FrameFormatKind::Argb))
        return {};
    std::shared_ptr<vimage::IImage> image = NewImage(*frame, PixelFormat::BGRA);
    if (!image)
        return {};
    {
        vimage::ImageBufferView view(image);
        // Alpha, red, green, blue (255, 10, 20, 30) becomes blue, green, red, alpha (30, 20, 10,
        // 255).
        layouts::ReverseArgb(*frame, view.data);
    }
    return FitToDisplay(std::move(image));
}

std::shared_ptr<vimage::IImage> VideoFrameConverter::ConvertYuv(const SharedVideoFrame& frame) const
{
    if (!frame)
        return {};
    const int kind = frame->GetFormatKind();
    // Tested before the plane check, so a packed frame needs only a positive size to get its black
    // image.
    if (IsPackedKind(kind) && frame->GetWidth() > 0 && frame->GetHeight() > 0)
        return FitToDisplay(NewImage(*frame, PixelFormat::BGR));
    if (!IsYuvKind(kind) || !layouts::HasPlanesFor(*frame, kind))
        return {};
    std::shared_ptr<vimage::IImage> image = UnfilledImage(*frame, CV_8UC3);
    if (!image)
        return {};
    {
        vimage::ImageBufferView view(image);
        // The flags belong to the three-channel target; ConvertYuva passes the opposite pair with
        // its four-channel one. Change image type and flags together.
        layouts::LookUpYuv(*frame, m_table.data(), view.data, false, true);
    }
    return FitToDisplay(std::move(image));
}

std::shared_ptr<vimage::IImage> VideoFrameConverter::ConvertYuva(const SharedVideoFrame& frame) const
{
    if (!frame)
        return {};
    const int kind = frame->GetFormatKind();
    if (kind != FrameFormatKind::Yuva420) {
        // Callers send only 4:2:0 with alpha here; other recognised layouts
        // give a black image of the frame's size.
        if ((IsYuvKind(kind) || IsPackedKind(kind)) && frame->GetWidth() > 0 && frame->GetHeight() > 0)
            return FitToDisplay(NewImage(*frame, PixelFormat::BGRA));
        return {};
    }
    if (!layouts::HasPlanesFor(*frame, kind))
        return {};
    std::shared_ptr<vimage::IImage> image = UnfilledImage(*frame, CV_8UC4);
    if (!image)
        return {};
    {
        vimage::ImageBufferView view(image);
        layouts::LookUpYuv(*frame, m_table.data(), view.data, true, false);
    }
    return FitToDisplay(std::move(image));
}

std::shared_ptr<vimage::IImage> VideoFrameConverter::ConvertGray(const SharedVideoFrame& frame) const
{
    if (!frame)
        return {};
    const int kind = frame->GetFormatKind();
    // Unlike in ConvertYuv, the plane check comes first, so a packed frame lacking its planes
    // gives an empty pointer, not a black image.
    if (!layouts::HasPlanesFor(*frame, kind))
        return {};
    if (IsPackedKind(kind))
        return FitToDisplay(GrayOfPacked(*frame));
    std::shared_ptr<vimage::IImage> image = NewImage(*frame, PixelFormat::Gray);
    if (!image)
        return {};
    {
        vimage::ImageBufferView view(image);
        const int width = frame->GetWidth();
        // Rows are copied singly because the frame's may be padded while the image's lie width
        // bytes apart: at width 6 and line size 8, row 2 goes from byte 16 to byte 12. Widening to
        // ptrdiff_t keeps large offsets from overflowing int.
        for (int row = 0; row < frame->GetHeight(); ++row)
            std::memcpy(view.data + ptrdiff_t(row) * width,
                        frame->GetPlaneData(0) + ptrdiff_t(row) * frame->GetLineSize(0), size_t(width));
    }
    return FitToDisplay(std::move(image));
}

SharedVideoFrameConverter CreateFrameConverter(SharedVideoInfo info, std::vector<uint8_t>&& table)
{
    // Every 8-bit triple must find its cell: the last starts at 16777215 x 3 and ends on the
    // table's final byte. A refused table is not moved from, so the caller still has it.
    if (table.size() != kFrameTableBytes)
        return {};
    return std::make_shared<VideoFrameConverter>(std::move(table), std::move(info));
}

} // namespace vvideo
