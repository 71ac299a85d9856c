#include "screens/share/video/InstagramService.h"

#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/FileDialogs/WinFilter.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "screens/account/twofactor/TwoFactorVerification.h"
#include "screens/exportdialog/exportvideo/ExportVideoDialog.h"
#include "screens/share/instagram/InstagramApi.h"
#include "screens/share/video/InstaAuthorization.h"
#include "screens/share/video/InstagramPasswordStore.h"
#include "video/mediainfo/VideoMediaInfo.h"
#include "video/processing/clips/VideoGenerator.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>

#include <cmath>

namespace {

const char* const kUserNameKey = "InstaUserName";
const char* const kPasswordKey = "InstaPassword";
constexpr float kDefaultDuration = 21.0f;

QString StoredString(const char* key)
{
    return UserSettings::Instance()->GetString(QLatin1String(key), QString());
}

void Store(const char* key, const QString& value)
{
    UserSettings::Instance()->SetValue(QLatin1String(key), value);
}

} // namespace

InstagramService::InstagramService(QObject* parent)
    : QObject(parent)
{
}

InstagramService::~InstagramService() = default;

void InstagramService::ResetParams()
{
    params = VideoPostParams();
}

void InstagramService::EnsureGenerator()
{
    if (generator)
        return;
    generator = std::make_unique<VideoGenerator>();
    generator->SetTarget(VideoGenerator::Instagram);
    connect(generator.get(), &VideoGenerator::SignalFinished, this, &InstagramService::OnVideoGenFinished);
    connect(generator.get(), &VideoGenerator::SignalFailed, this, &InstagramService::OnVideoGenFailed);
}

void InstagramService::EnsureApi()
{
    if (client)
        return;
    client = std::make_unique<insta_api::InstagramApi>();
    using insta_api::InstagramApi;
    connect(client.get(), &InstagramApi::SignalLoginFinished, this, &InstagramService::OnInstaLoginFinished);
    connect(client.get(), &InstagramApi::SignalLoginFailed, this, &InstagramService::OnInstaLoginFailed);
    connect(client.get(), &InstagramApi::SignalTwoFactorIdRequired, this,
            &InstagramService::OnInstaTwoFactorIdRequired);
    connect(client.get(), &InstagramApi::SignalUploadVideoFinished, this,
            &InstagramService::OnInstaVideoUploadFinished);
    connect(client.get(), &InstagramApi::SignalFailed, this, &InstagramService::OnInstaVideoUploadFailed);
}

int InstagramService::ExportVideo(const QString& sessionName, const QString& videoPath, bool useDefaultDuration)
{
    ResetParams();
    params.title = sessionName;
    params.videoPath = videoPath;
    // Read once, before any question: a damaged file ends the export here,
    // with the message the clip would have failed with.
    fileFrameRate = 0.0f;
    if (!videoPath.isEmpty() && QFileInfo::exists(videoPath)) {
        const vvideo::VideoMediaInfo info = vvideo::ReadVideoMediaInfo(videoPath);
        if (!info.error.isEmpty()) {
            LogHub::Log(info.error, false);
            OnVideoGenFailed(TranslatorError::Tr(QStringLiteral("#CantOpenVideoForSlicing")) + QLatin1Char('\n') +
                             info.error);
            return NothingDone;
        }
        fileFrameRate = info.frameRate;
    }
    {
        ExportVideoDialog dialog;
        const float proposed = useDefaultDuration ? kDefaultDuration : ComputeSessionDuration();
        dialog.SetDuration(int(std::lround(proposed)));
        dialog.SetLogoChecked(true);
        if (dialog.exec() != QDialog::Accepted)
            return NothingDone;
        params.addLogo = dialog.IsLogoChecked();
        params.duration = float(dialog.GetDuration());
    }
    const QString outputPath = ChooseOutputPath();
    if (outputPath.isEmpty())
        return NothingDone;
    EnsureGenerator();
    // A session without preview frames is made from its video file alone,
    // which must then be there.
    const auto previews = VexaImgProc::GetImgProcLib()->Caches().GetCache(VexaImgProc::PreviewImages);
    const bool hasFrames = previews && previews->Count() > 0;
    if (!hasFrames && (params.videoPath.isEmpty() || !QFileInfo::exists(params.videoPath)))
        return NothingToExport;
    generator->Generate(params.videoPath, outputPath, params.duration, params.addLogo);
    return Started;
}

float InstagramService::ComputeSessionDuration() const
{
    const auto engine = VexaImgProc::GetImgProcLib();
    const auto& properties = engine->Caches().Properties();
    const auto frames = properties.find(QStringLiteral("Frames"));
    const int first = frames != properties.end() ? frames->second.first : 0;
    const int last = frames != properties.end() ? frames->second.second : 0;
    float rate = params.videoPath.isEmpty() ? 0.0f : fileFrameRate;
    if (rate == 0.0f)
        rate = Settings::InstagramVideo().Fps;
    // Without any rate the duration cannot be known: the default stands.
    if (rate == 0.0f)
        return kDefaultDuration;
    return float(last - first) / rate;
}

