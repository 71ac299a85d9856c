#pragma once

#include "Sources/Utils/RegService/UserInfo.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QMetaType>
#include <QString>

Q_DECLARE_METATYPE(SharedUserInfo)

// What an upload tells the cloud about the model.
struct CloudModelUploadInfo
{
    int kind = 0;
    QString title;
    QString sku;
    QString description;
    QString backgroundColor = QStringLiteral("#FFFFFF");
    QList<double> camera;
    QSize previewSize;
};

// What the cloud answers an export or an upload: the model's id, the export's
// download address, or an error message. Missing or mistyped fields stay
// empty; any bytes are accepted.
struct CloudAnswer
{
    QString id;
    QString url;
    QString message;
};
CloudAnswer ParseCloudAnswer(const QByteArray& body);

// Exports and uploads packed models to the signed-in cloud account at the
// configured API address. Every operation blocks its (GUI) caller while its
// request runs; results also come as signals.
class CloudManager : public QObject
{
    Q_OBJECT
public:
    CloudManager();

    void SetUserInfo(SharedUserInfo user);
    // The cloud's export into format 0 STL, 1 WRL, 2 OBJ; exportFinished
    // with the model's id and download address, else error.
    bool ExportTo3D(const QByteArray* buffer, const QImage& preview, int format);
    bool Upload3DModel(const QByteArray& buffer, const QImage& preview, const CloudModelUploadInfo& info,
                       bool showProgress);
    bool QuickUpload(const QByteArray& buffer, const QImage& preview, const CloudModelUploadInfo& info,
                     bool showProgress);

signals:
    void exportFinished(QString modelId, QString url);
    void uploadFinished(SharedUserInfo user, QString modelId);
    void error(QString text);

private:
    // Posts the parts to the API path; the answer's JSON object or an error
    // text.
    bool Post(const QString& path, const QList<QPair<QByteArray, QByteArray>>& fields, const QByteArray& file,
              const QImage& preview, QByteArray& answer, QString& errorText);

    SharedUserInfo m_user;
};
