#include "Sources/Utils/vstreams/QtStreams.h"

#include "Sources/Utils/vstreams/OpenMode.h"

#include <algorithm>

namespace vstreams {
namespace qt {

QtIODeviceStream::QtIODeviceStream(QIODevice* device, int mode)
    : m_device(device)
    , m_mode(mode)
{
}

bool QtIODeviceStream::Open()
{
    return m_device && m_device->open(ToQtOpenMode(m_mode));
}

bool QtIODeviceStream::IsOpen()
{
    return m_device && m_device->isOpen();
}

void QtIODeviceStream::Close()
{
    if (m_device)
        m_device->close();
}

int64_t QtIODeviceStream::Write(const char* data, int64_t count)
{
    if (!IsOpen() || count < 0 || (!data && count > 0))
        return -1;
    return m_device->write(data, count);
}

int64_t QtIODeviceStream::Read(char* data, int64_t count)
{
    if (!IsOpen() || count < 0 || (!data && count > 0))
        return -1;
    return m_device->read(data, count);
}

int64_t QtIODeviceStream::Position()
{
    return IsOpen() ? m_device->pos() : -1;
}

int64_t QtIODeviceStream::Seek(int64_t position)
{
    if (!IsOpen() || position < 0)
        return -1;
    if (!m_device->seek(position))
        return -1;
    return m_device->pos();
}

int64_t QtIODeviceStream::Size()
{
    return IsOpen() ? m_device->size() : -1;
}

QtFileStreamImp::QtFileStreamImp(const std::string& path, int mode)
    : m_file(QString::fromStdString(path))
    , m_device(&m_file, mode)
{
}

QtFileStreamImp::~QtFileStreamImp()
{
    m_file.close();
}

bool QtFileStreamImp::Open()
{
    if (m_file.isOpen())
        return true;
    return m_device.Open();
}

bool QtFileStreamImp::IsOpen() { return m_file.isOpen(); }
void QtFileStreamImp::Close() { m_device.Close(); }

int64_t QtFileStreamImp::Write(const char* data, int64_t count)
{
    if (!m_file.isOpen() || count < 0 || (!data && count > 0))
        return -1;
    return m_file.write(data, count);
}

int64_t QtFileStreamImp::Read(char* data, int64_t count)
{
    if (!m_file.isOpen() || count < 0 || (!data && count > 0))
        return -1;
    return m_file.read(data, count);
}

int64_t QtFileStreamImp::Position() { return m_device.Position(); }
int64_t QtFileStreamImp::Seek(int64_t position) { return m_device.Seek(position); }
int64_t QtFileStreamImp::Size() { return m_device.Size(); }

std::string QtFileStreamImp::Path()
{
    return m_file.fileName().toStdString();
}

QtMemoryStreamImp::QtMemoryStreamImp(std::shared_ptr<QByteArray> bytes)
    : m_bytes(std::move(bytes))
    , m_buffer(std::make_unique<QBuffer>())
    , m_device(m_buffer.get(), OpenMode::Read | OpenMode::Write)
{
    m_buffer->setBuffer(m_bytes.get());
}

QtMemoryStreamImp::~QtMemoryStreamImp()
{
    m_buffer->close();
    m_buffer.reset();
    m_bytes.reset();
}

bool QtMemoryStreamImp::Open() { return m_device.Open(); }
bool QtMemoryStreamImp::IsOpen() { return m_device.IsOpen(); }
void QtMemoryStreamImp::Close() { m_device.Close(); }
int64_t QtMemoryStreamImp::Write(const char* data, int64_t count) { return m_device.Write(data, count); }
int64_t QtMemoryStreamImp::Read(char* data, int64_t count) { return m_device.Read(data, count); }
int64_t QtMemoryStreamImp::Position() { return m_device.Position(); }
int64_t QtMemoryStreamImp::Seek(int64_t position)
{
    // QBuffer grows a writable buffer to any offset it is moved to; a seek
    // stops at the end instead, as the vector stream's does.
    const int64_t size = m_device.Size();
    if (size < 0 || position < 0)
        return -1;
    return m_device.Seek(std::min(position, size));
}
int64_t QtMemoryStreamImp::Size() { return m_device.Size(); }

} // namespace qt

std::shared_ptr<IFileStream> OpenFileStream(const std::string& path, int mode)
{
    auto stream = std::make_shared<qt::QtFileStreamImp>(path, mode);
    if (!stream->Open())
        return {};
    return stream;
}

std::shared_ptr<IStream> MakeMemoryStream()
{
    return MakeMemoryStream(std::make_shared<QByteArray>());
}

std::shared_ptr<IStream> MakeMemoryStream(std::shared_ptr<QByteArray> bytes)
{
    if (!bytes)
        return {};
    auto stream = std::make_shared<qt::QtMemoryStreamImp>(std::move(bytes));
    if (!stream->Open())
        return {};
    return stream;
}

std::shared_ptr<IStream> MakeIODeviceStream(QIODevice* device)
{
    if (!device || !device->isOpen())
        return {};
    return std::make_shared<qt::QtIODeviceStream>(device, FromQtOpenMode(device->openMode()));
}

} // namespace vstreams
