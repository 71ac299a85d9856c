#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The MIME message of one mail, ready to follow DATA: an HTML part and one
// Base64 part per attachment, lines ending in CR LF and every line that
// begins with "." given one more (the server takes one away again).
struct SmtpMessage
{
    enum class Outcome
    {
        Ready,
        BadHeader,       // CR or LF in the sender, the recipient or the subject
        UnopenableFile,  // an attachment exists but cannot be read
    };

    Outcome outcome = Outcome::Ready;
    QString unopenableFile;  // the attachment that could not be read
    QStringList skipped;     // attachments that did not exist
    QByteArray data;

    // boundary: the multipart boundary; the caller makes it random so no
    // line of the body can be taken for it.
    static SmtpMessage Assemble(const QString& from, const QString& to, const QString& subject,
                                const QString& body, const QStringList& files, const QByteArray& boundary);
    // A boundary of random letters and digits.
    static QByteArray RandomBoundary();
    // The subject as it stands when it is ASCII, else as an RFC 2047
    // encoded word in UTF-8.
    static QByteArray EncodeHeaderText(const QString& text);
};
