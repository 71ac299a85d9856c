#include "screens/developer/SettingsCommands.h"

#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "screens/developer/DeveloperCommandContext.h"
#include "screens/developer/DeveloperFolder.h"
#include "screens/developer/prompts/DeveloperPrompts.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QDir>
#include <QFileInfo>

#include <initializer_list>
#include <mutex>
#include <vector>

namespace {

// Where "genbinary" finds the section files and writes the defaults file.
const char* const kDefaultsSourceFolder = "Orbiquant/Revidovuz/GUI/ui/globalsettings";
const char* const kSectionFiles[] = {"vexasettings.xml", "vexaintelsettings.xml", "vexanetwork.xml",
                                     "vexapresets.xml"};

void ShowValue(double value, QWidget* owner)
{
    VexaMessageBox box(QString(), QStringLiteral("%1").arg(value, 0, 'g', -1), owner);
    ExecMessageBox(&box);
}

// The settings' own spelling of the section name is kept.
double InheritedV1(const SettingsStore& store)
{
    return store.FindNode(QStringLiteral("VexaSettings"))
        .Child(QStringLiteral("AnotherSettings"))
        .Child(QStringLiteral("AnotherInherittedSection"))
        .Child(QStringLiteral("V1"))
        .GetDouble();
}

float PresetCutTableDelta(const SettingsStore& store)
{
    return store.FindNode(QStringLiteral("VexaPresets"))
        .Child(QStringLiteral("Turntable"))
        .Child(QStringLiteral("Toy"))
        .Child(QStringLiteral("R200"))
        .Child(QStringLiteral("CutTableDelta"))
        .GetFloat();
}

bool Files(std::initializer_list<const char*> names, std::vector<QString>& paths)
{
    for (const char* name : names) {
        QString path;
        if (!vdeveloper::DeveloperFile(QString::fromLatin1(name), path))
            return false;
        paths.push_back(path);
    }
    return true;
}

void RoundTrip(SettingsStore& store)
{
    std::vector<QString> f;
    if (!Files({"vexaout2.xml", "vexabinout1.bin", "vexaout3.xml", "vexabinout2.bin"}, f))
        return;
    store.LoadXml(f[0]);
    store.SaveBinary(f[1]);
    store.Clear();
    store.LoadBinary(f[1]);
    store.SaveXml(f[2]);
    store.Clear();
    store.LoadXml(f[2]);
    store.SaveBinary(f[3]);
}

void CompileDefaults(SettingsStore& store)
{
    const QString folder = QString::fromLatin1(kDefaultsSourceFolder);
    QString folderPath;
    if (!vdeveloper::DeveloperFile(folder, folderPath) || !QFileInfo(folderPath).isDir())
        return;
    for (const char* section : kSectionFiles) {
        QString path;
        if (vdeveloper::DeveloperFile(folder + QLatin1Char('/') + QLatin1String(section), path))
            store.LoadXml(path);
    }
    QString output;
    if (vdeveloper::DeveloperFile(folder + QStringLiteral("/globalsettings.bin"), output))
        store.SaveBinary(output);
}

} // namespace

bool RunSettingsCommand(const QString& word, const DeveloperCommandContext& context)
{
    SettingsStore& store = *SettingsStore::Instance();
    // Device threads may re-read presets while a command rebuilds the tree.
    std::unique_lock<std::recursive_mutex> hold(store.TreeMutex());
    if (word == QLatin1String("settingstest")) {
        RoundTrip(store);
    } else if (word == QLatin1String("valuetest")) {
        QString path;
        if (vdeveloper::DeveloperFile(QStringLiteral("vexasettings.xml"), path))
            store.LoadXml(path);
        const double value = InheritedV1(store);
        hold.unlock();
        ShowValue(value, context.Owner());
    } else if (word == QLatin1String("genbinary")) {
        CompileDefaults(store);
    } else if (word == QLatin1String("loadbinary") || word == QLatin1String("testsetvar")) {
        if (word == QLatin1String("loadbinary"))
            store.LoadDefaults();
        const float value = PresetCutTableDelta(store);
        hold.unlock();
        ShowValue(value, context.Owner());
    } else if (word == QLatin1String("changesproutstep")) {
        hold.unlock();
        Settings::AutomaticTable().Step = context.Prompts().GetInt(context.Owner(), QStringLiteral("Step"),
                                                                   QStringLiteral("Step"), 3);
    } else {
        return false;
    }
    return true;
}
