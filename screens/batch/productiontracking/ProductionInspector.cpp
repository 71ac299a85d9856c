#include "screens/batch/productiontracking/ProductionInspector.h"

ProductionInspector* ProductionInspector::Instance()
{
    static ProductionInspector* inspector = new ProductionInspector;
    return inspector;
}

void ProductionInspector::StartRecording(const QString& session)
{
    Record("StartRecording", session);
}

void ProductionInspector::ImportVideo(const QString& path)
{
    Record("ImportVideo", path);
}

void ProductionInspector::SaveTo(const QString& path)
{
    Record("SaveTo", path);
}

void ProductionInspector::Finish(const QString& session)
{
    Record("Finish", session);
}

QStringList ProductionInspector::Events() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

void ProductionInspector::Record(const char* event, const QString& detail)
{
    const QString line = QStringLiteral("%1 %2: %3")
                             .arg(QDateTime::currentDateTime().toString(Qt::ISODate), QString::fromLatin1(event), detail);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.append(line);
}
