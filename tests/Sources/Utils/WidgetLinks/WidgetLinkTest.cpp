/*
 * Binds real Qt widgets to document variables and checks that a change on one side arrives on the
 * other. A widget's signal goes through its link to the variable, and the variable's change goes
 * through the other links to their widgets, which are written with signals blocked so that nothing
 * circles back. Most tests build a Bound, call Bind for one or more widgets, then change one side
 * and look at the other. The links work as long as the list in Bound holds them.
 */
#include "Sources/Utils/VariableDocuments/IDocument.h"
#include "Sources/Utils/WidgetLinks/QtDataLink.h"
#include "Sources/Utils/WidgetLinks/WidgetBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>

using namespace vvar;
using namespace vvar::qt;

namespace {

// A document with one variable of each scalar kind and the links that bind
// widgets to them.
struct Bound
{
    // Members are initialised in the order of declaration, so the document has to come before the
    // variables that are added to it.
    std::shared_ptr<IDocument> document = CreateDocument();
    Variable number = document->AddDouble(document->Root(), "number", 0.0);
    Variable text = document->AddString(document->Root(), "text", "");
    Variable flag = document->AddBool(document->Root(), "flag", false);
    // Bind appends here, and the list keeps the links alive. Being the last member it is destroyed
    // first, while the document and variables still exist.
    std::vector<std::shared_ptr<IDataLink>> links;

    // The list must not be empty, and the cast is unchecked, so the newest link has to be a
    // QtDataLink.
    QtDataLink& Last() { return static_cast<QtDataLink&>(*links.back()); }
};

// Counts emissions of a widget signal.
template <class Widget, class Signal>
std::shared_ptr<int> CountEmissions(Widget* widget, Signal signal)
{
    // The lambda holds its own reference to the counter, so the counter stays valid for as long as
    // the connection exists, even if the caller drops its copy.
    auto count = std::make_shared<int>(0);
    QObject::connect(widget, signal, [count] { ++*count; });
    return count;
}

} // namespace

TEST(WidgetLinkTest, PropertiesAndSignalsAreFoundOnTheWidget)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<QWidget> widget;
        int properties;
        // 0 for the label: it offers no signal to listen to, so its link can write to it but never
        // sends anything.
        int signalBits;
    };
    Case cases[] = {
        {"spin box", std::make_unique<QSpinBox>(), 0x01, 0x01},
        {"double spin box", std::make_unique<QDoubleSpinBox>(), 0x02, 0x02},
        {"check box", std::make_unique<QCheckBox>(), 0x18, 0x08},
        {"line edit", std::make_unique<QLineEdit>(), 0x08, 0x04},
        {"combo box", std::make_unique<QComboBox>(), 0x20, 0x10},
        {"label", std::make_unique<QLabel>(), 0x08, 0x00},
        {"group box", std::make_unique<QGroupBox>(), 0x14, 0x08},
    };
    for (const Case& c : cases) {
        const auto link = CreateQtDataLink(c.widget.get(), QtLinkOptions());
        // The link is dereferenced next, so a missing one has to end the test here.
        ASSERT_TRUE(link) << c.name;
        EXPECT_EQ(link->PropertyMask(), c.properties) << c.name;
        EXPECT_EQ(link->SignalMask(), c.signalBits) << c.name;
    }

    QtLinkOptions narrow;
    // With default options the link of a check box covers more than the tick. Limited to Checked,
    // the value 1.0 ticks the box and leaves its text "label" alone.
    narrow.allowedProperties = PropertyBit::Checked;
    narrow.allowedSignals = 0;
    QCheckBox box("label");
    const auto link = CreateQtDataLink(&box, narrow);
    EXPECT_EQ(link->PropertyMask(), PropertyBit::Checked);
    link->OnDouble(nullptr, 1.0);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(box.text(), "label");
    // Without a widget no link is made; the result is an empty pointer and not a link that does
    // nothing.
    EXPECT_FALSE(CreateQtDataLink(nullptr, QtLinkOptions()));
}

