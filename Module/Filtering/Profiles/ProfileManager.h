#pragma once

#include "imageprocessing/VexaImgProc/engine/ProcessingTypes.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// The one front through which the screens list, apply, save, delete and
// reload the user's presets and learn of every change. The presets
// themselves live in the engine's profile store (one JSON file); this adds
// the current preset kept in the user setting "FiltersProfile", the
// preview-only mode of an open editor, the change signals and the cloud copy
// of the presets file, uploaded after every local change. GUI thread only;
// the uploads and downloads block it until they end.
class ProfileManager : public QObject
{
    Q_OBJECT
public:
    static ProfileManager& Instance();

    // --- presets
    // The engine back to neutral, committed; then SignalDefaultProfileLoaded
    // unless silent.
    void ApplyDefaultProfile(bool silent);
    // Applies the preset's groups in params (only previewed while an editor
    // is open); SignalProfileChanged follows even for a name not held.
    void ApplyProfile(const QString& name, unsigned params);
    // The preset "FiltersProfile" names, or the default preset, which is
    // applied without a signal.
    void ApplyCurrentProfile(unsigned params);
    unsigned GetProfileParams(const QString& name) const;
    // Every group (ProcessingAll) for the default preset.
    unsigned GetCurrentProfileParams() const;
    QStringList GetProfileNames() const;
    // Re-reads the file (the presets in memory stay when it does not read);
    // SignalProfilesReloaded in both cases.
    bool ReloadProfiles();
    // Saves the engine's groups in params as the preset and uploads: true
    // only when the presets reached the cloud. A name of the default preset
    // (either translation, without case) is refused, nothing written.
    bool SaveProfile(const QString& name, unsigned params);
    // Deletes the presets, uploads once, then SignalProfileDeleted per name.
    void DeleteProfiles(const QStringList& names);
    void EmitProfileChanged(const QString& name);

    bool IsPreviewOnly() const { return m_previewOnly; }
    void SetPreviewOnly(bool previewOnly) { m_previewOnly = previewOnly; }

    // --- the cloud copy
    // The presets reached the cloud and the account refers to them; then the
    // file loses its "WasChanged" mark. False at once when nobody is signed in.
    bool UploadProfiles();
    // Replaces the file at path by the cloud copy in one rename; the file
    // stays as it was on any failure.
    bool DownloadProfiles(const QString& path);
    // No local change waits for the cloud.
    bool IsUnchangedSinceSync() const;
    QString GetProfilesFilePath() const;
    // The presets document in one ZIP entry "profile.json"; empty when the
    // archive cannot be made.
    std::shared_ptr<QByteArray> PackProfiles() const;
    // <folder>/<complete base name>_tmp_<ms since 1970>.<suffix>
    static QString MakeTempDownloadPath(const QString& path);
    // One multi-part upload for the signed-in user; reference receives the
    // uploaded file's reference.
    bool UploadProfilesData(const QString& name, const std::shared_ptr<QByteArray>& data, QString& reference);

signals:
    void SignalProfileDeleted(QString name);
    void SignalProfileChanged(QString name);
    void SignalDefaultProfileLoaded();
    void SignalProfilesReloaded();

private:
    ProfileManager() = default;

    bool m_previewOnly = false;
};

// The ZIP entry name of the uploaded presets: never the local path, which
// would carry the user's folder names to the cloud.
inline constexpr const char* kProfilesEntryName = "profile.json";

// The current preset's name, "Default" for the default preset.
QString GetCurrentPresetName();
// Empty, or either translation of the default preset, without case.
bool IsDefaultPresetName(const QString& name);
// The engine's crop, flips, rotation, fit to square or shift differ from the
// saved transform.
bool HasProcessingChanges();

// The choice after a sign-in between the local presets and the cloud copy.
// mode 0 asks and reports (boxes and log lines), 1 downloads and any other
// value uploads without a word. outcome: 0 nothing, 1 upload tried, 2
// download tried; untouched when nobody is signed in (false).
bool SyncProfilesWithCloud(int& outcome, int mode);
