#pragma once

#include "screens/share/mail/SmtpReplyReader.h"

#include <QAbstractSocket>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

class QSslSocket;
class QTextStream;

// Sends one mail with attachments to an SMTP server over TLS from the
// first byte, signing in with AUTH LOGIN. The outcome comes as one finish
// signal. After the server's reply to QUIT the client deletes itself; after
// any other outcome its owner deletes it. It lives and works on the thread
// that owns it.
class Smtp : public QObject
{
    Q_OBJECT
public:
    enum State
    {
        Tls = 1,
        Auth = 2,
        User = 3,
        Pass = 4,
        Rcpt = 5,
        Mail = 6,
        Data = 7,
        Init = 8,
        Body = 9,
        Quit = 10,
        Close = 11,
    };

    Smtp(QString user, QString password, QString host, int port, int timeout = 30000);
    ~Smtp() override;

    void sendMail(QString from, QString to, QString subject, QString body, QStringList files = QStringList());

signals:
    void finish(QString text);

private slots:
    void stateChanged(QAbstractSocket::SocketState socketState);
    void errorReceived(QAbstractSocket::SocketError socketError);
    void disconnected();
    void connected();
    void readyRead();

private:
    void Act(const QByteArray& code);
    void Send(const QByteArray& line);
    void Fail();
    void Finish(const QString& text);
    void Detach();

    int timeout;
    QByteArray message;
    QTextStream* stream = nullptr;
    QSslSocket* socket;
    QString from;
    QString rcpt;
    SmtpReplyReader response;
    QString user;
    QString password;
    QString host;
    int port;
    int state = Init;
    QMutex lock;
    bool finished = false;
};
