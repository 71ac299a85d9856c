#include "Module/Cloud/Common/MultiPart/MultiPartDumps.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace multipart {
namespace internal {

namespace {

const QString kRule = QString(60, QLatin1Char('-'));

QString HeaderLines(const QHash<QString, QString>& headers)
{
    QStringList names = headers.keys();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QString lines;
    for (const QString& name : names) {
        QString value = headers.value(name);
        if (name.compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0)
            value = MaskedAuthorization(value);
        lines += name + QStringLiteral(": ") + value + QLatin1Char('\n');
    }
    return lines;
}

// Qt's indented form of a JSON body, else the body as it stands.
QString Reindented(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError && !document.isNull())
        return QString::fromUtf8(document.toJson(QJsonDocument::Indented));
    return QString::fromUtf8(body);
}

} // namespace

QString UrlWithoutQuery(const QString& url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid()) {
        const int cut = url.indexOf(QRegularExpression(QStringLiteral("[?#]")));
        return cut < 0 ? url : url.left(cut);
    }
    return parsed.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

QString WithoutUrlQueries(const QString& text)
{
    static const QRegularExpression url(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://[^\\s?#]*)[?#][^\\s\"']*"));
    QString cleaned = text;
    cleaned.replace(url, QStringLiteral("\\1"));
    return cleaned;
}

QString MaskedAuthorization(const QString& value)
{
    const QString trimmed = value.trimmed();
    const int blank = trimmed.indexOf(QLatin1Char(' '));
    if (blank <= 0)
        return QStringLiteral("***");
    return trimmed.left(blank) + QStringLiteral(" ***");
}

QString RequestDump(const HttpRequest& request)
{
    QString dump = QStringLiteral(">>> ") + MethodName(request.method) + QLatin1Char(' ')
                 + UrlWithoutQuery(request.url) + QLatin1Char('\n');
    dump += HeaderLines(request.headers);
    dump += QLatin1Char('\n');
    dump += Reindented(request.body);
    dump += QLatin1Char('\n') + kRule + QLatin1Char('\n');
    return dump;
}

QString PutDump(const QString& url, const QByteArray& body)
{
    const QByteArray md5 = QCryptographicHash::hash(body, QCryptographicHash::Md5);
    QString dump = QStringLiteral(">>> PUT ") + UrlWithoutQuery(url) + QLatin1Char('\n');
    dump += QStringLiteral("Content-Length: ") + QString::number(body.size()) + QLatin1Char('\n');
    dump += QStringLiteral("MD5-Hex: ") + QString::fromLatin1(md5.toHex()) + QLatin1Char('\n');
    dump += QStringLiteral("MD5-Base64: ") + QString::fromLatin1(md5.toBase64()) + QLatin1Char('\n');
    dump += QLatin1Char('\n') + kRule + QLatin1Char('\n');
    return dump;
}

QString ReplyDump(const HttpResponse& response)
{
    QString dump = QStringLiteral("HTTP ") + QString::number(response.statusCode) + QLatin1Char('\n');
    dump += HeaderLines(response.headers);
    if (response.text && !response.text->isEmpty())
        dump += QLatin1Char('\n') + WithoutUrlQueries(Reindented(response.text->toUtf8()));
    if (response.networkError != 0 && !response.errorString.isEmpty())
        dump += QStringLiteral("\nNetworkError: ") + WithoutUrlQueries(response.errorString);
    dump += QLatin1Char('\n') + kRule + QLatin1Char('\n');
    return dump;
}

} // namespace internal
} // namespace multipart
