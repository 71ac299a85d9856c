#include "Sources/Utils/VersionChecker/VersionChecker.h"

#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Module/Cloud/Common/RetryDeadline.h"
#include "Sources/Utils/AppVersion/AppVersion.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/OperatorPrompts/MessageBoxCodes.h"
#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/VersionChecker/DownloadProgressView.h"
#include "Sources/Utils/VersionChecker/UpdateFiles.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <climits>
#include <zlib.h>

namespace {

const int kAttempts = 5;
const int kCheckTimeoutMs = 10000;
const int kMaxRedirects = 5;
// Bounds on what a server may make the checker hold in memory.
const qint64 kMaxVersionListBytes = 1024 * 1024;
const qint64 kMaxInstallerBytes = qint64(1) << 30;

const char kDownloadProblem[] = "#DownloadProblem";

// Writes the bytes to a new owner-only file.
bool WriteOwnerOnly(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return false;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                         && out.write(bytes) == bytes.size();
    out.close();
    return written && out.error() == QFileDevice::NoError;
}

// Size and CRC-32 of a file read in slices, so a large installer is never
// held in memory.
bool SizeAndChecksumOf(const QString& path, qint64& size, quint32& checksum)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    uLong crc = crc32(0L, Z_NULL, 0);
    size = 0;
    QByteArray slice(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 count = in.read(slice.data(), slice.size());
        if (count < 0)
            return false;
        if (count == 0)
            break;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(slice.constData()), static_cast<uInt>(count));
        size += count;
    }
    checksum = static_cast<quint32>(crc);
    return true;
}

} // namespace

VersionChecker::VersionChecker()
{
    connect(this, &VersionChecker::signalQuit, this, &VersionChecker::quitApp);
}

VersionChecker::~VersionChecker()
{
    QFile::remove(UpdateFiles::VersionListFile());
    const QString installer = UpdateFiles::InstallerFile();
    if (!installer.isEmpty() && installer != m_verifiedInstaller)
        QFile::remove(installer);
}

int VersionChecker::CheckUpdates()
{
    return CheckUpdates(false);
}

int VersionChecker::CheckUpdatesSilently()
{
    return CheckUpdates(true);
}

int VersionChecker::CheckUpdates(bool silentCheck)
{
    Resume();
    m_silent = silentCheck;
    if (!FindNewVersion())
        return 1;
    operatorprompt::MessagePrompt question;
    question.text = QStringLiteral("#NewVersionIsAvailable");
    question.buttons = operatorprompt::PromptButtons::YesNo;
    if (operatorprompt::Ask(question) != MessageBoxYes)
        return 1;
    m_silent = false;
    return DownloadAndInstall();
}

void VersionChecker::SetSilent(bool silent)
{
    m_silent = silent;
}

void VersionChecker::ShowUpToDate()
{
    ShowMessage(QStringLiteral("#VersionIsUpToDate"));
}

void VersionChecker::SetVersionListUrl(const QString& url)
{
    m_versionListUrl = url;
}

QString VersionChecker::CurrentVersionListUrl() const
{
    return m_versionListUrl.isEmpty() ? LinksTable::Instance()->Updates() : m_versionListUrl;
}

bool VersionChecker::FindNewVersion()
{
    if (FetchVersionList() == -1)
        return false;
    if (VersionList::Parse(UpdateFiles::VersionListFile(), m_entries))
        SelectNewestVersion();
    if (m_selected >= 0)
        return true;
    ShowMessage(QStringLiteral("#VersionIsUpToDate"));
    return false;
}

int VersionChecker::FetchVersionList()
{
    LogHub::Log(QStringLiteral("versions: ") + UpdateFiles::VersionListFile(), false);
    m_checkMode = true;
    m_lastListUrl = CurrentVersionListUrl();
    // The list names the installer and its checksum, so it comes over https
    // only. A list address that no request could reach would also keep the
    // waiting retry going for ever.
    if (!VersionList::IsAcceptableListUrl(m_lastListUrl)) {
        ShowMessage(QStringLiteral("#ConnectionProblem"));
        return -1;
    }
    // The time stamp keeps caches on the way from answering an old list.
    const QString separator = m_lastListUrl.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?");
    return DownloadToFile(m_lastListUrl + separator + QString::number(CurrentUnixSeconds()),
                          UpdateFiles::VersionListFile());
}

