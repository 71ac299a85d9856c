// The console's prompt is the one way in: the typed text is matched as typed
// against the word table, and each word reaches its family.
#include "screens/developer/DeveloperCommandTable.h"
#include "tests/screens/developer/support/ConsoleFixture.h"

#include <QImage>

#include <set>
#include <utility>

using namespace developertest;

namespace {

using Reached = std::vector<std::pair<DeveloperFamily, QString>>;

// Every family but the console's own as an outside runner that records the
// words it receives; plus one main-window word.
class DispatcherTest : public ConsoleTest
{
protected:
    VexaDeveloper::OutsideCommands Outside() override
    {
        VexaDeveloper::OutsideCommands outside;
        // family is captured by value because the runner is called long after the loop has ended;
        // this leads to the fixture and its reached list, which are captured through the pointer.
        for (DeveloperFamily family : {DeveloperFamily::Image, DeveloperFamily::Video, DeveloperFamily::MeshRemeshing,
                                       DeveloperFamily::DepthCalibration, DeveloperFamily::FusionScreenSession,
                                       DeveloperFamily::NetworkSocial})
            outside.families[family] = [this, family](const QString& word, DeveloperPrompts&, QWidget*) {
                reached.emplace_back(family, word);
                return true;
            };
        // An extra word is not part of the command table and has its own list, so it cannot
        // disturb the comparison of reached with the table.
        outside.extraWords.emplace_back(QStringLiteral("imagesize"), [this](const QString& word, DeveloperPrompts&, QWidget*) {
            extras.push_back(word);
            return true;
        });
        return outside;
    }
    Reached reached;
    QStringList extras;
};

// The words the console runs itself, without an outside runner.
bool IsBuiltIn(const DeveloperCommandWord& word)
{
    // Words that return true here are left out of the expected list. Of the families given a
    // runner in Outside, Video alone is not named in these two conditions, so its words are the
    // ones that must arrive there, apart from the three below. A family that changes sides has to
    // be changed here as well.
    if (word.family == DeveloperFamily::FileHashThread || word.family == DeveloperFamily::SettingsStore
        || word.family == DeveloperFamily::MeshRemeshing || word.family == DeveloperFamily::FusionScreenSession
        || word.family == DeveloperFamily::NetworkSocial)
        return true;
    if (word.family == DeveloperFamily::Image || word.family == DeveloperFamily::DepthCalibration)
        return true;
    const QString text = QLatin1String(word.word);
    for (const char* own : {"play", "pause", "stop"})
        if (text == QLatin1String(own))
            return true;
    return false;
}

} // namespace

TEST(DeveloperCommandTable, FiftyEightDistinctWordsEachMatchingItself)
{
    size_t count = 0;
    const DeveloperCommandWord* words = DeveloperCommandWords(&count);
    ASSERT_EQ(count, 58u);
    std::set<QString> seen;
    for (size_t i = 0; i < count; ++i) {
        const QString word = QString::fromLatin1(words[i].word);
        EXPECT_TRUE(seen.insert(word).second) << words[i].word;
        // Compares addresses: the match must be this very table entry. An earlier entry that also
        // accepted the word would fail here even with equal text.
        EXPECT_EQ(MatchDeveloperCommand(word), &words[i]) << words[i].word;
        // Only the two lower-case-compared words take any case.
        EXPECT_EQ(words[i].anyCase, word == QLatin1String("testwriter") || word == QLatin1String("fbtest"));
    }
}

TEST(DeveloperCommandTable, TextIsMatchedAsTyped)
{
    struct Case
    {
        const char* typed;
        const char* word; // null: nothing runs
    };
    // Blanks are not trimmed and arguments are not split off, so "test " and "HashTest abc" match
    // nothing. "testcv" fails on its case alone, as "testCV" is found.
    for (const Case c : {Case{"TESTWRITER", "testwriter"}, Case{"TestWriter", "testwriter"}, Case{"FBTest", "fbtest"},
                         Case{"testCV", "testCV"}, Case{"testcv", nullptr}, Case{"TESTCV", nullptr},
                         Case{" test", nullptr}, Case{"test ", nullptr}, Case{"test", "test"},
                         Case{"HashTest abc", nullptr}, Case{"hashtest", nullptr}, Case{"", nullptr},
                         Case{"switch", nullptr}}) {
        const DeveloperCommandWord* found = MatchDeveloperCommand(QString::fromUtf8(c.typed));
        if (c.word) {
            ASSERT_TRUE(found) << c.typed;
            EXPECT_STREQ(found->word, c.word);
        } else {
            // The message is built only when the check fails, and then found is not null, so
            // reading its word is fine.
            EXPECT_EQ(found, nullptr) << c.typed << " ran " << found->word;
        }
    }
}

