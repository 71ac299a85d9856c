#pragma once

#include "screens/share/FacebookApi.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class VideoGenerator;

// Turns a 3D View into a Facebook video: asks the post's texts, duration
// and logo choice, signs the user in to Facebook, lets the user pick the
// timeline and pages, generates the clip from the session's source video
// and posts it to every chosen account. Every Start that returns true ends
// in one SignalFinished or SignalFailed. GUI thread.
class FacebookService : public QObject
{
    Q_OBJECT
public:
    explicit FacebookService(QObject* parent = nullptr);
    ~FacebookService() override;

    // False when the user backed out of a dialog (no signal follows).
    bool Start(const QString& title, const QString& videoPath);
    // Posts the clip to every chosen account, then deletes it (never the
    // session's own video).
    void UploadToFacebook(const QString& videoFile);

    FacebookApi* Client() const { return client.get(); }
    VideoGenerator* Generator() const { return generator.get(); }
    QList<FacebookAccount> ChosenAccounts() const { return accounts; }
    float Duration() const { return duration; }
    bool AddLogo() const { return addLogo; }
    QString Title() const { return title; }
    QString Description() const { return description; }

signals:
    // The clip is made and its posting begins: the moment a progress plate
    // has something to show.
    void SignalUploadStarted();
    void SignalFailed(QString message);
    void SignalFinished(QString message);
    void SignalCanceled();

public slots:
    void OnVideoGenFinished(QString path);
    void OnVideoGenFailed(QString error);
    void OnFacebookLoginFinished();
    void OnProgressStatus(QString label, float value);
    void OnFacebookVideoUploadFinished(QString text);
    void OnFacebookVideoUploadFailed(QString error);

private:
    void ResetParams();
    bool SignIn();
    void EnsureClient();

    std::unique_ptr<FacebookApi> client;
    std::unique_ptr<VideoGenerator> generator;
    float duration = 12.0f;
    bool addLogo = true;
    QString title;
    QString description;
    QString videoPath;
    QList<FacebookAccount> accounts;
    // While posting: the account being posted to and the overall fraction
    // reported so far, which only grows.
    bool posting = false;
    int postIndex = 0;
    float postedFraction = 0.0f;
};
