#include "Sources/Utils/vstreams/StdFileStreams.h"

#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/OpenMode.h"

#include <cerrno>
#include <iostream>

namespace vstreams {
namespace vstd {

StdFileStreamImp::StdFileStreamImp(std::string path, int mode)
    : m_path(std::move(path))
    , m_mode(mode)
{
}

StdFileStreamImp::~StdFileStreamImp()
{
    if (m_file.is_open())
        m_file.close();
}

bool StdFileStreamImp::Open()
{
    if (m_file.is_open())
        return true;
    // Linux files are always opened shared: other handles may read and write
    // the same file meanwhile.
    errno = 0;
    m_file.open(m_path, ToStdOpenMode(m_mode));
    if (!m_file.is_open()) {
        std::cout << "File could not be opened: " << m_path << " (" << errno << ")" << std::endl;
        m_file.clear();
        return false;
    }
    m_position = 0;
    m_file.seekg(0);
    m_file.seekp(0);
    return true;
}

bool StdFileStreamImp::IsOpen()
{
    return m_file.is_open();
}

void StdFileStreamImp::Close()
{
    m_position = 0;
    if (m_file.is_open())
        m_file.close();
}

int64_t StdFileStreamImp::Write(const char* data, int64_t count)
{
    if (!m_file.is_open() || count < 0 || (!data && count > 0))
        return -1;
    m_file.clear();
    if (!m_file.seekp(m_position))
        return -1;
    m_file.write(data, count);
    m_file.flush();
    if (!m_file)
        return -1;
    m_position += count;
    return count;
}

int64_t StdFileStreamImp::Read(char* data, int64_t count)
{
    if (!m_file.is_open() || count < 0 || (!data && count > 0))
        return -1;
    m_file.clear();
    if (!m_file.seekg(m_position))
        return -1;
    m_file.read(data, count);
    if (m_file.gcount() < count)
        return 0;
    m_position += count;
    return count;
}

int64_t StdFileStreamImp::Position()
{
    return m_file.is_open() ? m_position : -1;
}

int64_t StdFileStreamImp::Seek(int64_t position)
{
    if (!m_file.is_open() || position < 0)
        return -1;
    // The tracked position moves even when the file refuses, so later
    // transfers fail until a seek succeeds.
    m_position = position;
    m_file.clear();
    if (!m_file.seekg(position) || !m_file.seekp(position))
        return -1;
    return position;
}

int64_t StdFileStreamImp::Size()
{
    if (!m_file.is_open())
        return -1;
    m_file.clear();
    m_file.seekg(0, std::ios_base::end);
    const int64_t size = m_file.tellg();
    m_file.clear();
    m_file.seekg(m_position);
    return size;
}

std::string StdFileStreamImp::Path()
{
    return m_path;
}

StdTempFileStreamImp::~StdTempFileStreamImp()
{
    Close();
    if (m_ownsFile)
        RemoveFile(Path());
}

bool StdTempFileStreamImp::Open()
{
    const bool opened = StdFileStreamImp::Open();
    m_ownsFile = m_ownsFile || opened;
    return opened;
}

} // namespace vstd

std::shared_ptr<IFileStream> OpenStdFileStream(const std::string& path, int mode)
{
    auto stream = std::make_shared<vstd::StdFileStreamImp>(path, mode);
    if (!stream->Open())
        return {};
    return stream;
}

std::shared_ptr<IFileStream> OpenStdTempFileStream(const std::string& path, int mode)
{
    return OpenStdTempFileStreamUnique(path, mode);
}

std::unique_ptr<IFileStream> OpenStdTempFileStreamUnique(const std::string& path, int mode)
{
    auto stream = std::make_unique<vstd::StdTempFileStreamImp>(path, mode);
    if (!stream->Open())
        return {};
    return stream;
}

} // namespace vstreams
