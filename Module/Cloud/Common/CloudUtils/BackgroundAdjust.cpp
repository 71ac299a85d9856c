#include "Module/Cloud/Common/CloudUtils/CloudUtils.h"

#include "Module/Filtering/View3DHelpers/ProcessingProfileJson.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/CvImage.h"

#include <QColor>

#include <vector>

namespace cloud {

QByteArray AdjustBackgroundColor(const QByteArray& colorText)
{
    const QColor color(QString::fromUtf8(colorText));
    if (!color.isValid())
        return colorText;
    const std::shared_ptr<VexaImgProc::ImgProcLib> engine = VexaImgProc::GetImgProcLib();
    if (!engine)
        return colorText;
    const std::shared_ptr<vimage::IImageAction> filter = CreateColorFilterAction(*engine);
    const std::shared_ptr<vimage::IImage> pixel = vimage::opencv::CreateImage(1, 1, vimage::PixelFormat::BGRA);
    if (!filter || !pixel)
        return colorText;
    const uint8_t bgra[4] = {static_cast<uint8_t>(color.blue()), static_cast<uint8_t>(color.green()),
                             static_cast<uint8_t>(color.red()), 255};
    pixel->SetData(bgra, sizeof(bgra));
    const std::shared_ptr<vimage::IImage> processed = filter->Apply(pixel.get());
    if (!processed || processed->DataSize() < 3)
        return colorText;
    std::vector<uint8_t> bytes;
    processed->GetData(bytes); // blue, green, red
    if (bytes.size() < 3)
        return colorText;
    return QColor(bytes[2], bytes[1], bytes[0]).name().toUpper().toUtf8();
}

} // namespace cloud
