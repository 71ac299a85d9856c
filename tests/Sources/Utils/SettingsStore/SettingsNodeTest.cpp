/*
 * Exercises SettingsStore and SettingsNode in memory, without reading or writing settings files.
 * The tests build small trees with CreateNode and GetOrCreateChild, then look nodes up either by
 * full path through the store or by name through a parent, and compare values, bases and node
 * addresses. Each test but the last works on a local store, so no nodes carry over from one to the
 * next. A parameterized table covers the value conversions; the other tests cover base chains, the
 * null node, indexing and removal.
 */
#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include "tests/Sources/Utils/SettingsStore/SettingsFixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

namespace {

// One row of the conversion table: a setter call, the type it must leave on the node, and what
// each of the four getters must then return.
struct ValueFormCase
{
    const char* label;
    // A callable, because each row has to pick a different setter and argument type; the test body
    // stays the same for all rows.
    std::function<void(SettingsNode&)> set;
    SettingsType type;
    bool asBool;
    int asInt;
    float asFloat;
    double asDouble;
    const char* asText;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in failures instead of
// the raw bytes of the struct.
void PrintTo(const ValueFormCase& c, std::ostream* out)
{
    *out << c.label;
}

class SettingsValueForms : public ::testing::TestWithParam<ValueFormCase>
{
};

TEST_P(SettingsValueForms, EverySetterFillsEveryForm)
{
    const ValueFormCase& c = GetParam();
    SettingsStore store;
    SettingsNode& node = store.CreateNode(QStringLiteral("Key"), QString());
    // A new node starts without a value, so the true after the setter can only come from the
    // setter.
    EXPECT_FALSE(node.HasValue());
    c.set(node);
    EXPECT_TRUE(node.HasValue());
    EXPECT_EQ(node.Type(), c.type);
    EXPECT_EQ(node.GetBool(), c.asBool);
    EXPECT_EQ(node.GetInt(), c.asInt);
    // NaN compares unequal to itself, so EXPECT_EQ would fail even on a correct result.
    if (std::isnan(c.asFloat))
        EXPECT_TRUE(std::isnan(node.GetFloat()));
    else
        EXPECT_EQ(node.GetFloat(), c.asFloat);
    if (std::isnan(c.asDouble))
        EXPECT_TRUE(std::isnan(node.GetDouble()));
    else
        EXPECT_EQ(node.GetDouble(), c.asDouble);
    EXPECT_EQ(node.GetString(), QString::fromUtf8(c.asText));
}

// Namespace constants, so the captureless lambdas in the table can use them.
const float kNanF = std::numeric_limits<float>::quiet_NaN();
const double kNan = std::numeric_limits<double>::quiet_NaN();
const float kInfF = std::numeric_limits<float>::infinity();

// The rows fix the conversion rules. Fractions are cut towards zero (-2.75 gives -2), numbers
// beyond int stop at its limits (3e9 gives INT_MAX), and NaN counts as true but reads 0 as an int.
// A double too large for float becomes infinite. Text forms carry six significant digits, so
// 1234567.5 turns into "1.23457e+06". Strings are not parsed: exactly "true" gives true and 1,
// while "True" and "5" give false and 0.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsValueForms,
    ::testing::Values(
        ValueFormCase{"bool true", [](SettingsNode& n) { n.SetBool(true); }, SettingsType::Bool, true, 1, 1.0f, 1.0, "true"},
        ValueFormCase{"bool false", [](SettingsNode& n) { n.SetBool(false); }, SettingsType::Bool, false, 0, 0.0f, 0.0, "false"},
        ValueFormCase{"int 7", [](SettingsNode& n) { n.SetInt(7); }, SettingsType::Int, true, 7, 7.0f, 7.0, "7"},
        ValueFormCase{"int -3", [](SettingsNode& n) { n.SetInt(-3); }, SettingsType::Int, true, -3, -3.0f, -3.0, "-3"},
        ValueFormCase{"int 0", [](SettingsNode& n) { n.SetInt(0); }, SettingsType::Int, false, 0, 0.0f, 0.0, "0"},
        ValueFormCase{"float -2.75", [](SettingsNode& n) { n.SetFloat(-2.75f); }, SettingsType::Float, true, -2, -2.75f, -2.75, "-2.75"},
        ValueFormCase{"float 0.01", [](SettingsNode& n) { n.SetFloat(0.01f); }, SettingsType::Float, true, 0, 0.01f, double(0.01f), "0.01"},
        ValueFormCase{"float NaN", [](SettingsNode& n) { n.SetFloat(kNanF); }, SettingsType::Float, true, 0, kNanF, kNan, "nan"},
        ValueFormCase{"float 3e9", [](SettingsNode& n) { n.SetFloat(3e9f); }, SettingsType::Float, true, INT_MAX, 3e9f, double(3e9f), "3e+09"},
        ValueFormCase{"double 1234567.5", [](SettingsNode& n) { n.SetDouble(1234567.5); }, SettingsType::Double, true, 1234567, 1234567.5f, 1234567.5, "1.23457e+06"},
        ValueFormCase{"double -1e300", [](SettingsNode& n) { n.SetDouble(-1e300); }, SettingsType::Double, true, INT_MIN, -kInfF, -1e300, "-1e+300"},
        ValueFormCase{"text true", [](SettingsNode& n) { n.SetString(QStringLiteral("true")); }, SettingsType::String, true, 1, 1.0f, 1.0, "true"},
        ValueFormCase{"text True", [](SettingsNode& n) { n.SetString(QStringLiteral("True")); }, SettingsType::String, false, 0, 0.0f, 0.0, "True"},
        ValueFormCase{"text 5", [](SettingsNode& n) { n.SetString(QStringLiteral("5")); }, SettingsType::String, false, 0, 0.0f, 0.0, "5"}));

TEST(SettingsNode, ClearValueKeepsTheType)
{
    SettingsStore store;
    SettingsNode& node = store.CreateNode(QStringLiteral("Key"), QString());
    node.SetDouble(2.5);
    node.ClearValue();
    EXPECT_FALSE(node.HasValue());
    EXPECT_EQ(node.Type(), SettingsType::Double);
    // Clearing must reset the stored forms too; dropping only the value flag would still return
    // 2.5 here.
    EXPECT_EQ(node.GetDouble(), 0.0);
    EXPECT_TRUE(node.GetString().isEmpty());
}

// Intel block built in code: SR300 -> F200 -> BaseParams.
void BuildIntelChain(SettingsStore& store)
{
    // An empty parent path makes the node a top-level section.
    SettingsNode& intel = store.CreateNode(QStringLiteral("VexaIntelSettings"), QString());
    SettingsNode& base = intel.GetOrCreateChild(QStringLiteral("BaseParams"));
    base.GetOrCreateChild(QStringLiteral("ColorWidth")).SetInt(640);
    base.GetOrCreateChild(QStringLiteral("AdvancedR200LRThreshold")).SetInt(24);
    SettingsNode& f200 = intel.GetOrCreateChild(QStringLiteral("F200"));
    // A base is given as a full path from the section down, not as a name relative to the node.
    f200.SetBase(QStringLiteral("VexaIntelSettings/BaseParams"));
    // Hides the 640 of BaseParams for F200 and for whatever is based on it.
    f200.GetOrCreateChild(QStringLiteral("ColorWidth")).SetInt(1920);
    intel.GetOrCreateChild(QStringLiteral("SR300")).SetBase(QStringLiteral("VexaIntelSettings/F200"));
}

TEST(SettingsInheritance, ChildWalksTheBaseChainButFindNodeDoesNot)
{
    SettingsStore store;
    BuildIntelChain(store);
    SettingsNode& sr300 = store.FindNode(QStringLiteral("VexaIntelSettings/SR300"));
    ASSERT_FALSE(sr300.IsNull());

    SettingsNode& colorWidth = sr300.Child(QStringLiteral("ColorWidth"));
    EXPECT_EQ(colorWidth.GetInt(), 1920);
    // Equal addresses show that Child hands out the base's own node and not a copy.
    EXPECT_EQ(&colorWidth, &store.FindNode(QStringLiteral("VexaIntelSettings/F200/ColorWidth")));
    // Takes two steps: neither SR300 nor F200 has this child, so the 24 comes from BaseParams.
    EXPECT_EQ(sr300.Child(QStringLiteral("AdvancedR200LRThreshold")).GetInt(), 24);
    EXPECT_TRUE(sr300.Child(QStringLiteral("Missing")).IsNull());
    EXPECT_TRUE(store.FindNode(QStringLiteral("VexaIntelSettings/SR300/ColorWidth")).IsNull());

    // The inherited node is shared: writing through SR300 changes F200.
    sr300.Child(QStringLiteral("ColorWidth")).SetInt(1280);
    EXPECT_EQ(store.FindNode(QStringLiteral("VexaIntelSettings/F200/ColorWidth")).GetInt(), 1280);

    // A base that names a missing path ends the lookup at the null node.
    sr300.SetBase(QStringLiteral("VexaIntelSettings/Gone"));
    EXPECT_TRUE(sr300.Child(QStringLiteral("ColorWidth")).IsNull());
}

TEST(SettingsInheritance, ABaseChainThatComesBackOnItselfStops)
{
    SettingsStore store;
    BuildIntelChain(store);
    SettingsNode& base = store.FindNode(QStringLiteral("VexaIntelSettings/BaseParams"));
    SettingsNode& sr300 = store.FindNode(QStringLiteral("VexaIntelSettings/SR300"));
    base.SetBase(QStringLiteral("VexaIntelSettings/SR300")); // SR300 -> F200 -> BaseParams -> SR300
    // A missing name is what forces the walk all the way round; a name that exists would end it
    // before the loop closes.
    EXPECT_TRUE(sr300.Child(QStringLiteral("Missing")).IsNull());
    EXPECT_EQ(sr300.Child(QStringLiteral("AdvancedR200LRThreshold")).GetInt(), 24);

    // The shortest loop: a node that is its own base.
    SettingsNode& self = store.CreateNode(QStringLiteral("Self"), QString());
    self.SetBase(QStringLiteral("Self"));
    EXPECT_TRUE(self.Child(QStringLiteral("Missing")).IsNull());
}

TEST(SettingsNullNode, ReadsZerosAndIgnoresEveryChange)
{
    SettingsStore store;
    SettingsNode& missing = store.FindNode(QStringLiteral("No/Such/Node"));
    ASSERT_TRUE(missing.IsNull());
    // Misses share one null node, so a write that stuck to it would show up in every later failed
    // lookup.
    EXPECT_EQ(&missing, &store.NullNode());

    missing.SetInt(5);
    missing.SetString(QStringLiteral("x"));
    missing.SetBase(QStringLiteral("Other"));
    EXPECT_TRUE(missing.GetOrCreateChild(QStringLiteral("Child")).IsNull());

    // Every later miss still reads false, 0 and empty.
    const SettingsNode& again = store.FindNode(QStringLiteral("Another"));
    EXPECT_FALSE(again.HasValue());
    EXPECT_EQ(again.GetInt(), 0);
    EXPECT_FALSE(again.GetBool());
    EXPECT_TRUE(again.GetString().isEmpty());
    EXPECT_TRUE(again.GetBase().isEmpty());
    EXPECT_EQ(again.ChildCount(), 0u);
    // None of the failed lookups or ignored writes may create a section on the way.
    EXPECT_EQ(store.SectionCount(), 0u);
}

TEST(SettingsTree, CreatesNodesOnceUnderTheirFullPaths)
{
    SettingsStore store;
    SettingsNode& section = store.CreateNode(QStringLiteral("VexaSettings"), QString());
    EXPECT_EQ(&store.CreateNode(QStringLiteral("VexaSettings"), QString()), &section);
    EXPECT_EQ(store.SectionCount(), 1u);

    SettingsNode& general = section.GetOrCreateChild(QStringLiteral("General"));
    EXPECT_EQ(&section.GetOrCreateChild(QStringLiteral("General")), &general);
    EXPECT_EQ(general.FullPath(), QStringLiteral("VexaSettings/General"));
    EXPECT_EQ(general.ParentPath(), QStringLiteral("VexaSettings"));
    EXPECT_EQ(&store.FindNode(QStringLiteral("VexaSettings/General")), &general);
    EXPECT_EQ(section.ChildCount(), 1u);
    // With one child, index 1 is the first past the end and yields the null node.
    EXPECT_TRUE(section.ChildAt(1).IsNull());

    // CreateNode indexes a node without making it anybody's child.
    SettingsNode& loose = store.CreateNode(QStringLiteral("Loose"), QStringLiteral("VexaSettings"));
    EXPECT_EQ(&store.FindNode(QStringLiteral("VexaSettings/Loose")), &loose);
    EXPECT_EQ(section.ChildCount(), 1u);
    EXPECT_EQ(store.SectionCount(), 1u);

    // The slash separates path parts, so a name holding one could not be told from a nested path;
    // an empty name is refused as well.
    for (const char* bad : {"", "a/b"}) {
        EXPECT_TRUE(section.GetOrCreateChild(QString::fromLatin1(bad)).IsNull()) << bad;
        EXPECT_TRUE(store.CreateNode(QString::fromLatin1(bad), QString()).IsNull()) << bad;
    }
}

TEST(SettingsTree, RemovingANodeTakesItsSubtreeAndItsPlaceInTheParent)
{
    SettingsStore store;
    SettingsNode& section = store.CreateNode(QStringLiteral("S"), QString());
    for (const char* name : {"A", "B", "C"})
        section.GetOrCreateChild(QString::fromLatin1(name)).GetOrCreateChild(QStringLiteral("Leaf")).SetInt(1);

    EXPECT_TRUE(section.RemoveChild(QStringLiteral("A")));
    // The second call finds nothing to remove and says so.
    EXPECT_FALSE(section.RemoveChild(QStringLiteral("A")));
    EXPECT_TRUE(store.FindNode(QStringLiteral("S/A")).IsNull());
    // Descendants must leave the path index too, or a lookup by full path would still reach a node
    // of the removed subtree.
    EXPECT_TRUE(store.FindNode(QStringLiteral("S/A/Leaf")).IsNull());
    ASSERT_EQ(section.ChildCount(), 2u);
    EXPECT_EQ(section.ChildAt(0).Name(), QStringLiteral("B"));
    // C has moved from position 2 to 1, and lookup by name must follow that shift.
    EXPECT_EQ(section.Child(QStringLiteral("C")).Name(), QStringLiteral("C"));

    // Through the store the parent lets go of the node as well.
    EXPECT_TRUE(store.RemoveNode(QStringLiteral("S/B")));
    ASSERT_EQ(section.ChildCount(), 1u);
    EXPECT_EQ(section.ChildAt(0).Name(), QStringLiteral("C"));
    EXPECT_EQ(section.Child(QStringLiteral("C")).Child(QStringLiteral("Leaf")).GetInt(), 1);
    EXPECT_FALSE(store.RemoveNode(QStringLiteral("S/B")));

    // A removed node can be created again at the end.
    section.GetOrCreateChild(QStringLiteral("A"));
    // The order is now C, A: a recreated node gets no claim to its earlier place.
    EXPECT_EQ(section.ChildAt(1).Name(), QStringLiteral("A"));

    EXPECT_TRUE(store.RemoveNode(QStringLiteral("S")));
    EXPECT_EQ(store.SectionCount(), 0u);
    // Removing a section drops grandchildren from the index as well.
    EXPECT_TRUE(store.FindNode(QStringLiteral("S/C/Leaf")).IsNull());

    store.CreateNode(QStringLiteral("T"), QString()).GetOrCreateChild(QStringLiteral("U"));
    store.Clear();
    EXPECT_EQ(store.SectionCount(), 0u);
    EXPECT_TRUE(store.FindNode(QStringLiteral("T/U")).IsNull());
}

// Compares pointers, so repeated calls must return the same object.
TEST(SettingsStoreInstance, IsOneStoreForTheProcess)
{
    EXPECT_EQ(SettingsStore::Instance(), SettingsStore::Instance());
    EXPECT_TRUE(SettingsStore::Instance()->IsNull());
}

} // namespace
