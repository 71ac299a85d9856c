/*
 * Checks the helpers the session formats share: version texts, the base editing parameters and
 * patches on them, read streams over Qt devices, and conversions between bytes, JSON text and
 * CBOR. Failure is reported through the result, as an empty vector, a null stream, false or a
 * discarded JSON value, and the tests pin down which one each helper uses. Most tests are tables
 * of inputs with their expected results. The parameter tests start from LoadBaseParameters, since
 * the resource has to be registered before it can be opened.
 */
#include "formats/vxmutils/FormatHelpers.h"
#include "formats/vxmutils/JsonBounded.h"
#include "formats/vxmutils/Parameters.h"
#include "formats/vxmutils/QIODeviceReadStream.h"
#include "formats/vxmutils/VXMVersion.h"
#include "Sources/Utils/vstreams/QtStreams.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QFile>

using vexaformat::VXMVersion;
using Json = nlohmann::json;

namespace {

// Expected parts of a version text; -1 in all three marks a text that is refused as a whole.
struct VersionCase
{
    const char* text;
    int major, minor, patch;
};

TEST(VXMVersionTest, ParsesThreePartsOrMarksEveryPartUnparsed)
{
    // Space around the text and letters after the third number are ignored, but all three numbers
    // must be there. A part above 16 bits wraps, 70000 - 65536 = 4464, while 99999999999, too big
    // even for 32 bits, makes the whole text unparsed.
    const VersionCase cases[] = {
        {" 1.0.2\n", 1, 0, 2},   {"\t10.20.30\r", 10, 20, 30}, {"1.0.2abc", 1, 0, 2},
        {"70000.0.1", 4464, 0, 1}, // each part keeps its low 16 bits
        {"1.0", -1, -1, -1},     {"1.0.", -1, -1, -1},         {"1..2", -1, -1, -1},
        {"2.x.3", -1, -1, -1},   {"", -1, -1, -1},             {"1.0.99999999999", -1, -1, -1},
    };
    for (const auto& c : cases) {
        const VXMVersion version(c.text);
        EXPECT_EQ(version.major, c.major) << c.text;
        EXPECT_EQ(version.minor, c.minor) << c.text;
        EXPECT_EQ(version.patch, c.patch) << c.text;
    }
    EXPECT_FALSE(VXMVersion("1.0").IsParsed());
    // A default version is a real one, 1.0.2, and not the unparsed -1 state.
    EXPECT_EQ(VXMVersion().ToString(), "1.0.2");
}

TEST(VXMVersionTest, OrdersPartByPart)
{
    EXPECT_TRUE(VXMVersion("1.0.2") < VXMVersion("1.0.3"));
    EXPECT_TRUE(VXMVersion("1.0.2") < VXMVersion("1.1.0"));
    // The first differing part decides, so the larger minor and patch of 1.9.9 don't count against
    // 2.0.0.
    EXPECT_TRUE(VXMVersion("1.9.9") < VXMVersion("2.0.0"));
    // Equal versions are not less than each other, as a strict ordering requires.
    EXPECT_FALSE(VXMVersion("1.0.2") < VXMVersion("1.0.2"));
    EXPECT_FALSE(VXMVersion("1.1.0") < VXMVersion("1.0.9"));
}

TEST(ParametersTest, BaseDocumentIsTheResourceWithItsByteOrderMark)
{
    // This only stores the name. The resource is looked up by open, so registering it in between
    // is early enough.
    QFile file(vexaformat::kBaseParametersResource);
    vexaformat::LoadBaseParameters(); // registers the resource
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("\xEF\xBB\xBF{"));

    const std::string base = vexaformat::LoadBaseParameters();
    EXPECT_EQ(base.find('\n'), std::string::npos);
    const auto json = Json::parse(base);
    EXPECT_DOUBLE_EQ(json["filter"]["sharpness"].get<double>(), 0.1);
    EXPECT_EQ(json["filter"]["background"], Json::parse("[255,255,255]"));
    EXPECT_EQ(json["filter"]["levels"]["rgb"]["output"]["white"], 255);
    EXPECT_EQ(json["filter"]["curves"].size(), 4u);
    EXPECT_EQ(json["transform"]["crop"]["width"], 1.0);
    EXPECT_EQ(json["transform"]["flip"], "no");
}

