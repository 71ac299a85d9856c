// Device replies as they arrive from a serial line, in chunks of any size.
#include "turntable/protocol/TurntableReplies.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    turntable::TurntableReplyParser parser;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The first byte picks a chunk length, so splits land everywhere.
    const size_t chunk = size == 0 ? 1 : 1 + data[0] % 32;
    for (size_t at = 0; at < text.size(); at += chunk)
        for (const auto& reply : parser.ParseReplies(text.substr(at, chunk)))
            turntable::ParseReplyNumber(reply.value);
    return 0;
}
