/*
 * Finds the colour that a 3D View background takes on in a JPEG by encoding a single pixel of it
 * and reading the decoded pixel back. The encoder takes its quality and flags from the current 3D
 * View settings, so the same input can give another result once these change.
 */
#include "Module/Cloud/Common/CloudUtils/CloudUtils.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagecodecs/LibJpegEncoder.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/vstreams/QtStreams.h"

#include <QColor>

namespace cloud {
namespace CloudUtils {

QByteArray GetJpegBackgroundColor(const QByteArray& colorText)
{
    const QColor color(QString::fromUtf8(colorText));
    if (!color.isValid())
        return colorText;
    const std::shared_ptr<vimage::IImage> pixel = vimage::opencv::CreateImage(1, 1, vimage::PixelFormat::BGRA);
    if (!pixel)
        return colorText;
    // The order follows the BGRA format: #FF8000 goes in as 0, 128, 255, 255. The alpha is fixed,
    // so any transparency in the text is dropped.
    const uint8_t bgra[4] = {static_cast<uint8_t>(color.blue()), static_cast<uint8_t>(color.green()),
                             static_cast<uint8_t>(color.red()), 255};
    pixel->SetData(bgra, sizeof(bgra));

    // The settings with which the preparing step encodes the 3D View pages.
    const Image3DViewParams& view = Settings::Image3DView();
    const std::shared_ptr<vimage::IImageEncoder> encoder =
        vimage::libjpeg::CreateJpegEncoder(view.UploadQuality, view.UploadOptimize > 0, view.UploadProgressive > 0);
    const std::shared_ptr<vimage::IImageDecoder> decoder = vimage::CreateDecoder("jpg");
    if (!encoder || !decoder)
        return colorText;
    const std::shared_ptr<vstreams::IStream> stream = vstreams::MakeMemoryStream();
    if (!stream || !stream->Open())
        return colorText;
    const size_t written = encoder->Encode(*pixel, stream);
    // The decoder reads from the stream that was just written, so it has to be rewound first.
    if (written == 0 || stream->Seek(0) < 0)
        return colorText;
    const std::shared_ptr<vimage::IImage> decoded = decoder->Decode(stream, written);
    // Three bytes are read below by index, so a smaller buffer has to be turned away here.
    if (!decoded || decoded->DataSize() < 3)
        return colorText;
    std::vector<uint8_t> bytes;
    decoded->GetData(bytes); // blue, green, red
    return QColor(bytes[2], bytes[1], bytes[0]).name().toUpper().toUtf8();
}

} // namespace CloudUtils
} // namespace cloud