int VersionChecker::DownloadToFile(const QString& url, const QString& path)
{
    m_canceled = false;
    const Request request = [this, url] { return FetchUrl(url); };
    // Asked for, the list is waited for no longer than one fetch of it may
    // take. The silent check keeps no one waiting: a fetch that never
    // answers counts as one failed attempt and the list is asked again, all
    // of them within their time limits together.
    const VexaNetworkStatus status = m_silent ? RetryRequest(request, kAttempts, kAttempts * kCheckTimeoutMs)
                                              : RetryWithWaiting(request, false, kAttempts, kCheckTimeoutMs);
    if (m_canceled)
        return -1;
    if (!status.IsOk()) {
        ShowConnectionProblem(status);
        return -1;
    }
    if (m_bodyTooLarge || !WriteOwnerOnly(path, m_body)) {
        ShowMessage(QString::fromLatin1(kDownloadProblem));
        return -1;
    }
    return 0;
}

VexaNetworkStatus VersionChecker::FetchUrl(const QString& url)
{
    m_body.clear();
    m_bodyTooLarge = false;
    m_sinkFailed = false;
    m_bodyBytes = 0;
    m_declaredLength = -1;
    const qint64 limit = m_checkMode ? kMaxVersionListBytes : kMaxInstallerBytes;
    // The installer goes to its private file as it arrives (each attempt
    // starts it anew); only the small list is held in memory.
    std::unique_ptr<QFile> sink;
    if (!m_checkMode) {
        sink = std::make_unique<QFile>(m_installerPath);
        if (m_installerPath.isEmpty() || !sink->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
            || !sink->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            m_sinkFailed = true;
    }
    QFile* const sinkFile = sink.get();
    const auto take = [this, sinkFile, limit](const QByteArray& chunk) {
        if (m_bodyBytes + chunk.size() > limit) {
            m_bodyTooLarge = true;
            return false;
        }
        m_bodyBytes += chunk.size();
        if (!sinkFile) {
            m_body += chunk;
        } else if (!m_sinkFailed && sinkFile->write(chunk) != chunk.size()) {
            m_sinkFailed = true;
            return false;
        }
        return true;
    };

    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    // Redirects are followed, but never from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    // The bytes as sent, so that the body can be held against the length the
    // server declared.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply* reply = manager.get(request);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, take] {
        if (m_bodyTooLarge || m_sinkFailed || !take(reply->readAll())) {
            reply->abort();
            return;
        }
        // The reply's own progress signal is held back while bytes arrive
        // within a tenth of a second of the last one, so a burst followed by
        // a stall would leave the bar where it was until the reply ends. The
        // bar follows what has been written instead.
        if (!m_checkMode) {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            ForwardProgress(m_bodyBytes, length.isValid() ? length.toLongLong() : -1);
        }
    });

    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QMetaObject::Connection progressConnection;
    if (m_checkMode) {
        // Inside its retry loop the check also ends with the loop's limit.
        QTimer::singleShot(RetryDeadline::Bound(kCheckTimeoutMs), &loop, &QEventLoop::quit);
    } else {
        if (!m_dialog)
            CreateDialog();
        progressConnection = connect(reply, &QNetworkReply::downloadProgress, this, &VersionChecker::downloadProgress);
        m_cancelableReply = reply;
        if (m_dialog)
            m_dialog->Show();
        const QCursor* cursor = QGuiApplication::overrideCursor();
        if (cursor && cursor->shape() == Qt::WaitCursor)
            QGuiApplication::restoreOverrideCursor();
    }
    loop.exec();
    disconnect(progressConnection);
    m_cancelableReply = nullptr;

    const QVariant declaredLength = reply->header(QNetworkRequest::ContentLengthHeader);
    if (declaredLength.isValid())
        m_declaredLength = declaredLength.toLongLong();
    const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (reason.isEmpty())
        reason = reply->errorString();
    const int httpCode = code.toInt();
    if (httpCode >= 200 && httpCode < 400 && reply->error() != QNetworkReply::NoError)
        reason = reply->errorString();
    // A body refused for its size was answered: the caller reports it, and
    // no retry would help.
    const int error = m_bodyTooLarge || m_sinkFailed ? 0 : static_cast<int>(reply->error());
    if (!m_bodyTooLarge && !m_sinkFailed && reply->bytesAvailable() > 0 && reply->isOpen())
        take(reply->readAll());
    if (sink) {
        sink->close();
        if (sink->error() != QFileDevice::NoError)
            m_sinkFailed = true;
    }
    // A reply still running when the time limit ended the loop is aborted
    // with its manager, after the checker stops listening to it.
    reply->disconnect(this);
    return VexaNetworkStatus(code, reason, error);
}

void VersionChecker::SelectNewestVersion()
{
    VersionList::SelectNewest(m_entries, AppVersion::String(), m_selected);
}

int VersionChecker::DownloadAndInstall()
{
    m_checkMode = false;
    const VersionEntry entry = m_entries[static_cast<size_t>(m_selected)];
    const QString installer = UpdateFiles::InstallerFile();
    if (DownloadInstaller(entry.url, installer, VersionList::Checksum(entry)) == -1)
        return -1;
    LogHub::LogCString("New version downloaded!", false);
    PointUserToInstaller(installer);
    return 0;
}

