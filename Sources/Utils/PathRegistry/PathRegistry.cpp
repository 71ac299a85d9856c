#include "Sources/Utils/PathRegistry/PathRegistry.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/ExportSettings/ExportSettingsFile.h"

#include <QDebug>
#include <QHash>
#include <QStringList>

namespace {

const size_t kInitialBuckets = 8;

QString CountMessage(quint64 count)
{
    return QStringLiteral("References count: ") + QString::number(count);
}

} // namespace

size_t PathRegistry::KeyHash::operator()(const QString& key) const
{
    return qHash(key, 0);
}

PathRegistry::PathRegistry()
    : m_counts(kInitialBuckets)
{
}

QString PathRegistry::KeyOf(const QString& path)
{
    QString key = path;
    return DataPaths::NormalizeNfc(DataPaths::StripTrailingSeparator(key));
}

bool PathRegistry::RegisterPath(const QString& path)
{
    const QString key = KeyOf(path);
    qDebug("RegisterPath:");
    qDebug().noquote() << key;
    const quint64 count = ++m_counts[key];
    qDebug().noquote() << CountMessage(count);
    return true;
}

void PathRegistry::UnRegisterPath(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString key = KeyOf(path);
    qDebug("UnRegisterPath: \n");
    qDebug().noquote() << key;
    const auto found = m_counts.find(key);
    if (found == m_counts.end())
        return;
    const quint64 count = --found->second;
    qDebug().noquote() << CountMessage(count);
    if (count == 0)
        m_counts.erase(found);
}

void PathRegistry::SyncWithConfiguredFolders()
{
    QStringList configured{DataPaths::CacheDir(), DataPaths::VXMDir()};
    const ExportPhotoSettings exportSettings = ReadExportSettingsFile(DataPaths::ExportSettingsFile());
    for (const AngleFolder& aspect : exportSettings.aspects) {
        if (!aspect.path.isEmpty())
            configured.append(aspect.path);
    }
    if (!exportSettings.defaultPath.isEmpty())
        configured.append(exportSettings.defaultPath);

    for (const QString& folder : configured) {
        if (m_counts.find(KeyOf(folder)) == m_counts.end())
            qDebug().noquote() << QStringLiteral("Configured folder not registered: ") + DataPaths::NormalizeNfc(folder);
    }
}

void PathRegistry::Clear()
{
    Counts(kInitialBuckets).swap(m_counts);
}

quint64 PathRegistry::ReferenceCount(const QString& path) const
{
    const auto found = m_counts.find(KeyOf(path));
    return found == m_counts.end() ? 0 : found->second;
}

void SyncWithConfiguredFolders(PathRegistry& registry)
{
    registry.SyncWithConfiguredFolders();
}
