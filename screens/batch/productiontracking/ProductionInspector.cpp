#include "screens/batch/productiontracking/ProductionInspector.h"

#include "formats/session/photo/ProductionTracking.h"

ProductionInspector* ProductionInspector::Instance()
{
    static ProductionInspector* inspector = [] {
        auto* made = new ProductionInspector;
        orbsession::tracking::Install({[made](const QString& path) { made->OnImportVideo(path); },
                                       [made](const QString& path) { made->OnSaveTo(path); },
                                       [made] { made->OnFinish(); }, [made] { return made->CurrentSku(); }});
        return made;
    }();
    return inspector;
}

void ProductionInspector::OnStartRecording()
{
    Record("StartRecording", QString());
}

void ProductionInspector::OnImportVideo(const QString& path)
{
    Record("ImportVideo", path);
}

void ProductionInspector::OnSaveTo(const QString& path)
{
    Record("SaveTo", path);
}

void ProductionInspector::OnFinish()
{
    Record("Finish", QString());
}

QString ProductionInspector::CurrentSku() const
{
    return QString();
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