TEST_F(DispatcherTest, EveryOutsideWordReachesItsFamilyOnceUnderItsOwnName)
{
    size_t count = 0;
    const DeveloperCommandWord* words = DeveloperCommandWords(&count);
    Reached expected;
    for (size_t i = 0; i < count; ++i) {
        if (IsBuiltIn(words[i]))
            continue;
        // The lower-case-compared word arrives under its table name.
        const QString word = QString::fromLatin1(words[i].word);
        // Typed in capitals but expected under its table name, which shows that the runner gets
        // the name from the table and not the typed text.
        Type(words[i].anyCase ? word.toUpper() : word);
        expected.emplace_back(words[i].family, word);
    }
    // Both lists are in table order, so a word that is lost, doubled or sent to another family
    // breaks the equality.
    EXPECT_EQ(reached, expected);
    EXPECT_EQ(prompts->asked.size(), expected.size()) << "the prompt only: outside runners were given the script";
    EXPECT_EQ(prompts->asked.front().title, QStringLiteral("Enter command"));
    EXPECT_EQ(prompts->asked.front().label, QStringLiteral("Command"));
}

TEST_F(DispatcherTest, UnknownTextAndACancelledPromptRunNothingAndSayNothing)
{
    for (const char* typed : {"testcv", " test", "TESTCV", "", "switch 3", "Imagesize", "unknown"})
        Type(QString::fromLatin1(typed));
    // An empty optional plays the cancelled prompt, which differs from the empty text typed in the
    // loop above.
    prompts->texts.push_back(std::nullopt);
    console->RunCommand();
    EXPECT_TRUE(reached.empty());
    EXPECT_TRUE(extras.isEmpty());
    EXPECT_TRUE(Lines().isEmpty()) << Lines().join('\n').toStdString();

    // The exact spelling does run, so the empty extras above came from the capital in "Imagesize"
    // and not from an unregistered word.
    Type(QStringLiteral("imagesize"));
    EXPECT_EQ(extras, QStringList{QStringLiteral("imagesize")});
}

// Uses the plain fixture, without the recording runners of DispatcherTest, so this word finds no
// runner for its family.
TEST_F(ConsoleTest, AWordOfAFamilyNotBuiltHereSaysSo)
{
    Type(QStringLiteral("testfastdecoder"));
    EXPECT_TRUE(Lines().contains(QStringLiteral("VexaDeveloper | testfastdecoder: not available in this build")));
}

TEST_F(ConsoleTest, TestCVAsksForTheFolderAfterACancelledImageAndWritesNothing)
{
    const QString out = Dev(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    // The empty path stands for the cancelled image dialog; the second answer is for the folder,
    // which is asked for all the same.
    prompts->paths = {QString(), out};
    Type(QStringLiteral("testCV"));
    ASSERT_EQ(prompts->asked.size(), 3u);
    EXPECT_EQ(prompts->asked[1].kind, QStringLiteral("open"));
    EXPECT_EQ(prompts->asked[2].kind, QStringLiteral("folder"));
    EXPECT_EQ(prompts->asked[2].title, QStringLiteral("Choose output directory"));
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
}

TEST_F(ConsoleTest, TestCVWritesSixFiveTimesLargerBitmaps)
{
    QImage image(10, 7, QImage::Format_RGB888);
    image.fill(Qt::darkCyan);
    const QString source = Dev(QStringLiteral("small.png"));
    ASSERT_TRUE(image.save(source));
    const QString out = Dev(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    prompts->paths = {source, out};
    Type(QStringLiteral("testCV"));
    const QStringList names = {"out_default.bmp", "out_nearest.bmp", "out_linear.bmp",
                               "out_area.bmp",    "out_cubic.bmp",   "out_lanczos4.bmp"};
    // 10 x 7 times five is 50 x 35. A file that is missing or unreadable loads as a null image of
    // size 0 x 0, so this checks existence too, and the unequal sides would reveal swapped width
    // and height.
    for (const QString& name : names)
        EXPECT_EQ(QImage(out + QLatin1Char('/') + name).size(), QSize(50, 35)) << name.toStdString();
}
