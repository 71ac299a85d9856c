/*
 * Presents an open Qt device as a read-only stream with its own position, and cuts windows out of
 * it by handing that wrapper to a sub-stream. The device pointer is borrowed, so the device must
 * outlive the streams made here.
 */
#include "formats/vxmutils/QIODeviceReadStream.h"

#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <algorithm>

namespace vexaformat {

QIODeviceReadStreamImp::QIODeviceReadStreamImp(QIODevice* device)
    : m_device(device)
    , m_size(device ? device->size() : 0)
{
}

QIODeviceReadStreamImp::~QIODeviceReadStreamImp()
{
    m_position = 0;
    m_size = 0;
}

bool QIODeviceReadStreamImp::Open()
{
    return false;
}

bool QIODeviceReadStreamImp::IsOpen()
{
    return m_device && m_device->isOpen();
}

// Leaves the device open, since it belongs to the caller; IsOpen keeps following the device's own
// state.
void QIODeviceReadStreamImp::Close()
{
}

int64_t QIODeviceReadStreamImp::Write(const char*, int64_t)
{
    return -1;
}

int64_t QIODeviceReadStreamImp::Read(char* data, int64_t count)
{
    // The device is moved to this stream's position before each read, so other users may shift it
    // between reads.
    if (!m_device || !data || count < 0 || m_position < 0 || !m_device->seek(m_position))
        return -1;
    const int64_t got = m_device->read(data, count);
    if (got > 0)
        m_position += got;
    return got;
}

int64_t QIODeviceReadStreamImp::Position()
{
    return m_position;
}

int64_t QIODeviceReadStreamImp::Seek(int64_t position)
{
    if (position < 0)
        return -1;
    m_position = std::min(position, m_size);
    return m_position;
}

int64_t QIODeviceReadStreamImp::Size()
{
    return m_size;
}

std::shared_ptr<vstreams::IStream> CreateQIODeviceStream(QIODevice* device, int64_t offset, int64_t length)
{
    if (!device || !device->isOpen() || offset < 0 || length < 0)
        return {};
    auto wrapper = std::make_shared<QIODeviceReadStreamImp>(device);
    const int64_t available = wrapper->Size() - offset;
    if (available <= 0)
        return {};
    // With 100 bytes and offset 40, length 20 gives 20, while 0 or 80 gives the remaining 60.
    const int64_t window = (length > 0 && length < available) ? length : available;
    return vstreams::MakeSubStream(wrapper, offset, window);
}

} // namespace vexaformat
