#include "screens/share/mail/Smtp.h"

#include "screens/share/mail/SmtpMessage.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QDebug>
#include <QSslSocket>
#include <QTextStream>
#include <QTimer>

Smtp::Smtp(QString user, QString password, QString host, int port, int timeout)
    : timeout(timeout)
    , socket(new QSslSocket(this))
    , user(std::move(user))
    , password(std::move(password))
    , host(std::move(host))
    , port(port)
{
    connect(socket, &QIODevice::readyRead, this, &Smtp::readyRead);
    connect(socket, &QAbstractSocket::connected, this, &Smtp::connected);
    connect(socket, &QAbstractSocket::errorOccurred, this, &Smtp::errorReceived);
    connect(socket, &QAbstractSocket::stateChanged, this, &Smtp::stateChanged);
    connect(socket, &QAbstractSocket::disconnected, this, &Smtp::disconnected);
}

Smtp::~Smtp()
{
    disconnect(socket, &QIODevice::readyRead, this, &Smtp::readyRead);
    delete stream;
    delete socket;
}

void Smtp::sendMail(QString from, QString to, QString subject, QString body, QStringList files)
{
    if (!files.isEmpty())
        qDebug() << "Files to be sent: " << files.size();
    const SmtpMessage assembled =
        SmtpMessage::Assemble(from, to, subject, body, files, SmtpMessage::RandomBoundary());
    if (assembled.outcome == SmtpMessage::Outcome::BadHeader) {
        qDebug() << "A line break in the sender, the recipient or the subject";
        Fail();
        return;
    }
    if (assembled.outcome == SmtpMessage::Outcome::UnopenableFile) {
        qDebug() << "Couldn't open the file";
        VexaMessageBox box(tr("Qt Simple SMTP client"), tr("Couldn't open the file\n\n"));
        ExecMessageBox(&box);
        // The caller waits for an outcome: it gets one.
        Fail();
        return;
    }
    // The message is the user's: none of it goes to the console.
    message = assembled.data;
    this->from = from;
    rcpt = to;
    state = Init;

    socket->connectToHostEncrypted(host, static_cast<quint16>(port));
    // Waiting without blocking the owner's thread: a connection that is not
    // there in time is only noted; the socket reports the failure itself.
    QTimer::singleShot(timeout, this, [this] {
        if (!socket->isEncrypted() && !finished)
            qDebug() << "Not connected in time:" << socket->errorString();
    });
    stream = new QTextStream(socket);
    stream->setCodec("UTF-8");
}

void Smtp::readyRead()
{
    QMutexLocker locker(&lock);
    qDebug() << "--> readyRead";
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine();
        if (!response.Feed(line)) {
            if (response.Overflowed()) {
                qDebug() << "The server's reply is too long";
                Fail();
                break;
            }
            continue;
        }
        qDebug() << "Server response code:" << response.Code();
        if (state == Close) {
            Detach();
            locker.unlock();
            deleteLater();
            return;
        }
        Act(response.Code());
    }
    qDebug() << "<-- readyRead";
}

void Smtp::Act(const QByteArray& code)
{
    const auto expect = [&](const char* wanted) {
        if (code == wanted)
            return true;
        Fail();
        return false;
    };
    switch (state) {
    case Init:
        if (expect("220")) {
            Send("EHLO localhost");
            state = Tls;
        }
        break;
    case Tls:
        if (expect("250")) {
            // The connection is encrypted from its first byte: no second
            // handshake, only the greeting the encrypted session expects.
            Send("EHLO localhost");
            state = Auth;
        }
        break;
    case Auth:
        if (expect("250")) {
            if (!socket->isEncrypted()) {
                qDebug() << "Not signing in over an unencrypted connection";
                Fail();
                break;
            }
            Send("AUTH LOGIN");
            state = User;
        }
        break;
    case User:
        if (expect("334")) {
            Send(user.toUtf8().toBase64());
            state = Pass;
        }
        break;
    case Pass:
        if (expect("334")) {
            Send(password.toUtf8().toBase64());
            state = Mail;
        }
        break;
    case Mail:
        if (expect("235")) {
            Send("MAIL FROM:<" + from.toUtf8() + ">");
            state = Rcpt;
        }
        break;
    case Rcpt:
        if (expect("250")) {
            Send("RCPT TO:<" + rcpt.toUtf8() + ">");
            state = Data;
        }
        break;
    case Data:
        if (expect("250")) {
            Send("DATA");
            state = Body;
        }
        break;
    case Body:
        if (expect("354")) {
            // The message ends with CR LF: the terminating dot line follows.
            *stream << QString::fromUtf8(message) << "\r\n.\r\n";
            stream->flush();
            state = Quit;
        }
        break;
    case Quit:
        if (expect("250")) {
            Send("QUIT");
            state = Close;
            Finish(tr("Message sent"));
        }
        break;
    default:
        break;
    }
}

void Smtp::Send(const QByteArray& line)
{
    *stream << QString::fromUtf8(line) << "\r\n";
    stream->flush();
}

void Smtp::Fail()
{
    state = Close;
    Finish(tr("Failed to send message"));
}

void Smtp::Finish(const QString& text)
{
    if (finished)
        return;
    finished = true;
    emit finish(text);
}

void Smtp::Detach()
{
    disconnect(socket, &QAbstractSocket::errorOccurred, this, &Smtp::errorReceived);
    disconnect(socket, &QIODevice::readyRead, this, &Smtp::readyRead);
}

void Smtp::errorReceived(QAbstractSocket::SocketError socketError)
{
    const QString text = socketError == QAbstractSocket::RemoteHostClosedError
                             ? TranslatorError::Tr(QStringLiteral("#SMTPConnectionProblem"))
                             : socket->errorString();
    qDebug() << "error " << text;
    Finish(text);
}

void Smtp::connected()
{
    qDebug() << "Connected ";
}

void Smtp::disconnected()
{
    qDebug() << "disconneted";
    qDebug() << "error " << socket->errorString();
}

void Smtp::stateChanged(QAbstractSocket::SocketState socketState)
{
    qDebug() << "stateChanged " << socketState;
}
