#pragma once

#include <QObject>
#include <QString>

#include <memory>

class TwoFactorVerification;
class VideoGenerator;

namespace insta_api {
class InstagramApi;
}

// The clip and post parameters of one Instagram job.
struct VideoPostParams
{
    float duration = 21.0f;
    bool addLogo = true;
    QString title;     // the session name, later the typed caption
    QString videoPath; // the session's source video
};

// Turns the current 3D View into an Instagram-ready MP4 clip, and holds the
// sign-in (with two-factor codes) and publish sequence of the Instagram
// client for posting one. Signals report each outcome once. GUI thread.
class InstagramService : public QObject
{
    Q_OBJECT
public:
    enum ExportResult
    {
        Started = 0,
        NothingDone = 1,
        NothingToExport = 2,
    };

    explicit InstagramService(QObject* parent = nullptr);
    ~InstagramService() override;

    // Asks the duration, logo and file, then starts the clip. A video file
    // whose metadata cannot be read (a damaged one) is refused at once with
    // SignalFailed, before any question.
    int ExportVideo(const QString& sessionName, const QString& videoPath, bool useDefaultDuration);
    // True when the sign-in was started.
    bool Share(const QString& title, const QString& videoPath);
    void PublishVideo(const QString& coverImagePath, const QString& videoPath);

    // The duration the export dialog proposes, in seconds, from the frame
    // rate the last ExportVideo read from its file.
    float ComputeSessionDuration() const;
    // "" when the user chose none; ".mp4" added unless the path ends so.
    QString ChooseOutputPath() const;

    const VideoPostParams& Params() const { return params; }
    insta_api::InstagramApi* Client() const { return client.get(); }
    VideoGenerator* Generator() const { return generator.get(); }
    TwoFactorVerification* TwoFactorDialog() const { return twoFactorDialog.get(); }

signals:
    void SignalFinished(QString text);
    void SignalFailed(QString message);
    void SignalCanceled();

public slots:
    void OnVideoGenFinished(QString path);
    void OnVideoGenFailed(QString message);
    void OnInstaLoginFinished();
    void OnInstaLoginFailed(QString message);
    void OnInstaTwoFactorIdRequired();
    void OnInstaVideoUploadFinished(QString text);
    void OnInstaVideoUploadFailed(QString message);
    void OnVerifyCode();
    void OnSendCode();

private:
    void ResetParams();
    void EnsureGenerator();
    void EnsureApi();
    bool Authorize();
    void StorePassword();
    void DeleteClientFiles();

    std::unique_ptr<TwoFactorVerification> twoFactorDialog;
    std::unique_ptr<insta_api::InstagramApi> client;
    std::unique_ptr<VideoGenerator> generator;
    // The frame rate ExportVideo read from its file; 0 when it read none.
    float fileFrameRate = 0.0f;
    VideoPostParams params;
    QString userName;
    // In the protected store's form, never as typed.
    QString storedPassword;
};
