#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkReply;
class QSaveFile;

// A download into one file through the steps prepare, start, run and
// finish. The file is written beside the path and put in place only when
// the whole answer arrived, so a failed download leaves the path as it was.
class FileDownloaderBase
{
public:
    FileDownloaderBase();
    virtual ~FileDownloaderBase();

    // Blocks its (GUI) caller while the request runs; true when the path
    // holds the whole answer of an HTTP success.
    bool Download(const QUrl& url, const QString& path);

protected:
    virtual bool Prepare(const QString& path);
    virtual QNetworkReply* Start(const QUrl& url);
    virtual bool Run(QNetworkReply* reply);
    virtual bool Finish(QNetworkReply* reply);

    std::unique_ptr<QSaveFile> m_file;
};
