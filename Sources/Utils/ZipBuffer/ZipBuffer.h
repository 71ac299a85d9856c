#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QuaZip;

// A ZIP archive held entirely in one byte array, read and written through
// QuaZip. No leading magic, no encryption, no streaming: for small jobs
// where no file on disk is wanted. Entry names are only data here; nothing
// is written to the file system under them.
//
// Failures are false or empty results; the reason is kept as LastError()
// (the texts the log would carry), and nothing is logged.
class ZipBuffer
{
public:
    enum Mode { Closed = 0, Reading = 1, Writing = 2 };

    struct Entry
    {
        QString name;
        std::shared_ptr<QByteArray> bytes;
    };

    struct NamedBytes
    {
        QByteArray bytes;
        QString name;
    };

    // An exported file with its companions (a mesh with its textures).
    struct FileWithCompanions
    {
        QByteArray mainBytes;
        QString mainName;
        QList<QByteArray> companionBytes;
        QStringList companionNames; // parallel to companionBytes
    };

    ZipBuffer();
    ~ZipBuffer();
    ZipBuffer(const ZipBuffer&) = delete;
    ZipBuffer& operator=(const ZipBuffer&) = delete;

    bool Open(int mode);
    // Writing: the archive comment "Revidovuz" ends up in the archive.
    bool Close();
    bool SetData(const QByteArray& bytes);
    // Stays valid after the buffer is gone.
    std::shared_ptr<QByteArray> GetData() const;
    bool AddFile(const QString& name, const QByteArray& bytes);
    std::optional<QByteArray> ReadFile(const QString& name);
    // Every entry that can be read, in archive order; true when at least one.
    bool ExtractAll(std::vector<Entry>& entries);
    bool LoadFromFile(const QString& path);
    bool SaveToFile(const QString& path);
    QString LastError() const { return m_lastError; }

    // The first entry when `name` is empty (a warning when there are more).
    static std::shared_ptr<QByteArray> UnzipSingleFile(const QByteArray& zip, const QString& name);
    static std::shared_ptr<QByteArray> ZipSingleFile(const NamedBytes& file);
    static std::shared_ptr<QByteArray> ZipFiles(const FileWithCompanions& files);
    static std::shared_ptr<QByteArray> ZipFiles(const NamedBytes& first, const NamedBytes& second,
                                                const QList<QByteArray>& companionBytes,
                                                const QStringList& companionNames);

private:
    bool Fail(const QString& message);
    static std::shared_ptr<QByteArray> ZipAll(const std::vector<NamedBytes>& leading,
                                              const QList<QByteArray>& companionBytes,
                                              const QStringList& companionNames);

    int m_mode = Closed;
    std::shared_ptr<QByteArray> m_data;
    QBuffer m_buffer;
    std::unique_ptr<QuaZip> m_archive;
    QString m_lastError;
};
