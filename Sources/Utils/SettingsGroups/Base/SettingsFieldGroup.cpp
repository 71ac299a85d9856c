#include "Sources/Utils/SettingsGroups/Base/SettingsFieldGroup.h"

#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <QLatin1String>

namespace {

class NodeToFields : public SettingsFieldVisitor
{
public:
    explicit NodeToFields(const SettingsNode& node)
        : m_node(node)
    {
    }

    void Field(const char* key, bool& value) override { value = Key(key).GetBool(); }
    void Field(const char* key, int& value) override { value = Key(key).GetInt(); }
    void Field(const char* key, float& value) override { value = Key(key).GetFloat(); }
    void Field(const char* key, double& value) override { value = Key(key).GetDouble(); }
    void Field(const char* key, QString& value) override { value = Key(key).GetString(); }

private:
    const SettingsNode& Key(const char* key) const { return m_node.Child(QLatin1String(key)); }

    const SettingsNode& m_node;
};

// The null node ignores every setter, so keys found nowhere are skipped.
class FieldsToNode : public SettingsFieldReader
{
public:
    explicit FieldsToNode(SettingsNode& node)
        : m_node(node)
    {
    }

    void Field(const char* key, const bool& value) override { Key(key).SetBool(value); }
    void Field(const char* key, const int& value) override { Key(key).SetInt(value); }
    void Field(const char* key, const float& value) override { Key(key).SetFloat(value); }
    void Field(const char* key, const double& value) override { Key(key).SetDouble(value); }
    void Field(const char* key, const QString& value) override { Key(key).SetString(value); }

private:
    SettingsNode& Key(const char* key) { return m_node.Child(QLatin1String(key)); }

    SettingsNode& m_node;
};

} // namespace

bool SettingsFieldGroup::LoadFrom(const SettingsNode& node)
{
    if (node.IsNull())
        return false;
    NodeToFields reader(node);
    VisitFields(reader);
    return true;
}

bool SettingsFieldGroup::Load()
{
    return LoadFrom(SettingsStore::Instance()->FindNode(NodePath()));
}

bool SettingsFieldGroup::SaveTo(SettingsNode& node) const
{
    if (node.IsNull())
        return false;
    FieldsToNode writer(node);
    VisitFields(writer);
    return true;
}

bool SettingsFieldGroup::Save() const
{
    return SaveTo(SettingsStore::Instance()->FindNode(NodePath()));
}
