#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTcpServer>

#include <vector>

class QSslSocket;

namespace velmoratest {

// An SMTP server on 127.0.0.1 speaking TLS from the first byte, which
// answers from a script: the greeting, then one answer per command in the
// order the commands arrive (the message after DATA counts as one). An
// answer may be split over two writes, or be a dropped connection. It runs
// on the thread that makes it, beside the client under test.
class ScriptedSmtpPeer : public QTcpServer
{
public:
    struct Answer
    {
        QByteArray text;
        int splitAt = -1;      // >= 0: the bytes before it go first, the rest a moment later
        bool drop = false;     // closes the connection instead of answering
        bool closeAfter = false;
    };

    // Greeting, EHLO, EHLO, AUTH LOGIN, user, password, MAIL, RCPT, DATA,
    // message, QUIT: a conversation that succeeds.
    static std::vector<Answer> HappyPath();

    ScriptedSmtpPeer();
    ~ScriptedSmtpPeer() override;

    // Listens with the certificate and key (PEM files).
    bool Start(const QString& certificateFile, const QString& keyFile);
    void SetScript(const std::vector<Answer>& answers) { m_answers = answers; }
    std::vector<Answer>& Script() { return m_answers; }

    // The command lines received, without line ends; the message after
    // DATA as one entry, its terminating dot line included.
    const QList<QByteArray>& Commands() const { return m_commands; }
    bool Encrypted() const { return m_encrypted; }
    int Connections() const { return m_connections; }
    // The client's connection has ended (every byte it sent has been read).
    bool Disconnected() const { return m_disconnected; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void Reply(QSslSocket* socket);
    void Read(QSslSocket* socket);

    QByteArray m_certificatePem;
    QByteArray m_keyPem;
    std::vector<Answer> m_answers;
    size_t m_next = 0;
    QList<QByteArray> m_commands;
    QByteArray m_buffer;
    bool m_inData = false;
    bool m_encrypted = false;
    int m_connections = 0;
    bool m_disconnected = false;
};

} // namespace velmoratest
