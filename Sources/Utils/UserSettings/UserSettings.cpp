#include "Sources/Utils/UserSettings/UserSettings.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"

namespace {

QVariant StoredValue(const SettingsNode& node)
{
    switch (node.Type()) {
    case SettingsType::Bool: return QVariant(node.GetBool());
    case SettingsType::Int: return QVariant(node.GetInt());
    case SettingsType::Float: return QVariant(node.GetFloat());
    case SettingsType::Double: return QVariant(node.GetDouble());
    case SettingsType::String: break;
    }
    return QVariant(node.GetString());
}

} // namespace

const char* const UserSettings::kSectionName = "UserSettings";

UserSettings* UserSettings::Instance()
{
    static UserSettings instance(*SettingsStore::Instance(), FixedDataPaths::UserSettingsFile());
    return &instance;
}

UserSettings::UserSettings(SettingsStore& store, const QString& filePath)
    : m_store(store)
    , m_filePath(filePath)
{
    Section();
}

SettingsNode& UserSettings::Section()
{
    return m_store.CreateNode(QString::fromLatin1(kSectionName), QString());
}

bool UserSettings::GetValue(const QString& key, QVariant& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::lock_guard<std::recursive_mutex> treeLock(m_store.TreeMutex());
    const SettingsNode& node = Section().Child(key);
    if (!node.HasValue())
        return false;
    value = StoredValue(node);
    return true;
}

bool UserSettings::GetBool(const QString& key, bool defaultValue)
{
    QVariant value(defaultValue);
    GetValue(key, value);
    return value.toBool();
}

int UserSettings::GetInt(const QString& key, int defaultValue)
{
    QVariant value(defaultValue);
    GetValue(key, value);
    bool converted = false;
    const int result = value.toInt(&converted);
    return converted ? result : defaultValue;
}

float UserSettings::GetFloat(const QString& key, float defaultValue)
{
    QVariant value(defaultValue);
    GetValue(key, value);
    bool converted = false;
    const float result = value.toFloat(&converted);
    return converted ? result : defaultValue;
}

QString UserSettings::GetString(const QString& key, const QString& defaultValue)
{
    QVariant value(defaultValue);
    GetValue(key, value);
    return value.toString();
}

bool UserSettings::SetValue(const QString& key, const QVariant& value)
{
    // A key the file could not hold would make the whole file unreadable at
    // the next start.
    if (!SettingsStore::IsXmlName(key))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    std::lock_guard<std::recursive_mutex> treeLock(m_store.TreeMutex());
    SettingsNode& section = Section();
    bool stored = true;
    switch (int(value.type())) {
    case QMetaType::Bool: section.GetOrCreateChild(key).SetBool(value.toBool()); break;
    case QMetaType::Int: section.GetOrCreateChild(key).SetInt(value.toInt()); break;
    case QMetaType::Double: section.GetOrCreateChild(key).SetDouble(value.toDouble()); break;
    case QMetaType::QString: section.GetOrCreateChild(key).SetString(value.toString()); break;
    default: stored = false; break;
    }
    // The file is rewritten even when nothing was stored, so it always
    // mirrors the section.
    const bool written = m_store.SaveSectionXml(section, m_filePath, SettingsFileAccess::OwnerOnly);
    return stored && written;
}
