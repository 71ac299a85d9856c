#include "Sources/Utils/PathRegistry/ExportSettings.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/PathRegistry/PathRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

ExportSettings ExportSettings::Load(const QString& path)
{
    ExportSettings settings;
    QString folder = path;
    folder.remove(QStringLiteral("/exportsettings.json"));
    if (!folder.isEmpty() && !QFileInfo::exists(folder))
        QDir().mkpath(folder);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return settings;
    const QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
    settings.defaultPath = DataPaths::NormalizeNfc(document.value(QStringLiteral("defaultPath")).toString());
    for (const QJsonValue entry : document.value(QStringLiteral("aspects")).toArray()) {
        const QJsonObject aspect = entry.toObject();
        settings.aspects.push_back(
            {aspect.value(QStringLiteral("path")).toString(), aspect.value(QStringLiteral("angle")).toInt()});
    }
    return settings;
}

PathRegistry& ExportSettingsRegistry()
{
    static PathRegistry registry;
    return registry;
}
