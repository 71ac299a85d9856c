#pragma once

#include <QFile>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

// The production events log: one UTF-8 text file per day,
// "<folder>/yyyy_MM_dd.txt", one entry per tracking step:
//     hh:mm:ss<TAB>sku: <SKU><TAB><event>[ <extra>]<LF>
// A finished event's extra part is a line feed, so an empty line separates
// the products. The program only writes it.
namespace productiontracking {

class ILogger
{
public:
    virtual ~ILogger() = default;
    virtual void StartRecording(const QString& sku) = 0;
    virtual void ImportVideo(const QString& sku, const QString& videoPath) = 0;
    virtual void SaveTo(const QString& sku, const QString& savedPath) = 0;
    virtual void Finished(const QString& sku, bool saved) = 0;
};

// Any thread: each entry opens, appends to and closes the day's file under
// the logger's mutex, so entries never interleave and a new day starts a
// new file. An entry that cannot be written (folder or file) is dropped
// without a word.
class Logger : public ILogger
{
public:
    explicit Logger(QString folder);

    void StartRecording(const QString& sku) override;
    void ImportVideo(const QString& sku, const QString& videoPath) override;
    void SaveTo(const QString& sku, const QString& savedPath) override;
    void Finished(const QString& sku, bool saved) override;

    const QString& Folder() const { return m_folder; }

private:
    // Today's file opened for appending; none when the folder cannot be
    // made again (it may have been removed since) or the file not opened.
    std::unique_ptr<QFile> OpenTodayFile() const;
    void Write(const QString& sku, const QString& event, const std::optional<QString>& extra = std::nullopt);

    const QString m_folder;
    std::mutex m_mutex;
};

// "EventsLog" in the cache folder, made when missing; no logger when it
// cannot be made.
std::unique_ptr<ILogger> CreateEventsLogger();

} // namespace productiontracking
