#pragma once

#include "Module/Cloud/Common/CloudUtils/UploadDialogOptions.h"

#include <QImage>
#include <QString>

// The upload dialog's state: its record, the background picture and the
// reference of the uploaded background. GUI thread.
class UploadDialogInteractor
{
public:
    UploadDialogOptions GetOptions() const { return m_options; }
    void SetOptions(const UploadDialogOptions& options) { m_options = options; }

    // The record forgets its background picture at once, whatever the
    // dialog's outcome.
    void ClearBackground();
    void SetBackgroundRef(const QString& ref) { m_backgroundRef = ref; }
    QString BackgroundRef() const { return m_backgroundRef; }

    bool HasImage() const { return !m_image.isNull(); }
    QImage Image() const { return m_image; }
    void SetImage(const QImage& image) { m_image = image; }

    // A picture from the web; a null one for any other reference, a failed
    // download, undecodable data or a picture above the size limit.
    static QImage DownloadImage(const QString& url);
    static QString BackgroundOpenFilter();

private:
    QImage m_image;
    UploadDialogOptions m_options;
    QString m_backgroundRef;
};