TEST(WidgetLinkTest, LinkIdentifiesItselfToQt)
{
    QLabel label;
    const auto link = CreateQtDataLink(&label, QtLinkOptions());
    EXPECT_STREQ(link->metaObject()->className(), "vvar::qt::QtDataLink");
    // The cast goes through BaseDataLink first because a base part may lie at another address than
    // the whole object, and qt_metacast has to return the address of the part asked for.
    EXPECT_EQ(link->qt_metacast("BaseDataLink"), static_cast<void*>(static_cast<BaseDataLink*>(link.get())));
}

TEST(WidgetLinkTest, SpinBoxFollowsItsVariableBothWays)
{
    Bound bound;
    QSpinBox spin;
    // A QSpinBox starts with the range 0 to 99, which would clamp the -7 written below to 0.
    spin.setRange(-100, 100);
    Bind(bound.links, bound.number, &spin, QtLinkOptions());
    // Connected after Bind, so that only the changes made by the test itself are counted.
    const auto emitted = CountEmissions(&spin, QOverload<int>::of(&QSpinBox::valueChanged));

    spin.setValue(5);
    EXPECT_EQ(bound.number.GetDouble(), 5.0);
    EXPECT_EQ(*emitted, 1);

    bound.number.SetDouble(-7.0);
    EXPECT_EQ(spin.value(), -7);
    EXPECT_EQ(*emitted, 1); // written with its signals blocked
}

TEST(WidgetLinkTest, DoubleSpinBoxWithPrefixKeepsItsValue)
{
    Bound bound;
    QDoubleSpinBox spin;
    spin.setDecimals(2);
    spin.setRange(-10.0, 10.0);
    // Prefix and suffix are part of the text the box shows, so a value taken from that text would
    // have to strip them; the numeric value has to travel instead.
    spin.setPrefix("$");
    spin.setSuffix(" mm");
    Bind(bound.links, bound.number, &spin, QtLinkOptions());

    // 1.25 and 2.5 fit two decimals and are exact in binary, so they can be compared without a
    // tolerance.
    spin.setValue(1.25);
    EXPECT_EQ(bound.number.GetDouble(), 1.25);
    EXPECT_EQ(spin.value(), 1.25);

    bound.number.SetDouble(2.5);
    EXPECT_EQ(spin.value(), 2.5);
}

TEST(WidgetLinkTest, RoundingAppliesToValuesAndTitles)
{
    Bound bound;
    QSpinBox spin;
    spin.setRange(-10, 10);
    QGroupBox group;
    QtLinkOptions options;
    // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3. The title gets the rounded
    // number as well, so it reads "3" and not "2.5".
    options.rounding = Rounding::Round;
    Bind(bound.links, bound.number, &spin, options);
    Bind(bound.links, bound.number, &group, options);

    bound.number.SetDouble(2.5);
    EXPECT_EQ(spin.value(), 3);
    EXPECT_EQ(group.title(), "3");
    bound.number.SetDouble(-2.5);
    EXPECT_EQ(spin.value(), -3);
    EXPECT_EQ(group.title(), "-3");
}

TEST(WidgetLinkTest, TransformsShapeNumbersBothWays)
{
    Bound bound;
    QSpinBox percent;
    percent.setRange(0, 100);
    QtLinkOptions options;
    // The transform comes first and the rounding second: 0.426 becomes 42.6 and then 43.
    options.toWidget = [](double v) { return v * 100.0; };
    options.fromWidget = [](double v) { return v / 100.0; };
    options.rounding = Rounding::Round;
    Bind(bound.links, bound.number, &percent, options);

    bound.number.SetDouble(0.426);
    EXPECT_EQ(percent.value(), 43);
    // On the way back 25 becomes 0.25, which the same rounding turns into 0. Options with a
    // fractional result on either side therefore need Rounding::None.
    percent.setValue(25);
    EXPECT_DOUBLE_EQ(bound.number.GetDouble(), 0.0); // rounded after the transform
    options.rounding = Rounding::None;
    // A fresh document and widget repeat the write without rounding, so 0.25 arrives whole.
    Bound plain;
    QSpinBox other;
    other.setRange(0, 100);
    Bind(plain.links, plain.number, &other, options);
    other.setValue(25);
    EXPECT_DOUBLE_EQ(plain.number.GetDouble(), 0.25);
}

