/*
 * Owns the nodes in an index keyed by full path and keeps the tree's links consistent as nodes
 * come and go. The index alone decides a node's lifetime; m_sections and the child lists hold
 * plain pointers into it. Removal therefore unlinks a node from its parent before deleting its
 * subtree. Loading defaults merges one binary file first and then an XML file per section over it.
 */
#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"

#include <algorithm>

const char* const SettingsStore::kDefaultsResource = ":/globalsettings/globalsettings.bin";

SettingsStore* SettingsStore::Instance()
{
    static SettingsStore instance;
    return &instance;
}

SettingsStore::SettingsStore()
    : SettingsNode(this, QString(), QString(), true)
{
}

SettingsStore::~SettingsStore()
{
    Clear();
}

SettingsNode& SettingsStore::FindNode(const QString& fullPath)
{
    const auto found = m_index.find(fullPath);
    return found == m_index.end() ? NullNode() : *found->second;
}

const SettingsNode& SettingsStore::FindNode(const QString& fullPath) const
{
    const auto found = m_index.find(fullPath);
    return found == m_index.end() ? NullNode() : *found->second;
}

SettingsNode& SettingsStore::CreateNode(const QString& name, const QString& parentPath)
{
    if (!IsValidName(name))
        return NullNode();
    const QString fullPath = parentPath.isEmpty() ? name : parentPath + QLatin1Char('/') + name;
    // Indexing inserts an empty slot for a new path, filled just below; an existing node comes
    // back unchanged.
    std::unique_ptr<SettingsNode>& slot = m_index[fullPath];
    if (!slot) {
        slot.reset(new SettingsNode(this, name, parentPath, false));
        if (parentPath.isEmpty())
            m_sections.push_back(slot.get());
    }
    return *slot;
}

bool SettingsStore::RemoveNode(const QString& fullPath)
{
    const auto found = m_index.find(fullPath);
    if (found == m_index.end())
        return false;
    SettingsNode* node = found->second.get();
    // The parent would otherwise keep a pointer to the deleted node.
    DetachFromParent(node);
    DeleteSubtree(node);
    return true;
}

void SettingsStore::DetachFromParent(SettingsNode* node)
{
    // A section has no parent list; DeleteSubtree takes it out of m_sections.
    if (node->m_parentPath.isEmpty())
        return;
    const auto parentFound = m_index.find(node->m_parentPath);
    if (parentFound == m_index.end())
        return;
    SettingsNode* parent = parentFound->second.get();
    const auto entry = parent->m_childIndex.find(node->m_name);
    // A node made by CreateNode alone may not be listed by its parent, so there is nothing to
    // unlink.
    if (entry == parent->m_childIndex.end() || parent->m_children[entry->second] != node)
        return;
    const size_t position = entry->second;
    parent->m_children.erase(parent->m_children.begin() + std::ptrdiff_t(position));
    parent->m_childIndex.erase(entry);
    // Closes the gap in the positions: after removing position 1, the children at 2 and 3 become 1
    // and 2.
    for (auto& later : parent->m_childIndex) {
        if (later.second > position)
            --later.second;
    }
}

void SettingsStore::DeleteSubtree(SettingsNode* node)
{
    // The recursion leaves this node's own child list untouched, so the loop stays valid while the
    // children are deleted.
    for (SettingsNode* child : node->m_children)
        DeleteSubtree(child);
    node->m_children.clear();
    node->m_childIndex.clear();
    const auto section = std::find(m_sections.begin(), m_sections.end(), node);
    if (section != m_sections.end())
        m_sections.erase(section);
    // The index key is the node's full path: parent paths never change.
    m_index.erase(node->FullPath());
}

void SettingsStore::Clear()
{
    m_sections.clear();
    m_index.clear();
}

SettingsNode& SettingsStore::SectionAt(size_t position)
{
    return position < m_sections.size() ? *m_sections[position] : NullNode();
}

bool SettingsStore::IsOwnSection(const SettingsNode& section) const
{
    // Compares addresses, so a section of the same name in another store does not match.
    return section.IsSection() && std::find(m_sections.begin(), m_sections.end(), &section) != m_sections.end();
}

bool SettingsStore::LoadDefaults()
{
    return LoadDefaultsFrom(QString::fromLatin1(kDefaultsResource), FixedDataPaths::AppDir());
}

bool SettingsStore::LoadDefaultsFrom(const QString& defaultsFile, const QString& sectionFolder)
{
    if (!LoadBinary(defaultsFile))
        return false;
    // Counted again on every turn: a section file may add sections, whose own
    // files are then read too.
    for (size_t i = 0; i < m_sections.size(); ++i) {
        const QString fileName = m_sections[i]->Name() + QStringLiteral(".xml");
        // The result is ignored, so a section without a readable file keeps its defaults.
        LoadXml(FixedDataPaths::Join(sectionFolder, fileName));
    }
    return true;
}
