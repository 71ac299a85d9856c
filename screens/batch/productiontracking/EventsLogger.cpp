#include "screens/batch/productiontracking/EventsLogger.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"

#include <QDate>
#include <QFile>
#include <QTime>

namespace productiontracking {

Logger::Logger(QString folder)
    : m_folder(std::move(folder))
{
}

void Logger::StartRecording(const QString& sku)
{
    Write(sku, QStringLiteral("start recording"));
}

void Logger::ImportVideo(const QString& sku, const QString& videoPath)
{
    Write(sku, QStringLiteral("import video"), videoPath);
}

void Logger::SaveTo(const QString& sku, const QString& savedPath)
{
    Write(sku, QStringLiteral("save to"), savedPath);
}

void Logger::Finished(const QString& sku, bool saved)
{
    Write(sku, saved ? QStringLiteral("finished") : QStringLiteral("finished without saving"), QStringLiteral("\n"));
}

std::unique_ptr<QFile> Logger::OpenTodayFile() const
{
    if (!FileUtils::EnsureDir(m_folder))
        return nullptr;
    const QString name = QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral(".txt");
    auto file = std::make_unique<QFile>(DataPaths::Join(m_folder, name));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
        return nullptr;
    return file;
}

void Logger::Write(const QString& sku, const QString& event, const std::optional<QString>& extra)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::unique_ptr<QFile> file = OpenTodayFile();
    if (!file)
        return;
    QString entry = QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QLatin1Char('\t') + QStringLiteral("sku: ")
                    + sku + QLatin1Char('\t') + event;
    if (extra)
        entry += QLatin1Char(' ') + *extra;
    entry += QLatin1Char('\n');
    file->write(entry.toUtf8());
    file->close();
}

std::unique_ptr<ILogger> CreateEventsLogger()
{
    const QString folder = DataPaths::Join(DataPaths::CacheDir(), QStringLiteral("EventsLog"));
    if (!FileUtils::EnsureDir(folder))
        return nullptr;
    return std::make_unique<Logger>(folder);
}

} // namespace productiontracking
