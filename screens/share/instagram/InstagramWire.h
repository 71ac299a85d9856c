#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// What the Instagram client writes to and reads from the mobile API, free
// of the network: cookies, signed bodies, identity texts and the members
// of the replies. Every reader takes any bytes.
namespace insta_api {

// The Cookie header value made of a Set-Cookie value (several cookies on
// lines of their own): the name=value pairs and attributes with a value,
// but not expires, max-age and path, joined by ";".
QString ParseCookies(const QString& setCookie);
// The text after the first "csrftoken=" up to the next ";"; empty when
// there is none, no ";" follows or the value is empty.
QString CsrfTokenFrom(const QString& setCookie);
// The reply's JSON "message" when it is a non-empty string, else the
// whole body as text.
QString ReplyMessage(const QByteArray& body);

// A UUID text (8-4-4-4-12 lower-case hexadecimal digits, version 4 and
// variant bits set as Instagram's application sets them), from the
// system's random source.
QString MakeUuid();
// "android-" and the first 16 digits of the MD5 of the decimal seconds.
QString MakeDeviceId(qint64 secondsSince1970);
// A two-factor code without surrounding or inner spaces.
QString CleanCode(const QString& code);

// "ig_sig_key_version=<version>&signed_body=<hex HMAC-SHA256>.<encoded JSON>"
// of the compact JSON of object under key (its characters as bytes);
// empty with failure set when the digest cannot be made.
QByteArray SignedBody(const QJsonObject& object, const QString& key, const QString& keyVersion,
                      QString& failure);

// The body as a JSON object; empty when it is none.
QJsonObject ReadObject(const QByteArray& body);
// logged_in_user.pk as decimal digits; empty when it is no whole number.
QString UserIdFrom(const QByteArray& body);
// two_factor_info.two_factor_identifier; empty when absent.
QString TwoFactorIdFrom(const QByteArray& body);
// The reply's "status", lower-cased, is "ok".
bool StatusIsOk(const QByteArray& body);
// The fourth entry of video_upload_urls; false unless both its url and
// job are non-empty text.
bool VideoUploadTarget(const QByteArray& body, QString& url, QString& job);
// media.taken_at is present and not null.
bool MediaTaken(const QByteArray& body);
// media.code as text; empty when absent.
QString MediaCode(const QByteArray& body);

} // namespace insta_api
