/*
 * Drives the Smtp client against a scripted server on the loopback, then compares the commands
 * that server recorded with the texts the client reported through finish. The fixture starts the
 * peer, Send creates a client and begins one mail, and the tests wait in the event loop until the
 * client has gone or has reported. Answers in the script have to be changed before Send, because
 * the conversation starts there. The client sits in a QPointer that turns null when it deletes
 * itself, so the same pointer tells completion and serves cleanup.
 */
#include "screens/share/mail/Smtp.h"

#include "tests/support/LoopbackWebServer.h"
#include "tests/support/ScriptedSmtpPeer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"
#include "widgets/messagebox/MessageBoxObservers.h"

#include <QPointer>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using velmoratest::ScriptedSmtpPeer;
using velmoratest::WaitUntil;

const char* const kUser = "mailer@peer.test";
// Written plain here; user name and password go over the wire as base64, so Conversation() encodes
// both before comparing.
const char* const kPassword = "abcdefghijklmnop";

// A client talking to the scripted peer; the test owns it until the client
// deletes itself.
class SmtpScripted : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the first connection: with a certificate it does not trust, the
        // client gives up before sending a command, as the last test shows.
        velmoratest::TrustTestCertificate();
        ASSERT_TRUE(peer.Start(velmoratest::TestCertificateFile(), velmoratest::TestKeyFile()));
    }

    // After a sent mail the pointer is already null and the delete does nothing; after a failure
    // the client still exists and is released here.
    void TearDown() override { delete client.data(); }

    void Send(const QString& subject = QStringLiteral("Hello"), const QStringList& files = {})
    {
        client = new Smtp(QString::fromLatin1(kUser), QString::fromLatin1(kPassword), QStringLiteral("127.0.0.1"),
                          peer.serverPort(), 60000);
        // Connected before sendMail, since some failures are reported while sendMail is still
        // running and would otherwise be missed.
        QObject::connect(client.data(), &Smtp::finish, [this](const QString& text) { finishes << text; });
        client->sendMail(QStringLiteral("mailer@peer.test"), QStringLiteral("friend@peer.test"), subject,
                         QStringLiteral("<p>Body</p>"), files);
    }

    // After a failure the owner deletes the client; once the peer has seen
    // the connection end, every command the client sent has arrived.
    void DropClientAndDrain()
    {
        // Deleting the client ends its connection, which is what the wait below looks for. A
        // client that did not connect leaves nothing to wait for, hence the check on
        // Connections().
        delete client.data();
        if (peer.Connections() > 0) {
            EXPECT_TRUE(WaitUntil([this] { return peer.Disconnected(); }));
        }
    }

    // The commands up to DATA in the order the peer must see them, the greeting sent twice. Tests
    // of a broken conversation compare with a prefix of this list.
    static QList<QByteArray> Conversation()
    {
        return {"EHLO localhost",
                "EHLO localhost",
                "AUTH LOGIN",
                QByteArray(kUser).toBase64(),
                QByteArray(kPassword).toBase64(),
                "MAIL FROM:<mailer@peer.test>",
                "RCPT TO:<friend@peer.test>",
                "DATA"};
    }

    ScriptedSmtpPeer peer;
    QPointer<Smtp> client;
    // Collects each finish text instead of the last one, so a second report shows up as a longer
    // list.
    QStringList finishes;
};

