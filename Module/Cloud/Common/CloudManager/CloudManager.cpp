#include "Module/Cloud/Common/CloudManager/CloudManager.h"

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QBuffer>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

QHttpPart FormPart(const QByteArray& name, const QByteArray& data, const QByteArray& fileName = QByteArray())
{
    QHttpPart part;
    QByteArray disposition = "form-data; name=\"" + name + "\"";
    if (!fileName.isEmpty())
        disposition += "; filename=\"" + fileName + "\"";
    part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
    part.setBody(data);
    return part;
}

QByteArray InfoJson(const CloudModelUploadInfo& info)
{
    QJsonArray camera;
    for (double value : info.camera)
        camera.append(value);
    QJsonObject object{{"kind", info.kind},
                       {"title", info.title},
                       {"sku", info.sku},
                       {"description", info.description},
                       {"background", info.backgroundColor},
                       {"camera", camera},
                       {"previewWidth", info.previewSize.width()},
                       {"previewHeight", info.previewSize.height()}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

CloudAnswer ParseCloudAnswer(const QByteArray& body)
{
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    return {object.value("id").toString(), object.value("url").toString(), object.value("message").toString()};
}

CloudManager::CloudManager() : QObject(nullptr) {}

void CloudManager::SetUserInfo(SharedUserInfo user)
{
    m_user = std::move(user);
}

bool CloudManager::Post(const QString& path, const QList<QPair<QByteArray, QByteArray>>& fields,
                        const QByteArray& file, const QImage& preview, QByteArray& answer, QString& errorText)
{
    const QString base = CloudEndpoints::Current().ApiBaseUrl(false, Settings::IsStagingMode());
    QNetworkRequest request(QUrl(base + path));
    request.setRawHeader("Authorization", (m_user->tokenType + QLatin1Char(' ') + m_user->jwt).toUtf8());

    auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& field : fields)
        multiPart->append(FormPart(field.first, field.second));
    multiPart->append(FormPart("file", file, "model.json"));
    QByteArray png;
    QBuffer pngBuffer(&png);
    if (!preview.isNull() && pngBuffer.open(QIODevice::WriteOnly))
        preview.save(&pngBuffer, "PNG");
    multiPart->append(FormPart("preview", png, "preview.png"));

    QNetworkAccessManager network;
    QNetworkReply* reply = network.post(request, multiPart);
    multiPart->setParent(reply);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    answer = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (!ok) {
        const QString message = ParseCloudAnswer(answer).message;
        errorText = message.isEmpty() ? reply->errorString() : message;
    }
    reply->deleteLater();
    return ok;
}

bool CloudManager::ExportTo3D(const QByteArray* buffer, const QImage& preview, int format)
{
    if (!m_user || !buffer)
        return false;
    LogHub::Log(QStringLiteral("CloudManager | ExportTo3D (binary buffer mode)"), false);
    QByteArray answer;
    QString errorText;
    if (!Post(QStringLiteral("exports"), {{"format", QByteArray::number(format)}}, *buffer, preview, answer,
              errorText)) {
        emit error(errorText);
        return false;
    }
    const CloudAnswer parsed = ParseCloudAnswer(answer);
    emit exportFinished(parsed.id, parsed.url);
    return true;
}

bool CloudManager::Upload3DModel(const QByteArray& buffer, const QImage& preview, const CloudModelUploadInfo& info,
                                 bool /*showProgress*/)
{
    LogHub::Log(QStringLiteral("CloudManager | Upload3DModel"), false);
    if (!m_user) {
        emit error(QStringLiteral("#LoginToAccount"));
        return false;
    }
    QByteArray answer;
    QString errorText;
    if (!Post(QStringLiteral("models"), {{"info", InfoJson(info)}}, buffer, preview, answer, errorText)) {
        emit error(errorText);
        return false;
    }
    emit uploadFinished(m_user, ParseCloudAnswer(answer).id);
    return true;
}

bool CloudManager::QuickUpload(const QByteArray& buffer, const QImage& preview, const CloudModelUploadInfo& info,
                               bool showProgress)
{
    LogHub::Log(QStringLiteral("CloudManager | QuickUpload"), false);
    return Upload3DModel(buffer, preview, info, showProgress);
}
