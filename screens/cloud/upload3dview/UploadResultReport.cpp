#include "screens/cloud/upload3dview/UploadResultReport.h"

#include "Module/Cloud/Common/Model3DView/UploadErrorSender.h"
#include "Module/Cloud/Common/Model3DView/UploadResultNames.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

namespace {

using namespace cloud::model3dview;

QString NameIn(const std::map<int, QString>& names, int code)
{
    const auto found = names.find(code);
    return found != names.end() ? found->second : QStringLiteral("unknown");
}

bool IsUserCancel(const GeneratorResult& result)
{
    return result.code == int(GeneratorCode::canceled) || result.pollingCode == PollingUserCanceled
           || result.uploadingCode == UploadingUserCanceled;
}

} // namespace

QString UploadResultMessage(const GeneratorResult& result)
{
    if (result.code == int(GeneratorCode::ok)) {
        const QString link = QString::fromUtf8(result.modelLink);
        const QString text = TranslatorMessage::Tr(QStringLiteral("#YourModelLink"));
        // Without a catalogue entry the key has no place for the link.
        return text.contains(QLatin1String("%1")) ? text.arg(link) : text + QLatin1Char(' ') + link;
    }
    if (result.pollingCode == PollingARInvalidBoundary || result.pollingCode == PollingARInvalidPlaneSize)
        return TranslatorMessage::Tr(QStringLiteral("#ARInvalidBoundary"));
    if (result.uploadingCode == UploadingInvalidLinksData)
        return TranslatorMessage::Tr(QStringLiteral("#InvalidLinksData"));
    if (IsUserCancel(result))
        return TranslatorMessage::Tr(QStringLiteral("Upload canceled by user"));
    const QString described = result.error.GetUserMessage();
    return described.isEmpty() ? NameIn({}, result.code) : described;
}

QString ReportUploadResult(const GeneratorResult& result, const UploadStatusNames& names)
{
    const QString text = UploadResultMessage(result);
    if (result.code == int(GeneratorCode::ok)) {
        LogHub::Log(QStringLiteral("Uploading completed successfully"), false);
    } else {
        LogHub::Log(QStringLiteral("Uploading has not finished: overall %1, polling %2, preparing %3, packing %4, "
                                   "upload %5, checking %6, link \"%7\", error \"%8\"")
                        .arg(NameIn(names.pipeline, result.code), PollingCodeName(result.pollingCode),
                             NameIn(names.preparing, result.preparingCode), PackingCodeName(result.packingCode),
                             NameIn(names.uploading, result.uploadingCode),
                             NameIn(names.modelStatus, result.checkingCode), QString::fromUtf8(result.modelLink),
                             result.error.ToString()),
                    false);
        if (!IsUserCancel(result))
            UploadErrorSender::Send(result);
    }
    // Texts from the cloud are shown as they are, never as rich text; the
    // box does so for any text that is not a "#" key.
    VexaMessageBox box(text);
    ExecMessageBox(&box);
    return text;
}
