#include "Module/Cloud/Common/Model3DView/UploadResultNames.h"

#include <initializer_list>
#include <utility>

namespace cloud {
namespace model3dview {

namespace {

using NameTable = std::initializer_list<std::pair<int, const char*>>;

QString Look(NameTable table, int code)
{
    for (const auto& entry : table)
        if (entry.first == code)
            return QString::fromLatin1(entry.second);
    return QStringLiteral("unknown");
}

} // namespace

QString GeneratorCodeName(int code)
{
    return Look({{0, "ok"}, {1, "invalidInputs"}, {2, "pollingFailed"}, {3, "preparingFailed"}, {4, "packingFailed"},
                 {5, "uploadingFailed"}, {6, "checkingFailed"}, {7, "canceled"}},
                code);
}

QString PollingCodeName(int code)
{
    return Look({{0, "ok"}, {1, "invalidInputs"}, {2, "invalidArrays"}, {3, "invalidImage"}, {4, "userCanceled"},
                 {5, "userTokenProblem"}, {7, "arInvalidBoundary"}, {8, "arInvalidPlaneSize"}},
                code);
}

QString PreparingCodeName(int code)
{
    return Look({{0, "ok"}, {1, "invalidInputs"}, {2, "previewGeneratorFailed"}, {3, "preparingFailed"}}, code);
}

QString PackingCodeName(int code)
{
    return Look({{0, "ok"}, {1, "invalidInputs"}, {2, "packingFailed"}}, code);
}

QString UploadingCodeName(int code)
{
    return Look({{0, "ok"}, {1, "invalidInputs"}, {2, "cantGetCDNLinks"}, {3, "invalidLinksData"},
                 {4, "uploadingFailed"}, {5, "userCanceled"}},
                code);
}

QString ModelStatusName(int code)
{
    return Look({{0, "ok"}, {1, "invalidInputs"}, {2, "pending"}, {3, "processing"}, {4, "uploaded"}, {5, "failed"}},
                code);
}

QJsonObject MakeUploadStateJson(const GeneratorResult& result)
{
    QJsonObject state;
    state.insert(QStringLiteral("overall"), GeneratorCodeName(result.code));
    QString detailed;
    switch (static_cast<GeneratorCode>(result.code)) {
    case GeneratorCode::pollingFailed: detailed = PollingCodeName(result.pollingCode); break;
    case GeneratorCode::preparingFailed: detailed = PreparingCodeName(result.preparingCode); break;
    case GeneratorCode::packingFailed: detailed = PackingCodeName(result.packingCode); break;
    case GeneratorCode::uploadingFailed: detailed = UploadingCodeName(result.uploadingCode); break;
    case GeneratorCode::checkingFailed: detailed = ModelStatusName(result.checkingCode); break;
    default: break;
    }
    if (!detailed.isEmpty())
        state.insert(QStringLiteral("detailed"), detailed);
    return state;
}

} // namespace model3dview
} // namespace cloud
