#include "screens/share/ShareManager.h"

#include "screens/share/VexaMailDialog.h"
#include "screens/share/SocialServiceApi.h"
#include "screens/share/VexaShareDialog.h"

#if VELMORA_HAS_WEBENGINE
#include "screens/share/FacebookApi.h"
#include "screens/share/SocialEndpoints.h"
#include "screens/share/TwitterService.h"
#endif

const char* const ShareManager::kSketchfab = "Sketchfab";
const char* const ShareManager::kFacebook = "Facebook";
const char* const ShareManager::kTwitter = "Twitter";
const char* const ShareManager::kEmail = "Email";

ShareManager::ShareManager(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<SharingData>("SharingData");
    // Queued, so a click returns before the modal dialog runs and a request
    // still pending when the manager goes is dropped with it.
    connect(this, &ShareManager::SignalShareRequested, this, &ShareManager::OpenRequestedDialog,
            Qt::QueuedConnection);
#if VELMORA_HAS_WEBENGINE
    m_facebook = std::make_unique<FacebookApi>();
    m_facebook->setCredentials(SocialCredential("FacebookAppId"), SocialCredential("FacebookAppSecret"));
    m_twitter = std::make_unique<TwitterService>();
    m_twitter->setCredentials(SocialCredential("TwitterConsumerKey"), SocialCredential("TwitterConsumerSecret"));
#endif
}

ShareManager::~ShareManager() = default;

SocialServiceApi* ShareManager::Client(const QString& service) const
{
    if (service == QLatin1String(kFacebook))
        return m_facebook.get();
    if (service == QLatin1String(kTwitter))
        return m_twitter.get();
    return nullptr;
}

void ShareManager::OnClickSketchfab() { emit SignalShareRequested(QString::fromLatin1(kSketchfab)); }
void ShareManager::OnClickFacebook() { emit SignalShareRequested(QString::fromLatin1(kFacebook)); }
void ShareManager::OnClickTwitter() { emit SignalShareRequested(QString::fromLatin1(kTwitter)); }
void ShareManager::OnClickEmail() { emit SignalShareRequested(QString::fromLatin1(kEmail)); }
void ShareManager::OnClickMore() { ShowFirstPage(false); }
void ShareManager::OnClickBack() { ShowFirstPage(true); }

void ShareManager::ShowFirstPage(bool) {}

void ShareManager::OnTwitShare(SharingData data) { emit SignalPostReady(QString::fromLatin1(kTwitter), data); }
void ShareManager::OnFbShare(SharingData data) { emit SignalPostReady(QString::fromLatin1(kFacebook), data); }
void ShareManager::OnSfShare(SharingData data) { emit SignalPostReady(QString::fromLatin1(kSketchfab), data); }
void ShareManager::OnSendMail(QString address) { emit SignalMailReady(address); }

void ShareManager::OpenRequestedDialog(const QString& service)
{
    if (service == QLatin1String(kFacebook))
        OpenShareDialog(VexaShareDialog::Facebook);
    else if (service == QLatin1String(kTwitter))
        OpenShareDialog(VexaShareDialog::Twitter);
    else if (service == QLatin1String(kSketchfab))
        OpenShareDialog(VexaShareDialog::Sketchfab);
    else if (service == QLatin1String(kEmail))
        OpenMailDialog();
}

void ShareManager::OpenShareDialog(int network)
{
    VexaShareDialog dialog(nullptr);
    void (ShareManager::*slot)(SharingData) = &ShareManager::OnFbShare;
    if (network == VexaShareDialog::Twitter)
        slot = &ShareManager::OnTwitShare;
    else if (network == VexaShareDialog::Sketchfab)
        slot = &ShareManager::OnSfShare;
    connect(&dialog, &VexaShareDialog::shareClick, this, slot, Qt::QueuedConnection);
    dialog.Configure(network);
    dialog.exec();
}

void ShareManager::OpenMailDialog()
{
    VexaMailDialog dialog(nullptr);
    connect(&dialog, &VexaMailDialog::sendClick, this, &ShareManager::OnSendMail, Qt::QueuedConnection);
    dialog.exec();
}
