#pragma once

#include <QString>

// What the name dialog checks and does on disk. Every error is a text for
// the user; an empty text means success.
class INameInteractor
{
public:
    virtual bool IsValidName(const QString& name) = 0;
    // The folder's own path, "/" separated, followed by the name and ".vxm";
    // empty when that file would not lie in the folder.
    virtual QString MakeFilePath(const QString& name, const QString& folder) = 0;
    // An existing path must be a file; a missing one is created empty to
    // prove that it can be written (and removed again when asked).
    virtual QString CheckWritable(const QString& path, bool removeAfterProbe) = 0;
    // Moves the one file; never replaces an existing file.
    virtual QString RenameFile(const QString& oldPath, const QString& newPath) = 0;
    // Nothing to check when the target is the current file.
    virtual QString CheckTarget(const QString& newPath, const QString& currentPath) = 0;
    virtual ~INameInteractor() = default;
};

// The file operations both kinds share.
class NameInteractor : public INameInteractor
{
public:
    QString MakeFilePath(const QString& name, const QString& folder) override;
    QString CheckWritable(const QString& path, bool removeAfterProbe) override;
    QString RenameFile(const QString& oldPath, const QString& newPath) override;
    QString CheckTarget(const QString& newPath, const QString& currentPath) override;
};

// Names of 3D View containers.
class NameVXMInteractor : public NameInteractor
{
public:
    bool IsValidName(const QString& name) override;
};

// Names of scan and imported-model session files.
class NameMeshInteractor : public NameInteractor
{
public:
    bool IsValidName(const QString& name) override;
};

namespace naming {

// Non-empty and free of < > : " / | ? * (a backslash is an ordinary
// character). The made path must still lie in the chosen folder.
bool IsValidFileName(const QString& name);
// The path names an entry directly inside the folder.
bool LiesInFolder(const QString& path, const QString& folder);
// Both name the same existing file, or the same path when neither exists.
bool IsSameFilePath(const QString& first, const QString& second);

} // namespace naming
