#pragma once

#include <QString>
#include <QVariant>

#include <mutex>

class SettingsNode;
class SettingsStore;

// The front to the settings section "UserSettings" and its file
// "usersettings.xml" in the data folder: typed reads with a default, and
// writes that rewrite the whole file at once (owner-only, replaced whole).
// Every key is a direct child of the section holding one bool, int, float,
// double or text.
//
// Any thread may call it: one mutex serialises every read, every write and
// the file write that follows, so concurrent writers never interleave their
// files. Nothing called under the mutex comes back into this object.
class UserSettings
{
public:
    static const char* const kSectionName; // "UserSettings"

    // The process-wide object over the process-wide store and the data
    // folder's file, created on the first call.
    static UserSettings* Instance();

    // A front over another store and file, for tests.
    UserSettings(SettingsStore& store, const QString& filePath);
    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;

    // Replaces value with the stored one (bool, int, float, double or
    // QString, as stored) and answers true; answers false and leaves value
    // as the caller filled it when the key holds no value.
    bool GetValue(const QString& key, QVariant& value);
    // QVariant's conversions of the stored value; the default when the key
    // holds none or (numbers) the stored value does not convert.
    bool GetBool(const QString& key, bool defaultValue);
    int GetInt(const QString& key, int defaultValue);
    float GetFloat(const QString& key, float defaultValue);
    QString GetString(const QString& key, const QString& defaultValue);

    // Stores a bool, int, double or QString under the key (a new key goes at
    // the end) and rewrites the file. False when the value was not stored
    // (another QVariant type, or a key that cannot be an XML element name) or
    // the file could not be written; a stored value then still lives in
    // memory for the rest of the run.
    bool SetValue(const QString& key, const QVariant& value);

    const QString& FilePath() const { return m_filePath; }

private:
    // Looked up on every call rather than kept, so that clearing the store
    // can never leave a dangling section behind.
    SettingsNode& Section();

    SettingsStore& m_store;
    const QString m_filePath;
    std::mutex m_mutex;
};
