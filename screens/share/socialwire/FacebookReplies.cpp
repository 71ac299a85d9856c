#include "screens/share/socialwire/FacebookReplies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace socialwire {

QString GraphErrorText(const QByteArray& body)
{
    QJsonObject object;
    if (ReadGraphObject(body, object)) {
        const QString message = GraphString(object.value(QStringLiteral("error")).toObject(), QStringLiteral("message"));
        if (!message.isEmpty())
            return message;
    }
    return QString::fromUtf8(body);
}

bool ReadGraphObject(const QByteArray& body, QJsonObject& object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    object = document.object();
    return true;
}

QString GraphString(const QJsonObject& object, const QString& name)
{
    return object.value(name).toString();
}

namespace {

QVector<GraphAccount> ReadData(const QJsonObject& reply, bool groups)
{
    QVector<GraphAccount> accounts;
    const QJsonArray data = reply.value(QStringLiteral("data")).toArray();
    for (const QJsonValue& value : data) {
        const QJsonObject entry = value.toObject();
        GraphAccount account;
        account.id = GraphString(entry, QStringLiteral("id"));
        account.name = GraphString(entry, QStringLiteral("name"));
        if (groups)
            account.pictureUrl = GraphString(entry.value(QStringLiteral("cover")).toObject(), QStringLiteral("source"));
        else
            account.accessToken = GraphString(entry, QStringLiteral("access_token"));
        accounts.append(account);
    }
    return accounts;
}

} // namespace

QVector<GraphAccount> ReadPageAccounts(const QJsonObject& reply)
{
    return ReadData(reply, false);
}

QVector<GraphAccount> ReadGroups(const QJsonObject& reply)
{
    return ReadData(reply, true);
}

QString ReadPictureUrl(const QJsonObject& reply)
{
    return GraphString(reply.value(QStringLiteral("data")).toObject(), QStringLiteral("url"));
}

} // namespace socialwire
