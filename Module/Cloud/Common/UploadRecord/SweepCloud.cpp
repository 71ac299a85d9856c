#include "Module/Cloud/Common/UploadRecord/SweepCloud.h"

#include "Module/Cloud/Common/ReplyInflater.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace cloud {
namespace uploadrecord {

namespace {

// What an edit of a model changes, its SKU aside (the replacement's own
// last step sets that), and what a new upload under the same id would.
// The processing status is left out: the cloud changes it by itself.
const char* const kMarkedAttributes[] = {"name",        "description",     "tags",        "public",
                                         "direct",      "backgroundColor", "backgroundImage", "uploadedAt",
                                         "c_ver",       "uploadType"};

QString MarkOf(const QJsonObject& attributes)
{
    QJsonObject marked;
    for (const char* key : kMarkedAttributes) {
        const QString name = QString::fromLatin1(key);
        if (attributes.contains(name))
            marked.insert(name, attributes.value(name));
    }
    // Keys in order: the same attributes always give the same digest.
    const QByteArray text = QJsonDocument(marked).toJson(QJsonDocument::Compact);
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(32));
}

} // namespace

bool ModelLook::IsWhole() const
{
    return answer == Answer::found
           && (status == QLatin1String("uploaded") || status == QLatin1String("processing")
               || status == QLatin1String("processed"));
}

bool ModelLook::IsPending() const
{
    return answer == Answer::found && status == QLatin1String("pending");
}

ModelLook ReadModelLook(const QByteArray& body)
{
    ModelLook look;
    const QJsonDocument json = QJsonDocument::fromJson(UncompressReply(body));
    const QJsonValue data = json.object().value(QStringLiteral("data"));
    const QJsonValue attributesValue = data.toObject().value(QStringLiteral("attributes"));
    if (!data.isObject() || !attributesValue.isObject())
        return look;
    const QJsonObject attributes = attributesValue.toObject();
    look.answer = Answer::found;
    look.id = data.toObject().value(QStringLiteral("id")).toString();
    look.status = attributes.value(QStringLiteral("status")).toString();
    look.name = attributes.value(QStringLiteral("name")).toString();
    look.sku = attributes.value(QStringLiteral("alias")).toString();
    look.uploadedAt = attributes.value(QStringLiteral("uploadedAt")).toDouble();
    look.mark = MarkOf(attributes);
    return look;
}

} // namespace uploadrecord
} // namespace cloud
