/*
 * Clears the background state and fetches pictures for the preview, reporting each failure as a
 * null image so that callers need a single check.
 */
#include "screens/cloud/upload/UploadDialogInteractor.h"

#include "Module/Cloud/Common/DownloadService.h"
#include "Sources/Utils/WebLinks/LinkMarkup.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// A larger picture would take gigabytes to decode for a preview of a few
// hundred pixels.
constexpr int kMaxSide = 8192;

} // namespace

void UploadDialogInteractor::ClearBackground()
{
    m_backgroundRef.clear();
    m_options.backgroundImage.clear();
    m_image = QImage();
}

QImage UploadDialogInteractor::DownloadImage(const QString& url)
{
    if (!LinkMarkup::IsWebLink(url))
        return QImage();
    QByteArray data;
    DownloadService service;
    if (!service.DownloadToBuffer(url, data) || data.isEmpty())
        return QImage();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // QImageReader can take the size from the picture's header, so an oversized one is refused
    // before its pixels are decoded. A format that reports no size is refused as well.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide)
        return QImage();
    return reader.read();
}

QString UploadDialogInteractor::BackgroundOpenFilter()
{
    return QStringLiteral("Images (*.jpg *.png)|*.jpg;*.png");
}
