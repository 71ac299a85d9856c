#include "Sources/Utils/WebLinks/LinkMessages.h"

#include "Sources/Utils/WebLinks/LinkMarkup.h"

#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <mutex>

const char* const kDcmDownloadPageSetting = "VexaSettings/General/RealSenseDCMDownloadPage";
const char* const kDefaultDcmDownloadPage =
    "https://www.intel.com/content/www/us/en/search.html?ws=text#q=RealSense%20Depth%20Camera%20Manager";

namespace {

// A catalogue text with its %1 filled; a text without %1 (a key with no
// entry) stays as it is instead of drawing Qt's missing-argument warning.
QString FillFirst(const QString& translated, const QString& value)
{
    return translated.contains(QLatin1String("%1")) ? translated.arg(value) : translated;
}

} // namespace

QString ModelLinkMessageText(const QString& link, const QString& text)
{
    // No page known (the cloud named no owner): the model is uploaded all
    // the same, and the sentence says so without a link.
    if (link.isEmpty() && text.isEmpty())
        return LinkMarkup::Escape(TranslatorMessage::Tr(QStringLiteral("#YourModelNoLink")));
    const QString label = text.isEmpty()
                              ? FillFirst(TranslatorMessage::Tr(QStringLiteral("#YourModelLink")),
                                          LinkMarkup::Escape(link))
                              : LinkMarkup::Escape(text);
    return LinkMarkup::ModelLink(link, label);
}

void ShowModelLinkMessage(const QString& link, const QString& text)
{
    operatorprompt::MessagePrompt prompt;
    prompt.text = ModelLinkMessageText(link, text);
    prompt.linkMarkup = true;
    operatorprompt::Ask(prompt);
}

QString DcmDownloadPage()
{
    SettingsStore* store = SettingsStore::Instance();
    QString page;
    {
        std::lock_guard<std::recursive_mutex> lock(store->TreeMutex());
        page = store->FindNode(QString::fromLatin1(kDcmDownloadPageSetting)).GetString().trimmed();
    }
    return page.isEmpty() ? QString::fromLatin1(kDefaultDcmDownloadPage) : page;
}

QString CameraNotFoundMessage(const QString& downloadPage)
{
    return FillFirst(TranslatorMessage::Tr(QStringLiteral("#CantFindCamera")),
                     LinkMarkup::DownloadPage(downloadPage));
}

void ReportCameraNotFound()
{
    LogTranslatedError(CameraNotFoundMessage(DcmDownloadPage()));
}
