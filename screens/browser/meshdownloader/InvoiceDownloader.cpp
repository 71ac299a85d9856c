/*
 * Asks where to save a PDF and fetches it there, with the base class running the download between
 * Start and DoDownload.
 */
#include "screens/browser/meshdownloader/InvoiceDownloader.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/FileDialogs/WinFilter.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

InvoiceDownloader::InvoiceDownloader() = default;
InvoiceDownloader::~InvoiceDownloader() = default;

QString InvoiceDownloader::GetFileSuffix() const
{
    return QStringLiteral(".pdf");
}

std::unique_ptr<IFileFilter> InvoiceDownloader::MakeDialogFilter() const
{
    std::unique_ptr<IFileFilter> filter = WinFilter::Create();
    filter->AddFilter(TranslatorMessage::Tr(QStringLiteral("Adobe PDF Files")), {QStringLiteral("pdf")});
    return filter;
}

bool InvoiceDownloader::Start(QWidget* parent, const QString& url, const QString& name)
{
    // "A-17" becomes "A-17.pdf"; an empty name stays empty, so the dialog isn't offered a bare
    // suffix.
    const QString fileName = name.isEmpty() ? QString() : name + GetFileSuffix();
    const QString path = AskSavePath(parent, TranslatorMessage::Tr(QStringLiteral("#ChooseInvoicePath")),
                                     DataPaths::Join(DataPaths::DocumentsRoot(), fileName));
    // Leaving before Download means a cancelled dialog creates no folder and shows no plate.
    if (path.isEmpty())
        return false;
    return Download(url, path);
}

bool InvoiceDownloader::DoDownload(const QString& url, const QString& path)
{
    Outcome outcome;
    if (Fetch(url, path, outcome))
        return true;
    // Runs inside Download, so the message box comes up before the plate is hidden.
    ReportFailure(outcome);
    return false;
}
