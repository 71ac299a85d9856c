#pragma once

#include "imageprocessing/VexaImgProc/engine/ProcessingTypes.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace VexaImgProc {

class ImgProcLib;

// The user's named filter profiles: one JSON document of profile objects
// (keys as the ProcessingTypes names: "brightness", "whitepoint", "levels",
// "croprect", "paintbrush", ...) kept in a file. Takes a profile from the
// engine's editing state and puts one back, item by item under a mask.
// The key "WasChanged" marks the document for synchronisation and is never
// a profile. GUI thread only.
class FilterProfileStore
{
public:
    explicit FilterProfileStore(ImgProcLib* engine = nullptr);

    // Loads the file when it exists, otherwise creates it with the current
    // document.
    void SetFilePath(const QString& path);
    QString FilePath() const { return m_filePath; }
    // False when the file cannot be read or is not JSON; the document then
    // stays as it was.
    bool LoadFile();
    // Replaces the file atomically; false (the old file kept) on any error.
    bool SaveFile();

    // Stores the engine's current values of the items in `mask` under
    // `name`, then saves the file.
    void SaveProfile(const QString& name, unsigned mask);
    // Puts the profile's items that are in `mask` into the engine; quiet
    // leaves the engine's saved states alone. An unknown name does nothing.
    void ApplyProfile(const QString& name, bool quiet, unsigned mask);
    // The bits of the items the profile holds; 0 for an unknown name.
    int GetProfileMask(const QString& name) const;
    bool RemoveProfile(const QString& name);
    QStringList GetProfileNames() const;
    QJsonObject GetProfile(const QString& name) const;

    // The document in indented form without the change flag.
    std::shared_ptr<QByteArray> ToJsonBytes();
    void SetJsonFlag(bool changed);
    bool IsChanged() const;

    // The built-in default profile: colour settings, transform and strokes
    // reset and saved.
    void ApplyDefaults();

private:
    const QString m_flagKey;
    ImgProcLib* m_engine;
    QString m_filePath;
    QJsonObject m_document;
};

} // namespace VexaImgProc