TEST_F(SmtpScripted, TheConversationRunsInOrderAndTheClientGoesAfterQuit)
{
    // The first EHLO reply comes in two writes, the second split inside a line.
    peer.Script()[1].splitAt = peer.Script()[1].text.indexOf('\n') + 1;
    // Script()[n] answers the n-th command counted from one; entry 0 goes out before the client
    // has said anything. Entry 2 therefore answers the second EHLO, and the client has to hold its
    // first seven bytes until the rest of the line arrives.
    peer.Script()[2].splitAt = 7;
    Send();
    ASSERT_TRUE(WaitUntil([this] { return client.isNull(); })) << finishes.join('|').toStdString();
    EXPECT_EQ(finishes, QStringList{QStringLiteral("Message sent")});

    const QList<QByteArray>& commands = peer.Commands();
    // Eight commands of the conversation, the whole message recorded as one entry, and QUIT.
    ASSERT_EQ(commands.size(), 10);
    EXPECT_EQ(commands.mid(0, 8), Conversation());
    const QByteArray& message = commands[8];
    EXPECT_TRUE(message.startsWith("To: friend@peer.test\r\nFrom: mailer@peer.test\r\nSubject: Hello\r\n"));
    EXPECT_TRUE(message.endsWith("\r\n.\r\n"));
    // A line holding a lone dot ends the message in SMTP, so a second one inside the body would
    // cut the mail short.
    EXPECT_EQ(message.count("\r\n.\r\n"), 1);
    EXPECT_EQ(commands[9], "QUIT");
    EXPECT_TRUE(peer.Encrypted());
}

// Global because a Qt message handler is a plain function pointer, and a lambda used as one cannot
// capture the test's local list.
std::vector<QString>* g_console = nullptr;

// Nothing of the message (addresses, subject, body) or of the account
// reaches the console, at any level.
TEST_F(SmtpScripted, NothingOfTheMessageReachesTheConsole)
{
    std::vector<QString> console;
    g_console = &console;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { g_console->push_back(text); });
    Send(QStringLiteral("Private subject"));
    // The result is kept and asserted later: an ASSERT here would leave the test with the handler
    // still installed and pointing at a destroyed list.
    const bool gone = WaitUntil([this] { return client.isNull(); });
    // The handler goes first and the pointer after it, so no message can meet a null list.
    qInstallMessageHandler(nullptr);
    g_console = nullptr;
    ASSERT_TRUE(gone);
    EXPECT_EQ(finishes, QStringList{QStringLiteral("Message sent")});
    for (const QString& line : console)
        for (const QString& secret : {QStringLiteral("friend@peer.test"), QStringLiteral("Private subject"),
                                      QStringLiteral("Body"), QString::fromLatin1(QByteArray(kPassword).toBase64())})
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
}

TEST_F(SmtpScripted, AGarbledReplyOrADropEndsWithOneFinish)
{
    struct Case
    {
        ScriptedSmtpPeer::Answer ehloAnswer;
        QString finish;
    };
    ScriptedSmtpPeer::Answer garbled;
    garbled.text = "hello there\r\n";
    ScriptedSmtpPeer::Answer drop;
    drop.drop = true;
    const Case cases[] = {
        {garbled, QStringLiteral("Failed to send message")},
        {drop, QStringLiteral("#SMTPConnectionProblem")},
    };
    for (const Case& c : cases) {
        // A new peer for each case, so its commands and connection state start empty; the
        // fixture's own peer is not contacted.
        ScriptedSmtpPeer fresh;
        ASSERT_TRUE(fresh.Start(velmoratest::TestCertificateFile(), velmoratest::TestKeyFile()));
        fresh.Script()[1] = c.ehloAnswer;
        finishes.clear();
        client = new Smtp(QString::fromLatin1(kUser), QString::fromLatin1(kPassword), QStringLiteral("127.0.0.1"),
                          fresh.serverPort(), 60000);
        QObject::connect(client.data(), &Smtp::finish, [this](const QString& text) { finishes << text; });
        client->sendMail(QStringLiteral("a@peer.test"), QStringLiteral("b@peer.test"), QStringLiteral("s"),
                         QStringLiteral("b"));
        ASSERT_TRUE(WaitUntil([this] { return !finishes.isEmpty(); }));
        // After a drop the end of the connection is awaited while the client still lives, so a
        // second finish caused by it would be recorded.
        if (c.ehloAnswer.drop) {
            EXPECT_TRUE(WaitUntil([&fresh] { return fresh.Disconnected(); }));
        }
        // The connection ending afterwards brings no second finish.
        delete client.data();
        EXPECT_TRUE(WaitUntil([&fresh] { return fresh.Disconnected(); }));
        EXPECT_EQ(finishes, QStringList{c.finish});
        EXPECT_EQ(fresh.Commands(), QList<QByteArray>{"EHLO localhost"});
    }
}

