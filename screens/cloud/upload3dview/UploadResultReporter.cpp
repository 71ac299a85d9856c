#include "screens/cloud/upload3dview/UploadResultReporter.h"

#include "Module/Cloud/Common/CloudUtils/CloudUtils.h"
#include "Module/Cloud/Common/Model3DView/UploadErrorSender.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/WebLinks/LinkMessages.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

namespace {

using namespace cloud::model3dview;

std::map<int, QString> Names(std::initializer_list<const char*> names)
{
    std::map<int, QString> map;
    int code = 0;
    for (const char* name : names)
        map[code++] = QLatin1String(name);
    return map;
}

QString NameIn(const std::map<int, QString>& names, int code)
{
    const auto found = names.find(code);
    return found != names.end() ? found->second : QString();
}

// A request the cloud never answered: its text is the network's own
// ("Connection refused"), in no edition's language.
bool IsUnanswered(const orbqApi::OrbError& error)
{
    return error.Code() == 0 && error.Kind() == 0 && !orbqApi::IsTlsInitFailure(error.Message());
}

void ShowBox(const QString& title, const QString& text)
{
    VexaMessageBox box(title, text);
    ExecMessageBox(&box);
}

} // namespace

UploadResultReporter::UploadResultReporter()
    : m_overall(Names({"ok", "invalidInputs", "pollingFailed", "preparingFailed", "packingFailed", "uploadingFailed",
                       "checkingFailed"})),
      m_polling(Names({"ok", "invalidInputs", "invalidArrays", "invalidImage", "userCanceled", "userTokenProblem"})),
      m_preparing(Names({"ok", "invalidInputs", "previewGeneratorFailed", "preparingFailed"})),
      m_packing(Names({"ok", "invalidInputs", "packingFailed"})),
      m_uploading(Names({"ok", "invalidInputs", "cantGetCDNLinks", "invalidLinksData", "uploadingFailed"})),
      m_checking(Names({"ok", "invalidInputs", "pending", "processing", "uploaded", "failed", "unknown"}))
{
}

void UploadResultReporter::Report(const GeneratorResult& result)
{
    if (result.code != int(GeneratorCode::ok)) {
        ReportFailure(result);
        return;
    }
    cloud::CloudUtils::CollectUploadStatistics(result.user, QString::fromUtf8(result.modelId));
    // The new model is stored; a replacement that stopped short is told
    // before its link.
    const QString stoppedShort = cloud::ReplacementFailureText(result.replacementResult, result.replacement.sku);
    if (!stoppedShort.isEmpty())
        ShowBox(QString(), stoppedShort);
    ShowModelLinkMessage(QString::fromUtf8(result.modelLink), QString());
    LogHub::Log(QStringLiteral("Uploading completed successfully"), false);
}

QString UploadResultReporter::FailureText(const GeneratorResult& result) const
{
    QString text = QStringLiteral("Uploading has not finished\n");
    text += QStringLiteral("Overall status: %1\n").arg(NameIn(m_overall, result.code));
    text += QStringLiteral("Polling status: %1\n").arg(NameIn(m_polling, result.pollingCode));
    text += QStringLiteral("Preparing status: %1\n").arg(NameIn(m_preparing, result.preparingCode));
    text += QStringLiteral("Packing status: %1\n").arg(NameIn(m_packing, result.packingCode));
    text += QStringLiteral("Upload status: %1\n").arg(NameIn(m_uploading, result.uploadingCode));
    text += QStringLiteral("Checking status: %1\n").arg(NameIn(m_checking, result.checkingCode));
    text += QStringLiteral("Model link: %1\n").arg(QString::fromUtf8(result.modelLink));
    text += QStringLiteral("Error string: %1\n").arg(result.error.ToString());
    text += QStringLiteral("Error Human Desc: %1\n").arg(result.error.GetUserMessage());
    return text;
}

void UploadResultReporter::ReportFailure(const GeneratorResult& result)
{
    LogHub::Log(FailureText(result), false);
    ShowFailureMessage(result);
    if (result.pollingCode != PollingUserCanceled)
        UploadErrorSender::Send(result);
}

void UploadResultReporter::ShowFailureMessage(const GeneratorResult& result) const
{
    // The operator left the dialog, or has already been told about the token.
    if (result.pollingCode == PollingUserCanceled || result.pollingCode == PollingUserTokenProblem)
        return;
    QString text;
    // A plane too small for AR is a boundary the operator must fix as well.
    if (result.pollingCode == PollingARInvalidBoundary || result.pollingCode == PollingARInvalidPlaneSize) {
        text = TranslatorMessage::Tr(QStringLiteral("#ARInvalidBoundary"));
    } else if (result.uploadingCode == UploadingInvalidLinksData) {
        text = TranslatorMessage::Tr(QStringLiteral("#InvalidLinksData"));
    } else if (result.uploadingCode == UploadingUserCanceled || result.code == int(GeneratorCode::canceled)) {
        text = TranslatorStatus::Tr(QStringLiteral("Upload canceled by user"));
    } else if (result.code == int(GeneratorCode::uploadingFailed)) {
        // An upload that broke off says so first; a cloud that never
        // answered is told in the studio's words, not the network's.
        const QString reason = IsUnanswered(result.error) ? TranslatorMessage::Tr(QStringLiteral("#ConnectionProblem"))
                                                          : result.error.GetUserMessage();
        text = TranslatorStatus::Tr(QStringLiteral("#UploadingFailed")) + QStringLiteral("\n") + reason;
    } else {
        // The cloud's own text is shown as it stands, never as rich text.
        text = result.error.GetUserMessage();
    }
    // Nothing was stored whole: the model the upload was to replace stays.
    if (result.replacement.IsWanted())
        text += QStringLiteral("\n") + cloud::ReplacedModelKeptText(result.replacement.sku);
    ShowBox(QString(), text);
    // The check could not follow (or was cancelled for) a model whose every
    // file is stored: the operator is told where it is, not left to think it
    // lost.
    if ((result.code == int(GeneratorCode::checkingFailed) || result.code == int(GeneratorCode::canceled)) &&
        !result.modelLink.isEmpty())
        ShowModelLinkMessage(QString::fromUtf8(result.modelLink), QString());
}