int VersionChecker::DownloadInstaller(const QString& url, const QString& path, quint32 expectedChecksum)
{
    m_canceled = false;
    m_verifiedInstaller.clear();
    if (!VersionList::IsAcceptableInstallerUrl(url, m_lastListUrl)) {
        LogHub::Log(QStringLiteral("Refused installer address: ") + url, false);
        ShowMessage(QString::fromLatin1(kDownloadProblem));
        return -1;
    }
    CreateDialog();
    connect(this, &VersionChecker::signalProgress, this, &VersionChecker::updateDownloadProgress, Qt::UniqueConnection);
    m_received = 0;
    m_total = -1;
    m_installerPath = path;
    if (m_dialog)
        m_dialog->Show();

    const VexaNetworkStatus status = RetryWithWaiting([this, url] { return FetchUrl(url); }, false, kAttempts);
    if (m_dialog)
        m_dialog->Hide();
    m_installerPath.clear();
    if (m_canceled) {
        QFile::remove(path);
        return -1;
    }
    if (!status.IsOk()) {
        QFile::remove(path);
        ShowConnectionProblem(status);
        return -1;
    }
    // Size and checksum are taken from the file as stored. Also fails when
    // the server gave no size.
    qint64 size = -1;
    quint32 checksum = 0;
    if (m_bodyTooLarge || m_sinkFailed || m_declaredLength < 0 || m_received != m_total
        || m_total != m_declaredLength || !SizeAndChecksumOf(path, size, checksum) || size != m_declaredLength) {
        QFile::remove(path);
        ShowMessage(QString::fromLatin1(kDownloadProblem));
        return -1;
    }
    LogHub::Log(QStringLiteral("Size: %1").arg(size), false);
    LogHub::Log(QStringLiteral("CRC: %1 %2").arg(checksum).arg(expectedChecksum), false);
    if (checksum != expectedChecksum) {
        // Nobody is pointed to an installer that failed its check.
        QFile::remove(path);
        ShowMessage(QString::fromLatin1(kDownloadProblem));
        return -1;
    }
    m_verifiedInstaller = path;
    return 0;
}

void VersionChecker::CreateDialog()
{
    m_dialog = MakeDownloadProgressView();
    if (!m_dialog)
        return;
    m_dialog->SetCancelHandler([this] {
        emit signalCanceled();
        slotCanceled();
        if (m_cancelableReply)
            m_cancelableReply->abort();
    });
}

void VersionChecker::PointUserToInstaller(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString text = TranslatorMessage::Tr(QStringLiteral("The new version has been downloaded to %1. Close the "
                                                              "program and run it from there to install it."))
                             .arg(QDir::toNativeSeparators(path));
    ShowMessage(text);
    // The folder is opened; the file itself is not.
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void VersionChecker::downloadProgress(qint64 received, qint64 total)
{
    // The bar shows it; a line per chunk would flood the log.
    ForwardProgress(received, total);
}

void VersionChecker::ForwardProgress(qint64 received, qint64 total)
{
    if (received > 0 && total > 0)
        CloudWaitingDialog::Hide();
    emit signalProgress(received, total);
}

void VersionChecker::updateDownloadProgress(qint64 received, qint64 total)
{
    if (m_dialog && m_dialog->IsVisible()) {
        // The bar counts in ints: very large downloads count in KiB.
        const qint64 scale = total > INT_MAX ? 1024 : 1;
        m_dialog->SetMaximum(total > 0 ? static_cast<int>(total / scale) : 0);
        m_dialog->SetProgress(static_cast<int>(qBound<qint64>(0, received / scale, INT_MAX)));
    }
    m_received = received;
    m_total = total;
}

void VersionChecker::quitApp()
{
    QCoreApplication::quit();
}

void VersionChecker::slotCanceled()
{
    m_canceled = true;
    Stop(QStringLiteral("New version downloading has been cancelled"));
}

void VersionChecker::ShowMessage(const QString& key)
{
    if (m_silent) {
        LogHub::Log(QStringLiteral("VersionChecker: ") + TranslatorMessage::Tr(key), false);
        return;
    }
    // The box translates a "#" key itself; any other text is shown as it is.
    operatorprompt::ShowMessage(key);
}

void VersionChecker::ShowConnectionProblem(const VexaNetworkStatus& status)
{
    if (status.HttpCode() != 0 && !status.Reason().isEmpty())
        ShowMessage(status.Reason());
    else
        ShowMessage(QStringLiteral("#ConnectionProblem"));
}
