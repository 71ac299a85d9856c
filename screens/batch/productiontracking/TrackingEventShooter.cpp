/*
 * Turns a stored method, URL and body template plus a SKU into an HTTP request and reports how it
 * ended. Both senders read fresh settings and meet in SendEvent, which prepares the body, starts
 * the request and keeps the reply in the pending list. OnFinish handles success and OnError
 * failure; each takes the reply off the list through Forget. The destructor aborts whatever is
 * still on it.
 */
#include "screens/batch/productiontracking/TrackingEventShooter.h"

#include "Module/Cloud/Common/TransferLinks.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "screens/batch/productiontracking/ProductionTrackingSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QUrl>

#include <algorithm>

namespace {

const char* const kSkuProperty = "Sku";

// The values equal the stored method codes and the row numbers of the dialog's method combos, so
// the three must change together.
enum Method
{
    Get = 0,
    Post = 1,
    Put = 2,
    Patch = 3,
};

// The SKU as the inside of a JSON string: quotes, backslashes and control
// characters (the SKU rule lets tabs through) escaped.
QString JsonStringContent(const QString& text)
{
    // The text is serialised as a one-element array and the two characters at each end are cut
    // off. For a"b the array is ["a\"b"], 8 bytes long; mid(2, 4) leaves a\"b. An empty text gives
    // [""] and so an empty result.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // ["..."]
    return QString::fromUtf8(array.mid(2, array.size() - 4));
}

QString SkuOf(const QNetworkReply* reply)
{
    return reply->property(kSkuProperty).toString();
}

} // namespace

TrackingEventShooter::TrackingEventShooter(QObject* parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
}

TrackingEventShooter::~TrackingEventShooter()
{
    // Disconnected first: an abort reports synchronously, and nobody is left
    // to hear it.
    const std::vector<QNetworkReply*> pending = std::move(m_pending);
    m_pending.clear();
    for (QNetworkReply* reply : pending) {
        disconnect(reply, nullptr, this, nullptr);
        if (reply->isRunning())
            reply->abort();
    }
    // The replies are children of the manager and are deleted with it, so the loop above only
    // disconnects and aborts them.
    delete m_manager;
}

void TrackingEventShooter::SendStartEvent(const QString& sku)
{
    const ProductionTrackingSettings settings;
    SendEvent(settings.StartMethod(), settings.StartUrl(), settings.StartJson(), sku);
}

void TrackingEventShooter::SendSaveEvent(const QString& sku)
{
    const ProductionTrackingSettings settings;
    SendEvent(settings.SaveMethod(), settings.SaveUrl(), settings.SaveJson(), sku);
}

void TrackingEventShooter::PrepareBody(QString& body, const QString& sku)
{
    if (body.isEmpty())
        return;
    // Only the inside of a JSON string is inserted, so the template supplies the quotes:
    // {"id":"{sku}"} with SKU A1 becomes {"id":"A1"}.
    body.replace(QStringLiteral("{sku}"), JsonStringContent(sku));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || document.isNull()) {
        LogHub::Log(QStringLiteral("Json parsing error: ") + error.errorString(), false);
        return;
    }
    body = QString::fromUtf8(document.toJson(QJsonDocument::Indented));
}

QNetworkRequest TrackingEventShooter::MakeRequest(const QString& url, int method)
{
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    if (method != Get)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    return request;
}

void TrackingEventShooter::SendEvent(int method, const QString& url, const QString& body, const QString& sku)
{
    QString prepared = body;
    PrepareBody(prepared, sku);
    const QNetworkRequest request = MakeRequest(url, method);
    QNetworkReply* reply = nullptr;
    switch (method) {
    case Get:
        reply = m_manager->get(request);
        break;
    case Post:
        reply = m_manager->post(request, prepared.toUtf8());
        break;
    case Put:
        reply = m_manager->put(request, prepared.toUtf8());
        break;
    case Patch:
        reply = m_manager->sendCustomRequest(request, QByteArrayLiteral("PATCH"), prepared.toUtf8());
        break;
    // Leaves before the reply is used, since for an unknown code it is still null.
    default:
        return;
    }
    // Several requests can be under way at once, so each reply carries its own SKU for the log
    // entry written when it ends.
    reply->setProperty(kSkuProperty, sku);
    m_pending.push_back(reply);
    connect(reply, &QNetworkReply::finished, this, &TrackingEventShooter::OnFinish);
    connect(reply, &QNetworkReply::errorOccurred, this, &TrackingEventShooter::OnError);
}

// Called from a slot that the reply itself has triggered, so the reply must outlive the call: it
// leaves the list now and is deleted once control is back in the event loop.
void TrackingEventShooter::Forget(QNetworkReply* reply)
{
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), reply), m_pending.end());
    reply->deleteLater();
}

// A failed request emits errorOccurred and then finished. The error check lets the second signal
// pass without effect, so a reply is not forgotten twice or reported as both failed and sent.
void TrackingEventShooter::OnFinish()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    // A failed reply has been handled by OnError already.
    if (!reply || reply->error() != QNetworkReply::NoError)
        return;
    LogHub::Log(QStringLiteral("Event shooting succeeded: ") + SkuOf(reply), false);
    Forget(reply);
    emit SignalEventSent();
}

// The text shown is the reply's error string or, if that is empty, the HTTP reason phrase.
// Everything needed is read from the reply before Forget. An empty text is allowed: the inspector
// then shows its headline alone.
void TrackingEventShooter::OnError(QNetworkReply::NetworkError)
{
    QString error;
    if (auto* reply = qobject_cast<QNetworkReply*>(sender())) {
        error = reply->errorString();
        if (error.isEmpty())
            error = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        // The network layer names the configured address whole, with any
        // password or token it carries: logged and shown without them.
        error = cloudlinks::WithoutLinkSecrets(error, reply->request().url());
        LogHub::Log(QStringLiteral("Event shooting failed: ") + SkuOf(reply), false);
        LogHub::Log(QStringLiteral("Error: ") + error, false);
        Forget(reply);
    }
    emit SignalSendingFailed(error);
}
