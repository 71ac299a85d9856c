#include "screens/share/mail/SmtpMessage.h"
#include "screens/share/mail/SmtpReplyReader.h"

#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(SmtpReplyReader, AReplyEndsAtItsFinalLineHoweverItArrives)
{
    SmtpReplyReader reader;
    EXPECT_FALSE(reader.Feed("250-peer.test greets you\r\n"));
    EXPECT_FALSE(reader.Feed("250-AUTH LOGIN\r\n"));
    EXPECT_TRUE(reader.Feed("250 8BITMIME\r\n"));
    EXPECT_EQ(reader.Code(), "250");
    EXPECT_EQ(reader.Text(), QStringLiteral("250-peer.test greets you\n250-AUTH LOGIN\n250 8BITMIME\n"));

    // The next line starts another reply; a bare code and garbage end one.
    EXPECT_TRUE(reader.Feed("354\r\n"));
    EXPECT_EQ(reader.Code(), "354");
    EXPECT_EQ(reader.Text(), QStringLiteral("354\n"));
    EXPECT_TRUE(reader.Feed("hello there"));
    EXPECT_EQ(reader.Code(), "hel");
    EXPECT_TRUE(reader.Feed(""));
    EXPECT_EQ(reader.Code(), "");

    SmtpReplyReader endless;
    const QByteArray line = "250-" + QByteArray(1000, 'x') + "\r\n";
    for (int i = 0; i < 100 && !endless.Overflowed(); ++i)
        EXPECT_FALSE(endless.Feed(line));
    EXPECT_TRUE(endless.Overflowed());
}

TEST(SmtpMessage, DotLinesAreStuffedAndLinesEndInCrLf)
{
    const SmtpMessage message = SmtpMessage::Assemble(
        QStringLiteral("a@x.test"), QStringLiteral("b@y.test"), QStringLiteral("Hi"),
        QStringLiteral("first\n.\n.x\n..y\nlast"), {}, "BOUND");
    ASSERT_EQ(message.outcome, SmtpMessage::Outcome::Ready);
    const QByteArray expected = "To: b@y.test\r\nFrom: a@x.test\r\nSubject: Hi\r\nMIME-Version: 1.0\r\n"
                                "Content-Type: multipart/mixed; boundary=\"BOUND\"\r\n\r\n--BOUND\r\n"
                                "Content-Type: text/html; charset=utf-8\r\n\r\n"
                                "first\r\n..\r\n..x\r\n...y\r\nlast\r\n\r\n--BOUND--\r\n";
    EXPECT_EQ(message.data, expected);
    EXPECT_FALSE(message.data.contains("\r\n.\r\n"));
}

TEST(SmtpMessage, HeadersAreEncodedOrRefused)
{
    EXPECT_EQ(SmtpMessage::EncodeHeaderText(QStringLiteral("plain")), "plain");
    EXPECT_EQ(SmtpMessage::EncodeHeaderText(QStringLiteral("é")), "=?UTF-8?B?w6k=?=");
    const QString bad[] = {QStringLiteral("a\r\nBcc: c@z.test"), QStringLiteral("x\ny")};
    for (const QString& text : bad) {
        EXPECT_EQ(SmtpMessage::Assemble(text, QStringLiteral("b@y"), QString(), QString(), {}, "B").outcome,
                  SmtpMessage::Outcome::BadHeader);
        EXPECT_EQ(SmtpMessage::Assemble(QStringLiteral("a@x"), text, QString(), QString(), {}, "B").outcome,
                  SmtpMessage::Outcome::BadHeader);
        EXPECT_EQ(SmtpMessage::Assemble(QStringLiteral("a@x"), QStringLiteral("b@y"), text, QString(), {}, "B").outcome,
                  SmtpMessage::Outcome::BadHeader);
    }
    const QByteArray first = SmtpMessage::RandomBoundary();
    EXPECT_GE(first.size(), 32);
    EXPECT_NE(first, SmtpMessage::RandomBoundary());
}

TEST(SmtpMessage, AttachmentsAreBase64InShortLinesMissingOnesSkipped)
{
    velmoratest::TempDir folder;
    const QString path = QString::fromStdString(folder.File("scan \"1\".bin"));
    QByteArray content(200, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    const QString missing = QString::fromStdString(folder.File("gone.bin"));
    const SmtpMessage message = SmtpMessage::Assemble(QStringLiteral("a@x"), QStringLiteral("b@y"), QString(),
                                                      QString(), {missing, path}, "B");
    ASSERT_EQ(message.outcome, SmtpMessage::Outcome::Ready);
    EXPECT_EQ(message.skipped, QStringList{missing});
    EXPECT_TRUE(message.data.contains("filename=\"scan \\\"1\\\".bin\";\r\n"));
    const int start = message.data.indexOf("base64\r\n\r\n") + 10;
    const int end = message.data.indexOf("--B--");
    QByteArray encoded;
    for (const QByteArray& line : message.data.mid(start, end - start).split('\n')) {
        EXPECT_LE(line.size(), 77);
        encoded += line.trimmed();
    }
    EXPECT_EQ(QByteArray::fromBase64(encoded), content);

    const SmtpMessage unopenable = SmtpMessage::Assemble(QStringLiteral("a@x"), QStringLiteral("b@y"), QString(),
                                                         QString(), {QString::fromStdString(folder.Path())}, "B");
    EXPECT_EQ(unopenable.outcome, SmtpMessage::Outcome::UnopenableFile);
}

} // namespace