QString InstagramService::ChooseOutputPath() const
{
    std::unique_ptr<IFileFilter> filter = WinFilter::Create();
    filter->AddFilter(QStringLiteral("Video"), {QStringLiteral("mp4")});
    QString path = FileDialogs::GetSaveFileName(nullptr, TranslatorMessage::Tr(QStringLiteral("Choose video path")),
                                                filter.get(), params.title + QStringLiteral(".mp4"));
    if (path.isEmpty())
        return QString();
    if (!path.endsWith(QLatin1String(".mp4")))
        path += QStringLiteral(".mp4");
    return path;
}

void InstagramService::OnVideoGenFinished(QString path)
{
    VexaMessageBox box(QStringLiteral("#VideoFileSaveSuccess"));
    ExecMessageBox(&box);
    emit SignalFinished(path);
}

void InstagramService::OnVideoGenFailed(QString message)
{
    emit SignalFailed(QStringLiteral("Video generation error. ") + message);
}

bool InstagramService::Share(const QString& title, const QString& videoPath)
{
    ResetParams();
    userName.clear();
    storedPassword.clear();
    params.title = title;
    params.videoPath = videoPath;
    return Authorize();
}

bool InstagramService::Authorize()
{
    const QString storedName = StoredString(kUserNameKey);
    bool rewrite = false;
    const QString password = instapassword::Read(StoredString(kPasswordKey), rewrite);
    // A value of the older form is kept in the store's form from now on.
    if (rewrite)
        Store(kPasswordKey, instapassword::Write(password));
    QString typedPassword;
    {
        InstaAuthorization dialog(storedName, password, params.title, int(params.duration));
        if (dialog.exec() != QDialog::Accepted)
            return false;
        userName = dialog.GetUserName();
        Store(kUserNameKey, userName);
        typedPassword = dialog.GetPassword();
        storedPassword = instapassword::Write(typedPassword);
        params.addLogo = dialog.IsLogoChecked();
        params.duration = float(dialog.GetDuration());
        params.title = dialog.GetTitle();
    }
    EnsureApi();
    client->SetCredentials(userName, typedPassword, QString(), QString());
    return client->Login();
}

void InstagramService::StorePassword()
{
    Store(kPasswordKey, storedPassword);
}

void InstagramService::OnInstaLoginFinished()
{
    if (twoFactorDialog && twoFactorDialog->isVisible())
        twoFactorDialog->close();
    StorePassword();
    EnsureGenerator();
    if (!params.videoPath.isEmpty() && QFileInfo::exists(params.videoPath)) {
        generator->Generate(params.videoPath, params.duration, params.addLogo);
        return;
    }
    emit SignalFailed(QStringLiteral("Can't generate video. Video data isn't available."));
}

void InstagramService::OnInstaTwoFactorIdRequired()
{
    if (twoFactorDialog && twoFactorDialog->isVisible())
        twoFactorDialog->close();
    Store(kUserNameKey, userName);
    StorePassword();
    twoFactorDialog = std::make_unique<TwoFactorVerification>();
    connect(twoFactorDialog.get(), &TwoFactorVerification::SignalVerifyClicked, this, &InstagramService::OnVerifyCode);
    connect(twoFactorDialog.get(), &TwoFactorVerification::SignalSendCodeClicked, this,
            &InstagramService::OnSendCode);
    if (!twoFactorDialog->ShowAndExec(true))
        emit SignalCanceled();
}

void InstagramService::OnVerifyCode()
{
    if (!twoFactorDialog) {
        OnInstaLoginFailed(QStringLiteral("Verification code should be provided"));
        return;
    }
    const QString code = twoFactorDialog->GetCode();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = client && client->VerifyCode(code);
    QApplication::restoreOverrideCursor();
    if (ok) {
        twoFactorDialog->accept();
        OnInstaLoginFinished();
        return;
    }
    OnInstaLoginFailed(client ? client->ErrorText() : QString());
}

void InstagramService::OnSendCode()
{
    if (client)
        client->SendCode();
}

void InstagramService::OnInstaLoginFailed(QString message)
{
    VexaMessageBox box(message);
    ExecMessageBox(&box);
    // While the code dialog is up the user may type another code.
    if (twoFactorDialog && twoFactorDialog->isVisible())
        return;
    if (!Authorize())
        emit SignalCanceled();
}

void InstagramService::PublishVideo(const QString& coverImagePath, const QString& videoPath)
{
    EnsureApi();
    if (client->UploadVideo(videoPath, coverImagePath, params.title))
        return;
    const QString message = client->ErrorText();
    DeleteClientFiles();
    emit SignalFailed(message);
}

void InstagramService::DeleteClientFiles()
{
    if (!client)
        return;
    FileUtils::RemoveFile(client->MediaPath());
    FileUtils::RemoveFile(client->VideoPath());
}

void InstagramService::OnInstaVideoUploadFinished(QString text)
{
    DeleteClientFiles();
    emit SignalFinished(text);
}

void InstagramService::OnInstaVideoUploadFailed(QString message)
{
    DeleteClientFiles();
    emit SignalFailed(message);
}
