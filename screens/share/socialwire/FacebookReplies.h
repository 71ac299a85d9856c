#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

// Readers of the Graph API's replies. Bodies come from the network: any
// bytes give an answer, never a crash.
namespace socialwire {

// A timeline or page the user may post to, with the token to post with.
struct GraphAccount
{
    QString id;
    QString name;
    QString accessToken;
    QString pictureUrl;
};

// The error text of a failed request: "error"."message" when it is a
// non-empty string, otherwise the whole body as UTF-8.
QString GraphErrorText(const QByteArray& body);
// The reply's JSON object; false when the body is not one.
bool ReadGraphObject(const QByteArray& body, QJsonObject& object);
// The string member of a reply object (empty when missing or not a string).
QString GraphString(const QJsonObject& object, const QString& name);
// The entries of the "data" array of an accounts reply, in order.
QVector<GraphAccount> ReadPageAccounts(const QJsonObject& reply);
// The entries of a groups reply; the picture is "cover"."source".
QVector<GraphAccount> ReadGroups(const QJsonObject& reply);
// "data"."url" of a picture reply.
QString ReadPictureUrl(const QJsonObject& reply);

} // namespace socialwire
