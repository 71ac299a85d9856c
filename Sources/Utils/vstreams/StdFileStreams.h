#pragma once

#include "Sources/Utils/vstreams/IStream.h"

#include <fstream>

namespace vstreams {
namespace vstd {

// A file through the standard library. The stream tracks its own position
// and moves the file there before every transfer. A read that cannot deliver
// every byte asked for returns 0 and keeps the position; every write is
// flushed.
class StdFileStreamImp : public IFileStream
{
public:
    StdFileStreamImp(std::string path, int mode);
    ~StdFileStreamImp() override;

    bool Open() override;
    bool IsOpen() override;
    void Close() override;
    int64_t Write(const char* data, int64_t count) override;
    int64_t Read(char* data, int64_t count) override;
    int64_t Position() override;
    int64_t Seek(int64_t position) override;
    int64_t Size() override;
    std::string Path() override;

private:
    std::string m_path;
    int m_mode;
    std::fstream m_file;
    int64_t m_position = 0;
};

// Deletes its file when destroyed, once it has opened it: a stream that
// never opened its path leaves whatever is there alone.
class StdTempFileStreamImp : public StdFileStreamImp
{
public:
    using StdFileStreamImp::StdFileStreamImp;
    ~StdTempFileStreamImp() override;

    bool Open() override;

private:
    bool m_ownsFile = false;
};

} // namespace vstd

// On failure both print "File could not be opened: <path> (<errno>)" on
// standard output and return an empty pointer.
std::shared_ptr<IFileStream> OpenStdFileStream(const std::string& path, int mode);
std::shared_ptr<IFileStream> OpenStdTempFileStream(const std::string& path, int mode);
std::unique_ptr<IFileStream> OpenStdTempFileStreamUnique(const std::string& path, int mode);

} // namespace vstreams
