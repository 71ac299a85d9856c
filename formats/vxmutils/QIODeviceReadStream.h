#pragma once

#include "Sources/Utils/vstreams/IStream.h"

#include <QIODevice>

#include <memory>

namespace vexaformat {

// A read-only stream over a Qt device it does not own. The position starts
// at -1, so a read before the first seek fails; the size is the device's at
// construction.
class QIODeviceReadStreamImp : public vstreams::IStream
{
public:
    explicit QIODeviceReadStreamImp(QIODevice* device);
    ~QIODeviceReadStreamImp() override;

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
    int64_t m_position = -1;
    int64_t m_size;
};

// A read stream over the window of the device from `offset`: `length` bytes
// when 0 < length < what is left, else to the end. Null for a null or
// closed device, a negative offset or length, or nothing after the offset.
std::shared_ptr<vstreams::IStream> CreateQIODeviceStream(QIODevice* device, int64_t offset, int64_t length);

} // namespace vexaformat
