#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVector>

// Query strings written byte for byte: each value is UTF-8, percent-encoded
// with only letters, digits and "-._~" left as they are, so a "+", "&" or
// "#" in a user's text never changes what the query says, and the items keep
// the order given.
namespace socialwire {

using QueryItem = QPair<QString, QString>;
using QueryItems = QVector<QueryItem>;

QByteArray PercentEncode(const QString& text);
// "name=value&..." in the given order.
QByteArray EncodeQuery(const QueryItems& items);
// The address followed by "?" and the query, taken as already encoded.
QUrl WithQuery(const QString& address, const QByteArray& encodedQuery);
// The address with its query and fragment removed, for text that may be shown.
QString WithoutQuery(const QUrl& address);

} // namespace socialwire
