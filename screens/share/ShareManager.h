#pragma once

#include "screens/share/SharingData.h"

#include <QObject>
#include <QString>

#include <memory>

class SocialServiceApi;

// The social-sharing manager behind a row of share buttons. The service
// slots hand the request on by SignalShareRequested, naming the service
// (Sketchfab, Facebook, Twitter or E-mail); the manager answers it from the
// event loop by running the share or mail dialog modally. What the user
// confirms reaches the share slots queued, after the dialog is gone, and
// leaves as SignalPostReady or SignalMailReady for the service that
// publishes it. More and Back switch the row's pages through ShowFirstPage,
// which a row with pages overrides. GUI thread.
class ShareManager : public QObject
{
    Q_OBJECT
public:
    // The service names the signal carries.
    static const char* const kSketchfab; // "Sketchfab"
    static const char* const kFacebook;  // "Facebook"
    static const char* const kTwitter;   // "Twitter"
    static const char* const kEmail;     // "Email"

    explicit ShareManager(QObject* parent = nullptr);
    ~ShareManager() override;

    // The client of a service name above that posts to a social network,
    // with the application credentials of the settings; null for e-mail and
    // in a build without the web engine. The manager owns it.
    SocialServiceApi* Client(const QString& service) const;

signals:
    void SignalShareRequested(const QString& service);
    // A post the user confirmed in the share dialog, for the named service.
    void SignalPostReady(const QString& service, const SharingData& data);
    // The address typed into the mail dialog, exactly as typed.
    void SignalMailReady(const QString& address);

public slots:
    void OnClickSketchfab();
    void OnClickFacebook();
    void OnClickTwitter();
    void OnClickEmail();
    void OnClickMore();
    void OnClickBack();
    void OnTwitShare(SharingData data);
    void OnFbShare(SharingData data);
    void OnSfShare(SharingData data);
    void OnSendMail(QString address);

protected:
    // true: the first page of the row. Does nothing here.
    virtual void ShowFirstPage(bool first);

private slots:
    void OpenRequestedDialog(const QString& service);

private:
    void OpenShareDialog(int network);
    void OpenMailDialog();

    std::unique_ptr<SocialServiceApi> m_facebook;
    std::unique_ptr<SocialServiceApi> m_twitter;
};
