#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <mutex>

// The process-wide production-tracking service that sessions and 3D View
// screens report their steps to. It is made on the GUI thread at start-up
// and lives there. So far it keeps the day's events in memory, in order;
// sending them and the daily events log join it with batch processing.
class ProductionInspector : public QObject
{
    Q_OBJECT
public:
    // Made on the first call, on the calling thread (start-up: the GUI
    // thread); never destroyed. Installs itself as the sessions' tracking.
    static ProductionInspector* Instance();

    // A 3D View recording starts.
    void OnStartRecording();
    void OnImportVideo(const QString& path);
    void OnSaveTo(const QString& path);
    void OnFinish();
    // The tracked event's SKU while production tracking is on; tracking is
    // not built yet, so always empty.
    QString CurrentSku() const;

    // "<ISO time> <event>: <detail>" lines, oldest first. Any thread.
    QStringList Events() const;

private:
    ProductionInspector() = default;
    void Record(const char* event, const QString& detail);

    mutable std::mutex m_mutex;
    QStringList m_events;
};
