/*
 * Moves blocks of bytes between streams and vectors, converts between JSON text, CBOR and json
 * values, and answers small questions about json values and index lists. Reading a CBOR stream
 * chains ReadWholeStream into DecodeCbor, so a failed read reaches the decoder as an empty vector.
 * The functions share no state of their own; what carries over between calls is the stream's
 * position.
 */
#include "formats/vxmutils/FormatHelpers.h"

#include "formats/vxmutils/JsonBounded.h"
#include "Sources/Utils/vstreams/QtStreams.h"

#include <nlohmann/json.hpp>

namespace vexaformat {

std::vector<char> ReadWholeStream(const std::shared_ptr<vstreams::IStream>& stream)
{
    if (!stream || !stream->IsOpen())
        return {};
    const int64_t size = stream->Size();
    if (size <= 0 || stream->Seek(0) != 0)
        return {};
    std::vector<char> bytes;
    try {
        // The size is whatever the stream reports and may exceed available memory; the exception
        // resize then throws becomes the empty result.
        bytes.resize(static_cast<size_t>(size));
    } catch (const std::exception&) {
        return {};
    }
    int64_t done = 0;
    // A read may deliver fewer bytes than asked for, so the loop continues until the reported size
    // is reached; an early end discards the partial content.
    while (done < size) {
        const int64_t got = stream->Read(bytes.data() + done, size - done);
        if (got <= 0)
            return {};
        done += got;
    }
    return bytes;
}

std::shared_ptr<vstreams::IStream> MakeStreamFromBytes(const std::vector<char>& bytes)
{
    if (bytes.empty())
        return {};
    auto stream = vstreams::MakeMemoryStream();
    if (!stream || !stream->IsOpen())
        return {};
    if (stream->Write(bytes.data(), static_cast<int64_t>(bytes.size())) != static_cast<int64_t>(bytes.size()))
        return {};
    // Writing left the position at the end, so it is rewound for the caller to read from the first
    // byte.
    if (stream->Seek(0) != 0 || stream->Size() <= 0)
        return {};
    return stream;
}

std::shared_ptr<vstreams::IStream> MakeStreamFromBytes(const std::vector<uint8_t>& bytes)
{
    return MakeStreamFromBytes(std::vector<char>(bytes.begin(), bytes.end()));
}

bool ReadStreamBytes(const std::shared_ptr<vstreams::IStream>& stream, int64_t n, std::vector<char>& bytes)
{
    if (!stream || !stream->IsOpen() || n < 0)
        return false;
    // Never more than the stream can still hold.
    const int64_t size = stream->Size();
    const int64_t position = stream->Position();
    // Subtracting avoids the overflow that position + n could cause. With size 100 and position
    // 90, n = 10 passes and n = 11 fails before anything is allocated.
    if (size < 0 || position < 0 || n > size - position)
        return false;
    bytes.resize(static_cast<size_t>(n));
    int64_t done = 0;
    while (done < n) {
        const int64_t got = stream->Read(bytes.data() + done, n - done);
        // After this failure bytes still has length n but is only partly filled, and the stream
        // may have advanced, so the contents count only when the result is true.
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

bool WriteStreamBytes(const std::vector<char>& bytes, const std::shared_ptr<vstreams::IStream>& stream)
{
    if (!stream || !stream->IsOpen())
        return false;
    if (bytes.empty())
        return true;
    return stream->Write(bytes.data(), static_cast<int64_t>(bytes.size())) == static_cast<int64_t>(bytes.size());
}

std::vector<uint8_t> JsonTextToCbor(const std::string& text)
{
    const auto value = ParseJsonText(text);
    if (value.is_discarded())
        return {};
    return EncodeCbor(value);
}

bool ReadCborFromStream(const std::shared_ptr<vstreams::IStream>& stream, nlohmann::json& json)
{
    auto value = DecodeCbor(ReadWholeStream(stream));
    if (value.is_discarded())
        return false;
    json = std::move(value);
    return true;
}

void SetKeyFromJsonText(nlohmann::json& json, const std::string& key, const std::string& text)
{
    if (text.empty())
        return;
    auto value = ParseJsonText(text);
    if (value.is_discarded())
        return;
    if (!json.is_object() && !json.is_null())
        return; // assigning a key would throw
    // A null json becomes an object here, and an existing value under the key is replaced.
    json[key] = std::move(value);
}

bool IsNonEmpty(const std::vector<uint8_t>& bytes)
{
    return !bytes.empty();
}

bool IsNonEmpty(const std::vector<char>& bytes)
{
    return !bytes.empty();
}

bool HasValue(const nlohmann::json& json)
{
    if (json.is_null() || json.is_discarded())
        return false;
    if (json.is_object() || json.is_array())
        return !json.empty();
    // Scalars count whatever they hold: 0, false and an empty string all give true.
    return true;
}

bool IsNonEmptyArray(const nlohmann::json& json)
{
    return json.is_array() && !json.empty();
}

bool HasKey(const nlohmann::json& json, const std::string& key)
{
    return !key.empty() && json.is_object() && json.contains(key);
}

bool HasKeyPath(const nlohmann::json& json, const std::string& key, const std::string& subkey)
{
    if (subkey.empty() || !json.is_object())
        return false;
    const auto found = json.find(key);
    return found != json.end() && found->is_object() && found->contains(subkey);
}

bool IsReversedOrder(const std::vector<int32_t>& order)
{
    if (order.size() < 3)
        return false;
    // Widened first, because the difference of two 32-bit values can overflow 32 bits.
    const int64_t d1 = static_cast<int64_t>(order[1]) - order[0];
    const int64_t d2 = static_cast<int64_t>(order[2]) - order[1];
    // One step must be -1 and the other either -1 or a jump up by more than 1, the wrap. So 5,4,3
    // and 1,0,7 and 0,7,6 match, while 2,1,2 does not, as its rise is just 1. Entries after the
    // third are not looked at.
    return (d1 == -1 && (d2 == -1 || d2 > 1)) || (d1 > 1 && d2 == -1);
}

} // namespace vexaformat
