#pragma once

#include "screens/share/SharingData.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class FacebookApi;
class ProgressDialogHolder;
class QTemporaryDir;
class SketchfabService;
class SocialServiceApi;
class TwitterService;

// What sharing takes of the mesh result on screen: whether it is an
// imported model, its commercial archive, the scan saved with its pedestal
// and the screenshots of the "Sharing" composition. Default gives the
// screenshots only; the result screen that owns the manager adds the model
// (without it a model share fails with a message).
struct ShareModelSource
{
    std::function<bool()> isImportedModel;
    std::function<bool(const QString& zipPath)> exportCommercialArchive;
    std::function<bool(const QString& objPath)> saveScanWithPedestal;
    std::function<bool(const QString& path)> takeScreenshot;
    std::function<std::unique_ptr<QImage>()> grabScreenshotImage;

    static ShareModelSource Default();
};

// The controller behind the share buttons of the mesh result screen: it
// opens the share or mail dialog for a button, prepares what is published
// (a screenshot, or the model packed into an archive), hands it to the
// network's client, shows progress and tells the user the outcome. A click
// returns at once; the dialog runs from the event loop, and what the user
// confirms reaches the share slots queued, after the dialog is gone. Clicks
// are ignored while a share or mail runs. More and Back switch the row's
// pages through SetSharePage, which a row with pages overrides. GUI thread.
class ShareManager : public QObject
{
    Q_OBJECT
public:
    explicit ShareManager(QObject* parent = nullptr);
    ~ShareManager() override;

    // true: the first page of the row. Does nothing here.
    virtual void SetSharePage(bool firstPage);

    // The clients, owned by the manager; null in a build without the web engine.
    FacebookApi* Facebook() const;
    TwitterService* Twitter() const;
    SketchfabService* Sketchfab() const;

    void SetModelSource(const ShareModelSource& source) { m_source = source; }
    // A share or mail runs (its dialog included).
    bool IsBusy() const { return m_dialogOpen || m_sharing; }
    // The folder of the model files made for sharing: DataRoot("Share").
    static QString ShareFolder();

signals:
    // A network button was pressed; answered queued by opening its dialog.
    void SignalShareRequested(int network);

public slots:
    void OnClickSketchfab();
    void OnClickFacebook();
    void OnClickMore();
    void OnClickTwitter();
    void OnClickBack();
    void OnClickEmail();
    void OnTwitShare(SharingData data);
    void OnFbShare(SharingData data);
    void OnSfShare(SharingData data);
    void OnSendMail(QString address);
    void OnSendMailFinish(QString text);
    void onProgressStatus(QString label, float value);

private slots:
    void OpenRequestedDialog(int network);

private:
    void OpenShareDialog(int network);
    void OpenMailDialog();
    void PostScreenshot(SocialServiceApi* client, SharingData data);
    bool TakeSharingScreenshot();
    // The archive to upload, empty with message set on failure; cancelled
    // when the user closed the usage question.
    QString PrepareModel(QString& message, bool& cancelled);
    bool ShareThrough(SocialServiceApi* client, SharingData& data, QString& message);
    void Finish(bool outcome, QString message, bool sketchfab);
    // Whether Sketchfab finished processing the last model it took.
    bool SketchfabProcessed() const;
    // 0 commercial, 1 non-commercial, -1 closed without an answer.
    int AskCommercialUsage();

    QString screenshotPath;
    std::unique_ptr<ProgressDialogHolder> progress;
    // Held through their base, so a build without the web engine needs none
    // of the clients' code.
    std::unique_ptr<SocialServiceApi> facebook;
    std::unique_ptr<SocialServiceApi> sketchfab;
    std::unique_ptr<SocialServiceApi> twitter;

    ShareModelSource m_source;
    // Where the screenshot is made: a folder of this share's own, so no
    // file of the user's is overwritten or removed.
    std::unique_ptr<QTemporaryDir> m_screenshotFolder;
    // A dialog of the manager is open; a share or mail runs.
    bool m_dialogOpen = false;
    bool m_sharing = false;
};
