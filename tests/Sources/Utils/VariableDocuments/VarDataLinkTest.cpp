#include "RecordingLink.h"

#include "Sources/Utils/VariableDocuments/IDocument.h"

#include <gtest/gtest.h>

using velmoratest::RecordingLink;
using namespace vvar;

namespace {

std::vector<std::string> Describe(const RecordingLink& link)
{
    std::vector<std::string> calls;
    for (const auto& call : link.calls)
        calls.push_back(call.kind + ":" + call.value);
    return calls;
}

} // namespace

TEST(VarDataLinkTest, ReceivedValuesAreStoredConvertedAndForwardedAsReceived)
{
    const auto document = CreateDocument();
    const Variable text = document->AddString(document->Root(), "text", "");
    auto sender = std::make_shared<RecordingLink>();
    auto listener = std::make_shared<RecordingLink>();
    text.Link()->Connect(sender);
    text.Link()->Connect(listener);

    sender->SendDouble(0.5);
    EXPECT_EQ(text.GetString(), "0.5");
    // The stored string first, then the double as it came.
    EXPECT_EQ(Describe(*listener), (std::vector<std::string>{"string:0.5", "double:0.500000"}));
    EXPECT_EQ(listener->calls[0].sender, text.Link().get());
}

TEST(VarDataLinkTest, ConversionsFollowTheVariableKind)
{
    const auto document = CreateDocument();
    const Variable root = document->Root();
    const Variable flag = document->AddBool(root, "flag", false);
    const Variable number = document->AddDouble(root, "number", 0.0);
    const Variable text = document->AddString(root, "text", "");
    auto source = std::make_shared<RecordingLink>();
    for (const Variable& v : {flag, number, text})
        v.Link()->Connect(source);

    source->SendString("1");
    EXPECT_TRUE(flag.GetBool());
    EXPECT_EQ(number.GetDouble(), 1.0);
    EXPECT_EQ(text.GetString(), "1");

    source->SendBool(false);
    EXPECT_FALSE(flag.GetBool());
    EXPECT_EQ(number.GetDouble(), 0.0);
    EXPECT_EQ(text.GetString(), "0");

    source->SendDouble(1234567.0);
    EXPECT_TRUE(flag.GetBool());
    EXPECT_EQ(number.GetDouble(), 1234567.0);
    EXPECT_EQ(text.GetString(), "1.23457e+06");

    source->SendString("abc");
    EXPECT_FALSE(flag.GetBool());
    EXPECT_EQ(number.GetDouble(), 0.0);
}

TEST(VarDataLinkTest, StarEchoReachesOtherPeersTwiceAndNotTheSender)
{
    const auto document = CreateDocument();
    const Variable value = document->AddDouble(document->Root(), "value", 0.0);
    auto editor = std::make_shared<RecordingLink>();
    auto viewer = std::make_shared<RecordingLink>();
    value.Link()->Connect(editor);
    value.Link()->Connect(viewer);

    editor->SendDouble(2.0);
    EXPECT_EQ(value.GetDouble(), 2.0);
    EXPECT_EQ(Describe(*viewer), (std::vector<std::string>{"double:2.000000", "double:2.000000"}));
    // The echo reaches the editor while it is still sending; it is ignored
    // there and goes no further.
    EXPECT_EQ(editor->calls.size(), 1u);

    // A value set in code reaches every peer once.
    editor->calls.clear();
    viewer->calls.clear();
    value.SetDouble(3.0);
    EXPECT_EQ(editor->calls.size(), 1u);
    EXPECT_EQ(viewer->calls.size(), 1u);
}

TEST(VarDataLinkTest, ShapesOtherThanAStarEnd)
{
    // Two variables joined directly, a link joined to both and a link joined
    // to itself: every value still settles.
    const auto document = CreateDocument();
    const Variable a = document->AddDouble(document->Root(), "a", 0.0);
    const Variable b = document->AddString(document->Root(), "b", "");
    a.Link()->Connect(b.Link());
    auto both = std::make_shared<RecordingLink>();
    a.Link()->Connect(both);
    b.Link()->Connect(both);
    both->Connect(both);

    both->SendDouble(7.0);
    EXPECT_EQ(a.GetDouble(), 7.0);
    EXPECT_EQ(b.GetString(), "7");

    a.SetDouble(8.0);
    EXPECT_EQ(b.GetString(), "8");
    b.SetString("9");
    EXPECT_EQ(a.GetDouble(), 9.0);
}

TEST(VarDataLinkTest, ResetTellsNoLink)
{
    const auto document = CreateDocument();
    const Variable value = document->AddDouble(document->Root(), "value", 1.0);
    auto listener = std::make_shared<RecordingLink>();
    value.Link()->Connect(listener);
    value.SetDouble(2.0);
    listener->calls.clear();
    value.Reset();
    EXPECT_EQ(value.GetDouble(), 1.0);
    EXPECT_TRUE(listener->calls.empty());
}

TEST(VarDataLinkTest, LinkKeptPastItsDocumentStoresNothingAndStaysSafe)
{
    std::shared_ptr<IDataLink> link;
    auto listener = std::make_shared<RecordingLink>();
    {
        const auto document = CreateDocument();
        const Variable value = document->AddDouble(document->Root(), "value", 1.0);
        link = value.Link();
        link->Connect(listener);
    }
    auto source = std::make_shared<RecordingLink>();
    link->OnDouble(source.get(), 4.0);
    // Nothing stored, nothing sent; the value is still forwarded.
    ASSERT_EQ(listener->calls.size(), 1u);
    EXPECT_EQ(listener->calls[0].value, "4.000000");
}
