#include "screens/share/mail/Smtp.h"

#include "tests/support/LoopbackWebServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using velmoratest::WaitUntil;

const char* const kUser = "mailer@peer.test";
const char* const kPassword = "abcdefghijklmnop";

// aiosmtpd over implicit TLS with the suites' certificate, in a process of
// its own until the test ends.
class AiosmtpdPeer
{
public:
    explicit AiosmtpdPeer(const QString& folder)
    {
        // The Debian interpreter, where the scripts install python3-aiosmtpd.
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
        m_process.start(python, {QStringLiteral(VELMORA_AIOSMTPD_PEER), velmoratest::TestCertificateFile(),
                                 velmoratest::TestKeyFile(), folder, QString::fromLatin1(kUser),
                                 QString::fromLatin1(kPassword)});
    }
    ~AiosmtpdPeer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(60000))
            m_process.kill();
        m_process.waitForFinished(60000);
    }

    // The port once the peer listens; 0 when it did not start.
    int WaitForPort()
    {
        while (m_process.state() != QProcess::NotRunning || m_process.canReadLine()) {
            if (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith("PORT "))
                    return line.mid(5).toInt();
                continue;
            }
            if (!m_process.waitForReadyRead(60000))
                break;
        }
        m_error = m_process.readAllStandardError();
        return 0;
    }
    QByteArray Error() const { return m_error; }

private:
    QProcess m_process;
    QByteArray m_error;
};

QByteArray Binary(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * seed + i / 7) & 0xff);
    return bytes;
}

TEST(SmtpAiosmtpd, TheMessageArrivesWholeAsPythonReadsIt)
{
    velmoratest::TrustTestCertificate();
    velmoratest::TempDir files;
    velmoratest::TempDir inbox;
    AiosmtpdPeer peer(QString::fromStdString(inbox.Path()));
    const int port = peer.WaitForPort();
    ASSERT_GT(port, 0) << peer.Error().constData();

    const QByteArray first = Binary(5000, 31);
    const QByteArray second = Binary(77, 3);
    const QString firstPath = QString::fromStdString(files.File("model preview.jpg"));
    const QString secondPath = QString::fromStdString(files.File("notes.bin"));
    for (const auto& file : {std::make_pair(firstPath, first), std::make_pair(secondPath, second)}) {
        QFile out(file.first);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.second);
    }
    const QString body = QStringLiteral("<p>Your model</p>\n.\n.x\n--frontier\nend");

    QStringList finishes;
    QPointer<Smtp> client = new Smtp(QString::fromLatin1(kUser), QString::fromLatin1(kPassword),
                                     QStringLiteral("127.0.0.1"), port, 60000);
    QObject::connect(client.data(), &Smtp::finish, [&finishes](const QString& text) { finishes << text; });
    client->sendMail(QStringLiteral("mailer@peer.test"), QStringLiteral("friend@peer.test"), QStringLiteral("é"), body,
                     {firstPath, QString::fromStdString(files.File("missing.png")), secondPath});
    ASSERT_TRUE(WaitUntil([&client] { return client.isNull(); })) << finishes.join('|').toStdString();
    EXPECT_EQ(finishes, QStringList{QStringLiteral("Message sent")});

    QFile summaryFile(QString::fromStdString(inbox.File("message-1.json")));
    ASSERT_TRUE(WaitUntil([&summaryFile] { return summaryFile.exists(); }));
    ASSERT_TRUE(summaryFile.open(QIODevice::ReadOnly));
    const QJsonObject summary = QJsonDocument::fromJson(summaryFile.readAll()).object();
    EXPECT_EQ(summary.value("mail_from").toString(), QStringLiteral("mailer@peer.test"));
    EXPECT_EQ(summary.value("rcpt_tos").toArray().at(0).toString(), QStringLiteral("friend@peer.test"));
    EXPECT_EQ(summary.value("subject").toString(), QStringLiteral("é"));
    EXPECT_EQ(summary.value("defects").toArray().size(), 0);
    QString html = summary.value("html").toString();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_TRUE(html.startsWith(body + QLatin1Char('\n'))) << html.toStdString();

    const QJsonArray attachments = summary.value("attachments").toArray();
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(attachments[0].toObject().value("filename").toString(), QStringLiteral("model preview.jpg"));
    EXPECT_EQ(QByteArray::fromHex(attachments[0].toObject().value("hex").toString().toLatin1()), first);
    EXPECT_EQ(attachments[1].toObject().value("filename").toString(), QStringLiteral("notes.bin"));
    EXPECT_EQ(QByteArray::fromHex(attachments[1].toObject().value("hex").toString().toLatin1()), second);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(inbox.File("message-2.json"))));
}

} // namespace
