#include "Sources/Utils/Raven/Raven.h"

#include "Sources/Utils/Raven/RavenEvent.h"
#include "Sources/Utils/Threads/QueuedCall.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <atomic>

namespace {

const char kRequestIdProperty[] = "RequestIdProperty";
const int kWaitForIdleMs = 2000;

QString ClientName()
{
    return QStringLiteral("%1/%2").arg(QStringLiteral("Raven-Qt"), QStringLiteral("0.2"));
}

// Ids are unique across every client of the process.
std::atomic<int> g_requestCounter{0};

} // namespace

Raven* Raven::Instance()
{
    static Raven* const instance = [] {
        Raven* raven = new Raven;
        raven->m_isProcessWide = true;
        // A worker may ask first (a video import's report, made on the
        // loading thread). Events reach the client through its thread's event
        // loop, and a worker's thread ends: the client lives on the
        // application's thread whoever made it.
        QCoreApplication* application = QCoreApplication::instance();
        if (application && raven->thread() != application->thread())
            raven->moveToThread(application->thread());
        return raven;
    }();
    return instance;
}

Raven::Raven(QObject* parent)
    : QObject(parent)
{
}

Raven::~Raven()
{
    waitForIdle();
}

bool Raven::Initialize(const QString& dsn)
{
    std::lock_guard<std::mutex> lock(m_configLock);
    m_dsn.reset();
    if (dsn.isEmpty()) {
        qDebug() << "Raven client is disabled.";
        return true;
    }
    m_dsn = SentryDsn::Parse(dsn);
    if (!m_dsn)
        return false;
    qDebug() << "Raven client is ready.";
    return true;
}

bool Raven::IsInitialized() const
{
    std::lock_guard<std::mutex> lock(m_configLock);
    return m_dsn.has_value();
}

QUrl Raven::StoreUrl() const
{
    std::lock_guard<std::mutex> lock(m_configLock);
    return m_dsn ? m_dsn->StoreUrl() : QUrl();
}

void Raven::SetTag(const QString& key, const QString& value)
{
    if (key.isEmpty() || value.isEmpty() || key.size() > 30 || value.size() > 200)
        return;
    std::lock_guard<std::mutex> lock(m_configLock);
    m_globalTags.insert(key, value);
}

