#pragma once

#include "screens/share/SocialServiceApi.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// Sketchfab with the OAuth 2.0 authorization-code grant: the authorize page
// in a sign-in window, the code exchanged for an access token, the user's
// API token from the profile. The API token is kept protected in
// "sketchfab.xml" in the data folder, so later shares need no sign-in.
// Posts a model archive, waits until Sketchfab has processed it and sets
// its display options; the model page's link is left as the result. GUI
// thread; every request waits in a local event loop.
class SketchfabService : public SocialServiceApi
{
    Q_OBJECT
public:
    // The largest model file posted.
    static constexpr int kMaxModelBytes = 52428800;
    static const char* const kTags;   // "realsense revidovuz-studio orbiquant"
    static const char* const kSource; // "orbiquant-revidovuz"
    // The category a model is posted in, by altCategory.
    static const char* const kAltCategory;
    static const char* const kDefaultCategory;

    SketchfabService();
    ~SketchfabService() override;

    // The web sign-in, then the code for the access token.
    bool login() override;
    // Forgets every token and removes the token file.
    bool logout() override;
    // Not offered by this client: each answers false with that as the
    // error, and sends nothing.
    bool shareUrl(const SharingData& data) override;
    bool shareVideo(const SharingData& data) override;
    // Posts data.filePath (a model archive) with the title, description
    // and privacy; true when Sketchfab took the model (an id came back),
    // also when its processing or options then failed: the model's page
    // exists. Whether the processing succeeded is told apart below.
    bool shareImage(const SharingData& data) override;

    enum class Processing
    {
        Succeeded,
        Failed,     // Sketchfab answered FAILED
        Unfinished, // still not done after the last poll
    };
    // The processing of the last model shareImage posted; lastError says why
    // when it did not succeed.
    Processing lastProcessing() const { return m_processing; }

    // "sketchfab.xml" in the data folder, fixed at construction.
    QString tokenFilePath() const { return m_tokenFile; }
    // The authorize page's address with the client, the redirect, the code
    // response and a fresh random state.
    QUrl authorizeAddress();
    // The form body that trades the code for the access token.
    QByteArray tokenRequestBody() const;

    // Tests shorten the pause between status polls (ms).
    void SetPollPauseMs(int ms) { m_pollPauseMs = ms; }

public slots:
    void onLinkedChanged(QUrl url);
    void onUploadProgress(float progress);

private:
    bool getApiToken();
    bool getAccessToken();
    bool waitForProcessing(const QString& uid, const QString& token);
    bool sendPatchRequest(const QString& uid, const QString& token, bool altCategory);

    void ShowSignInPage();
    // The API token of the file, empty when there is none or it cannot be
    // read; a token in the clear is written back protected.
    QString ReadTokenFile();
    void WriteTokenFile(const QString& token);

    QString authorizationCode;
    QString accessToken;
    QString tokenType;
    QString apiToken;
    QString m_state;
    QString m_tokenFile;
    int m_pollPauseMs = 1500;
    Processing m_processing = Processing::Succeeded;
};
