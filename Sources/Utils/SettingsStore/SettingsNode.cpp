/*
 * Converts values between the forms a node keeps, maintains its child list and looks up children
 * along the chain of bases. Nodes hold plain pointers to children that the store owns, so creating
 * and deleting go through m_store. A base is kept as a path and resolved by the store at each
 * lookup, never cached as a pointer. m_childIndex holds positions in m_children, so the two must
 * change together.
 */
#include "Sources/Utils/SettingsStore/SettingsNode.h"

#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace {

// A plain cast is undefined for NaN and values outside the int range.
int TruncateToInt(double value)
{
    // NaN fails both range comparisons below and would reach the cast, so it is caught first.
    // Otherwise 2.9 gives 2, -2.9 gives -2 and 3e9 gives INT_MAX.
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

QString NumberText(double value)
{
    // Six digits can hold less than the number itself: 1234567 becomes "1.23457e+06" while the
    // double form keeps every digit.
    return QString::number(value, 'g', 6);
}

} // namespace

SettingsNode::SettingsNode(SettingsStore* store, const QString& name, const QString& parentPath, bool isNull)
    : m_isNull(isNull)
    , m_name(name)
    , m_parentPath(parentPath)
    , m_store(store)
{
}

float SettingsNode::NarrowToFloat(double value)
{
    // NaN fails both comparisons and stays NaN through the cast.
    if (value > double(FLT_MAX))
        return HUGE_VALF;
    if (value < -double(FLT_MAX))
        return -HUGE_VALF;
    return float(value);
}

bool SettingsNode::IsValidName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/'));
}

QString SettingsNode::FullPath() const
{
    if (m_parentPath.isEmpty())
        return m_name;
    return m_parentPath + QLatin1Char('/') + m_name;
}

const SettingsNode& SettingsNode::Child(const QString& name) const
{
    // An override file may make a base chain come back on itself; the walk
    // stops at the first node met twice.
    std::vector<const SettingsNode*> visited;
    const SettingsNode* current = this;
    for (;;) {
        // Also ends the walk when a base path named no node, since FindNode then answered the null
        // node.
        if (current->m_isNull)
            return m_store->NullNode();
        const auto found = current->m_childIndex.find(name);
        // A nearer node hides the same name further along the chain, so a direct child wins over
        // one in a base.
        if (found != current->m_childIndex.end())
            return *current->m_children[found->second];
        if (current->m_basePath.isEmpty())
            return m_store->NullNode();
        visited.push_back(current);
        const SettingsNode& base = m_store->FindNode(current->m_basePath);
        // Compared by address. With A based on B and B on A, the second step meets A again and
        // stops instead of looping.
        if (std::find(visited.begin(), visited.end(), &base) != visited.end())
            return m_store->NullNode();
        current = &base;
    }
}

SettingsNode& SettingsNode::Child(const QString& name)
{
    // The cast is sound because the store creates its nodes non-const; both overloads share one
    // walk.
    return const_cast<SettingsNode&>(static_cast<const SettingsNode*>(this)->Child(name));
}

const SettingsNode& SettingsNode::ChildAt(quint64 position) const
{
    if (position >= m_children.size())
        return m_store->NullNode();
    return *m_children[size_t(position)];
}

SettingsNode& SettingsNode::ChildAt(quint64 position)
{
    return const_cast<SettingsNode&>(static_cast<const SettingsNode*>(this)->ChildAt(position));
}

SettingsNode& SettingsNode::GetOrCreateChild(const QString& name)
{
    if (m_isNull || !IsValidName(name))
        return m_store->NullNode();
    const auto found = m_childIndex.find(name);
    if (found != m_childIndex.end())
        return *m_children[found->second];
    // CreateNode may hand back a node already stored under this path but not listed here; either
    // way it is listed now.
    SettingsNode& child = m_store->CreateNode(name, FullPath());
    // The size before the push is the new child's position: the third child gets 2.
    m_childIndex.emplace(name, m_children.size());
    m_children.push_back(&child);
    return child;
}

bool SettingsNode::RemoveChild(const QString& name)
{
    const auto found = m_childIndex.find(name);
    if (found == m_childIndex.end())
        return false;
    // The store also takes the child out of this node's two containers, so found must not be used
    // afterwards.
    return m_store->RemoveNode(m_children[found->second]->FullPath());
}

void SettingsNode::SetTypeAndPresence(SettingsType type, bool hasValue)
{
    m_type = type;
    m_hasValue = hasValue;
}

void SettingsNode::SetBool(bool value)
{
    if (m_isNull)
        return;
    m_bool = value;
    m_int = value ? 1 : 0;
    m_float = value ? 1.0f : 0.0f;
    m_double = value ? 1.0 : 0.0;
    m_text = value ? QStringLiteral("true") : QStringLiteral("false");
    SetTypeAndPresence(SettingsType::Bool, true);
}

void SettingsNode::SetInt(int value)
{
    if (m_isNull)
        return;
    m_bool = value != 0;
    m_int = value;
    m_float = float(value);
    m_double = value;
    m_text = QString::number(value);
    SetTypeAndPresence(SettingsType::Int, true);
}

void SettingsNode::SetFloat(float value)
{
    if (m_isNull)
        return;
    m_bool = value != 0.0f; // NaN counts as not 0
    m_int = TruncateToInt(value);
    m_float = value;
    m_double = value;
    // Six digits hide the widening error: 0.1f still reads "0.1".
    m_text = NumberText(value);
    SetTypeAndPresence(SettingsType::Float, true);
}

void SettingsNode::SetDouble(double value)
{
    if (m_isNull)
        return;
    m_bool = value != 0.0;
    m_int = TruncateToInt(value);
    // For 1e40 the float form is infinity and the int form INT_MAX, while the double and the text
    // "1e+40" keep the magnitude.
    m_float = NarrowToFloat(value);
    m_double = value;
    m_text = NumberText(value);
    SetTypeAndPresence(SettingsType::Double, true);
}

void SettingsNode::SetString(const QString& value)
{
    if (m_isNull)
        return;
    const bool isTrue = value == QLatin1String("true");
    m_bool = isTrue;
    m_int = isTrue ? 1 : 0;
    m_float = isTrue ? 1.0f : 0.0f;
    m_double = isTrue ? 1.0 : 0.0;
    m_text = value;
    SetTypeAndPresence(SettingsType::String, true);
}

void SettingsNode::ClearValue()
{
    if (m_isNull)
        return;
    m_bool = false;
    m_int = 0;
    m_float = 0.0f;
    m_double = 0.0;
    m_text.clear();
    // Children and base are left alone; only the value goes.
    m_hasValue = false;
}

void SettingsNode::SetBase(const QString& basePath)
{
    if (m_isNull)
        return;
    // The path is not checked here. One that names no node makes lookups end at the null node, and
    // an empty one removes the base.
    m_basePath = basePath;
}
