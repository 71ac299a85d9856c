#pragma once

#include "Sources/Utils/vstreams/IStream.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>

namespace vstreams {
namespace qt {

// A stream over a caller's QIODevice, which it never frees.
class QtIODeviceStream : public IStream
{
public:
    QtIODeviceStream(QIODevice* device, int mode);

    bool Open() override;
    bool IsOpen() override;
    void Close() override;
    int64_t Write(const char* data, int64_t count) override;
    int64_t Read(char* data, int64_t count) override;
    int64_t Position() override;
    int64_t Seek(int64_t position) override;
    int64_t Size() override;

private:
    QIODevice* m_device;
    int m_mode;
};

// A file opened through QFile; the path is UTF-8.
class QtFileStreamImp : public IFileStream
{
public:
    QtFileStreamImp(const std::string& path, int mode);
    ~QtFileStreamImp() override;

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
    QFile m_file;
    QtIODeviceStream m_device;
};

// A growable read-write buffer over a shared QByteArray.
class QtMemoryStreamImp : public IStream
{
public:
    explicit QtMemoryStreamImp(std::shared_ptr<QByteArray> bytes);
    ~QtMemoryStreamImp() override;

    bool Open() override;
    bool IsOpen() override;
    void Close() override;
    int64_t Write(const char* data, int64_t count) override;
    int64_t Read(char* data, int64_t count) override;
    int64_t Position() override;
    int64_t Seek(int64_t position) override;
    int64_t Size() override;

private:
    std::shared_ptr<QByteArray> m_bytes;
    std::unique_ptr<QBuffer> m_buffer;
    QtIODeviceStream m_device;
};

} // namespace qt

std::shared_ptr<IFileStream> OpenFileStream(const std::string& path, int mode);
std::shared_ptr<IStream> MakeMemoryStream();
std::shared_ptr<IStream> MakeMemoryStream(std::shared_ptr<QByteArray> bytes);
// The stream takes the device's mode; empty when the device is not open.
std::shared_ptr<IStream> MakeIODeviceStream(QIODevice* device);

} // namespace vstreams
