#pragma once

#include "Sources/Utils/vstreams/QtStreams.h"

#include <atomic>

namespace vstreams {

// Hands out scratch files and sub-folders that remove themselves: a file
// goes when its stream is destroyed, and the folder's directory goes with
// everything in it once the folder object and every stream and sub-folder
// made from it are gone. Safe to share (as const) between threads.
class ITempFolder
{
public:
    virtual ~ITempFolder() = default;
    // A new empty file, open for reading and writing (and as text if asked).
    virtual std::shared_ptr<IFileStream> CreateTempFile(const std::string& extension, bool text) const = 0;
    // An existing readable and writable file taken into the folder's care:
    // it is deleted when the returned stream is destroyed.
    virtual std::shared_ptr<IFileStream> AdoptFile(const std::string& path, bool text) const = 0;
    virtual std::shared_ptr<ITempFolder> CreateSubFolder() const = 0;
    // A path in the folder where nothing exists yet: the next number, with
    // "." + extension when the extension is not empty.
    virtual std::string MakeUniquePath(const std::string& extension) const = 0;
    virtual std::string Path() const = 0;
};

namespace qt {

// Removes its directory recursively when its last owner lets go.
class QtTempFolderOverseer
{
public:
    explicit QtTempFolderOverseer(std::string path);
    ~QtTempFolderOverseer();
    QtTempFolderOverseer(const QtTempFolderOverseer&) = delete;
    QtTempFolderOverseer& operator=(const QtTempFolderOverseer&) = delete;

private:
    std::string m_path;
};

// A file stream that deletes its file when destroyed and keeps its folder's
// directory alive meanwhile.
class QtTempFolderFileStream : public QtFileStreamImp
{
public:
    QtTempFolderFileStream(const std::string& path, int mode, std::shared_ptr<QtTempFolderOverseer> overseer);
    ~QtTempFolderFileStream() override;

private:
    std::string m_path;
    std::shared_ptr<QtTempFolderOverseer> m_overseer;
};

class QtTempFolder : public ITempFolder
{
public:
    QtTempFolder(std::string path, std::shared_ptr<QtTempFolderOverseer> parent);
    ~QtTempFolder() override;

    std::shared_ptr<IFileStream> CreateTempFile(const std::string& extension, bool text) const override;
    std::shared_ptr<IFileStream> AdoptFile(const std::string& path, bool text) const override;
    std::shared_ptr<ITempFolder> CreateSubFolder() const override;
    std::string MakeUniquePath(const std::string& extension) const override;
    std::string Path() const override;

private:
    std::shared_ptr<IFileStream> OpenOwnedFile(const std::string& path, bool text) const;

    std::string m_path;
    std::shared_ptr<QtTempFolderOverseer> m_overseer;
    std::shared_ptr<QtTempFolderOverseer> m_parent;
    mutable std::atomic<uint64_t> m_counter{0};
};

} // namespace qt

// Makes the directory (with its parents) and a root folder over it. Empty
// when anything already exists at the path or the directory cannot be made.
std::shared_ptr<ITempFolder> MakeTempFolder(const std::string& path);

} // namespace vstreams
