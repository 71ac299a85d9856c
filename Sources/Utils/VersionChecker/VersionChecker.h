#pragma once

#include "Module/Cloud/Common/NetworkServiceBase.h"
#include "Sources/Utils/VersionChecker/VersionList.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class IDownloadProgressView;
class QNetworkReply;

// Finds out whether a newer version of the program is published, asks the
// user whether to get it, downloads the installer with a progress dialog
// into a private folder and verifies it by size and CRC-32. A downloaded
// installer is never started: the user is told where it is and its folder
// is opened, so the user decides whether to run it.
//
// The published versions come from the version list at the links table's
// "updates" link. Everything runs on the GUI thread, inside nested event
// loops (the requests, the modal boxes), so the dialog's Cancel keeps
// working during a download.
class VersionChecker : public NetworkServiceBase
{
    Q_OBJECT
public:
    VersionChecker();
    // Deletes the version list file and an installer that was not verified;
    // a verified installer stays for the user.
    ~VersionChecker() override;

    // The whole interactive check: 1 when nothing is installed (none found,
    // declined, or the check failed), 0 when a verified installer was
    // handed to the user, -1 when its download failed or was cancelled.
    int CheckUpdates();
    // The same, with the messages of the check (not of the download) going
    // to the log hub.
    int CheckUpdatesSilently();
    void SetSilent(bool silent);
    void ShowUpToDate();

    // Where the version list is fetched from; empty (the default) means the
    // links table's "updates" link.
    void SetVersionListUrl(const QString& url);

    // Every entry read during the checker's life, and the one chosen.
    const std::vector<VersionEntry>& Entries() const { return m_entries; }
    int Selected() const { return m_selected; }
    // The verified installer of the last successful download; empty when
    // there is none.
    QString DownloadedInstaller() const { return m_verifiedInstaller; }

signals:
    void signalProgress(qint64 received, qint64 total);
    void signalQuit();
    void signalCanceled();

public slots:
    void downloadProgress(qint64 received, qint64 total);
    void updateDownloadProgress(qint64 received, qint64 total);
    void quitApp();
    void slotCanceled();

private:
    int CheckUpdates(bool silentCheck);
    bool FindNewVersion();
    int FetchVersionList();
    int DownloadToFile(const QString& url, const QString& path);
    VexaNetworkStatus FetchUrl(const QString& url);
    void SelectNewestVersion();
    int DownloadAndInstall();
    int DownloadInstaller(const QString& url, const QString& path, quint32 expectedChecksum);
    void CreateDialog();
    // To the dialog, without a log line: it runs for every slice received.
    void ForwardProgress(qint64 received, qint64 total);
    void PointUserToInstaller(const QString& path);
    // key: a "#" key or a text to show as it is.
    void ShowMessage(const QString& key);
    void ShowConnectionProblem(const VexaNetworkStatus& status);
    QString CurrentVersionListUrl() const;

    std::vector<VersionEntry> m_entries;
    int m_selected = -1;
    bool m_checkMode = false;
    // Null while not downloading, or when no view is installed.
    std::unique_ptr<IDownloadProgressView> m_dialog;
    // The request the view's Cancel aborts.
    QNetworkReply* m_cancelableReply = nullptr;
    qint64 m_received = 0;
    qint64 m_total = -1;
    bool m_silent = true;
    bool m_canceled = false;

    QString m_versionListUrl;
    QString m_lastListUrl;
    QByteArray m_body;        // the version list as it arrives
    QString m_installerPath;  // where the installer is written as it arrives
    qint64 m_bodyBytes = 0;
    bool m_bodyTooLarge = false;
    bool m_sinkFailed = false; // the installer file could not be written
    qint64 m_declaredLength = -1; // the last reply's Content-Length, -1 without one
    QString m_verifiedInstaller;
};
