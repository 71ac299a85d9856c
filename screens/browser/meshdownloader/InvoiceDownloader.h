#pragma once

#include "screens/browser/meshdownloader/FileDownloaderBase.h"

// Saves a payment's invoice document: asks for a PDF file and downloads
// into it.
class InvoiceDownloader : public FileDownloaderBase
{
    Q_OBJECT
public:
    InvoiceDownloader();
    ~InvoiceDownloader() override;

    // Proposes name + ".pdf" (nothing for an empty name) in the documents
    // folder, asks where to save, downloads there; false when cancelled or
    // failed (a failure was shown).
    bool Start(QWidget* parent, const QString& url, const QString& name) override;

protected:
    bool DoDownload(const QString& url, const QString& path) override;
    QString GetFileSuffix() const override;
    std::unique_ptr<IFileFilter> MakeDialogFilter() const override;
};
