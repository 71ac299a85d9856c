/*
 * Plays the server side of an SMTP conversation over TLS from a fixed list of answers, without
 * looking at what the client's commands say. Once a connection is encrypted, Reply sends the first
 * answer as the greeting; after that Read cuts the incoming bytes into commands, records each one
 * and calls Reply for the next answer. Position in the list, input buffer and data mode belong to
 * the peer, not to a connection, so a further connection carries on where the last one stopped.
 */
#include "tests/support/ScriptedSmtpPeer.h"

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>

namespace velmoratest {

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ScriptedSmtpPeer::Answer Line(const QByteArray& text)
{
    ScriptedSmtpPeer::Answer answer;
    answer.text = text;
    return answer;
}

} // namespace

// Answers go out by position: the first unasked, then one per command, so this list fits a client
// that sends two commands before it starts to log in. The answer after 354 is for the whole
// message.
std::vector<ScriptedSmtpPeer::Answer> ScriptedSmtpPeer::HappyPath()
{
    const QByteArray ehlo = "250-peer.test greets localhost\r\n250-AUTH LOGIN\r\n250 8BITMIME\r\n";
    Answer quit = Line("221 2.0.0 Bye\r\n");
    quit.closeAfter = true;
    return {Line("220 peer.test ESMTP ready\r\n"),
            Line(ehlo),
            Line(ehlo),
            Line("334 VXNlcm5hbWU6\r\n"),
            Line("334 UGFzc3dvcmQ6\r\n"),
            Line("235 2.7.0 Authentication successful\r\n"),
            Line("250 2.1.0 Sender OK\r\n"),
            Line("250 2.1.5 Recipient OK\r\n"),
            Line("354 End data with <CR><LF>.<CR><LF>\r\n"),
            Line("250 2.0.0 Queued\r\n"),
            quit};
}

ScriptedSmtpPeer::ScriptedSmtpPeer()
    : m_answers(HappyPath())
{
}

ScriptedSmtpPeer::~ScriptedSmtpPeer() = default;

bool ScriptedSmtpPeer::Start(const QString& certificateFile, const QString& keyFile)
{
    m_certificatePem = ReadAll(certificateFile);
    m_keyPem = ReadAll(keyFile);
    if (m_certificatePem.isEmpty() || m_keyPem.isEmpty())
        return false;
    return listen(QHostAddress::LocalHost, 0);
}

void ScriptedSmtpPeer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(QSslCertificate(m_certificatePem, QSsl::Pem));
    socket->setPrivateKey(QSslKey(m_keyPem, QSsl::Rsa, QSsl::Pem));
    // The greeting has to wait for the handshake, as the client expects TLS from the first byte.
    connect(socket, &QSslSocket::encrypted, this, [this, socket] {
        m_encrypted = true;
        Reply(socket);
    });
    connect(socket, &QIODevice::readyRead, this, [this, socket] { Read(socket); });
    ++m_connections;
    // Takes in what the client sent just before closing, so that its last command is recorded
    // before the flag is set.
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
        Read(socket);
        m_disconnected = true;
        socket->deleteLater();
    });
    socket->startServerEncryption();
}

void ScriptedSmtpPeer::Reply(QSslSocket* socket)
{
    // With the list used up, commands are still recorded but get no answer.
    if (m_next >= m_answers.size())
        return;
    const ScriptedSmtpPeer::Answer answer = m_answers[m_next++];
    if (answer.drop) {
        socket->disconnectFromHost();
        return;
    }
    if (answer.text.startsWith("354"))
        m_inData = true;
    if (answer.splitAt < 0) {
        socket->write(answer.text);
        socket->flush();
        if (answer.closeAfter)
            socket->disconnectFromHost();
        return;
    }
    // With splitAt 3, "250 OK" goes out as "250" and, 200 ms later, " OK".
    socket->write(answer.text.left(answer.splitAt));
    socket->flush();
    // The socket may be deleted before the timer fires.
    QPointer<QSslSocket> alive(socket);
    QTimer::singleShot(200, this, [alive, answer] {
        if (!alive)
            return;
        alive->write(answer.text.mid(answer.splitAt));
        alive->flush();
        if (answer.closeAfter)
            alive->disconnectFromHost();
    });
}

void ScriptedSmtpPeer::Read(QSslSocket* socket)
{
    m_buffer += socket->readAll();
    for (;;) {
        if (m_inData) {
            const int end = m_buffer.indexOf("\r\n.\r\n");
            if (end < 0)
                return;
            // The end mark stays in the record: for "Hi\r\n.\r\n" end is 2 and 7 bytes are kept.
            m_commands.append(m_buffer.left(end + 5));
            m_buffer.remove(0, end + 5);
            m_inData = false;
            Reply(socket);
            continue;
        }
        const int end = m_buffer.indexOf("\r\n");
        if (end < 0)
            return;
        m_commands.append(m_buffer.left(end));
        m_buffer.remove(0, end + 2);
        Reply(socket);
    }
}

} // namespace velmoratest
