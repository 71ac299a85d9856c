#pragma once

#include <QString>

#include <cstdint>
#include <unordered_map>

// Counts how many screens currently use each output folder. A folder's key
// is its path with "\" separators, no trailing separator and in Unicode
// normalisation form C; keys compare exactly, so two spellings of a folder
// are two keys. Every change is written to Qt's debug output; nothing in the
// program reads the counts back. No lock: GUI thread only.
class PathRegistry
{
public:
    PathRegistry();

    // One more reference; always true. An empty path is counted too.
    bool RegisterPath(const QString& path);
    // One reference less; the entry goes at 0. An empty path or one never
    // registered changes nothing.
    void UnRegisterPath(const QString& path);
    // Called after the configured folders (cache, VXM, export folders) have
    // changed. Writes every configured folder that no screen has registered
    // to the debug output; the counts stay as they are, since a folder
    // in use keeps its references until its screen lets it go.
    void SyncWithConfiguredFolders();
    // Forgets every entry.
    void Clear();

    // The count of the path's key; 0 when absent.
    quint64 ReferenceCount(const QString& path) const;
    size_t Size() const { return m_counts.size(); }

    static QString KeyOf(const QString& path);

private:
    struct KeyHash
    {
        size_t operator()(const QString& key) const;
    };
    using Counts = std::unordered_map<QString, quint64, KeyHash>;

    Counts m_counts;
};

// The same as PathRegistry::SyncWithConfiguredFolders.
void SyncWithConfiguredFolders(PathRegistry& registry);
