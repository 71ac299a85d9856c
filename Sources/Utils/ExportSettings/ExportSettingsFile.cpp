#include "Sources/Utils/ExportSettings/ExportSettingsFile.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SaveFile/SafeCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

QString Composed(const QString& path)
{
    return path.normalized(QString::NormalizationForm_C);
}

QJsonObject ReadObject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    const QByteArray content = file.readAll();
    if (content.isEmpty())
        return QJsonObject();
    return QJsonDocument::fromJson(content).object();
}

void LogWriteFailure(const QString& path, const QString& reason)
{
    LogHub::Log(QStringLiteral("Export settings not saved: ") + path + QStringLiteral(": ") + reason, false);
}

} // namespace

ExportPhotoSettings ReadExportSettingsFile(const QString& path)
{
    QString folder = path;
    folder.remove(QStringLiteral("/exportsettings.json"));
    if (!folder.isEmpty() && !QFileInfo::exists(folder))
        QDir().mkpath(folder);

    ExportPhotoSettings settings;
    const QJsonObject document = ReadObject(path);
    if (document.isEmpty())
        return settings;

    for (const QJsonValue element : document.value(QStringLiteral("aspects")).toArray()) {
        const QJsonObject aspect = element.toObject();
        AngleFolder row;
        row.angle = aspect.value(QStringLiteral("angle")).toInt();
        row.path = aspect.value(QStringLiteral("path")).toString();
        settings.aspects.push_back(row);
    }
    settings.multipleAngles = document.value(QStringLiteral("multipleAngles")).toBool();
    settings.allFoldersSelected = document.value(QStringLiteral("allFoldersSelected")).toBool();
    settings.fitToResize = document.value(QStringLiteral("fitToResize")).toBool();
    settings.defaultPath = Composed(document.value(QStringLiteral("defaultPath")).toString());
    settings.dimensionsIndex = document.value(QStringLiteral("dimensionsIndex")).toInt();
    return settings;
}

bool WriteExportSettingsFile(const QString& path, const ExportPhotoSettings& settings)
{
    // Renaming a new file over one the user made read-only would still
    // replace it.
    const QFileInfo existing(path);
    if (existing.exists() && (!existing.isFile() || !existing.isWritable())) {
        LogWriteFailure(path, QStringLiteral("the file may not be written"));
        return false;
    }

    QJsonArray aspects;
    for (const AngleFolder& row : settings.aspects) {
        QJsonObject aspect;
        aspect.insert(QStringLiteral("angle"), row.angle);
        aspect.insert(QStringLiteral("path"), Composed(row.path));
        aspects.append(aspect);
    }
    // QJsonObject keeps its keys sorted, which is the file's order.
    QJsonObject document;
    document.insert(QStringLiteral("aspects"), aspects);
    document.insert(QStringLiteral("defaultPath"), Composed(settings.defaultPath));
    document.insert(QStringLiteral("allFoldersSelected"), settings.allFoldersSelected);
    document.insert(QStringLiteral("fitToResize"), settings.fitToResize);
    document.insert(QStringLiteral("multipleAngles"), settings.multipleAngles);
    document.insert(QStringLiteral("dimensionsIndex"), settings.dimensionsIndex);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        LogWriteFailure(path, file.errorString());
        return false;
    }
    const QByteArray content = QJsonDocument(document).toJson(QJsonDocument::Indented);
    if (file.write(content) != content.size()) {
        LogWriteFailure(path, file.errorString());
        return false;
    }
    QString reason;
    if (!SafeCommit(file, &reason)) {
        LogWriteFailure(path, reason);
        return false;
    }
    return true;
}
