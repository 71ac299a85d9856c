#include "screens/share/mail/SmtpMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

constexpr int kBase64LineLength = 76;

bool HasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

bool IsAscii(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

QByteArray WrappedBase64(const QByteArray& content)
{
    const QByteArray encoded = content.toBase64();
    QByteArray lines;
    lines.reserve(encoded.size() + encoded.size() / kBase64LineLength + 2);
    for (int at = 0; at < encoded.size(); at += kBase64LineLength)
        lines += encoded.mid(at, kBase64LineLength) + '\n';
    return lines;
}

// Every line feed becomes CR LF (a CR LF already there stays one), and a
// line that begins with "." gets a second one.
QByteArray ToWireLines(const QByteArray& text)
{
    QByteArray wire;
    wire.reserve(text.size() + text.size() / 32 + 8);
    bool lineStart = true;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
            continue;
        if (lineStart && c == '.')
            wire += '.';
        if (c == '\n') {
            wire += "\r\n";
            lineStart = true;
            continue;
        }
        wire += c;
        lineStart = false;
    }
    return wire;
}

QByteArray QuotedFileName(const QString& path)
{
    QByteArray name = QFileInfo(path).fileName().toUtf8();
    if (!IsAscii(name))
        return "\"" + SmtpMessage::EncodeHeaderText(QFileInfo(path).fileName()) + "\"";
    name.replace('\\', "\\\\");
    name.replace('"', "\\\"");
    return "\"" + name + "\"";
}

} // namespace

QByteArray SmtpMessage::EncodeHeaderText(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    if (IsAscii(utf8))
        return utf8;
    return "=?UTF-8?B?" + utf8.toBase64() + "?=";
}

QByteArray SmtpMessage::RandomBoundary()
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray boundary("=_");
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < 32; ++i)
        boundary += kAlphabet[random->bounded(static_cast<int>(sizeof(kAlphabet) - 1))];
    return boundary;
}

SmtpMessage SmtpMessage::Assemble(const QString& from, const QString& to, const QString& subject,
                                  const QString& body, const QStringList& files, const QByteArray& boundary)
{
    SmtpMessage message;
    if (HasLineBreak(from) || HasLineBreak(to) || HasLineBreak(subject)) {
        message.outcome = Outcome::BadHeader;
        return message;
    }
    QByteArray text;
    text += "To: " + to.toUtf8() + "\n";
    text += "From: " + from.toUtf8() + "\n";
    text += "Subject: " + EncodeHeaderText(subject) + "\n";
    text += "MIME-Version: 1.0\n";
    text += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\n\n";
    text += "--" + boundary + "\n";
    text += "Content-Type: text/html; charset=utf-8\n\n";
    text += body.toUtf8() + "\n\n";
    for (const QString& path : files) {
        if (!QFileInfo::exists(path)) {
            message.skipped << path;
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            message.outcome = Outcome::UnopenableFile;
            message.unopenableFile = path;
            return message;
        }
        text += "--" + boundary + "\n";
        text += "Content-Type: application/octet-stream\nContent-Disposition: attachment; filename=" +
                QuotedFileName(path) + ";\nContent-Transfer-Encoding: base64\n\n";
        text += WrappedBase64(file.readAll());
    }
    text += "--" + boundary + "--\n";
    message.data = ToWireLines(text);
    return message;
}
