#pragma once

#include "Sources/Utils/SettingsStore/SettingsNode.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

// Who may read a settings file the store writes.
enum class SettingsFileAccess
{
    Shared,    // the process's usual file mode
    OwnerOnly, // 0600: the file holds the user's own choices
};

// The tree of named, typed settings, addressed by full paths of names joined
// with "/" ("VexaIntelSettings/F200/ColorWidth"). The store's own node part
// is the null node that every failed lookup answers.
//
// Files: the binary form (magic "VGSC", QDataStream's big-endian layout) of
// the built-in defaults, and the XML form of the section override files and
// of the user file. Every read merges into the tree: nodes named by the file
// are updated in place and everything else stays. A read that fails leaves
// the tree as it was; a write that fails leaves the old file in place.
//
// The process-wide store is filled on the GUI thread at start-up. Later,
// user settings add nodes on the GUI thread while device threads re-read
// presets and camera parameters: every such late reader or writer holds
// TreeMutex() while it touches nodes.
class SettingsStore : public SettingsNode
{
public:
    // The resource the built-in defaults are read from.
    static const char* const kDefaultsResource; // ":/globalsettings/globalsettings.bin"
    // Reads beyond this size are refused as corrupt rather than loaded.
    static const qint64 kMaxFileSize = 64 * 1024 * 1024;
    // Deeper binary nesting is refused as corrupt; it stays below the XML
    // parser's own limit, so every tree read can be written as XML and read back.
    static const int kMaxDepth = 64;

    // The process-wide store, created empty on the first call.
    static SettingsStore* Instance();

    // A store of its own, for tools that convert settings files and tests.
    SettingsStore();
    ~SettingsStore();

    // Guards the tree against a writer on another thread (see above).
    std::recursive_mutex& TreeMutex() const { return m_treeMutex; }

    SettingsNode& NullNode() { return *this; }
    const SettingsNode& NullNode() const { return *this; }

    // The node at exactly that full path (no base lookup), else the null node.
    SettingsNode& FindNode(const QString& fullPath);
    const SettingsNode& FindNode(const QString& fullPath) const;
    // The node at parent path + "/" + name if there is one, else a new node
    // there (a new section when the parent path is empty). It is not added
    // to any parent's child list: GetOrCreateChild does that. The null node
    // for an invalid name.
    SettingsNode& CreateNode(const QString& name, const QString& parentPath);
    // Deletes the node and its subtree and takes it out of its parent's
    // child list; false when the path is not in the tree.
    bool RemoveNode(const QString& fullPath);
    // Deletes every node.
    void Clear();

    // The top-level nodes in creation order.
    size_t SectionCount() const { return m_sections.size(); }
    SettingsNode& SectionAt(size_t position);

    // The built-in defaults resource, then "<section>.xml" from the program
    // folder for every section, including sections that such a file adds.
    // False only when the defaults cannot be read; a missing or broken
    // section file changes nothing.
    bool LoadDefaults();
    // As LoadDefaults, with the defaults file and the folder of the section
    // files given.
    bool LoadDefaultsFrom(const QString& defaultsFile, const QString& sectionFolder);

    // Merge one file into the tree. False for a file that cannot be read, a
    // binary file with another magic, a truncated or corrupt binary file, an
    // XML file that is not well-formed or has no element.
    bool LoadBinary(const QString& path);
    bool LoadXml(const QString& path);

    // Every section, or one, replacing the file. False when the file cannot
    // be written, when the node given is not a section of this store, or (XML)
    // when a name cannot be an XML element name; the old file then stays.
    bool SaveBinary(const QString& path) const;
    bool SaveSectionBinary(const SettingsNode& section, const QString& path) const;
    bool SaveXml(const QString& path) const;
    bool SaveSectionXml(const SettingsNode& section, const QString& path,
                        SettingsFileAccess access = SettingsFileAccess::Shared) const;

    // Whether a node name can be written as an XML element name (the
    // parser's rules), so that a file written reads back.
    static bool IsXmlName(const QString& name);

    // The in-memory forms under the file operations. EncodeBinary is also
    // what the build-time generator of the defaults resource writes.
    QByteArray EncodeBinary() const;
    bool DecodeBinary(const QByteArray& bytes);
    bool DecodeXml(const QByteArray& text);

    // One record of a binary file, parsed whole before the tree is touched.
    struct BinaryRecord;

private:

    bool IsOwnSection(const SettingsNode& section) const;
    void DeleteSubtree(SettingsNode* node);
    void DetachFromParent(SettingsNode* node);
    void ApplyBinaryRecord(const BinaryRecord& record, SettingsNode* parent);

    QByteArray EncodeSections(const std::vector<const SettingsNode*>& sections) const;
    bool EncodeXml(const std::vector<const SettingsNode*>& sections, QByteArray& text) const;

    std::map<QString, std::unique_ptr<SettingsNode>> m_index; // full path -> node; owns the nodes
    std::vector<SettingsNode*> m_sections;                    // creation order
    mutable std::recursive_mutex m_treeMutex;
};