TEST(WidgetLinkTest, ComboBoxSendsItsIndexAndTakesOneSilently)
{
    Bound bound;
    QComboBox combo;
    // The rows have to exist before an index such as 2 can be selected.
    combo.addItems({"zero", "one", "two"});
    Bind(bound.links, bound.number, &combo, QtLinkOptions());
    const auto emitted = CountEmissions(&combo, QOverload<int>::of(&QComboBox::currentIndexChanged));

    combo.setCurrentIndex(2);
    EXPECT_EQ(bound.number.GetDouble(), 2.0);
    EXPECT_EQ(*emitted, 1);

    // The index follows the variable, but the counter stays at 1 because the write is silent.
    bound.number.SetDouble(1.0);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(*emitted, 1);
}

TEST(WidgetLinkTest, LineEditBeingTypedIntoIsNotRewrittenByItsEcho)
{
    Bound bound;
    QLineEdit edit;
    QLabel mirror;
    Bind(bound.links, bound.number, &edit, QtLinkOptions());
    Bind(bound.links, bound.number, &mirror, QtLinkOptions());

    // insert() adds text at the cursor as typing does, so the edit passes through the unfinished
    // text "1.".
    edit.insert("1");
    // "1." reads as 1, and writing that number back as "1" would drop the point; the next "5"
    // would then give "15" instead of "1.5". The mirror label is not being typed into and shows
    // the plain number.
    edit.insert(".");
    EXPECT_EQ(edit.text(), "1.");
    EXPECT_EQ(bound.number.GetDouble(), 1.0);
    EXPECT_EQ(mirror.text(), "1");

    edit.insert("5");
    EXPECT_EQ(edit.text(), "1.5");
    EXPECT_EQ(bound.number.GetDouble(), 1.5);
    EXPECT_EQ(mirror.text(), "1.5");

    // From the other side the line edit is written as usual.
    bound.number.SetDouble(0.25);
    EXPECT_EQ(edit.text(), "0.25");
}

TEST(WidgetLinkTest, TextsTravelAsNumbers)
{
    Bound bound;
    QLineEdit edit;
    QLabel label;
    QtLinkOptions withUnit;
    // The number's text takes the place of %1, so 12.5 is shown as "12.5 mm".
    withUnit.format = "%1 mm";
    Bind(bound.links, bound.text, &edit, QtLinkOptions());
    Bind(bound.links, bound.number, &label, withUnit);

    // A text that does not start with a number counts as 0, and the edit shows that number and not
    // the letters.
    bound.text.SetString("letters");
    EXPECT_EQ(edit.text(), "0");

    bound.number.SetDouble(12.5);
    EXPECT_EQ(label.text(), "12.5 mm");

    // A line edit bound to a string variable sends the number read from it.
    edit.setText("3.50abc");
    EXPECT_EQ(bound.text.GetString(), "3.5");
}

TEST(WidgetLinkTest, CheckBoxFollowsABooleanVariable)
{
    Bound bound;
    QCheckBox box;
    QtLinkOptions options;
    // Keeps the link to the tick, so the variable's value is not written into the text of the box.
    options.allowedProperties = PropertyBit::Checked;
    Bind(bound.links, bound.flag, &box, options);

    box.setChecked(true);
    EXPECT_TRUE(bound.flag.GetBool());
    bound.flag.SetBool(false);
    EXPECT_FALSE(box.isChecked());
}

