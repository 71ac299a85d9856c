#include "Sources/Utils/vres/PackRecord.h"

#include <QByteArray>

#include <lzo/lzo1x.h>

#include <limits>

namespace vres {

namespace {

bool InitLzo()
{
    return lzo_init() == LZO_E_OK;
}

// LZO1X emits at most about 255 output bytes per input byte (long runs are
// counted in zero bytes worth 255 each); a Base64 length beyond that cannot
// come from the block and is refused before anything is allocated for it.
bool PlausibleLength(uint64_t base64Length, uint64_t blockLength)
{
    return base64Length <= blockLength * 256 + 256;
}

// The decoded length the text announces: 3 bytes per 4 characters, less one
// per trailing "=" (counted no further back than the start of the text).
bool AnnouncedLength(const QByteArray& text, int& length)
{
    if (text.size() % 4 != 0)
        return false;
    int padding = 0;
    for (int i = text.size() - 1; i >= 0 && padding < 2 && text[i] == '='; --i)
        ++padding;
    length = text.size() / 4 * 3 - padding;
    return length >= 0;
}

} // namespace

bool WritePackString(vstreams::BinaryWriter& writer, const std::string& text)
{
    const QByteArray base64 = QByteArray(text.data(), static_cast<int>(text.size())).toBase64();
    if (!InitLzo())
        return false;
    const lzo_uint length = static_cast<lzo_uint>(base64.size());
    std::vector<unsigned char> compressed(length + length / 16 + 67);
    std::vector<unsigned char> work(LZO1X_1_MEM_COMPRESS);
    lzo_uint compressedLength = 0;
    if (lzo1x_1_compress(reinterpret_cast<const unsigned char*>(base64.constData()), length, compressed.data(),
                         &compressedLength, work.data()) != LZO_E_OK)
        return false;
    const std::vector<char> block(compressed.begin(), compressed.begin() + static_cast<std::ptrdiff_t>(compressedLength));
    writer.WriteUInt64(length).WriteUInt64(compressedLength).WriteBytes(block);
    return !writer.Failed();
}

bool ReadPackString(vstreams::BinaryReader& reader, std::string& text)
{
    uint64_t length = 0;
    uint64_t compressedLength = 0;
    std::vector<char> block;
    reader.ReadUInt64(length).ReadUInt64(compressedLength).ReadBytes(block);
    if (reader.Failed() || compressedLength > block.size() || !PlausibleLength(length, block.size()))
        return false;
    if (length > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return false; // beyond what one Qt array can hold
    if (!InitLzo())
        return false;

    // One spare byte keeps the buffer non-empty for an empty text.
    std::vector<unsigned char> base64(static_cast<size_t>(length) + 1, 0);
    lzo_uint produced = static_cast<lzo_uint>(length);
    const unsigned char nothing = 0;
    const unsigned char* input = block.empty() ? &nothing : reinterpret_cast<const unsigned char*>(block.data());
    if (lzo1x_decompress_safe(input, static_cast<lzo_uint>(compressedLength), base64.data(), &produced, nullptr)
            != LZO_E_OK
        || produced != length)
        return false;

    const QByteArray encoded(reinterpret_cast<const char*>(base64.data()), static_cast<int>(length));
    int announced = 0;
    if (!AnnouncedLength(encoded, announced))
        return false;
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok || decoded.decoded.size() != announced)
        return false;
    text.assign(decoded.decoded.constData(), static_cast<size_t>(decoded.decoded.size()));
    return true;
}

} // namespace vres
