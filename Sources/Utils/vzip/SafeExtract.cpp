/*
 * Writes one archive entry to disk below a given folder. The name first passes the containment
 * check and is then split into components; the folders are opened one inside the other, each
 * descriptor replacing its parent's, and the file is created relative to the last one. Only the
 * verdict of the check is used, not the path it returns. The bytes are then copied in blocks, and
 * success needs the full size written and a close without error.
 */
#include "Sources/Utils/vzip/SafeExtract.h"

#include "Sources/Utils/PathContainment/ContainedPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace vzip {

namespace {

// Splits at both separators and drops empty pieces, so "a//b\c/" gives a, b and c.
std::vector<std::string> Components(const std::string& name)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (c == '/' || c == '\\') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    void Reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Gives the descriptor up so that the caller can close it and see the result; the destructor
    // then has nothing to close.
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Opens (making it when missing) the folder `name` inside the folder `parent`
// without following a symbolic link: each step is taken relative to the
// folder already opened, so nothing swapped in meanwhile can redirect it.
int OpenSubfolder(int parent, const std::string& name)
{
    // An existing name is no error here; openat below then refuses it unless it is a real folder.
    if (::mkdirat(parent, name.c_str(), 0755) != 0 && errno != EEXIST)
        return -1;
    return ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool WriteAll(int fd, const char* data, int64_t count)
{
    while (count > 0) {
        // write may take fewer bytes than asked, so the loop moves on by what was taken; an
        // interrupted call is repeated.
        const ssize_t written = ::write(fd, data, static_cast<size_t>(count));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        count -= written;
    }
    return true;
}

bool CopyEntry(IZipFileStream& entry, int64_t size, int fd)
{
    std::vector<char> buffer(1 << 16);
    int64_t left = size;
    while (left > 0) {
        const int64_t wanted = std::min<int64_t>(left, static_cast<int64_t>(buffer.size()));
        const int64_t got = entry.Read(buffer.data(), wanted);
        if (got <= 0 || !WriteAll(fd, buffer.data(), got))
            return false;
        left -= got;
    }
    return true;
}

} // namespace

bool IsSafeEntryName(const std::string& name)
{
    return vpath::IsPlainName(name, vpath::NameKind::RelativePath);
}

bool ExtractEntryToFolder(IZipArchive& archive, const std::string& entryName, const std::string& password,
                          const std::string& folder)
{
    std::string target;
    if (!vpath::ContainedPath(folder, entryName, target, vpath::NameKind::RelativePath))
        return false;
    const auto parts = Components(entryName);
    const bool isFolder = entryName.back() == '/' || entryName.back() == '\\';

    Descriptor current(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (current.Get() < 0)
        return false;
    // For "a/b/c.txt" the loop opens a and b and leaves c.txt as the file; for "a/b/" it opens
    // both and the work ends there.
    const size_t folderCount = isFolder ? parts.size() : parts.size() - 1;
    for (size_t i = 0; i < folderCount; ++i) {
        const int next = OpenSubfolder(current.Get(), parts[i]);
        if (next < 0)
            return false; // also a symbolic link on the way
        current.Reset(next);
    }
    if (isFolder)
        return true;

    // Opened before the old file is unlinked, so a missing entry or a refused password leaves that
    // file in place.
    auto entry = archive.OpenEntry(entryName, password);
    if (!entry)
        return false;
    const int64_t size = entry->Size();
    const std::string& fileName = parts.back();
    // A file already there is replaced, never written through: it could be
    // a hard link to a file elsewhere.
    if (::unlinkat(current.Get(), fileName.c_str(), 0) != 0 && errno != ENOENT)
        return false;
    Descriptor output(::openat(current.Get(), fileName.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (output.Get() < 0)
        return false;
    struct stat status = {};
    bool ok = ::fstat(output.Get(), &status) == 0 && S_ISREG(status.st_mode) && size >= 0
              && CopyEntry(*entry, size, output.Get());
    // Close stands first in the expression so that it runs even after a failed copy, and its own
    // error, such as a late write failure, counts too.
    ok = ::close(output.Release()) == 0 && ok;
    if (!ok)
        ::unlinkat(current.Get(), fileName.c_str(), 0);
    return ok;
}

} // namespace vzip
