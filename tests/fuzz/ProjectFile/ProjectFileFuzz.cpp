/*
 * Feeds arbitrary bytes to a project reader and, when the read succeeds, commits one of its parts.
 * Each run builds its own project over two fresh, empty memory streams, so no project state
 * carries over between inputs; the input arrives through a third stream. No result is compared, so
 * a failure shows only as a crash or a sanitizer report.
 */
#include "formats/session/project/Project.h"

#include "Sources/Utils/vstreams/BinaryReader.h"
#include "Sources/Utils/vstreams/BinaryWriter.h"
#include "Sources/Utils/vstreams/QtStreams.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

class TextPart : public vstreams::IStreamable
{
public:
    bool WriteTo(std::shared_ptr<vstreams::IStream> stream) override
    {
        vstreams::BinaryWriter writer(stream);
        writer.WriteString(text);
        return !writer.Failed();
    }

    bool ReadFrom(std::shared_ptr<vstreams::IStream> stream) override
    {
        vstreams::BinaryReader reader(stream);
        reader.ReadString(text);
        return !reader.Failed();
    }

    // Non-empty from the start, so a part written before any read still has content.
    std::string text = "x";
};

std::shared_ptr<vstreams::IStream> OpenMemory(std::shared_ptr<QByteArray> bytes)
{
    auto stream = vstreams::MakeMemoryStream(std::move(bytes));
    stream->Open();
    return stream;
}

} // namespace

// Each input is a project file read by a project with two tracked parts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto builder = vproject::MakeProjectBuilder();
    builder->AddStaticPart("info", std::make_shared<TextPart>());
    builder->AddTrackedPart("a", std::make_shared<TextPart>());
    builder->AddTrackedPart("b", std::make_shared<TextPart>());
    auto project = builder->Build("PRJ1", OpenMemory(std::make_shared<QByteArray>()),
                                  OpenMemory(std::make_shared<QByteArray>()));
    if (!project)
        return 0;
    // QByteArray copies the bytes, so the stream never works on the fuzzer's const buffer.
    auto file = OpenMemory(std::make_shared<QByteArray>(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    // A refused file ends the run here; after a good read, the commit is requested for "a" alone.
    if (project->Read(file))
        project->CommitPart("a");
    return 0;
}
