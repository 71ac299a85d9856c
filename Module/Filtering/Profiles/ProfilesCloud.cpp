#include "Module/Filtering/Profiles/ProfileManager.h"

#include "Module/Cloud/Common/MultiPart/MultiPartUploader.h"
#include "Module/Cloud/Common/ProfilesDownloader/ProfilesDownloader.h"
#include "Module/Cloud/Common/ProxyFailure.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"
#include "Module/Filtering/UploadData/FileProvider.h"
#include "Sources/Utils/AppVersion/AppVersion.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/OperatorPrompts/MessageBoxCodes.h"
#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"
#include "Sources/Utils/ProgressDisplay/ProgressDisplay.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/ZipBuffer/ZipBuffer.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

namespace {

VexaImgProc::FilterProfileStore& Store()
{
    return VexaImgProc::GetImgProcLib()->Caches().ProfileStore();
}

// The signed-in user, or empty when nobody is.
SharedUserInfo SignedInUser()
{
    SharedUserInfo user = RegService::Instance().GetCurrentUser();
    return user && user->IsValid() ? user : SharedUserInfo();
}

// The downloaded copy must be a presets document before it may replace one.
bool IsPresetsDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > ProfilesDownloader::kSizeLimit)
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    return error.error == QJsonParseError::NoError && document.isObject();
}

void ShowMessage(const QString& key)
{
    operatorprompt::ShowMessage(key);
}

// The sentence naming the proxy that stopped the last presets upload, empty
// when none did: set on the upload's worker, shown from the GUI thread.
std::mutex g_proxyProblemMutex;
QString g_proxyProblem;

void SetProxyProblem(const QString& sentence)
{
    std::lock_guard<std::mutex> lock(g_proxyProblemMutex);
    g_proxyProblem = sentence;
}

// "#ProfilesUploadingFailed", with the proxy that stopped the upload named.
QString UploadFailureText()
{
    std::lock_guard<std::mutex> lock(g_proxyProblemMutex);
    if (g_proxyProblem.isEmpty())
        return QStringLiteral("#ProfilesUploadingFailed");
    return TranslatorMessage::Tr(QStringLiteral("#ProfilesUploadingFailed")) + QLatin1Char('\n') + g_proxyProblem;
}

bool Download(int& outcome)
{
    ProfileManager& manager = ProfileManager::Instance();
    outcome = 2;
    const bool ok = manager.DownloadProfiles(manager.GetProfilesFilePath());
    if (ok)
        manager.ReloadProfiles();
    return ok;
}

bool Upload(int& outcome)
{
    outcome = 1;
    SetProxyProblem(QString());
    return ProfileManager::Instance().UploadProfiles();
}

// The network part of an upload or download, with its retries and their
// pauses, runs on a worker while the GUI thread waits in an event loop: the
// window keeps painting. Input waits until the work is done, so no second
// upload starts from a click meanwhile.
bool RunOffGuiThread(const std::function<bool()>& work)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return work();
    QEventLoop loop;
    std::atomic<bool> result{false};
    std::thread worker([&] {
        result = work();
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return result;
}

} // namespace

std::shared_ptr<QByteArray> ProfileManager::PackProfiles() const
{
    const std::shared_ptr<QByteArray> json = Store().ToJsonBytes();
    if (!json)
        return {};
    return ZipBuffer::ZipSingleFile({*json, QString::fromLatin1(kProfilesEntryName)});
}

QString ProfileManager::MakeTempDownloadPath(const QString& path)
{
    const QFileInfo info(path);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("_tmp_")
           + QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('.') + info.suffix();
}

bool ProfileManager::UploadProfilesData(const QString& name, const std::shared_ptr<QByteArray>& data,
                                        QString& reference)
{
    const SharedUserInfo user = SignedInUser();
    if (!user || !data || data->isEmpty())
        return false;
    UploadService service;
    service.SetUserInfo(user);
    const QByteArray body = service.BuildSingleUploadBody(UploadContent::Arbitrary, data, name);
    if (body.isEmpty())
        return false;

    multipart::UploadConfig config;
    config.dataProviders.push_back(
        std::make_shared<multipart::FileProvider>(*data, QStringLiteral("arbitrary"), QStringLiteral("text/plain")));
    config.jsonBody = QString::fromUtf8(body);
    config.authToken = user->jwt;
    config.authScheme = user->tokenType;
    config.userAgent = QStringLiteral("OBQT-Desktop-") + QStringLiteral("WIN/") + AppVersion::String();
    config.maxConcurrentChunks = 4;
    config.maxConcurrentCompletes = 4;

    multipart::MultiPartUploader uploader;
    const multipart::UploadResult result = uploader.Upload(config);
    SetProxyProblem(Proxy::FailureMessage(result.proxyFailure, result.proxyName));
    if (!result.success) {
        LogHub::Log(QStringLiteral("Profiles uploading failed: ") + result.errorMessage, false);
        return false;
    }
    reference = result.uploadId;
    return true;
}

