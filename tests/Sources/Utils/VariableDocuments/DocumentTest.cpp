#include "Sources/Utils/DataLinks/NullLink.h"
#include "Sources/Utils/VariableDocuments/IDocument.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vvar;

TEST(DocumentTest, NewDocumentHoldsOnlyAnEmptyRoot)
{
    const auto document = CreateDocument();
    const Variable root = document->Root();
    EXPECT_TRUE(root.IsObject());
    EXPECT_EQ(root.Type(), VarType::Object);
    EXPECT_EQ(root.Count(), 0);
    EXPECT_EQ(root.Ref().index, 0);
}

TEST(DocumentTest, MemberNamesAreUniqueAndKeepTheirOrder)
{
    const auto document = CreateDocument();
    const Variable root = document->Root();
    const Variable first = document->AddBool(root, "flag", true);
    EXPECT_TRUE(first.IsBool());
    EXPECT_TRUE(first.GetBool());
    EXPECT_TRUE(document->AddBool(root, "flag", false).IsNull());
    EXPECT_TRUE(document->AddObject(root, "flag").IsNull());
    EXPECT_EQ(root.Count(), 1);

    document->AddDouble(root, "b", 1.0);
    document->AddString(root, "a", "x");
    EXPECT_EQ(root.MemberName(1), "b");
    EXPECT_EQ(root.MemberName(2), "a");
    EXPECT_EQ(root.At(2).GetString(), "x");
    EXPECT_TRUE(root.HasMember("a"));
    EXPECT_TRUE(root.Member("b").IsDouble());
    EXPECT_TRUE(root.Member("zz").IsNull());
    EXPECT_TRUE(root.At(-1).IsNull());
    EXPECT_TRUE(root.At(root.Count()).IsNull());
    EXPECT_EQ(root.MemberName(root.Count()), "");
}

TEST(DocumentTest, ContainersTakeOnlyTheirOwnKindOfChild)
{
    const auto document = CreateDocument();
    const Variable root = document->Root();
    const Variable list = document->AddArray(root, "list");
    const Variable inner = document->AddObject(root, "inner");
    EXPECT_TRUE(document->AddDouble(list, "x", 1.0).IsNull());
    EXPECT_TRUE(document->AppendDouble(inner, 1.0).IsNull());
    EXPECT_TRUE(document->AppendDouble(root.Member("missing"), 1.0).IsNull());

    // Arrays mix kinds and keep their order.
    document->AppendBool(list, true);
    document->AppendString(list, "s");
    const Variable nested = document->AppendObject(list);
    document->AddDouble(nested, "n", 2.0);
    document->AppendArray(list);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_TRUE(list.At(0).IsBool());
    EXPECT_EQ(list.At(1).GetString(), "s");
    EXPECT_EQ(list.At(2).Member("n").GetDouble(), 2.0);
    EXPECT_TRUE(list.At(3).IsArray());
    EXPECT_EQ(list.MemberName(0), ""); // arrays have no names
    EXPECT_FALSE(list.HasMember("n"));
}

TEST(DocumentTest, HandlesOfAnotherDocumentAreRefused)
{
    const auto one = CreateDocument();
    const auto other = CreateDocument();
    const Variable foreignList = other->AddArray(other->Root(), "list");
    // Same kind and index as a real container of `one`, but not its own.
    one->AddArray(one->Root(), "list");
    EXPECT_TRUE(one->AddBool(other->Root(), "x", true).IsNull());
    EXPECT_TRUE(one->AppendBool(foreignList, true).IsNull());
    EXPECT_EQ(one->Root().Count(), 1);
    EXPECT_EQ(other->Root().Count(), 1);
}

TEST(DocumentTest, ReadingConvertsBetweenScalarKinds)
{
    const auto document = CreateDocument();
    const Variable root = document->Root();
    const Variable nan = document->AddDouble(root, "nan", std::numeric_limits<double>::quiet_NaN());
    const Variable letters = document->AddString(root, "letters", "abc");
    const Variable number = document->AddString(root, "number", "2.5");
    const Variable yes = document->AddBool(root, "yes", true);
    const Variable big = document->AddDouble(root, "big", 1234567.0);
    const Variable list = document->AddArray(root, "list");

    EXPECT_TRUE(nan.ToBool());
    EXPECT_EQ(letters.ToDouble(), 0.0);
    EXPECT_FALSE(letters.ToBool());
    EXPECT_EQ(number.ToDouble(), 2.5);
    EXPECT_EQ(yes.ToString(), "1");
    EXPECT_EQ(yes.ToDouble(), 1.0);
    EXPECT_EQ(big.ToString(), "1.23457e+06");
    EXPECT_TRUE(big.ToBool());
    EXPECT_EQ(list.ToString(), "");
    EXPECT_FALSE(list.ToBool());

    // Getters of another kind give the empty value.
    EXPECT_EQ(yes.GetDouble(), 0.0);
    EXPECT_EQ(big.GetString(), "");
    EXPECT_FALSE(letters.GetBool());
}

