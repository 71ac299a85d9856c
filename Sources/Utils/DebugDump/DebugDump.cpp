#include "Sources/Utils/DebugDump/DebugDump.h"

#include "Sources/Utils/vstreams/StreamUtils.h"

#include <cstdio>
#include <limits>
#include <sstream>

namespace Log {

namespace {

const std::string kDashes(71, '-');

void Line(const DebugSink& sink, const std::string& text)
{
    sink(text.c_str());
    sink("\n");
}

std::string Padded(const std::string& prefix)
{
    return prefix + std::string(kDashes.size() - prefix.size(), '-');
}

template <class Value>
std::string Field(const char* name, Value value)
{
    std::ostringstream text;
    text << name << value;
    return text.str();
}

} // namespace

DebugSink StandardErrorSink()
{
    return [](const char* text) { std::fputs(text, stderr); };
}

void LogStreamSignature(const std::shared_ptr<vstreams::IStream>& stream, int64_t offset, uint64_t count,
                        const DebugSink& sink)
{
    if (!sink || count == 0 || count > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return;
    if (!vstreams::IsPositionInside(stream, offset))
        return;
    const std::vector<char> bytes = vstreams::ReadAt(stream, offset, static_cast<int64_t>(count));
    if (bytes.empty())
        return;

    std::ostringstream numbers;
    numbers << "|";
    for (char byte : bytes)
        numbers << static_cast<unsigned>(static_cast<unsigned char>(byte)) << ", ";
    numbers << "|";
    // Handed over as one C string: it shows the bytes before the first zero.
    const std::string text = "|" + std::string(bytes.begin(), bytes.end()) + "|";

    sink("Log::LogStreamSignature(): offset == ");
    sink(std::to_string(offset).c_str());
    sink(", signature ==");
    sink("\n");
    Line(sink, kDashes);
    Line(sink, numbers.str());
    Line(sink, kDashes);
    sink(text.c_str());
    sink("\n");
    Line(sink, kDashes);
    sink("\n");
}

void LogFileStreamSignature(const std::shared_ptr<vstreams::IStream>& stream, int64_t offset, uint64_t count,
                            const DebugSink& sink)
{
    if (std::dynamic_pointer_cast<vstreams::IFileStream>(stream))
        LogStreamSignature(stream, offset, count, sink);
}

void LogImageContainer(const std::shared_ptr<vimage::IImageContainer>& container, const DebugSink& sink)
{
    if (!container || !sink)
        return;
    Line(sink, "Log::LogImageContainer(): dump imageContainer->GetBinaryStream( ):");
    Line(sink, kDashes);
    LogStreamSignature(container->GetStream(), 0, 256, sink);
    Line(sink, kDashes);

    const auto array = container->GetImages();
    if (array && array->Count() != 0) {
        Line(sink, Padded("array->Get( 0 ):"));
        const auto image = array->GetImage(0);
        if (image) {
            const std::string title = Padded("Image [0]:");
            Line(sink, title);
            Line(sink, Field("width   ==", image->Width()));
            Line(sink, Field("height  ==", image->Height()));
            Line(sink, Field("bpp     ==", image->BytesPerPixel()));
            Line(sink, Field("hasAlpha==", image->HasAlpha() ? 1 : 0));
            Line(sink, title);
        } else {
            Line(sink, Padded("! Error array->Get( 0 ):"));
        }
    }
    Line(sink, kDashes);
}

} // namespace Log
