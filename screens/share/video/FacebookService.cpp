#include "screens/share/video/FacebookService.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"
#include "screens/share/SharingData.h"
#include "screens/share/SocialEndpoints.h"
#include "screens/share/video/ChooseFbAccount.h"
#include "screens/share/video/VexaVideoShare.h"
#include "video/processing/clips/VideoGenerator.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QFileInfo>

#include <algorithm>

FacebookService::FacebookService(QObject* parent)
    : QObject(parent)
{
}

FacebookService::~FacebookService() = default;

void FacebookService::ResetParams()
{
    duration = 12.0f;
    addLogo = true;
    title.clear();
    description.clear();
    videoPath.clear();
}

bool FacebookService::Start(const QString& postTitle, const QString& sourceVideo)
{
    ResetParams();
    title = postTitle;
    videoPath = sourceVideo;
    if (!SignIn())
        return false;
    accounts.clear();
    client->GetAccounts(accounts);
    {
        ChooseFbAccount chooser;
        chooser.SetAccounts(accounts);
        if (chooser.exec() != QDialog::Accepted)
            return false;
        accounts = chooser.ChosenAccounts();
    }
    OnFacebookLoginFinished();
    return true;
}

void FacebookService::EnsureClient()
{
    if (client)
        return;
    client = std::make_unique<FacebookApi>();
    client->setCredentials(SocialCredential("FacebookAppId"), SocialCredential("FacebookAppSecret"));
    connect(client.get(), &SocialServiceApi::ProgressStatus, this, &FacebookService::OnProgressStatus);
}

bool FacebookService::SignIn()
{
    LogHub::LogCString("FacebookService | login", false);
    for (;;) {
        {
            VexaVideoShare dialog(title, QString(), -1);
            if (dialog.exec() != QDialog::Accepted)
                return false;
            title = dialog.GetTitle();
            addLogo = dialog.IsLogoChecked();
            duration = float(dialog.GetDuration());
            description = dialog.GetDescription();
        }
        EnsureClient();
        // The token goes before every attempt: each post signs in anew.
        client->logout();
        if (client->login())
            break;
        VexaMessageBox box(client->lastError());
        ExecMessageBox(&box);
    }
    LogHub::LogCString("FacebookService | login | succeeded", false);
    return true;
}

void FacebookService::OnFacebookLoginFinished()
{
    if (!generator) {
        generator = std::make_unique<VideoGenerator>();
        generator->SetTarget(VideoGenerator::Facebook);
        connect(generator.get(), &VideoGenerator::SignalFinished, this, &FacebookService::OnVideoGenFinished);
        connect(generator.get(), &VideoGenerator::SignalFailed, this, &FacebookService::OnVideoGenFailed);
    }
    if (!videoPath.isEmpty() && QFileInfo::exists(videoPath)) {
        generator->Generate(videoPath, duration, addLogo);
        return;
    }
    emit SignalFailed(QStringLiteral("Can't generate video. Video data isn't available."));
    EnsureClient();
    client->logout();
}

void FacebookService::OnVideoGenFinished(QString path)
{
    UploadToFacebook(path);
}

void FacebookService::OnVideoGenFailed(QString error)
{
    emit SignalFailed(QStringLiteral("Video generation error. ") + error);
    EnsureClient();
    client->logout();
}

void FacebookService::UploadToFacebook(const QString& videoFile)
{
    LogHub::LogCString("FacebookService | UploadToFacebook", false);
    EnsureClient();
    SharingData data;
    data.title = title;
    data.description = description;
    data.filePath = videoFile;
    posting = true;
    postIndex = 0;
    postedFraction = 0.0f;
    emit SignalUploadStarted();
    int failures = 0;
    for (const FacebookAccount& account : accounts) {
        if (!client->ShareVideoTo(data, account.id, account.accessToken))
            ++failures;
        ++postIndex;
    }
    posting = false;
    FileUtils::RemoveFile(videoFile);
    if (failures == 0) {
        OnFacebookVideoUploadFinished(accounts.size() == 1 ? QStringLiteral("The post has been published")
                                                           : QStringLiteral("The posts have been published"));
        return;
    }
    const QString head = failures < accounts.size() ? QStringLiteral("Uploading video to some account(s) failed\n")
                                                    : QStringLiteral("Uploading video failed\n");
    OnFacebookVideoUploadFailed(head + client->lastError());
}

void FacebookService::OnProgressStatus(QString label, float value)
{
    if (!posting) {
        LogHub::Progress(value, label.toUtf8().constData());
        return;
    }
    // Each account's upload runs from 0 to 1 again: the whole post is their
    // sum, and it never runs backwards.
    const float own = std::min(std::max(value, 0.0f), 1.0f);
    const int count = std::max(int(accounts.size()), 1);
    const float overall = std::min((float(std::min(postIndex, count - 1)) + own) / float(count), 1.0f);
    postedFraction = std::max(postedFraction, overall);
    LogHub::Progress(postedFraction, label.toUtf8().constData());
}

void FacebookService::OnFacebookVideoUploadFinished(QString text)
{
    emit SignalFinished(text);
    EnsureClient();
    client->logout();
}

void FacebookService::OnFacebookVideoUploadFailed(QString error)
{
    emit SignalFailed(error);
    EnsureClient();
    client->logout();
}