TEST(ParametersTest, MergeFollowsMergePatch)
{
    const std::string base = vexaformat::LoadBaseParameters();
    // Empty bytes mean the merge failed. They become a null document here, because from_cbor would
    // throw on empty input.
    const auto merged = [&](const std::string& patch) {
        const auto bytes = vexaformat::MergeParameters(base, patch);
        return bytes.empty() ? Json() : Json::from_cbor(bytes);
    };
    // null removes the whole object; the rest stays.
    auto noFilter = merged(R"({"filter": null})");
    EXPECT_FALSE(noFilter.contains("filter"));
    EXPECT_EQ(noFilter["transform"]["flip"], "no");
    // An array replaces the base array whole; siblings are kept.
    auto curves = merged(R"({"filter": {"curves": [[0, 0], [1, 1]], "tint": 0.5}})");
    EXPECT_EQ(curves["filter"]["curves"], Json::parse("[[0,0],[1,1]]"));
    EXPECT_EQ(curves["filter"]["tint"], 0.5);
    EXPECT_EQ(curves["filter"]["sharpness"], 0.1);
    // An empty patch is no patch: the base comes back unchanged, only re-encoded as CBOR.
    EXPECT_EQ(merged(""), Json::parse(base));

    // Bad JSON on either side gives empty bytes. The base is checked even when the patch is empty,
    // and an empty base is refused although an empty patch is not.
    EXPECT_TRUE(vexaformat::MergeParameters(base, "{not json").empty());
    EXPECT_TRUE(vexaformat::MergeParameters("", "{}").empty());
    EXPECT_TRUE(vexaformat::MergeParameters("[", "").empty());
}

TEST(QIODeviceStreamTest, WindowsOfTheDevice)
{
    QByteArray bytes("0123456789");
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    // Length 0 means up to the end of the device, and a length past the end is cut: offset 2 with
    // length 100 on 10 bytes leaves 8. Offset 10 is refused because no byte is left there. Size -1
    // marks the windows for which no stream may be made.
    struct Case
    {
        int64_t offset, length, size;
        const char* first;
    } cases[] = {{0, 0, 10, "0"}, {2, 0, 8, "2"}, {2, 3, 3, "2"}, {2, 100, 8, "2"}, {9, 5, 1, "9"},
                 {10, 0, -1, ""}, {-1, 0, -1, ""}, {0, -1, -1, ""}};
    for (const auto& c : cases) {
        auto stream = vexaformat::CreateQIODeviceStream(&buffer, c.offset, c.length);
        if (c.size < 0) {
            EXPECT_FALSE(stream) << c.offset << " " << c.length;
            continue;
        }
        ASSERT_TRUE(stream) << c.offset << " " << c.length;
        EXPECT_EQ(stream->Size(), c.size);
        const auto whole = vexaformat::ReadWholeStream(stream);
        ASSERT_EQ(static_cast<int64_t>(whole.size()), c.size);
        // Comparing with the source bytes from the offset on shows that the window starts at the
        // right place, not just that it has the right size.
        EXPECT_EQ(std::string(whole.data(), whole.size()), std::string(bytes.constData() + c.offset, c.size));
    }
    EXPECT_FALSE(vexaformat::CreateQIODeviceStream(nullptr, 0, 0));
    // Never opened, so it must be refused just like the null device above.
    QBuffer closed(&bytes);
    EXPECT_FALSE(vexaformat::CreateQIODeviceStream(&closed, 0, 0));
}

TEST(QIODeviceStreamTest, ReadBeforeSeekFailsAndWritesAreRefused)
{
    QByteArray bytes("abc");
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    vexaformat::QIODeviceReadStreamImp stream(&buffer);
    char out[3] = {};
    // A new stream has no position yet, shown as -1, and reads fail until the first Seek.
    EXPECT_EQ(stream.Position(), -1);
    EXPECT_EQ(stream.Read(out, 3), -1);
    EXPECT_EQ(stream.Write("x", 1), -1);
    EXPECT_FALSE(stream.Open());
    // Seek stops at the end and returns where it landed: 99 on three bytes gives 3.
    EXPECT_EQ(stream.Seek(99), 3);
    EXPECT_EQ(stream.Seek(1), 1);
    // From position 1 only two bytes remain, so a request for three is a short read that returns
    // 2, not an error.
    EXPECT_EQ(stream.Read(out, 3), 2);
    EXPECT_EQ(std::string(out, 2), "bc");
}

