#include "Sources/Utils/vstreams/ChunkedCopy.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <mutex>
#include <vector>

namespace vstreams {

namespace {

std::mutex& ReporterMutex()
{
    static std::mutex mutex;
    return mutex;
}

CopyProgress& InstalledReporter()
{
    static CopyProgress reporter;
    return reporter;
}

void Report(const CopyProgress& progress, float fraction, const char* label)
{
    if (progress) {
        progress(fraction, label);
        return;
    }
    CopyProgress installed;
    {
        std::lock_guard<std::mutex> lock(ReporterMutex());
        installed = InstalledReporter();
    }
    if (installed)
        installed(fraction, label);
}

// The two ends of a copy, whatever their kind.
struct DeviceEnd
{
    QIODevice* device;
    bool Present() const { return device != nullptr; }
    bool OpenAsInput() { return device->isOpen() || device->open(QIODevice::ReadOnly); }
    bool OpenAsOutput() { return device->isOpen() || device->open(QIODevice::WriteOnly | QIODevice::Append); }
    int64_t Write(const char* data, int64_t count) { return device->write(data, count); }
};

struct StreamEnd
{
    const std::shared_ptr<IStream>& stream;
    bool Present() const { return stream != nullptr; }
    bool OpenAsInput() { return stream->IsOpen() || stream->Open(); }
    bool OpenAsOutput() { return OpenAsInput(); }
    int64_t Write(const char* data, int64_t count) { return stream->Write(data, count); }
};

// Reads the next chunk; an empty result means nothing could be read.
struct DeviceReader
{
    QIODevice* device;
    QByteArray chunk;
    int64_t Next(int64_t n)
    {
        chunk = device->read(n);
        return chunk.size();
    }
    const char* Data() const { return chunk.constData(); }
};

struct StreamReader
{
    const std::shared_ptr<IStream>& stream;
    std::vector<char> buffer;
    int64_t Next(int64_t n)
    {
        if (buffer.size() < static_cast<size_t>(n))
            buffer.resize(static_cast<size_t>(n));
        return std::max<int64_t>(stream->Read(buffer.data(), n), 0);
    }
    const char* Data() const { return buffer.data(); }
};

template <class Reader, class Writer>
int CopyLoop(QString& error, Reader& reader, Writer& writer, int64_t count, const char* label,
             const CopyProgress& progress)
{
    Report(progress, 0.0f, label);
    int64_t copied = 0;
    while (copied < count) {
        const int64_t n = std::min(count - copied, CopyChunkBytes);
        const int64_t got = reader.Next(n);
        if (got <= 0) {
            error = QString("Can't read %1 bytes from input device").arg(copied + n);
            return 2;
        }
        const int64_t written = writer.Write(reader.Data(), got);
        copied += got;
        Report(progress, static_cast<float>(static_cast<double>(copied) / static_cast<double>(count)), label);
        if (written != got) {
            error = QString("Can't write %1 bytes to output device").arg(copied);
            return 1;
        }
    }
    if (copied != count) {
        error = QString("Can't write %1 bytes to output file").arg(count);
        return 2;
    }
    return 0;
}

const char* const kBadInput = "Input data is incorrect";
const char* const kCannotOpenInput = "Can't open input device for reading";
const char* const kCannotOpenOutput = "Can't open output device for writing";

// Checks and opens both ends (the output only once the input is open), then
// copies.
template <class InputEnd, class OutputEnd, class Reader>
int CopyBetween(QString& error, InputEnd in, OutputEnd out, Reader reader, int64_t count, const char* label,
                const CopyProgress& progress)
{
    error.clear();
    if (!in.Present() || !out.Present() || count <= 0) {
        error = kBadInput;
        return 2;
    }
    if (!in.OpenAsInput()) {
        error = kCannotOpenInput;
        return 2;
    }
    if (!out.OpenAsOutput()) {
        error = kCannotOpenOutput;
        return 2;
    }
    return CopyLoop(error, reader, out, count, label, progress);
}

} // namespace

void SetCopyProgressReporter(CopyProgress reporter)
{
    std::lock_guard<std::mutex> lock(ReporterMutex());
    InstalledReporter() = std::move(reporter);
}

int CopyStreamToDevice(QString& error, const std::shared_ptr<IStream>& input, QIODevice* output,
                       int64_t count, const char* label, const CopyProgress& progress)
{
    return CopyBetween(error, StreamEnd{input}, DeviceEnd{output}, StreamReader{input, {}}, count, label, progress);
}

int CopyDeviceToDevice(QString& error, QIODevice* input, QIODevice* output, int64_t count,
                       const char* label, const CopyProgress& progress)
{
    return CopyBetween(error, DeviceEnd{input}, DeviceEnd{output}, DeviceReader{input, {}}, count, label, progress);
}

int CopyDeviceToStream(QString& error, QIODevice* input, const std::shared_ptr<IStream>& output,
                       int64_t count, const char* label, const CopyProgress& progress)
{
    return CopyBetween(error, DeviceEnd{input}, StreamEnd{output}, DeviceReader{input, {}}, count, label, progress);
}

} // namespace vstreams
