#include "screens/share/socialwire/QueryText.h"

namespace socialwire {

QByteArray PercentEncode(const QString& text)
{
    return text.toUtf8().toPercentEncoding(QByteArray(), QByteArray("~"));
}

QByteArray EncodeQuery(const QueryItems& items)
{
    QByteArray query;
    for (const QueryItem& item : items) {
        if (!query.isEmpty())
            query += '&';
        query += PercentEncode(item.first) + '=' + PercentEncode(item.second);
    }
    return query;
}

QUrl WithQuery(const QString& address, const QByteArray& encodedQuery)
{
    QByteArray text = address.toUtf8();
    if (!encodedQuery.isEmpty())
        text += '?' + encodedQuery;
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

QString WithoutQuery(const QUrl& address)
{
    return address.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

} // namespace socialwire