TEST(FormatHelpersTest, StreamsAndBytes)
{
    EXPECT_TRUE(vexaformat::ReadWholeStream(vstreams::MakeMemoryStream()).empty());
    EXPECT_TRUE(vexaformat::ReadWholeStream(nullptr).empty());
    // No bytes give no stream at all, so callers have to test the result before using it.
    EXPECT_FALSE(vexaformat::MakeStreamFromBytes(std::vector<char>()));
    auto stream = vexaformat::MakeStreamFromBytes(std::vector<char>{'a', 'b', 'c'});
    ASSERT_TRUE(stream);
    // This stream is ready to read at 0 without a Seek, unlike the device stream above.
    EXPECT_EQ(stream->Position(), 0);
    std::vector<char> read;
    // The refused read must not use up bytes, since the next call still expects all three from the
    // start.
    EXPECT_FALSE(vexaformat::ReadStreamBytes(stream, 4, read)); // more than is there
    EXPECT_TRUE(vexaformat::ReadStreamBytes(stream, 3, read));
    EXPECT_EQ(read, (std::vector<char>{'a', 'b', 'c'}));

    Json json;
    EXPECT_TRUE(vexaformat::ReadCborFromStream(vexaformat::MakeStreamFromBytes(vexaformat::JsonTextToCbor("[1,2]")),
                                               json));
    EXPECT_EQ(json, Json::parse("[1,2]"));
    // 0xff is the CBOR break code, which cannot begin a value.
    EXPECT_FALSE(vexaformat::ReadCborFromStream(vexaformat::MakeStreamFromBytes(std::vector<char>{'\xff'}), json));
    EXPECT_TRUE(vexaformat::JsonTextToCbor("{").empty());

    Json target;
    // The target starts as null and turns into an object with the first key. Text that doesn't
    // parse adds no key, not even one holding null.
    vexaformat::SetKeyFromJsonText(target, "k", R"({"a":1})");
    vexaformat::SetKeyFromJsonText(target, "bad", "{");
    EXPECT_EQ(target, Json::parse(R"({"k":{"a":1}})"));
}

TEST(FormatHelpersTest, JsonPredicates)
{
    // Null, empty containers and failed parses count as no value. The test is for emptiness and
    // not for truth, so the number 0 further down has a value.
    EXPECT_FALSE(vexaformat::HasValue(Json()));
    EXPECT_FALSE(vexaformat::HasValue(Json::object()));
    EXPECT_FALSE(vexaformat::HasValue(Json::array()));
    EXPECT_FALSE(vexaformat::HasValue(vexaformat::ParseJsonText("{")));
    EXPECT_TRUE(vexaformat::HasValue(Json(0)));
    EXPECT_TRUE(vexaformat::IsNonEmptyArray(Json::parse("[0]")));
    EXPECT_FALSE(vexaformat::IsNonEmptyArray(Json::parse("{\"a\":0}")));
    const auto doc = Json::parse(R"({"a": {"b": 1}, "c": 2})");
    EXPECT_TRUE(vexaformat::HasKey(doc, "a"));
    EXPECT_FALSE(vexaformat::HasKey(doc, ""));
    EXPECT_FALSE(vexaformat::HasKey(Json::parse("[1]"), "a"));
    EXPECT_TRUE(vexaformat::HasKeyPath(doc, "a", "b"));
    EXPECT_FALSE(vexaformat::HasKeyPath(doc, "a", ""));
    // "c" holds a number, so the path ends there with false instead of an exception.
    EXPECT_FALSE(vexaformat::HasKeyPath(doc, "c", "b"));
    EXPECT_FALSE(vexaformat::HasKeyPath(doc, "x", "b"));
}

TEST(FormatHelpersTest, ReversedOrder)
{
    // In the accepted orders each number is one less than the one before, except for a wrap from 0
    // up to the highest, as in 1, 0, 5. Rising pairs such as 3, 4, repeats and an empty list are
    // refused.
    const std::pair<std::vector<int32_t>, bool> cases[] = {
        {{5, 4, 3}, true}, {{0, 5, 4}, true}, {{1, 0, 5}, true}, {{0, 1, 2}, false},
        {{3, 4}, false},   {{}, false},       {{4, 3, 3}, false}, {{0, 2, 4}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vexaformat::IsReversedOrder(c.first), c.second) << ::testing::PrintToString(c.first);
}

TEST(JsonBoundedTest, DeepNestingIsRefusedNotRecursedInto)
{
    // Recursing once per bracket would take 200000 nested calls and could exhaust the stack, so
    // the depth has to be bounded before that.
    const std::string text(200000, '[');
    EXPECT_TRUE(vexaformat::ParseJsonText(text).is_discarded());
    const std::vector<uint8_t> cbor(200000, 0x81); // arrays of one, nested
    EXPECT_TRUE(vexaformat::DecodeCbor(cbor).is_discarded());
    // A count far beyond the bytes present.
    EXPECT_TRUE(vexaformat::DecodeCbor(std::vector<uint8_t>{0x9b, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})
                    .is_discarded());
    EXPECT_TRUE(vexaformat::DecodeCbor(std::vector<uint8_t>{0x01, 0x02}).is_discarded()); // trailing byte
    // A leading UTF-8 byte order mark is skipped and is not a parse error.
    EXPECT_EQ(vexaformat::ParseJsonText("\xEF\xBB\xBF[1]"), Json::parse("[1]"));
}

} // namespace
