#pragma once

#include "Module/Cloud/Common/NetworkServiceBase.h"
#include "Module/Cloud/Common/OrbError.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Mails a picture of a finished model: uploads the picture to the signed-in
// user's cloud storage, then asks the cloud to send a "completed_model"
// mail with its public address to the recipient. Lives for one sending on
// its caller's thread; SendMail blocks until both steps have ended.
class MailService : public NetworkServiceBase
{
public:
    MailService();
    ~MailService() override;

    // token: the signed-in user's access token, sent as "JWT <token>";
    // sendTo: the recipient's address as the user typed it. On failure the
    // last error tells why; nothing is shown here.
    bool SendMail(const QImage* image, const QString& token, const QString& sendTo);
    orbqApi::OrbError GetLastError() const;
    // Records the error of a failed request (the shared last-error rule).
    void HandleErrorReply(const QByteArray& body, const VexaNetworkStatus& status);

    // The compact mail request for the picture's address and the recipient.
    static QByteArray MakeMailBody(const QString& imageUri, const QString& sendTo);

private:
    // The picture's public address; empty (with the last error) on failure.
    QString UploadImage(const QImage* image);

    orbqApi::OrbError m_lastError;
};
