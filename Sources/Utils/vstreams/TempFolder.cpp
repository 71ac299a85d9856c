/*
 * Keeps scratch folders on disk whose lifetime hangs on shared ownership. Each folder object owns
 * an overseer for its directory, and the file streams it hands out share that overseer, so the
 * directory is removed when the last of them lets go. A sub-folder also holds its parent's
 * overseer. Names for new files and sub-folders come from one counter per folder, and created and
 * adopted files alike pass through OpenOwnedFile, whose streams delete their file on destruction.
 */
#include "Sources/Utils/vstreams/TempFolder.h"

#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/OpenMode.h"

#include <QFileInfo>

namespace vstreams {
namespace qt {

QtTempFolderOverseer::QtTempFolderOverseer(std::string path)
    : m_path(std::move(path))
{
}

QtTempFolderOverseer::~QtTempFolderOverseer()
{
    // A directory that cannot be removed is left for the next start-up.
    if (DirectoryExists(m_path))
        RemoveDirectory(m_path);
}

QtTempFolderFileStream::QtTempFolderFileStream(const std::string& path, int mode,
                                               std::shared_ptr<QtTempFolderOverseer> overseer)
    : QtFileStreamImp(path, mode)
    , m_path(path)
    , m_overseer(std::move(overseer))
{
}

QtTempFolderFileStream::~QtTempFolderFileStream()
{
    // Closed and deleted before the overseer is let go: if this is its last owner, the reset
    // removes the directory itself.
    Close();
    RemoveFile(m_path);
    m_overseer.reset();
}

// The overseer is built from m_path because the parameter has already been moved from; this relies
// on m_path being declared first.
QtTempFolder::QtTempFolder(std::string path, std::shared_ptr<QtTempFolderOverseer> parent)
    : m_path(std::move(path))
    , m_overseer(std::make_shared<QtTempFolderOverseer>(m_path))
    , m_parent(std::move(parent))
{
}

QtTempFolder::~QtTempFolder()
{
    m_parent.reset();
    m_overseer.reset();
}

std::string QtTempFolder::MakeUniquePath(const std::string& extension) const
{
    // The atomic counter gives concurrent callers different numbers, and names already on disk are
    // skipped: if 0.tmp exists, the call that drew 0 draws again.
    for (;;) {
        const uint64_t number = m_counter.fetch_add(1);
        std::string candidate = m_path + "/" + std::to_string(number);
        if (!extension.empty())
            candidate += "." + extension;
        if (!FileExists(candidate))
            return candidate;
    }
}

std::shared_ptr<IFileStream> QtTempFolder::OpenOwnedFile(const std::string& path, bool text) const
{
    const int mode = OpenMode::Read | OpenMode::Write | (text ? OpenMode::Text : 0);
    auto stream = std::make_shared<QtTempFolderFileStream>(path, mode, m_overseer);
    if (!stream->Open())
        return {};
    return stream;
}

std::shared_ptr<IFileStream> QtTempFolder::CreateTempFile(const std::string& extension, bool text) const
{
    return OpenOwnedFile(MakeUniquePath(extension), text);
}

std::shared_ptr<IFileStream> QtTempFolder::AdoptFile(const std::string& path, bool text) const
{
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists() || info.isDir() || !info.isReadable() || !info.isWritable())
        return {};
    // As root every file counts as writable; a file whose permission bits
    // allow no writing is still refused.
    const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (!(info.permissions() & writeBits))
        return {};
    return OpenOwnedFile(path, text);
}

std::shared_ptr<ITempFolder> QtTempFolder::CreateSubFolder() const
{
    const std::string path = MakeUniquePath(std::string());
    if (!MakeDirectory(path, true) || !DirectoryExists(path))
        return {};
    return std::make_shared<QtTempFolder>(path, m_overseer);
}

std::string QtTempFolder::Path() const
{
    return m_path;
}

} // namespace qt

std::shared_ptr<ITempFolder> MakeTempFolder(const std::string& path)
{
    // An existing path is refused because the directory is later deleted with all its contents.
    if (path.empty() || FileExists(path))
        return {};
    if (!MakeDirectory(path, true))
        return {};
    return std::make_shared<qt::QtTempFolder>(path, nullptr);
}

} // namespace vstreams