void Raven::SetUserData(const QString& key, const QString& value)
{
    if (key.isEmpty() || value.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(m_configLock);
    m_userData.insert(key, value);
}

void Raven::SendEvent(int level, const QString& culprit, const QString& message, QJsonObject extra, QJsonObject tags)
{
    Instance()->Send(level, culprit, message, extra, tags);
}

void Raven::Send(int level, const QString& culprit, const QString& message, const QJsonObject& extra,
                 const QJsonObject& tags)
{
    vraven::EventInput input;
    {
        std::lock_guard<std::mutex> lock(m_configLock);
        if (!m_dsn) {
            qDebug() << "Sentry has not been initialized succefully. Failed to send message.";
            return;
        }
        input.globalTags = m_globalTags;
        input.userData = m_userData;
    }
    if (vraven::KnownLevelName(level).isEmpty())
        qDebug() << "Wrong sentry log level, default to error.";
    input.level = level;
    input.culprit = culprit;
    input.message = message;
    input.extra = extra;
    input.tags = tags;
    QJsonObject event = vraven::BuildEvent(input, QNetworkInterface::allAddresses());
    if (QThread::currentThread() == thread()) {
        SendImpl(std::move(event));
        return;
    }
    // The event is moved into the call: this thread keeps no share of it
    // once it is posted.
    vexathread::PostCall(this, [this, event = std::move(event)]() mutable { SendImpl(std::move(event)); });
}

QString Raven::Location(const char* file, const char* function, int line)
{
    return QStringLiteral("%1 in %2 at %3")
        .arg(QString::fromUtf8(file), QString::fromUtf8(function), QString::number(line));
}

QString Raven::LevelName(int level)
{
    const QString name = vraven::KnownLevelName(level);
    return name.isEmpty() ? QStringLiteral("error") : name;
}

int Raven::LevelFromSeverity(int severity)
{
    switch (severity) {
    case 0: return 4;
    case 1:
    case 2:
    case 3: return 3;
    case 4: return 2;
    case 5:
    case 6: return 1;
    default: return 0;
    }
}

bool Raven::MayFollowRedirect(const QUrl& from, const QUrl& to)
{
    const QString https = QStringLiteral("https");
    return from.scheme() == https && to.scheme() == https
        && from.host().compare(to.host(), Qt::CaseInsensitive) == 0 && from.port(443) == to.port(443);
}

int Raven::PendingCount() const
{
    return static_cast<int>(m_pending.size());
}

void Raven::ReleaseNetwork()
{
    m_networkReleased = true;
    if (!m_network)
        return;
    if (!m_pending.empty())
        qDebug() << "Failed to send log to sentry:" << m_pending.size() << "events still in flight at the end.";
    m_pending.clear();
    // Its replies are its children and go with it; its HTTP thread is
    // joined here.
    delete m_network;
    m_network = nullptr;
}

QNetworkAccessManager* Raven::Network()
{
    if (m_network || m_networkReleased || !QCoreApplication::instance())
        return m_network;
    m_network = new QNetworkAccessManager(this);
    // Registered after the network manager was made, so it runs before the
    // routines Qt's network registered for itself.
    if (m_isProcessWide)
        qAddPostRoutine([] { Instance()->ReleaseNetwork(); });
    return m_network;
}

void Raven::SendImpl(QJsonObject jbody)
{
    if (!Network()) {
        qDebug() << "Failed to send log to sentry: the application has ended.";
        return;
    }
    QNetworkRequest request;
    {
        std::lock_guard<std::mutex> lock(m_configLock);
        // Disabled again after the event was built.
        if (!m_dsn)
            return;
        request.setUrl(m_dsn->StoreUrl());
        request.setRawHeader("X-Sentry-Auth", m_dsn->AuthHeader(ClientName(), vraven::UtcTimestamp()));
    }
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setHeader(QNetworkRequest::UserAgentHeader, ClientName());
    // Redirects are judged here, never by the network manager.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    const int requestId = ++g_requestCounter;
    m_pending[requestId].body = QJsonDocument(jbody).toJson(QJsonDocument::Indented);
    Post(request, requestId);
}

void Raven::Post(const QNetworkRequest& request, int requestId)
{
    QNetworkReply* reply = m_network->post(request, m_pending.at(requestId).body);
    reply->setProperty(kRequestIdProperty, requestId);
    connect(reply, &QNetworkReply::finished, this, &Raven::slotFinished);
    connect(reply, &QNetworkReply::sslErrors, this, &Raven::slotSslError);
}

void Raven::slotFinished()
{
    QNetworkReply* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    reply->deleteLater();

    const QVariant idValue = reply->property(kRequestIdProperty);
    const int requestId = idValue.type() == QVariant::Int ? idValue.toInt() : -1;
    const auto pending = m_pending.find(requestId);
    if (pending == m_pending.end()) {
        EndWaitWhenIdle();
        return;
    }

    const QUrl replyUrl = reply->url();
    QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (!target.isEmpty())
        target = replyUrl.resolved(target);
    if (!target.isEmpty() && target != replyUrl) {
        if (!MayFollowRedirect(replyUrl, target)) {
            qDebug() << "Failed to send log to sentry: redirect to another origin or without HTTPS not followed.";
            m_pending.erase(pending);
        } else if (pending->second.redirects >= kMaxRedirects) {
            qDebug() << "Failed to send log to sentry: more than" << kMaxRedirects << "redirects.";
            m_pending.erase(pending);
        } else {
            ++pending->second.redirects;
            QNetworkRequest request = reply->request();
            request.setUrl(target);
            Post(request, requestId);
        }
        EndWaitWhenIdle();
        return;
    }

    const QByteArray answer = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        const char* errorName = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error());
        qDebug().noquote().nospace() << "Failed to send log to sentry: [" << (errorName ? errorName : "UnknownError")
                                     << "]:" << QString::fromUtf8(answer);
    } else {
        qDebug().noquote().nospace() << "Sentry log ID " << QString::fromUtf8(answer);
    }
    m_pending.erase(pending);
    EndWaitWhenIdle();
}

void Raven::slotSslError(const QList<QSslError>&)
{
    // The reply then finishes with an error and is handled by slotFinished.
    if (QNetworkReply* reply = qobject_cast<QNetworkReply*>(sender()))
        reply->abort();
}

void Raven::EndWaitWhenIdle()
{
    if (m_pending.empty() && m_waitLoop)
        m_waitLoop->exit(0);
}

void Raven::waitForIdle()
{
    if (m_waitLoop) {
        qCritical() << "Recursive call Raven::waitForIdle";
        return;
    }
    if (m_pending.empty())
        return;

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    m_waitLoop = &loop;
    timer.start(kWaitForIdleMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (timer.isActive())
        qDebug().nospace() << "Raven client finished, took " << kWaitForIdleMs - timer.remainingTime() << " ms";
    else
        qDebug() << "Raven loop ended on timeout.";
    m_waitLoop = nullptr;
}
