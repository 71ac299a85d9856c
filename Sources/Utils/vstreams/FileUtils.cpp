#include "Sources/Utils/vstreams/FileUtils.h"

#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vstreams/StdFileStreams.h"
#include "Sources/Utils/vstreams/StreamUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace vstreams {

namespace {
QString ToQt(const std::string& path)
{
    return QString::fromStdString(path);
}
} // namespace

bool FileExists(const std::string& path)
{
    return !path.empty() && QFileInfo::exists(ToQt(path));
}

bool DirectoryExists(const std::string& path)
{
    return !path.empty() && QFileInfo(ToQt(path)).isDir();
}

int64_t FileSize(const std::string& path)
{
    if (!FileExists(path))
        return -1;
    return QFileInfo(ToQt(path)).size();
}

std::string DirectoryOf(const std::string& path)
{
    return QFileInfo(ToQt(path)).path().toStdString();
}

bool MakeDirectory(const std::string& path, bool failIfExists)
{
    if (path.empty())
        return false;
    if (failIfExists && FileExists(path))
        return false;
    return QDir().mkpath(ToQt(path)) && DirectoryExists(path);
}

bool RemoveFile(const std::string& path)
{
    return !path.empty() && QFile::remove(ToQt(path));
}

bool RemoveDirectory(const std::string& path)
{
    if (!DirectoryExists(path))
        return false;
    return QDir(ToQt(path)).removeRecursively();
}

bool RenameFile(const std::string& from, const std::string& to)
{
    if (!FileExists(from))
        return false;
    return QFile::rename(ToQt(from), ToQt(to));
}

std::string MakeSiblingPath(const std::string& folder, const std::string& filePath,
                            const std::optional<std::string>& infix)
{
    std::string file = filePath;
    std::replace(file.begin(), file.end(), '\\', '/');
    const size_t slash = file.rfind('/');
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string suffix = dot == std::string::npos ? std::string() : name.substr(dot + 1);

    std::string result = folder + "/" + base + (infix ? *infix : std::string()) + "." + suffix;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

std::vector<char> ReadFileBytes(const std::string& path)
{
    return ReadAll(OpenFileStream(path, OpenMode::Read));
}

std::string ReadFileText(const std::string& path)
{
    return ReadAllText(OpenFileStream(path, OpenMode::Read));
}

std::vector<char> StdReadFileBytes(const std::string& path)
{
    return ReadAll(OpenStdFileStream(path, OpenMode::Read));
}

std::string StdReadFileText(const std::string& path)
{
    return ReadAllText(OpenStdFileStream(path, OpenMode::Read));
}

bool StdRemoveFile(const std::string& path)
{
    return std::remove(path.c_str()) == 0;
}

} // namespace vstreams
