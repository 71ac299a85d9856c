#include "Sources/Utils/VariableDocuments/DocumentJson.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace vvar;

namespace {

std::string FixturePath(const std::string& name)
{
    return std::string(VELMORA_TEST_DATA_DIR) + "/Sources/Utils/VariableDocuments/" + name;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(DocumentJsonTest, MembersAreListedByNameInQtsIndentedLayout)
{
    const auto document = CreateDocument();
    document->AddDouble(document->Root(), "b", 1.5);
    document->AddString(document->Root(), "a", "x");
    const Variable list = document->AddArray(document->Root(), "c");
    document->AppendBool(list, true);
    document->AppendDouble(list, 3.0);
    EXPECT_EQ(DocumentToJson(document), "{\n"
                                        "    \"a\": \"x\",\n"
                                        "    \"b\": 1.5,\n"
                                        "    \"c\": [\n"
                                        "        true,\n"
                                        "        3\n"
                                        "    ]\n"
                                        "}\n");
    EXPECT_EQ(DocumentToJson(CreateDocument()), "{\n}\n");
}

TEST(DocumentJsonTest, FixtureLoadsWithNullsDroppedAndNumbersAsDoubles)
{
    const auto document = LoadDocument(FixturePath("cases.json"));
    ASSERT_TRUE(document);
    const Variable root = document->Root();
    // Keys arrive sorted; "dropped" was null.
    ASSERT_EQ(root.Count(), 4);
    EXPECT_EQ(root.MemberName(0), "list");
    EXPECT_EQ(root.MemberName(1), "nested");
    EXPECT_FALSE(root.HasMember("dropped"));

    const Variable list = root.Member("list");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.At(0).IsDouble());
    EXPECT_EQ(list.At(0).GetDouble(), 1.0);
    EXPECT_TRUE(list.At(1).IsBool());
    EXPECT_TRUE(list.At(1).GetBool());

    EXPECT_TRUE(root.Member("three").IsDouble());
    EXPECT_EQ(root.Member("three").GetDouble(), 3.0);
    EXPECT_EQ(root.Member("text").GetString(), "h\xC3\xA9llo");

    const Variable nested = root.Member("nested");
    EXPECT_EQ(nested.MemberName(0), "a");
    EXPECT_FALSE(nested.Member("z").GetBool());
    const Variable inner = nested.Member("a");
    ASSERT_EQ(inner.Count(), 3);
    EXPECT_TRUE(inner.At(0).IsArray());
    EXPECT_TRUE(inner.At(1).IsObject());
    EXPECT_EQ(inner.At(2).GetString(), "s");

    // The number 3 is written back as 3.
    EXPECT_NE(DocumentToJson(document).find("\"three\": 3\n"), std::string::npos);
}

TEST(DocumentJsonTest, TextRoundTripsAndLoadedValuesAreTheDefaults)
{
    const auto document = LoadDocument(FixturePath("cases.json"));
    ASSERT_TRUE(document);
    const std::string text = DocumentToJson(document);
    const auto again = DocumentFromJson(text);
    ASSERT_TRUE(again);
    EXPECT_EQ(DocumentToJson(again), text);

    const Variable three = again->Root().Member("three");
    three.SetDouble(10.0);
    again->ResetAll();
    EXPECT_EQ(three.GetDouble(), 3.0);
}

TEST(DocumentJsonTest, TopLevelShapesAndBrokenText)
{
    const auto fromArray = DocumentFromJson("[1, 2]");
    ASSERT_TRUE(fromArray);
    EXPECT_EQ(fromArray->Root().Count(), 0);

    const char* broken[] = {"{", "", "{\"a\": }", "{\"a\": 1,}", "nonsense"};
    for (const char* text : broken)
        EXPECT_FALSE(DocumentFromJson(text)) << text;
}

TEST(DocumentJsonTest, FilesSaveAndLoad)
{
    velmoratest::TempDir folder;
    const auto document = CreateDocument();
    const Variable inner = document->AddObject(document->Root(), "inner");
    document->AddDouble(inner, "gain", -0.125);
    document->AddString(inner, "label", "\xD0\x96 \"quoted\"");
    const std::string path = folder.File("doc.json");
    ASSERT_TRUE(SaveDocument(document, path));
    EXPECT_EQ(ReadFile(path), DocumentToJson(document));

    const auto loaded = LoadDocument(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Root().Member("inner").Member("gain").GetDouble(), -0.125);
    EXPECT_EQ(loaded->Root().Member("inner").Member("label").GetString(), "\xD0\x96 \"quoted\"");

    EXPECT_FALSE(LoadDocument(folder.File("missing.json")));
    EXPECT_FALSE(SaveDocument(document, folder.File("no/such/folder/doc.json")));
}
