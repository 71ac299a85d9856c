#include "Sources/Utils/ExportSettings/DimensionPresetsFile.h"

#include "Sources/Utils/LogHub/LogErrorWithArg.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Outside any namespace, as the resource's registration function is.
static void RegisterPresetResources()
{
    // The documents sit in a static library, whose resource object file the
    // linker drops unless something refers to it.
    static const bool registered = [] {
        Q_INIT_RESOURCE(velmora_export_presets);
        return true;
    }();
    (void)registered;
}

DimensionPresets ReadDimensionPresets(const QString& path)
{
    RegisterPresetResources();
    DimensionPresets result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LogErrorWithArg(QStringLiteral("Couldn't open JSON file: %s"), path.toUtf8().constData());
        return result;
    }
    const QByteArray content = file.readAll();
    if (content.isEmpty()) {
        LogTranslatedError(QStringLiteral("JSon buffer is empty"));
        return result;
    }
    const QJsonObject document = QJsonDocument::fromJson(content).object();
    if (document.isEmpty())
        return result;

    result.defaultIndex = document.value(QStringLiteral("defaultIndex")).toInt();
    for (const QJsonValue element : document.value(QStringLiteral("presets")).toArray()) {
        const QJsonObject entry = element.toObject();
        DimensionPreset preset;
        preset.displayName = entry.value(QStringLiteral("displayName")).toString();
        preset.width = entry.value(QStringLiteral("width")).toInt();
        preset.height = entry.value(QStringLiteral("height")).toInt();
        result.presets.push_back(preset);
    }
    return result;
}
