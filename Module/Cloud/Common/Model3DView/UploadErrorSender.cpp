#include "Module/Cloud/Common/Model3DView/UploadErrorSender.h"

#include "Module/Cloud/Common/Model3DView/UploadResultNames.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Helpers/SystemInfo.h"
#include "Sources/Utils/Raven/Raven.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"

#include <QJsonDocument>

namespace {

constexpr int kErrorLevel = 3;

} // namespace

QJsonObject UploadErrorSender::MakeReport(const cloud::model3dview::GeneratorResult& result)
{
    // nlohmann's objects keep their keys sorted; the text goes through
    // QJsonDocument as the event's extra data.
    nlohmann::json report = nlohmann::json::object();
    if (result.user)
        report["username"] = result.user->alias.toStdString();
    const QJsonObject state = cloud::model3dview::MakeUploadStateJson(result);
    report["uploadstate"] =
        nlohmann::json::parse(QJsonDocument(state).toJson(QJsonDocument::Compact).toStdString(), nullptr, false);
    report["memoryusage"] = SystemMemoryInfo();
    report["freediscspace"] = {{"cache", double(FileUtils::FreeSpaceMb(DataPaths::CacheDir()))},
                               {"vxm", double(FileUtils::FreeSpaceMb(DataPaths::VXMDir()))},
                               {"unit", "megabyte"}};
    report["humandescription"] = result.error.GetUserMessage().toStdString();
    const std::string text = report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

void UploadErrorSender::Send(const cloud::model3dview::GeneratorResult& result)
{
    Raven::SendEvent(kErrorLevel,
                     Raven::Location("Module/Cloud/Common/Model3DView/UploadErrorSender", "UploadErrorSender::Send",
                                     __LINE__),
                     QStringLiteral("Model upload failed"), MakeReport(result), QJsonObject());
}
