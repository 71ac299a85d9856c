// A storage host's answer to a part PUT from arbitrary bytes, fed in pieces
// whose size the first byte picks, then closed: complete or damaged within
// the reader's limits, never a crash.
#include "Module/Cloud/Common/MultiPart/PartReplyReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using multipart::internal::PartReplyReader;
    if (size == 0)
        return 0;
    const size_t piece = 1 + data[0] % 64;
    PartReplyReader reader;
    for (size_t at = 1; at < size; at += piece)
        reader.Feed(reinterpret_cast<const char*>(data) + at, static_cast<qint64>(std::min(piece, size - at)));
    const PartReplyReader::State state = reader.Closed();
    if (state == PartReplyReader::State::Reading)
        std::abort();
    if (state == PartReplyReader::State::Damaged && reader.Error().isEmpty())
        std::abort();
    if (reader.Body().size() > PartReplyReader::kMaxBodyBytes)
        std::abort();
    return 0;
}