TEST(DocumentTest, SettersNeverConvert)
{
    const auto document = CreateDocument();
    const Variable flag = document->AddBool(document->Root(), "flag", true);
    EXPECT_FALSE(flag.SetDouble(0.0));
    EXPECT_FALSE(flag.SetString("0"));
    EXPECT_TRUE(flag.GetBool());
    EXPECT_TRUE(flag.SetBool(false));
    EXPECT_FALSE(flag.GetBool());
    EXPECT_FALSE(document->Root().SetBool(true));
}

TEST(DocumentTest, ResetRestoresDeclaredValuesThroughContainers)
{
    const auto document = CreateDocument();
    const Variable root = document->Root();
    const Variable scale = document->AddDouble(root, "scale", 1.0);
    const Variable inner = document->AddObject(root, "inner");
    const Variable name = document->AddString(inner, "name", "start");
    const Variable list = document->AddArray(inner, "list");
    const Variable item = document->AppendBool(list, false);

    scale.SetDouble(3.0);
    scale.Reset();
    EXPECT_EQ(scale.GetDouble(), 1.0);

    scale.SetDouble(3.0);
    name.SetString("changed");
    item.SetBool(true);
    inner.Reset();
    EXPECT_EQ(scale.GetDouble(), 3.0);
    EXPECT_EQ(name.GetString(), "start");
    EXPECT_FALSE(item.GetBool());

    document->ResetAll();
    EXPECT_EQ(scale.GetDouble(), 1.0);
}

TEST(DocumentTest, LinksAreMadeOnceForScalarsOnly)
{
    const auto document = CreateDocument();
    const Variable value = document->AddDouble(document->Root(), "value", 1.0);
    const Variable list = document->AddArray(document->Root(), "list");
    const auto link = value.Link();
    EXPECT_NE(link, NullLink::Instance());
    EXPECT_EQ(value.Link(), link);
    EXPECT_EQ(document->Root().Member("value").Link(), link);
    EXPECT_EQ(list.Link(), NullLink::Instance());
    EXPECT_EQ(Variable().Link(), NullLink::Instance());
}

TEST(DocumentTest, HandlesShareTheVariable)
{
    const auto document = CreateDocument();
    const Variable a = document->AddString(document->Root(), "text", "one");
    const Variable b = document->Root().Member("text");
    const Variable copy = a;
    a.SetString("two");
    EXPECT_EQ(b.GetString(), "two");
    EXPECT_EQ(copy.GetString(), "two");
}

TEST(DocumentTest, InvalidHandleIsHarmless)
{
    const Variable& invalid = Variable::Invalid();
    EXPECT_TRUE(invalid.IsNull());
    EXPECT_FALSE(invalid.IsBool() || invalid.IsDouble() || invalid.IsString() || invalid.IsArray() ||
                 invalid.IsObject());
    EXPECT_FALSE(invalid.GetBool());
    EXPECT_EQ(invalid.ToDouble(), 0.0);
    EXPECT_EQ(invalid.ToString(), "");
    EXPECT_FALSE(invalid.SetDouble(1.0));
    EXPECT_EQ(invalid.Count(), 0);
    EXPECT_TRUE(invalid.At(0).IsNull());
    EXPECT_TRUE(invalid.Member(nullptr).IsNull());
    invalid.Reset();
    EXPECT_EQ(invalid.Ref().index, -1);
    EXPECT_FALSE(invalid.GetDocument());
}

TEST(DocumentTest, HandlesKeepTheDocumentAlive)
{
    Variable value;
    {
        const auto document = CreateDocument();
        value = document->AddDouble(document->Root(), "v", 2.0);
    }
    EXPECT_EQ(value.GetDouble(), 2.0);
    EXPECT_TRUE(value.SetDouble(5.0));
}
