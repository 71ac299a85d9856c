#include "RecordingLink.h"

#include "Sources/Utils/VariableDocuments/IDocument.h"
#include "Sources/Utils/vstreams/BinaryWriter.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vvar;

namespace {

std::shared_ptr<vstreams::IStream> ReadStream(std::vector<char>& bytes)
{
    return vstreams::MakeVectorStream(&bytes);
}

// A document using every kind, with nesting on both sides.
std::shared_ptr<IDocument> MakeSample(double scale, const std::string& name, bool flag)
{
    auto document = CreateDocument();
    const Variable root = document->Root();
    document->AddDouble(root, "scale", scale);
    document->AddString(root, "name", name);
    const Variable inner = document->AddObject(root, "inner");
    document->AddBool(inner, "flag", flag);
    const Variable list = document->AddArray(inner, "list");
    document->AppendDouble(list, scale * 2);
    document->AppendString(list, name + "!");
    const Variable cell = document->AppendObject(list);
    document->AddString(cell, "empty", "");
    return document;
}

std::vector<char> Saved(const std::shared_ptr<IDocument>& document)
{
    std::vector<char> bytes;
    EXPECT_TRUE(document->Save(vstreams::MakeVectorStream(&bytes)));
    return bytes;
}

} // namespace

TEST(DocumentBinaryFormTest, EmptyDocumentTakesTwentyOneBytes)
{
    const std::vector<char> expected = {'V', 'V', 'A', 'R', 4, 0, 0, 0, 0, 0, 0, 0, 'r', 'o', 'o', 't', 5, 0, 0, 0, 0};
    std::vector<char> bytes = Saved(CreateDocument());
    EXPECT_EQ(bytes, expected);

    // Loads back into any document, changing nothing.
    const auto target = MakeSample(1.5, "kept", true);
    const auto stream = ReadStream(bytes);
    EXPECT_TRUE(target->Load(stream));
    EXPECT_EQ(stream->Position(), 21);
    EXPECT_EQ(target->Root().Member("name").GetString(), "kept");
}

TEST(DocumentBinaryFormTest, StreamableInterfaceUsesTheSameForm)
{
    std::vector<char> bytes;
    std::shared_ptr<vstreams::IStreamable> streamable = CreateDocument();
    EXPECT_TRUE(streamable->WriteTo(vstreams::MakeVectorStream(&bytes)));
    EXPECT_EQ(bytes.size(), 21u);
    EXPECT_TRUE(streamable->ReadFrom(vstreams::MakeVectorStream(&bytes)));
}

TEST(DocumentBinaryFormTest, ValuesTravelIntoAMatchingDocument)
{
    std::vector<char> bytes = Saved(MakeSample(2.5, "stored", true));
    const auto target = MakeSample(0.0, "", false);
    ASSERT_TRUE(target->Load(ReadStream(bytes)));
    const Variable root = target->Root();
    EXPECT_EQ(root.Member("scale").GetDouble(), 2.5);
    EXPECT_EQ(root.Member("name").GetString(), "stored");
    const Variable inner = root.Member("inner");
    EXPECT_TRUE(inner.Member("flag").GetBool());
    EXPECT_EQ(inner.Member("list").At(0).GetDouble(), 5.0);
    EXPECT_EQ(inner.Member("list").At(1).GetString(), "stored!");
    // Loaded values are current values; the declared defaults stay.
    target->ResetAll();
    EXPECT_EQ(root.Member("scale").GetDouble(), 0.0);
    EXPECT_EQ(Saved(target), Saved(MakeSample(0.0, "", false)));
}

TEST(DocumentBinaryFormTest, MembersKeepTheirOrderOfAddition)
{
    const auto document = CreateDocument();
    document->AddDouble(document->Root(), "b", 1.0);
    document->AddString(document->Root(), "a", "x");
    const std::vector<char> bytes = Saved(document);
    const std::string text(bytes.begin(), bytes.end());
    ASSERT_NE(text.find('a'), std::string::npos);
    EXPECT_LT(text.find('b'), text.find('a'));
}

