// The settings store commands on the process-wide store, with their fixed
// files in the developer folder.
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "tests/screens/developer/support/ConsoleFixture.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/ShellCommand.h"

using namespace developertest;
using screentest::ScriptedBoxes;

namespace {

// AnotherInherittedSection names BaseSection as its base, overrides V2 with 8 and leaves out V1,
// which therefore has to come from the base as 0.125. The two values of V2 also tell the tests
// which section was read.
const char* const kInheritingSettings = R"(<VexaSettings>
    <BaseSection>
        <V1 double="0.125"/>
        <V2 int="7"/>
    </BaseSection>
    <AnotherSettings>
        <AnotherInherittedSection base="VexaSettings/BaseSection">
            <V2 int="8"/>
        </AnotherInherittedSection>
    </AnotherSettings>
    <General>
        <DefaultLanguage string="en"/>
    </General>
</VexaSettings>
)";

// The single quotes keep a path with spaces together as one argument of the shell command.
std::string Quoted(const QString& path) { return "'" + path.toStdString() + "'"; }

} // namespace

TEST_F(ConsoleTest, SettingsTestsBinaryFormsAreEqual)
{
    // The command takes this file as input, so the test has to put it in place first.
    ASSERT_TRUE(Write(Dev(QStringLiteral("vexaout2.xml")), kInheritingSettings));
    Type(QStringLiteral("settingstest"));
    // The sizes are checked before the comparison because two empty files would also be equal.
    for (const char* name : {"vexabinout1.bin", "vexabinout2.bin", "vexaout3.xml"})
        EXPECT_GT(QFileInfo(Dev(QString::fromLatin1(name))).size(), 0) << name;
    velmora_test::RunCommand("cmp " + Quoted(Dev(QStringLiteral("vexabinout1.bin"))) + " "
                             + Quoted(Dev(QStringLiteral("vexabinout2.bin"))));
    // The store holds what the last XML brought.
    EXPECT_EQ(SettingsStore::Instance()->FindNode(QStringLiteral("VexaSettings/BaseSection/V2")).GetInt(), 7);
}

TEST_F(ConsoleTest, ValueTestShowsTheInheritedValue)
{
    ASSERT_TRUE(Write(Dev(QStringLiteral("vexasettings.xml")), kInheritingSettings));
    // The boxes have to be installed before the command runs, so that the box it opens is recorded
    // with its text.
    auto boxes = ScriptedBoxes::Install();
    Type(QStringLiteral("valuetest"));
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], QStringLiteral("0.125"));
}

TEST_F(ConsoleTest, GenBinaryCompilesTheFourSectionsIntoTheDefaultsFile)
{
    // The store is shared by the whole process. Sections left by other tests would otherwise be in
    // it when the command compiles, and the count of four below would depend on the order of the
    // tests.
    SettingsStore::Instance()->Clear();
    const QString folder = Dev(QStringLiteral("Orbiquant/Revidovuz/GUI/ui/globalsettings"));
    // Without its folder nothing is written anywhere.
    Type(QStringLiteral("genbinary"));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(QDir(vdeveloper::DeveloperFolder()).entryList(QDir::Files).size(), 0);

    // The command does not create this folder, as the first run has just shown.
    ASSERT_TRUE(QDir().mkpath(folder));
    const char* const sections[][2] = {
        {"vexasettings.xml", "<VexaSettings><General><DefaultLanguage string=\"ru\"/></General></VexaSettings>"},
        {"vexaintelsettings.xml", "<VexaIntelSettings><CurrentModel string=\"R200\"/></VexaIntelSettings>"},
        {"vexanetwork.xml", "<VexaNetwork><Port int=\"5000\"/></VexaNetwork>"},
        {"vexapresets.xml", "<VexaPresets><Toy><CutTableDelta float=\"0.5\"/></Toy></VexaPresets>"},
    };
    for (const auto& section : sections)
        ASSERT_TRUE(Write(folder + QLatin1Char('/') + QLatin1String(section[0]), section[1]));
    Type(QStringLiteral("genbinary"));
    // A separate store is loaded from the file, so the values checked below must have gone through
    // the binary form and can't come from the process-wide store.
    SettingsStore compiled;
    ASSERT_TRUE(compiled.LoadBinary(folder + QStringLiteral("/globalsettings.bin")));
    EXPECT_EQ(compiled.SectionCount(), 4u);
    EXPECT_EQ(compiled.FindNode(QStringLiteral("VexaNetwork/Port")).GetInt(), 5000);
    // 0.5 has an exact binary form, so comparing floats for equality holds here.
    EXPECT_EQ(compiled.FindNode(QStringLiteral("VexaPresets/Toy/CutTableDelta")).GetFloat(), 0.5f);
}

TEST_F(ConsoleTest, TestSetVarShowsThePresetValueLoadBinaryReloads)
{
    RegisterBuiltInDefaults();
    // Emptied after the defaults are registered, so the value read below has to be brought in by
    // the loadbinary command.
    SettingsStore::Instance()->Clear();
    auto boxes = ScriptedBoxes::Install();
    Type(QStringLiteral("loadbinary"));
    ASSERT_EQ(boxes->Texts().size(), 1u);
    const float builtIn = SettingsStore::Instance()
                              ->FindNode(QStringLiteral("VexaPresets/Turntable/Toy/R200"))
                              .Child(QStringLiteral("CutTableDelta"))
                              .GetFloat();
    EXPECT_NE(builtIn, 0.0f) << "the built-in defaults were loaded";
    // The expected text is formatted from the value in the store, so the test doesn't depend on
    // which number the default holds.
    EXPECT_EQ(boxes->Texts()[0], QStringLiteral("%1").arg(double(builtIn), 0, 'g', -1));
    Type(QStringLiteral("testsetvar"));
    ASSERT_EQ(boxes->Texts().size(), 2u);
    // testsetvar must show the same value again, in a second box.
    EXPECT_EQ(boxes->Texts()[1], boxes->Texts()[0]);
}

TEST_F(ConsoleTest, ChangeSproutStepSetsTheStepInMemoryOnly)
{
    // 11 is neither the answer 7 nor the default 3, so both results below must have been set by
    // the command.
    Settings::AutomaticTable().Step = 11;
    prompts->numbers.push_back(7);
    Type(QStringLiteral("changesproutstep"));
    EXPECT_EQ(Settings::AutomaticTable().Step, 7);
    EXPECT_EQ(prompts->asked.back().kind, QStringLiteral("int"));
    EXPECT_EQ(prompts->asked.back().title, QStringLiteral("Step"));
    // Cancelled: the default.
    Type(QStringLiteral("changesproutstep"));
    // A cancel does not keep the 7 from the first run but sets the step to 3.
    EXPECT_EQ(Settings::AutomaticTable().Step, 3);
}
