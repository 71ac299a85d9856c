#include "Module/Filtering/Profiles/ProfileManager.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <QCoreApplication>

namespace {

const QString kCurrentProfileKey = QStringLiteral("FiltersProfile");

VexaImgProc::FilterProfileStore& Store()
{
    return VexaImgProc::GetImgProcLib()->Caches().ProfileStore();
}

QString CurrentSetting()
{
    return UserSettings::Instance()->GetString(kCurrentProfileKey, QString());
}

} // namespace

bool IsDefaultPresetName(const QString& name)
{
    if (name.isEmpty())
        return true;
    const QString item = TranslatorMessage::Tr(QStringLiteral("#DefaultProfileItem"));
    const QString bar = QCoreApplication::translate("profileswidget", "Default");
    return name.compare(item, Qt::CaseInsensitive) == 0 || name.compare(bar, Qt::CaseInsensitive) == 0;
}

QString GetCurrentPresetName()
{
    const QString name = CurrentSetting();
    return IsDefaultPresetName(name) ? QStringLiteral("Default") : name;
}

bool HasProcessingChanges()
{
    return VexaImgProc::GetImgProcLib()->HasChanges(VexaImgProc::ProcessingTransformItems);
}

ProfileManager& ProfileManager::Instance()
{
    // Never destroyed: receivers may still disconnect from it during exit.
    static ProfileManager* manager = new ProfileManager();
    return *manager;
}

void ProfileManager::ApplyDefaultProfile(bool silent)
{
    Store().ApplyDefaults();
    if (!silent)
        emit SignalDefaultProfileLoaded();
}

void ProfileManager::ApplyProfile(const QString& name, unsigned params)
{
    Store().ApplyProfile(name, m_previewOnly, params);
    emit SignalProfileChanged(name);
}

void ProfileManager::ApplyCurrentProfile(unsigned params)
{
    const QString name = CurrentSetting();
    if (IsDefaultPresetName(name)) {
        Store().ApplyDefaults();
        return;
    }
    ApplyProfile(name, params);
}

unsigned ProfileManager::GetProfileParams(const QString& name) const
{
    return static_cast<unsigned>(Store().GetProfileMask(name));
}

unsigned ProfileManager::GetCurrentProfileParams() const
{
    const QString name = CurrentSetting();
    return IsDefaultPresetName(name) ? static_cast<unsigned>(VexaImgProc::ProcessingAll) : GetProfileParams(name);
}

QStringList ProfileManager::GetProfileNames() const
{
    return Store().GetProfileNames();
}

bool ProfileManager::ReloadProfiles()
{
    const bool read = Store().LoadFile();
    emit SignalProfilesReloaded();
    return read;
}

bool ProfileManager::SaveProfile(const QString& name, unsigned params)
{
    // The default preset is the engine's neutral state; stored under its
    // name it could never be chosen again.
    if (IsDefaultPresetName(name) || name == QLatin1String("WasChanged"))
        return false;
    Store().SetJsonFlag(true);
    Store().SaveProfile(name, params);
    return UploadProfiles();
}

void ProfileManager::DeleteProfiles(const QStringList& names)
{
    Store().SetJsonFlag(true);
    for (const QString& name : names)
        Store().RemoveProfile(name);
    UploadProfiles();
    for (const QString& name : names)
        emit SignalProfileDeleted(name);
}

void ProfileManager::EmitProfileChanged(const QString& name)
{
    emit SignalProfileChanged(name);
}

bool ProfileManager::IsUnchangedSinceSync() const
{
    return !Store().IsChanged();
}

QString ProfileManager::GetProfilesFilePath() const
{
    return Store().FilePath();
}