TEST(DocumentBinaryFormTest, UnmatchedValuesAreReadPastAndTheRestApplied)
{
    // Stored: scale (double), name (string), inner{flag, list[d, s, {empty}]}.
    std::vector<char> bytes = Saved(MakeSample(2.5, "stored", true));

    // The target lacks "scale", holds "name" as a double, and its list has
    // one element only, of another kind.
    const auto target = CreateDocument();
    const Variable root = target->Root();
    const Variable name = target->AddDouble(root, "name", 9.0);
    const Variable inner = target->AddObject(root, "inner");
    const Variable list = target->AddArray(inner, "list");
    const Variable first = target->AppendString(list, "s");
    const Variable flag = target->AddBool(inner, "flag", false);
    auto nameListener = std::make_shared<velmoratest::RecordingLink>();
    auto flagListener = std::make_shared<velmoratest::RecordingLink>();
    name.Link()->Connect(nameListener);
    flag.Link()->Connect(flagListener);

    ASSERT_TRUE(target->Load(ReadStream(bytes)));
    EXPECT_EQ(name.GetDouble(), 9.0);
    EXPECT_EQ(first.GetString(), "s");
    EXPECT_TRUE(flag.GetBool());
    // Only the applied value was announced.
    EXPECT_TRUE(nameListener->calls.empty());
    ASSERT_EQ(flagListener->calls.size(), 1u);
    EXPECT_EQ(flagListener->calls[0].kind, "bool");
}

TEST(DocumentBinaryFormTest, AppliedDoubleNotifiesItsLink)
{
    const auto source = CreateDocument();
    source->AddDouble(source->Root(), "v", 4.0);
    std::vector<char> bytes = Saved(source);

    const auto target = CreateDocument();
    const Variable v = target->AddDouble(target->Root(), "v", 0.0);
    auto listener = std::make_shared<velmoratest::RecordingLink>();
    v.Link()->Connect(listener);
    ASSERT_TRUE(target->Load(ReadStream(bytes)));
    EXPECT_EQ(v.GetDouble(), 4.0);
    ASSERT_EQ(listener->calls.size(), 1u);
    EXPECT_EQ(listener->calls[0].value, "4.000000");
}

TEST(DocumentBinaryFormTest, BadMagicAndEveryTruncationFailAndRestoreThePosition)
{
    const std::vector<char> good = Saved(MakeSample(2.5, "stored", true));

    // Behind three bytes of something else, so the restored position is not 0.
    const auto check = [](const std::vector<char>& payload, const char* what) {
        std::vector<char> bytes(3, 'x');
        for (char c : payload)
            bytes.push_back(c);
        const auto stream = vstreams::MakeVectorStream(&bytes);
        stream->Seek(3);
        const auto target = MakeSample(0.0, "", false);
        EXPECT_FALSE(target->Load(stream)) << what;
        EXPECT_EQ(stream->Position(), 3) << what;
    };

    std::vector<char> wrongMagic = good;
    wrongMagic[3] = 'X';
    check(wrongMagic, "magic");
    std::vector<char> wrongRoot = good;
    wrongRoot[12] = 'R';
    check(wrongRoot, "root name");
    std::vector<char> wrongKind = good;
    wrongKind[16] = 4;
    check(wrongKind, "root kind");
    for (size_t length = 0; length < good.size(); ++length)
        check(std::vector<char>(good.begin(), good.begin() + static_cast<long>(length)),
              ("truncated to " + std::to_string(length)).c_str());
}

TEST(DocumentBinaryFormTest, HugeCountsAndUnknownKindsFailWithoutAllocating)
{
    const auto stored = [](const std::function<void(vstreams::BinaryWriter&)>& body) {
        std::vector<char> bytes;
        vstreams::BinaryWriter writer(vstreams::MakeVectorStream(&bytes));
        writer.WriteUInt8('V').WriteUInt8('V').WriteUInt8('A').WriteUInt8('R').WriteString("root").WriteUInt8(5);
        body(writer);
        return bytes;
    };
    const auto document = CreateDocument();
    document->AddArray(document->Root(), "list");

    std::vector<char> hugeRoot = stored([](vstreams::BinaryWriter& w) { w.WriteUInt32(0xFFFFFFFFu); });
    EXPECT_FALSE(document->Load(ReadStream(hugeRoot)));

    std::vector<char> hugeArray = stored([](vstreams::BinaryWriter& w) {
        w.WriteUInt32(1).WriteString("list").WriteUInt8(4).WriteUInt32(0x7FFFFFFFu);
    });
    EXPECT_FALSE(document->Load(ReadStream(hugeArray)));

    std::vector<char> hugeSkipped = stored([](vstreams::BinaryWriter& w) {
        w.WriteUInt32(1).WriteString("other").WriteUInt8(5).WriteUInt32(0x7FFFFFFFu);
    });
    EXPECT_FALSE(document->Load(ReadStream(hugeSkipped)));

    std::vector<char> hugeString = stored([](vstreams::BinaryWriter& w) {
        w.WriteUInt32(1).WriteString("other").WriteUInt8(3).WriteUInt64(~0ull);
    });
    EXPECT_FALSE(document->Load(ReadStream(hugeString)));

    std::vector<char> unknownKind = stored([](vstreams::BinaryWriter& w) {
        w.WriteUInt32(1).WriteString("other").WriteUInt8(9);
    });
    EXPECT_FALSE(document->Load(ReadStream(unknownKind)));
}

