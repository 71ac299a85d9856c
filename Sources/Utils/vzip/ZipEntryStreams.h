#pragma once

#include "Sources/Utils/vstreams/IZipFileStream.h"

#include <zip.h>

namespace vzip {

class ZipArchiveHandler;

// Told when the archive closes for a commit and when it has reopened.
class IZipEntryObserver
{
public:
    virtual ~IZipEntryObserver() = default;
    virtual void OnArchiveClosing() = 0;
    virtual void OnArchiveReopened() = 0;
};

// One open libzip entry file. Seeking works only in stored, unencrypted
// entries; reads never run past the entry's size.
class ZipEntryReadStreamImp : public vstreams::IStream
{
public:
    ZipEntryReadStreamImp(zip_file_t* file, const zip_stat_t& stat);
    ~ZipEntryReadStreamImp() override;
    ZipEntryReadStreamImp(const ZipEntryReadStreamImp&) = delete;
    ZipEntryReadStreamImp& operator=(const ZipEntryReadStreamImp&) = delete;

    bool Open() override;
    bool IsOpen() override;
    void Close() override;
    int64_t Write(const char* data, int64_t count) override;
    int64_t Read(char* data, int64_t count) override;
    int64_t Position() override;
    int64_t Seek(int64_t position) override;
    int64_t Size() override;

private:
    zip_file_t* m_file;
    zip_stat_t m_stat;
    int64_t m_position = 0;
};

// The entry stream handed to callers. It keeps the archive alive, lets go of
// its entry file while a commit rewrites the archive and takes it up again
// afterwards (at its old position when the entry can seek, else at 0).
class ZipEntryReadStream : public IZipFileStream
{
public:
    ZipEntryReadStream(std::shared_ptr<ZipEntryReadStreamImp> inner, std::shared_ptr<ZipArchiveHandler> handler,
                       std::string name, std::string password);
    ~ZipEntryReadStream() override;

    bool Open() override;
    bool IsOpen() override;
    void Close() override;
    int64_t Write(const char* data, int64_t count) override;
    int64_t Read(char* data, int64_t count) override;
    int64_t Position() override;
    int64_t Seek(int64_t position) override;
    int64_t Size() override;
    std::string Path() override;

    void Suspend();
    void Resume();

private:
    std::shared_ptr<ZipEntryReadStreamImp> m_inner;
    std::shared_ptr<ZipArchiveHandler> m_handler;
    std::shared_ptr<IZipEntryObserver> m_observer;
    std::string m_name;
    std::string m_password;
    int64_t m_savedPosition = -1;
};

} // namespace vzip
