/*
 * Swaps a legacy session for a container at the same path while keeping a way back. Convert ties
 * the steps together: the converter reads the backup, its output is test-opened beside the source,
 * and ReplaceFile then moves it into place. A conversion that fails deletes the backup, whereas a
 * finished swap hands it to the caller in Result, where RestoreFromBackup can use it. The state
 * shared between calls is the replaceable rename function, guarded by a mutex.
 */
#include "formats/session/convert/VXMConverter.h"

#include "formats/vxmlegacy/VexaFormatConverter.h"
#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vstreams/StreamUtils.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

constexpr int kBackupBlockBytes = 1048576;

std::mutex g_replaceMutex;
VXMConverter::ReplaceFunction g_replace;

// An atomic rename that replaces the target (POSIX rename).
bool ReplaceFile(const std::string& from, const std::string& to)
{
    // The function is copied under the lock and called after its release, so a replacement may
    // itself call SetReplaceFunction without deadlocking on the non-recursive mutex.
    VXMConverter::ReplaceFunction replace;
    {
        std::lock_guard<std::mutex> guard(g_replaceMutex);
        replace = g_replace;
    }
    if (replace)
        return replace(from, to);
    return vstreams::FileExists(from) && std::rename(from.c_str(), to.c_str()) == 0;
}

// Backslashes count as separators: "C:\data\a.vxm" gives "C:/data", a bare "a.vxm" gives "." and
// "/a.vxm" gives "/".
std::string FolderOf(const std::string& path)
{
    std::string normal = path;
    std::replace(normal.begin(), normal.end(), '\\', '/');
    const size_t slash = normal.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : normal.substr(0, slash);
}

void DropBackup(VXMConverter::Result& result)
{
    if (!result.backupPath.empty())
        vstreams::RemoveFile(result.backupPath);
    result.backupPath.clear();
}

} // namespace

void VXMConverter::SetReplaceFunction(ReplaceFunction replace)
{
    std::lock_guard<std::mutex> guard(g_replaceMutex);
    g_replace = std::move(replace);
}

void VXMConverter::RegisterMetaType()
{
    qRegisterMetaType<VXMConverter::Result>("VXMConverter::Result");
}

std::string VXMConverter::ZippedPath(const std::string& source)
{
    // For a file in the root an empty folder is passed, because joining adds the slash: "/a.vxm"
    // becomes "/a.zipped.vxm", not "//a.zipped.vxm".
    const std::string folder = FolderOf(source);
    return vstreams::MakeSiblingPath(folder == "/" ? std::string() : folder, source, std::string(".zipped"));
}

bool VXMConverter::BackupToTempFolder(const std::shared_ptr<const vstreams::ITempFolder>& folder,
                                      const std::string& source, std::string& backupPath)
{
    backupPath.clear();
    if (!folder || source.empty() || !vstreams::FileExists(source))
        return false;
    // The path is handed out before either stream opens, so a false return can come with a
    // non-empty backupPath and a partial file there, which the caller has to remove.
    backupPath = folder->MakeUniquePath("");
    auto input = vstreams::OpenFileStream(source, vstreams::OpenMode::Read);
    auto output = vstreams::OpenFileStream(backupPath, vstreams::OpenMode::Write | vstreams::OpenMode::Truncate);
    if (!input || !output)
        return false;
    const int64_t size = input->Size();
    return size >= 0 && vstreams::CopyRange(input, 0, size, output, kBackupBlockBytes);
}

bool VXMConverter::RestoreFromBackup(const std::string& sourcePath, const std::string& backupPath)
{
    if (sourcePath.empty() || backupPath.empty() || !vstreams::FileExists(backupPath))
        return false;
    // One rename replaces whatever is at the path, so it never stands empty.
    return ReplaceFile(backupPath, sourcePath);
}

VXMConverter::Result VXMConverter::Convert(std::shared_ptr<const vstreams::ITempFolder> folder, std::string path,
                                           std::shared_ptr<IVexaLockFile> lock, std::function<void(double)> progress)
{
    // The code starts as kConverted, so every early return has to set its own code first.
    Result result;
    // The lock's own path wins over the path argument, which is used only when no lock is given.
    const std::string source = lock ? lock->Path().toStdString() : path;
    if (!folder || !vstreams::FileExists(source)) {
        result.code = kMissingSource;
        return result;
    }
    result.sourcePath = source;
    if (!BackupToTempFolder(folder, source, result.backupPath)) {
        if (!result.backupPath.empty())
            vstreams::RemoveFile(result.backupPath);
        result.backupPath.clear();
        result.code = kBackupFailed;
        return result;
    }
    auto converter = vexaformat::CreateVexaFormatConverter(folder);
    if (!converter) {
        result.code = kNotConverted;
        DropBackup(result);
        return result;
    }
    const std::string zipped = ZippedPath(source);
    if (!converter->Convert(result.backupPath, zipped, progress)) {
        result.code = kNotConverted;
        vstreams::RemoveFile(zipped);
        DropBackup(result);
        return result;
    }
    converter.reset();
    if (!vexaformat::OpenVXMContainer(zipped)) {
        result.code = kNotConverted;
        vstreams::RemoveFile(zipped);
        DropBackup(result);
        return result;
    }
    // The container takes the legacy file's place in one rename: a failure
    // leaves the legacy file exactly as it was.
    if (!ReplaceFile(zipped, source)) {
        result.code = kRenameFailed;
        vstreams::RemoveFile(zipped);
        result.backupPath.clear();
        return result;
    }
    // The swap has happened by now, so a failure to open keeps backupPath and tempFolder in the
    // result; the lock is handed over only with an opened container.
    result.container = vexaformat::OpenVXMContainer(source);
    if (!result.container)
        result.code = kMovedUnreadable;
    else
        result.lock = lock;
    result.tempFolder = folder;
    return result;
}