TEST(DocumentBinaryFormTest, DeeplyNestedUnmatchedValueIsReadPast)
{
    // 200000 arrays inside each other under a name the target lacks.
    constexpr int depth = 200000;
    std::vector<char> bytes;
    vstreams::BinaryWriter writer(vstreams::MakeVectorStream(&bytes));
    writer.WriteUInt8('V').WriteUInt8('V').WriteUInt8('A').WriteUInt8('R').WriteString("root").WriteUInt8(5);
    writer.WriteUInt32(2).WriteString("deep");
    for (int i = 0; i < depth; ++i)
        writer.WriteUInt8(4).WriteUInt32(1);
    writer.WriteUInt8(1).WriteUInt8(1);
    writer.WriteString("after").WriteUInt8(2).WriteDouble(6.0);
    ASSERT_FALSE(writer.Failed());

    const auto document = CreateDocument();
    const Variable after = document->AddDouble(document->Root(), "after", 0.0);
    EXPECT_TRUE(document->Load(ReadStream(bytes)));
    EXPECT_EQ(after.GetDouble(), 6.0);
}

TEST(DocumentBinaryFormTest, EmptyStringsSaveOnStreamsThatRefuseEmptyWrites)
{
    const auto document = CreateDocument();
    document->AddString(document->Root(), "", "");
    std::vector<char> bytes;
    ASSERT_TRUE(document->Save(vstreams::MakeVectorStream(&bytes)));
    EXPECT_EQ(bytes.size(), 21u + 8 + 1 + 8);
    EXPECT_TRUE(document->Load(ReadStream(bytes)));
}

TEST(DocumentBinaryFormTest, SaveToAStreamThatCannotBeWrittenFailsAndRestoresThePosition)
{
    velmoratest::TempDir folder;
    const std::string path = folder.File("read-only.bin");
    {
        std::ofstream(path) << "abcdef";
    }
    const auto stream = vstreams::OpenFileStream(path, vstreams::OpenMode::Read);
    ASSERT_TRUE(stream);
    stream->Seek(2);
    EXPECT_FALSE(MakeSample(1.0, "x", true)->Save(stream));
    EXPECT_EQ(stream->Position(), 2);
    EXPECT_FALSE(CreateDocument()->Save(nullptr));
    EXPECT_FALSE(CreateDocument()->Load(nullptr));
}

TEST(DocumentBinaryFormTest, RoundTripThroughAFile)
{
    velmoratest::TempDir folder;
    const std::string path = folder.File("document.vvar");
    {
        const auto stream =
            vstreams::OpenFileStream(path, vstreams::OpenMode::Write | vstreams::OpenMode::Truncate);
        ASSERT_TRUE(stream);
        ASSERT_TRUE(MakeSample(-3.25, "file", true)->Save(stream));
    }
    const auto target = MakeSample(0.0, "", false);
    const auto stream = vstreams::OpenFileStream(path, vstreams::OpenMode::Read);
    ASSERT_TRUE(stream);
    ASSERT_TRUE(target->Load(stream));
    EXPECT_EQ(stream->Position(), stream->Size());
    EXPECT_EQ(target->Root().Member("scale").GetDouble(), -3.25);
    EXPECT_EQ(target->Root().Member("inner").Member("list").At(1).GetString(), "file!");
}
