// The stream library's binary reader over a Qt memory stream: the input's
// first bytes choose the reads and seeks, the rest is the stream. Counts
// and lengths are bounded by the bytes left; a seek never grows the buffer.
#include "Sources/Utils/vstreams/BinaryReader.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vstreams/StreamUtils.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t opCount = size > 0 ? std::min<size_t>(data[0], 16) : 0;
    if (size < 1 + opCount * 5)
        return 0;
    const uint8_t* ops = data + 1;
    const uint8_t* body = ops + opCount * 5;
    auto bytes = std::make_shared<QByteArray>(reinterpret_cast<const char*>(body),
                                              static_cast<int>(size - (body - data)));
    const int originalSize = bytes->size();
    auto stream = vstreams::MakeMemoryStream(bytes);
    if (!stream || !stream->Open())
        return 0;
    vstreams::BinaryReader reader(stream);
    for (size_t i = 0; i < opCount; ++i) {
        const uint8_t* op = ops + i * 5;
        uint32_t argument = 0;
        std::memcpy(&argument, op + 1, 4);
        std::string text;
        std::vector<char> block;
        std::vector<std::vector<char>> blocks;
        uint64_t number = 0;
        switch (op[0] % 6) {
        case 0: reader.ReadString(text); break;
        case 1: reader.ReadBytes(block); break;
        case 2: reader.ReadByteVectors(blocks); break;
        case 3: reader.ReadUInt64(number); break;
        case 4: reader.Seek(argument); break;
        case 5: vstreams::ReadAt(stream, argument, argument % 4096); break;
        }
    }
    if (bytes->size() != originalSize)
        __builtin_trap(); // reading never grows the stream
    return 0;
}
