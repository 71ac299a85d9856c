#include "Module/Cloud/Common/ModelStatus/ModelStatus.h"

#include "Module/Cloud/Common/ReplyInflater.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace cloud {
namespace {

const std::pair<const char*, ModelStatus> kStatuses[] = {
    {"pending", ModelStatus::pending},       {"uploaded", ModelStatus::uploaded}, {"processed", ModelStatus::ok},
    {"processing", ModelStatus::processing}, {"failed", ModelStatus::failed},
};

} // namespace

QString ReadStatusText(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(UncompressReply(body));
    const QJsonValue data = document.object().value(QStringLiteral("data"));
    if (!data.isObject())
        return QString();
    const QJsonValue attributes = data.toObject().value(QStringLiteral("attributes"));
    if (!attributes.isObject())
        return QString();
    return attributes.toObject().value(QStringLiteral("status")).toString();
}

ModelStatus LookUpStatus(const QHash<QString, int>& table, const QString& text)
{
    const auto it = table.constFind(text);
    return it == table.constEnd() ? ModelStatus::unknown : static_cast<ModelStatus>(it.value());
}

ModelStatus LookUpStatus(const std::map<QString, int>& table, const QString& text)
{
    const auto it = table.find(text);
    return it == table.end() ? ModelStatus::unknown : static_cast<ModelStatus>(it->second);
}

QHash<QString, int> MakeModelStatusHash()
{
    QHash<QString, int> table;
    for (const auto& entry : kStatuses)
        table.insert(QString::fromLatin1(entry.first), static_cast<int>(entry.second));
    return table;
}

namespace model3dview {

std::map<QString, int> MakeModelStatusMap()
{
    std::map<QString, int> table;
    for (const auto& entry : kStatuses)
        table.emplace(QString::fromLatin1(entry.first), static_cast<int>(entry.second));
    return table;
}

ModelStatus ParseModelStatus(const std::map<QString, int>& table, const QByteArray& body)
{
    const QString text = ReadStatusText(body);
    if (text.isEmpty())
        return ModelStatus::unknown;
    return LookUpStatus(table, text);
}

} // namespace model3dview
} // namespace cloud