TEST_F(SmtpScripted, ARefusedAuthStopsTheConversation)
{
    peer.Script()[3].text = "504 5.5.4 Unrecognized authentication type\r\n";
    Send();
    ASSERT_TRUE(WaitUntil([this] { return !finishes.isEmpty(); }));
    DropClientAndDrain();
    EXPECT_EQ(finishes, QStringList{QStringLiteral("Failed to send message")});
    // Two greetings and AUTH LOGIN: after the refusal neither the user name nor the password is
    // sent.
    EXPECT_EQ(peer.Commands(), Conversation().mid(0, 3));
}

TEST_F(SmtpScripted, LineBreaksInHeadersFailBeforeConnecting)
{
    // The line break would turn the rest of the subject into a header of its own, here an
    // additional recipient.
    Send(QStringLiteral("Hello\r\nBcc: someone@else.test"));
    // Checked without waiting, because the refusal is reported before Send returns.
    EXPECT_EQ(finishes, QStringList{QStringLiteral("Failed to send message")});
    EXPECT_EQ(peer.Connections(), 0);
}

class BoxAnswerer : public IMessageBoxObserver
{
public:
    QStringList texts;
    void OnMessageBox(QObject* firstButton, QObject*, QString text) override
    {
        texts.append(text);
        // Queued, so the click is delivered by the event loop after this call has returned and not
        // in the middle of the notification.
        QMetaObject::invokeMethod(firstButton, "click", Qt::QueuedConnection);
    }
};

TEST_F(SmtpScripted, AnUnopenableAttachmentShowsTheBoxAndFinishesOnce)
{
    velmoratest::TempDir folder;
    auto answerer = std::make_shared<BoxAnswerer>();
    MessageBoxObservers().Add(answerer);
    // A folder's path stands in for the attachment: it exists but cannot be opened as a file. The
    // box is shown and answered within this call, so the observer can be removed straight after
    // it.
    Send(QStringLiteral("Hello"), {QString::fromStdString(folder.Path())});
    MessageBoxObservers().Remove(answerer);
    EXPECT_EQ(answerer->texts, QStringList{QStringLiteral("Couldn't open the file\n\n")});
    EXPECT_EQ(finishes, QStringList{QStringLiteral("Failed to send message")});
    EXPECT_EQ(peer.Connections(), 0);
}

TEST(SmtpUntrusted, AnUntrustedCertificateFailsBeforeAuth)
{
    velmoratest::TrustTestCertificate();
    velmoratest::TempDir folder;
    const QString certificate = QString::fromStdString(folder.File("cert.pem"));
    const QString key = QString::fromStdString(folder.File("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate,
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    ASSERT_TRUE(openssl.waitForFinished(120000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().constData();

    ScriptedSmtpPeer peer;
    ASSERT_TRUE(peer.Start(certificate, key));
    QStringList finishes;
    QPointer<Smtp> client = new Smtp(QString::fromLatin1(kUser), QString::fromLatin1(kPassword),
                                     QStringLiteral("127.0.0.1"), peer.serverPort(), 60000);
    QObject::connect(client.data(), &Smtp::finish, [&finishes](const QString& text) { finishes << text; });
    client->sendMail(QStringLiteral("a@peer.test"), QStringLiteral("b@peer.test"), QStringLiteral("s"),
                     QStringLiteral("b"));
    ASSERT_TRUE(WaitUntil([&finishes] { return !finishes.isEmpty(); }));
    delete client.data();
    EXPECT_EQ(finishes.size(), 1);
    EXPECT_NE(finishes.value(0), QStringLiteral("Message sent"));
    EXPECT_FALSE(peer.Encrypted());
    // Not even a greeting arrived, so the account data cannot have left the client either.
    EXPECT_TRUE(peer.Commands().isEmpty());
}

} // namespace