TEST(WidgetLinkTest, WidgetsBoundToOneVariableFollowEachOther)
{
    Bound bound;
    QSpinBox spin;
    QDoubleSpinBox precise;
    QLineEdit edit;
    QComboBox combo;
    // Four rows, so that the index 3 sent by the spin box exists.
    combo.addItems({"a", "b", "c", "d"});
    for (QWidget* widget : std::initializer_list<QWidget*>{&spin, &precise, &edit, &combo})
        Bind(bound.links, bound.number, widget, QtLinkOptions());

    // One change takes the whole path: spin box, variable, then the three other widgets, each in
    // its own form.
    spin.setValue(3);
    EXPECT_EQ(precise.value(), 3.0);
    EXPECT_EQ(edit.text(), "3");
    EXPECT_EQ(combo.currentIndex(), 3);

    // The same path from another starting point; the spin box that sent the last value is now a
    // receiver.
    combo.setCurrentIndex(1);
    EXPECT_EQ(spin.value(), 1);
    EXPECT_EQ(edit.text(), "1");
    EXPECT_EQ(bound.number.GetDouble(), 1.0);
}

TEST(WidgetLinkTest, WritesKeepTheWidgetsOwnSignalBlocking)
{
    Bound bound;
    QSpinBox spin;
    Bind(bound.links, bound.number, &spin, QtLinkOptions());
    // The link blocks signals while it writes and has to put back the state it found. Simply
    // unblocking afterwards would fail the last check.
    spin.blockSignals(true);
    bound.number.SetDouble(4.0);
    EXPECT_EQ(spin.value(), 4);
    EXPECT_TRUE(spin.signalsBlocked());
}

TEST(WidgetLinkTest, DestroyedWidgetSilencesItsLink)
{
    Bound bound;
    auto spin = std::make_unique<QSpinBox>();
    QLineEdit other;
    Bind(bound.links, bound.number, spin.get(), QtLinkOptions());
    // Taken before the second Bind, after which Last() names the other link. The list holds
    // pointers, so its growth does not move the link and the reference stays valid.
    QtDataLink& link = bound.Last();
    Bind(bound.links, bound.number, &other, QtLinkOptions());

    // The widget goes while its link is still in the list, as happens when a dialog is closed
    // before its links are dropped.
    spin.reset();
    EXPECT_EQ(link.Widget(), nullptr);
    EXPECT_TRUE(link.Peers().empty());
    // Both directions are called directly: neither the incoming value nor the widget's signal may
    // reach the variable or the other edit, so 9 shows up nowhere.
    link.OnDouble(nullptr, 9.0);
    link.ValueChangedInt(9);
    EXPECT_EQ(bound.number.GetDouble(), 0.0);
    EXPECT_EQ(other.text(), "");

    // The dead link must not get in the way of the others bound to the same variable.
    bound.number.SetDouble(2.0);
    EXPECT_EQ(other.text(), "2");
}

TEST(WidgetLinkTest, BindingToAContainerReachesNobody)
{
    Bound bound;
    const Variable list = bound.document->AddArray(bound.document->Root(), "list");
    QSpinBox spin;
    Bind(bound.links, list, &spin, QtLinkOptions());
    // A link is still added for an array, but it has no peers to exchange values with.
    ASSERT_EQ(bound.links.size(), 1u);
    EXPECT_TRUE(bound.Last().Peers().empty());
    spin.setValue(4); // goes nowhere, breaks nothing
    EXPECT_EQ(list.Count(), 0);
}

TEST(WidgetLinkTest, DroppingTheLinksUnbinds)
{
    Bound bound;
    QSpinBox spin;
    Bind(bound.links, bound.number, &spin, QtLinkOptions());
    // Clearing the list destroys the links, which ends both directions: the 6 stays in the spin
    // box and the 1 in the variable.
    bound.links.clear();
    spin.setValue(6);
    EXPECT_EQ(bound.number.GetDouble(), 0.0);
    bound.number.SetDouble(1.0);
    EXPECT_EQ(spin.value(), 6);
}
