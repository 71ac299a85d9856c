#include "imageprocessing/vimagelegacy/ImageStreamFiller.h"

#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagecodecs/CodecStreams.h"
#include "Sources/Utils/vstreams/BinaryReader.h"
#include "Sources/Utils/vstreams/BinaryWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vimage {
namespace legacy {

namespace {

constexpr char kMagic[4] = {'V', 'C', 'C', 'H'};
constexpr uint64_t kHeaderSize = 20;
constexpr int64_t kMaxPosition = std::numeric_limits<int64_t>::max();

void PutUInt64(std::vector<char>& bytes, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint64_t GetUInt64(const char* bytes)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

bool ReadUInt64(vstreams::IStream& stream, uint64_t& value)
{
    char bytes[8];
    if (!ReadExactly(stream, bytes, 8))
        return false;
    value = GetUInt64(bytes);
    return true;
}

bool WriteUInt64(vstreams::IStream& stream, uint64_t value)
{
    std::vector<char> bytes;
    PutUInt64(bytes, value);
    return stream.Write(bytes.data(), 8) == 8;
}

} // namespace

ImageStreamFillerImp::ImageStreamFillerImp(std::shared_ptr<vstreams::IStream> stream,
                                           std::shared_ptr<IImageEncoder> encoder,
                                           std::shared_ptr<IImageDecoder> decoder, Mode mode, uint64_t start)
    : m_stream(std::move(stream))
    , m_decoder(std::move(decoder))
    , m_encoder(std::move(encoder))
    , m_mode(mode)
    , m_start(start)
    , m_writePosition(start)
{
}

ImageStreamFillerImp::~ImageStreamFillerImp()
{
    if (m_flushOnDestroy && !IsReadOnly())
        Flush();
}

size_t ImageStreamFillerImp::Count()
{
    return m_order.size();
}

bool ImageStreamFillerImp::IsReadOnly()
{
    return m_mode == ReadOnly;
}

bool ImageStreamFillerImp::SeekTo(uint64_t position)
{
    if (position > static_cast<uint64_t>(kMaxPosition))
        return false;
    return m_stream->Seek(static_cast<int64_t>(position)) == static_cast<int64_t>(position);
}

bool ImageStreamFillerImp::WriteHeader()
{
    if (!SeekTo(m_start) || m_stream->Write(kMagic, 4) != 4)
        return false;
    const int64_t field = m_stream->Position();
    if (field < 0 || !WriteUInt64(*m_stream, 0) || !WriteUInt64(*m_stream, 0))
        return false;
    const int64_t end = m_stream->Position();
    if (end < 0)
        return false;
    m_headerFieldPosition = static_cast<uint64_t>(field);
    m_writePosition = static_cast<uint64_t>(end);
    return true;
}

bool ImageStreamFillerImp::Append(std::shared_ptr<IImage> image)
{
    if (IsReadOnly() || !image || !m_encoder)
        return false;
    if (m_mode == New && Count() == 0 && !WriteHeader())
        return false;
    if (!SeekTo(m_writePosition))
        return false;
    const uint64_t offset = m_writePosition - m_start;
    const size_t written = m_encoder->Encode(*image, m_stream);
    if (written == 0)
        return false;
    const int64_t end = m_stream->Position();
    if (end < 0)
        return false;
    m_offsets.push_back(offset);
    m_sizes.push_back(written);
    m_order.push_back(m_offsets.size() - 1);
    m_writePosition = static_cast<uint64_t>(end);
    return true;
}

std::shared_ptr<IImage> ImageStreamFillerImp::GetImage(size_t position)
{
    if (position >= Count() || !m_decoder)
        return {};
    const uint64_t record = m_order[position];
    if (record >= m_offsets.size() || m_offsets[record] > static_cast<uint64_t>(kMaxPosition) - m_start)
        return {};
    if (!SeekTo(m_start + m_offsets[record]))
        return {};
    return m_decoder->Decode(m_stream, static_cast<size_t>(m_sizes[record]));
}

bool ImageStreamFillerImp::WriteList(const std::vector<uint64_t>& list)
{
    if (!m_stream->IsOpen())
        return false;
    std::vector<char> bytes;
    bytes.reserve(8 * (list.size() + 1));
    PutUInt64(bytes, 8 * list.size());
    for (uint64_t value : list)
        PutUInt64(bytes, value);
    return WriteExactly(*m_stream, bytes.data(), static_cast<int64_t>(bytes.size()));
}

void ImageStreamFillerImp::Flush()
{
    // Without a header (a new filler that never stored an image) there is no
    // stream to complete.
    if (IsReadOnly() || m_headerFieldPosition == 0)
        return;
    if (!SeekTo(m_writePosition) || !WriteUInt64(*m_stream, 0))
        return;
    if (!WriteList(m_order) || !WriteList(m_offsets) || !WriteList(m_sizes))
        return;
    vstreams::BinaryWriter writer(m_stream);
    writer.WriteString(m_decoder->Extension());
    writer.WriteStreamable(*m_decoder);
    writer.WriteString(m_encoder->Extension());
    writer.WriteStreamable(*m_encoder);
    if (writer.Failed())
        return;
    // The table offset is the last thing written: a flush that stops early
    // leaves the previous complete table in force.
    if (!SeekTo(m_headerFieldPosition) || !WriteUInt64(*m_stream, m_writePosition - m_start))
        return;
    SeekTo(m_writePosition);
}

bool ImageStreamFillerImp::Rotate(size_t position)
{
    if (position >= Count())
        return false;
    std::rotate(m_order.begin(), m_order.begin() + static_cast<std::ptrdiff_t>(position), m_order.end());
    return true;
}

void ImageStreamFillerImp::Reverse()
{
    std::reverse(m_order.begin(), m_order.end());
}

bool ImageStreamFillerImp::ReadList(std::vector<uint64_t>& list)
{
    list.clear();
    uint64_t length = 0;
    if (!m_stream->IsOpen() || !ReadUInt64(*m_stream, length))
        return false;
    if (length == 0)
        return true;
    // Whole numbers only, and never more than the stream still holds.
    if (length % 8 != 0 || length > static_cast<uint64_t>(BytesLeft(*m_stream)))
        return false;
    std::vector<char> bytes(static_cast<size_t>(length));
    if (!ReadExactly(*m_stream, bytes.data(), static_cast<int64_t>(length)))
        return false;
    list.reserve(bytes.size() / 8);
    for (size_t i = 0; i < bytes.size(); i += 8)
        list.push_back(GetUInt64(bytes.data() + i));
    return true;
}

bool ImageStreamFillerImp::ReadExisting()
{
    char magic[4];
    if (!SeekTo(m_start) || !ReadExactly(*m_stream, magic, 4) || std::memcmp(magic, kMagic, 4) != 0)
        return false;
    const int64_t field = m_stream->Position();
    uint64_t table = 0;
    uint64_t reserved = 0;
    if (field < 0 || !ReadUInt64(*m_stream, table) || !ReadUInt64(*m_stream, reserved))
        return false;
    // The table lies after the header: appending writes at its place, and
    // an image there would be overwritten by the next table offset.
    if (table < kHeaderSize || table > static_cast<uint64_t>(kMaxPosition) - m_start || !SeekTo(m_start + table)
        || !ReadUInt64(*m_stream, reserved))
        return false;
    if (!ReadList(m_order) || !ReadList(m_offsets) || !ReadList(m_sizes))
        return false;
    // Every position must name a record that has both an offset and a size.
    if (m_offsets.size() != m_sizes.size() || m_order.size() != m_offsets.size())
        return false;
    for (uint64_t record : m_order)
        if (record >= m_offsets.size())
            return false;

    vstreams::BinaryReader reader(m_stream);
    std::string extension;
    reader.ReadString(extension);
    m_decoder = reader.Failed() ? nullptr : CreateDecoder(extension.c_str());
    if (!m_decoder)
        return false;
    reader.ReadStreamable(*m_decoder);
    extension.clear();
    reader.ReadString(extension);
    m_encoder = reader.Failed() ? nullptr : CreateEncoder(extension.c_str(), {});
    if (!m_encoder)
        return false;
    reader.ReadStreamable(*m_encoder);
    if (reader.Failed())
        return false;

    m_headerFieldPosition = static_cast<uint64_t>(field);
    m_writePosition = m_start + table;
    return SeekTo(m_writePosition);
}

std::shared_ptr<ImageStreamFiller> CreateImageStreamFiller(std::shared_ptr<vstreams::IStream> stream,
                                                           std::shared_ptr<IImageEncoder> encoder,
                                                           std::shared_ptr<IImageDecoder> decoder)
{
    if (!stream || !encoder || !decoder || !stream->IsOpen())
        return {};
    const int64_t start = stream->Position();
    if (start < 0)
        return {};
    return std::make_shared<ImageStreamFillerImp>(std::move(stream), std::move(encoder), std::move(decoder),
                                                  ImageStreamFillerImp::New, static_cast<uint64_t>(start));
}

std::shared_ptr<ImageStreamFiller> OpenImageStreamFiller(std::shared_ptr<vstreams::IStream> stream, bool readOnly)
{
    if (!stream || !stream->IsOpen())
        return {};
    const int64_t start = stream->Position();
    if (start < 0)
        return {};
    auto filler = std::make_shared<ImageStreamFillerImp>(
        std::move(stream), nullptr, nullptr,
        readOnly ? ImageStreamFillerImp::ReadOnly : ImageStreamFillerImp::Reopened, static_cast<uint64_t>(start));
    if (!filler->ReadExisting()) {
        filler->DisableFlushOnDestroy();
        return {};
    }
    return filler;
}

} // namespace legacy
} // namespace vimage
