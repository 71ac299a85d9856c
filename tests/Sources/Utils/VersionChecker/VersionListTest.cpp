#include "Sources/Utils/VersionChecker/UpdateFiles.h"
#include "Sources/Utils/VersionChecker/VersionList.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

QString WriteList(const velmoratest::TempDir& dir, const QByteArray& text)
{
    const QString path = QString::fromStdString(dir.File("versions.csv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
    return path;
}

QStringList Versions(const std::vector<VersionEntry>& entries)
{
    QStringList versions;
    for (const VersionEntry& entry : entries)
        versions << entry.version;
    return versions;
}

TEST(VersionList, LinesAreTrimmedAndBlankLinesSkipped)
{
    velmoratest::TempDir dir;
    std::vector<VersionEntry> entries;
    ASSERT_TRUE(VersionList::Parse(
        WriteList(dir, "\n  1.3.0;305419896;https://updates.example/a.exe;extra  \r\n\n\t1.2.5;1;https://u/b;\n"),
        entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].version, QStringLiteral("1.3.0"));
    EXPECT_EQ(entries[0].checksum, QStringLiteral("305419896"));
    EXPECT_EQ(entries[0].url, QStringLiteral("https://updates.example/a.exe"));
    EXPECT_EQ(entries[1].url, QStringLiteral("https://u/b"));
}

TEST(VersionList, ShortLineEndsTheReadingAndKeepsWhatCameBefore)
{
    velmoratest::TempDir dir;
    std::vector<VersionEntry> entries{{"0.9", "1", "https://old"}};
    EXPECT_FALSE(VersionList::Parse(WriteList(dir, "2.0.0;1;https://a;\n2.1.0;1;https://b\n3.0.0;1;https://c;\n"),
                                    entries));
    EXPECT_EQ(Versions(entries), QStringList({"0.9", "2.0.0"}));
}

TEST(VersionList, MissingFileFails)
{
    std::vector<VersionEntry> entries;
    EXPECT_FALSE(VersionList::Parse(QStringLiteral("/nonexistent/versions.csv"), entries));
    EXPECT_TRUE(entries.empty());
}

TEST(VersionList, NewestStrictlyNewerEntryIsSelected)
{
    struct Case
    {
        QStringList versions;
        int selectedBefore;
        int expected;
    };
    const Case cases[] = {
        {{"1.2.0", "1.1.9", "0.5"}, -1, -1},            // only the running version or older
        {{"1.2.0", "1.2.1", "1.10.0", "1.9"}, -1, 2},   // numeric, not text, order
        {{"1.3.0", "1.3", "1.3.0"}, -1, 0},             // of equal versions the first wins
        {{"1.2.0.1"}, -1, 0},                           // a further component is newer
        {{"garbage", ""}, 4, 4},                        // nothing newer: an earlier choice stays
    };
    for (const Case& c : cases) {
        std::vector<VersionEntry> entries;
        for (const QString& version : c.versions)
            entries.push_back({version, "0", "https://u"});
        int selected = c.selectedBefore;
        VersionList::SelectNewest(entries, QStringLiteral("1.2.0"), selected);
        EXPECT_EQ(selected, c.expected) << c.versions.join(',').toStdString();
    }
}

TEST(VersionList, ChecksumIsReadAsUnsigned32Bit)
{
    EXPECT_EQ(VersionList::Checksum({"1", "3421780262", "u"}), 3421780262u);
    EXPECT_EQ(VersionList::Checksum({"1", "0", "u"}), 0u);
    EXPECT_EQ(VersionList::Checksum({"1", "cbf43926", "u"}), 0u);
    EXPECT_EQ(VersionList::Checksum({"1", "-1", "u"}), 0u);
    EXPECT_EQ(VersionList::Checksum({"1", "4294967296", "u"}), 0u);
}

TEST(VersionList, InstallerAddressesAreHttpNeverWeakerThanTheList)
{
    struct Case
    {
        const char* installer;
        const char* list;
        bool accepted;
    };
    const Case cases[] = {
        {"https://cdn.example/setup.exe", "https://updates.example/v.csv", true},
        {"http://cdn.example/setup.exe", "https://updates.example/v.csv", false},
        {"http://127.0.0.1:8080/setup.exe", "http://127.0.0.1:8080/v.csv", true},
        {"file:///etc/passwd", "http://127.0.0.1/v.csv", false},
        {"ftp://cdn.example/setup.exe", "http://127.0.0.1/v.csv", false},
        {"/setup.exe", "http://127.0.0.1/v.csv", false},
        {"", "http://127.0.0.1/v.csv", false},
        {"http://cdn.example/setup.exe", "http://127.0.0.1/v.csv", false},
        {"http://cdn.example/setup.exe", "http://cdn.example/v.csv", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionList::IsAcceptableInstallerUrl(QString::fromLatin1(c.installer), QString::fromLatin1(c.list)),
                  c.accepted)
            << c.installer;
}

TEST(VersionList, ListComesOverHttpsOrFromTheLoopback)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://updates.example/v.csv", true},
        {"http://updates.example/v.csv", false},
        {"HTTP://updates.example/v.csv", false},
        {"http://127.0.0.1:8080/v.csv", true},
        {"http://127.1.2.3/v.csv", true},
        {"http://[::1]:8080/v.csv", true},
        {"http://localhost/v.csv", true},
        {"http://127.0.0.1.example/v.csv", false},
        {"http://localhost.example/v.csv", false},
        {"ftp://updates.example/v.csv", false},
        {"https:///v.csv", false},
        {"not a url", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionList::IsAcceptableListUrl(QString::fromLatin1(c.first)), c.second) << c.first;
}

TEST(UpdateFiles, RandomLettersUseTheWholeAlphabet)
{
    QSet<QChar> seen;
    for (int i = 0; i < 200; ++i) {
        const QString letters = RandomLetters(8);
        ASSERT_EQ(letters.size(), 8);
        for (const QChar c : letters) {
            ASSERT_TRUE(c >= QLatin1Char('a') && c <= QLatin1Char('z')) << letters.toStdString();
            seen.insert(c);
        }
    }
    EXPECT_EQ(seen.size(), 26);
    EXPECT_NE(RandomLetters(8), RandomLetters(8));
    EXPECT_GT(CurrentUnixSeconds(), 1600000000);
}

} // namespace
