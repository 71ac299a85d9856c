#pragma once

#include <QString>

#include <map>
#include <vector>

class SettingsStore;

// The stored type of a settings value; the numbers are those of the files.
enum class SettingsType : qint32
{
    Bool = 0,
    Int = 1,
    Float = 2,
    Double = 3,
    String = 4,
};

// One named node of the settings tree. A node keeps its value in all five
// forms at once: every setter fills each form, so a reader takes the form it
// needs whatever the stored type (an int 7 reads 7.0, true and "7"). The
// getters answer the stored form without looking at HasValue.
//
// A node may name a base node by full path; a child that the node lacks is
// then looked up in the base, the base's base and so on (Child). Lookups
// that find nothing answer the store's null node, which reads false, 0 and
// empty and ignores every change.
//
// Nodes belong to their store, which creates and deletes them; references
// stay valid until the node is removed or the store cleared. No lock: see
// SettingsStore.
class SettingsNode
{
public:
    ~SettingsNode() = default;
    SettingsNode(const SettingsNode&) = delete;
    SettingsNode& operator=(const SettingsNode&) = delete;

    // The child of that name, else the same name in the base chain; the null
    // node when nothing is found or the chain comes back to a node it has
    // already visited. A child found in a base is shared with that base.
    SettingsNode& Child(const QString& name);
    const SettingsNode& Child(const QString& name) const;
    // The child at that position in creation order; the null node when out
    // of range.
    SettingsNode& ChildAt(quint64 position);
    const SettingsNode& ChildAt(quint64 position) const;
    quint64 ChildCount() const { return m_children.size(); }
    // The direct child of that name (no base lookup), else a new one at the
    // end. The null node for the null node or a name that is empty or holds
    // "/".
    SettingsNode& GetOrCreateChild(const QString& name);
    // Deletes the direct child and its subtree; false when there is none.
    bool RemoveChild(const QString& name);

    const QString& Name() const { return m_name; }
    // Full path of the parent; empty for a section (a top-level node).
    const QString& ParentPath() const { return m_parentPath; }
    // Parent path + "/" + name, or the name alone for a section.
    QString FullPath() const;
    bool IsNull() const { return m_isNull; }
    bool IsSection() const { return !m_isNull && m_parentPath.isEmpty(); }

    bool HasValue() const { return m_hasValue; }
    SettingsType Type() const { return m_type; }
    bool GetBool() const { return m_bool; }
    int GetInt() const { return m_int; }
    float GetFloat() const { return m_float; }
    double GetDouble() const { return m_double; }
    const QString& GetString() const { return m_text; }

    // Each setter marks the node as holding a value of its type and fills
    // every form. Numbers convert to int by truncation toward zero, clamped
    // to the int range (NaN gives 0); texts use the "g" form with at most 6
    // significant digits; SetString sets the other forms only for exactly
    // "true". Ignored on the null node.
    void SetBool(bool value);
    void SetInt(int value);
    void SetFloat(float value);
    void SetDouble(double value);
    void SetString(const QString& value);
    // Every form to false, 0 or empty and no value; the type stays.
    void ClearValue();

    const QString& GetBase() const { return m_basePath; }
    void SetBase(const QString& basePath);
    bool HasBase() const { return !m_basePath.isEmpty(); }

    // A name a node may carry: not empty and without "/".
    static bool IsValidName(const QString& name);

protected:
    SettingsNode(SettingsStore* store, const QString& name, const QString& parentPath, bool isNull);

private:
    friend class SettingsStore;

    void SetTypeAndPresence(SettingsType type, bool hasValue);
    // Out-of-range values become infinities instead of undefined casts.
    static float NarrowToFloat(double value);

    std::map<QString, size_t> m_childIndex; // name -> position in m_children
    std::vector<SettingsNode*> m_children;  // creation order; files follow it
    bool m_bool = false;
    int m_int = 0;
    float m_float = 0.0f;
    double m_double = 0.0;
    QString m_text;
    bool m_isNull = false;
    bool m_hasValue = false;
    SettingsType m_type = SettingsType::String;
    QString m_name;
    QString m_parentPath;
    QString m_basePath;
    SettingsStore* m_store;
};
