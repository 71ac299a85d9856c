#include "screens/share/instagram/InstagramWire.h"

#include "Sources/Utils/Hashing/Digest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QStringList>

#include <cmath>

namespace insta_api {

namespace {

QString HexPiece(quint32 value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

QString ReadText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9.007199254740992e15)
            return QString::number(static_cast<qint64>(number));
    }
    return QString();
}

} // namespace

QString ParseCookies(const QString& setCookie)
{
    QString text = setCookie;
    text.replace(QLatin1Char('\n'), QLatin1Char(';'));
    text.replace(QLatin1Char('\r'), QLatin1Char(';'));
    text.replace(QLatin1Char('\t'), QLatin1Char(';'));
    QString result;
    for (const QString& rawPiece : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString piece = rawPiece.trimmed();
        const int equals = piece.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString name = piece.left(equals).trimmed().toLower();
        if (name == QLatin1String("expires") || name == QLatin1String("max-age") || name == QLatin1String("path"))
            continue;
        result += piece + QLatin1Char(';');
    }
    if (result.endsWith(QLatin1Char(';')))
        result.chop(1);
    return result;
}

QString CsrfTokenFrom(const QString& setCookie)
{
    static const QString kName = QStringLiteral("csrftoken=");
    const int at = setCookie.indexOf(kName);
    if (at < 0)
        return QString();
    const int start = at + kName.size();
    const int end = setCookie.indexOf(QLatin1Char(';'), start);
    if (end < 0)
        return QString();
    return setCookie.mid(start, end - start);
}

QJsonObject ReadObject(const QByteArray& body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return QJsonObject();
    return document.object();
}

QString ReplyMessage(const QByteArray& body)
{
    const QJsonValue message = ReadObject(body).value(QStringLiteral("message"));
    if (message.isString() && !message.toString().isEmpty())
        return message.toString();
    return QString::fromUtf8(body);
}

QString MakeUuid()
{
    QRandomGenerator* random = QRandomGenerator::system();
    const auto r = [random] { return random->bounded(65535u); };
    QString text;
    text += HexPiece(r()) + HexPiece(r()) + QLatin1Char('-');
    text += HexPiece(r()) + QLatin1Char('-');
    text += HexPiece(random->bounded(4095u) | 0x4000u) + QLatin1Char('-');
    text += HexPiece(random->bounded(16383u) | 0x8000u) + QLatin1Char('-');
    text += HexPiece(r()) + HexPiece(r()) + HexPiece(r());
    return text;
}

QString MakeDeviceId(qint64 secondsSince1970)
{
    std::string failure;
    const std::string digest = Digest::Md5Hex(std::to_string(secondsSince1970), failure);
    return QStringLiteral("android-") + QString::fromStdString(digest).toLower().left(16);
}

QString CleanCode(const QString& code)
{
    QString cleaned = code.trimmed();
    cleaned.remove(QLatin1Char(' '));
    return cleaned;
}

QByteArray SignedBody(const QJsonObject& object, const QString& key, const QString& keyVersion, QString& failure)
{
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    std::string error;
    const std::string digest = Digest::HmacSha256(json.toStdString(), key.toStdString(), error);
    if (digest.empty()) {
        failure = QString::fromStdString(error);
        return QByteArray();
    }
    const QByteArray signature = QByteArray(digest.data(), static_cast<int>(digest.size())).toHex();
    return "ig_sig_key_version=" + keyVersion.toUtf8() + "&signed_body=" + signature + "." +
           json.toPercentEncoding();
}

QString UserIdFrom(const QByteArray& body)
{
    const QJsonValue pk = ReadObject(body).value(QStringLiteral("logged_in_user")).toObject().value(QStringLiteral("pk"));
    if (!pk.isDouble())
        return QString();
    return ReadText(pk);
}

QString TwoFactorIdFrom(const QByteArray& body)
{
    return ReadText(ReadObject(body)
                        .value(QStringLiteral("two_factor_info"))
                        .toObject()
                        .value(QStringLiteral("two_factor_identifier")));
}

bool StatusIsOk(const QByteArray& body)
{
    return ReadObject(body).value(QStringLiteral("status")).toString().toLower() == QLatin1String("ok");
}

bool VideoUploadTarget(const QByteArray& body, QString& url, QString& job)
{
    const QJsonArray urls = ReadObject(body).value(QStringLiteral("video_upload_urls")).toArray();
    if (urls.size() <= 3)
        return false;
    const QJsonObject entry = urls.at(3).toObject();
    url = entry.value(QStringLiteral("url")).toString();
    job = entry.value(QStringLiteral("job")).toString();
    return !url.isEmpty() && !job.isEmpty();
}

bool MediaTaken(const QByteArray& body)
{
    const QJsonObject media = ReadObject(body).value(QStringLiteral("media")).toObject();
    return media.contains(QStringLiteral("taken_at")) && !media.value(QStringLiteral("taken_at")).isNull();
}

QString MediaCode(const QByteArray& body)
{
    return ReadText(ReadObject(body).value(QStringLiteral("media")).toObject().value(QStringLiteral("code")));
}

} // namespace insta_api