bool ProfileManager::UploadProfiles()
{
    const SharedUserInfo user = SignedInUser();
    if (!user)
        return false;
    // A plain-JSON fallback would leave a cloud copy that no download can
    // read back, reported as a success.
    const std::shared_ptr<QByteArray> payload = PackProfiles();
    if (!payload || payload->isEmpty()) {
        LogHub::LogCString("Warning: Can't zip profiles file.", false);
        return false;
    }
    // A timer's upload while one is under way waits for the next change:
    // the change mark stays set.
    static bool uploading = false;
    if (uploading) {
        LogHub::LogCString("Profiles are being uploaded already.", false);
        return false;
    }
    uploading = true;
    const QString name = QFileInfo(GetProfilesFilePath()).completeBaseName();
    // The account's reference to the new copy is part of the upload: its
    // retries wait up to the request's limit when the API cannot be reached.
    // The worker sends a copy of the account; the GUI thread's own record
    // changes only once the cloud has taken the reference.
    const SharedUserInfo account = std::make_shared<UserInfo>(*user);
    const bool uploaded = RunOffGuiThread([this, &name, &payload, &account] {
        QString reference;
        if (!UploadProfilesData(name, payload, reference))
            return false;
        account->settings = reference;
        return RegService::Instance().UpdateSettings(account);
    });
    uploading = false;
    // Otherwise the account still refers to the older copy.
    if (!uploaded)
        return false;
    user->settings = account->settings;
    Store().SetJsonFlag(false);
    Store().SaveFile();
    return true;
}

bool ProfileManager::DownloadProfiles(const QString& path)
{
    const SharedUserInfo user = SignedInUser();
    if (!user || user->settings.isEmpty())
        return false;
    const QString temporary = MakeTempDownloadPath(path);
    const SharedUserInfo account = std::make_shared<UserInfo>(*user);
    bool ok = RunOffGuiThread([&account, &temporary] {
        UploadService service;
        service.SetUserInfo(account);
        const QStringList links = service.GetFileUrls(account->settings);
        return links.size() == 1 && ProfilesDownloader().Download(links.front(), temporary);
    }) && IsPresetsDocument(temporary);
    // One rename: the presets file is either the old one or the new one.
    if (ok)
        ok = std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok)
        QFile::remove(temporary);
    vprogress::HidePlate();
    return ok;
}

bool SyncProfilesWithCloud(int& outcome, int mode)
{
    const SharedUserInfo user = SignedInUser();
    if (!user)
        return false;
    outcome = 0;
    ProfileManager& manager = ProfileManager::Instance();
    const bool interactive = mode == 0;
    const bool cloudCopy = !user->settings.isEmpty();

    if (manager.IsUnchangedSinceSync() && cloudCopy) {
        const bool ok = Download(outcome);
        if (interactive)
            LogHub::LogCString(ok ? "Profiles were updated from the Cloud"
                                  : "Can't update profiles from cloud. Local copy will be used.",
                               false);
        return ok;
    }
    if (manager.IsUnchangedSinceSync() && manager.GetProfileNames().isEmpty())
        return true;

    if (!manager.IsUnchangedSinceSync() && cloudCopy) {
        bool download = mode == 1;
        if (interactive) {
            operatorprompt::MessagePrompt question;
            question.text = QStringLiteral("#UpdateProfilesQuestion");
            question.buttons = operatorprompt::PromptButtons::Custom;
            question.buttonKeys = QStringList{QStringLiteral("Upload on the Cloud"),
                                              QStringLiteral("Download from the Cloud")};
            const int answer = operatorprompt::Ask(question);
            // Closing the box is no choice: either side would overwrite the
            // other, so both stay as they are until the next sync.
            if (answer != MessageBoxFirstButton && answer != MessageBoxSecondButton)
                return false;
            download = answer == MessageBoxSecondButton;
        }
        if (download) {
            const bool ok = Download(outcome);
            if (interactive)
                ShowMessage(ok ? QStringLiteral("#ProfilesSuccessfullyUpdated")
                               : QStringLiteral("#ProfilesUpdatingFailed"));
            return ok;
        }
        const bool ok = Upload(outcome);
        if (interactive)
            ShowMessage(ok ? QStringLiteral("#ProfilesSuccessfullyUploaded") : UploadFailureText());
        return ok;
    }

    const bool ok = Upload(outcome);
    if (interactive)
        LogHub::LogCString(ok ? "Profiles were uploaded to the Cloud"
                              : "Can't upload profiles to the cloud. Local copy will be used.",
                           false);
    return ok;
}
