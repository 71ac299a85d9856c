#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class IFileFilter;
class QWidget;

// One synchronous download of a URL into a local file, with the global
// progress plate shown meanwhile. Subclasses choose the file (Start), fetch
// and report failures their own way (DoDownload) and name their file type.
// The target is replaced only by a complete download (the download service
// writes atomically), so a failed download keeps an earlier file. GUI
// thread; the download waits in a local event loop.
class FileDownloaderBase : public QObject
{
    Q_OBJECT
public:
    FileDownloaderBase();
    ~FileDownloaderBase() override;

    // Prepares the target, shows the plate, downloads, hides the plate.
    virtual bool Download(const QString& url, const QString& path);
    // Lets the operator choose the target, then downloads; false when
    // cancelled or failed.
    virtual bool Start(QWidget* parent, const QString& url, const QString& name) = 0;

    // The save question (parent, proposed path) -> the chosen path or
    // empty; the native save dialog unless replaced (tests answer it).
    using PathChooser = std::function<QString(QWidget* parent, const QString& proposedPath)>;
    static void SetPathChooser(PathChooser chooser);

public slots:
    // Reports fractions in 0..1 on the log hub's progress channel.
    void OnDownloadProgress(float fraction);

protected:
    virtual bool DoDownload(const QString& url, const QString& path) = 0;
    virtual QString GetFileSuffix() const = 0;
    virtual std::unique_ptr<IFileFilter> MakeDialogFilter() const = 0;
    virtual void ShowProgress();
    virtual void HideProgress();
    // Makes the target's folder with every missing parent.
    virtual void PrepareTarget(const QString& path);

    // The save dialog (or the installed chooser) with this downloader's
    // filter; empty when cancelled.
    QString AskSavePath(QWidget* parent, const QString& title, const QString& proposedPath) const;
    // How a fetch ended: the download service's result code and the
    // reason of its last status.
    struct Outcome
    {
        int code = -1;
        QString reason;
    };
    // Fetches into the path through a download service of its own, progress
    // connected. Only web links are fetched: any other address fails as a
    // failed request without touching the network.
    bool Fetch(const QString& url, const QString& path, Outcome& outcome);
    // The message boxes of a failed interactive download.
    static void ReportFailure(const Outcome& outcome);

private:
    bool m_plateShown = false;
};
