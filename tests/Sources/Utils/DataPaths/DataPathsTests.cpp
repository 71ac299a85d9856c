/*
 * Checks the fixed paths, the path join and the data root against a sandboxed home folder. One
 * table drives the fixed paths: each row names a root and the remainder below it, and the expected
 * path is put together by helpers in this file instead of the join under test. The later tests
 * change application names and an environment variable, which belong to the whole process, so each
 * change is undone before the next test.
 */
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Built during static initialisation, before main runs the tests, so the lookups in the test
// bodies already see the sandbox. Root reads the expected locations from this same object.
const velmoratest::SandboxHome g_home;

// Leaves out the separator when there is no remainder, so a row with an empty rest expects the
// root itself.
QString Join(const QString& first, const QString& second)
{
    return second.isEmpty() ? first : first + QLatin1Char('/') + second;
}

struct PathCase
{
    const char* label;
    // A plain function pointer, so a row can hold only a lambda without captures. The lookup runs
    // in the test body and not while the table is being built, which keeps it independent of
    // initialisation order.
    QString (*path)();
    const char* underRoot; // "data", "documents", "temp", "cache" or "program"
    const char* rest;
};

// GoogleTest finds this overload through the type's namespace, so it must stay beside PathCase.
// Failures then show the label instead of raw bytes.
void PrintTo(const PathCase& c, std::ostream* out)
{
    *out << c.label;
}

// Maps a root name from the table to its folder. Any name other than the four compared here gives
// the program folder, so a misspelt root shows up as an unexpected program path. That folder is
// taken in canonical form, with symbolic links resolved, and would be empty if it did not exist.
QString Root(const char* name)
{
    const QString root = QString::fromLatin1(name);
    if (root == QLatin1String("data"))
        return g_home.DataHome() + QStringLiteral("/Velmora");
    if (root == QLatin1String("documents"))
        return g_home.Home() + QStringLiteral("/Documents/Velmora");
    if (root == QLatin1String("temp"))
        return g_home.TempHome() + QStringLiteral("/Velmora");
    if (root == QLatin1String("cache"))
        return g_home.CacheHome() + QStringLiteral("/Velmora");
    // The folder this test program was built into.
    return QFileInfo(QStringLiteral(TEST_PROGRAM_DIR)).canonicalFilePath();
}

class FixedPaths : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(FixedPaths, LieUnderTheirRoot)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(c.path(), Join(Root(c.underRoot), QString::fromUtf8(c.rest)));
}

// Rows that pass an argument also check that it is appended: ScreenShots with s.png must give
// ScreenShots/s.png under the documents root. A new fixed path needs only a row here with its root
// and remainder.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedPaths,
    ::testing::Values(
        PathCase{"DataRoot", [] { return DataPaths::DataRoot(); }, "data", ""},
        PathCase{"DocumentsRoot", [] { return DataPaths::DocumentsRoot(); }, "documents", ""},
        PathCase{"DocumentsRoot sub", [] { return DataPaths::DocumentsRoot(QStringLiteral("a/b")); }, "documents", "a/b"},
        PathCase{"TempRoot", [] { return DataPaths::TempRoot(QStringLiteral("x")); }, "temp", "x"},
        PathCase{"CacheRoot", [] { return DataPaths::CacheRoot(); }, "cache", ""},
        PathCase{"AppDir", [] { return DataPaths::AppDir(); }, "program", ""},
        PathCase{"LogFile", [] { return DataPaths::LogFile(); }, "data", "revidovuz_log.txt"},
        PathCase{"UserSettingsFile", [] { return DataPaths::UserSettingsFile(); }, "data", "usersettings.xml"},
        PathCase{"AccountsFile", [] { return DataPaths::AccountsFile(); }, "data", "accounts.xml"},
        PathCase{"AccountsDir", [] { return DataPaths::AccountsDir(); }, "data", "accounts"},
        PathCase{"ModelsFile", [] { return DataPaths::ModelsFile(); }, "data", "models.xml"},
        PathCase{"ExportSettingsFile", [] { return DataPaths::ExportSettingsFile(); }, "data",
                 "usersettings/exportsettings.json"},
        PathCase{"ScreenShots", [] { return DataPaths::ScreenShots(QStringLiteral("s.png")); }, "documents",
                 "ScreenShots/s.png"},
        PathCase{"Video", [] { return DataPaths::Video(); }, "documents", "Video"},
        PathCase{"ViveModels", [] { return DataPaths::ViveModels(); }, "documents", "ViveModels"},
        PathCase{"Resources", [] { return DataPaths::Resources(); }, "program", "Resources"},
        PathCase{"Background", [] { return DataPaths::Background(QStringLiteral("b.jpg")); }, "program",
                 "Resources/Background/b.jpg"},
        PathCase{"Meshes", [] { return DataPaths::Meshes(); }, "program", "Resources/Meshes"},
        PathCase{"Shaders", [] { return DataPaths::Shaders(QStringLiteral("v.glsl")); }, "program",
                 "Resources/Shaders/v.glsl"},
        PathCase{"Textures", [] { return DataPaths::Textures(); }, "program", "Resources/Textures"},
        PathCase{"UserGuide", [] { return DataPaths::UserGuide(); }, "program",
                 "Resources/Guides/OrbiquantRevidovuz_USER_GUIDE_v5.pdf"},
        PathCase{"Acknowledgements", [] { return DataPaths::Acknowledgements(); }, "program",
                 "Resources/Guides/Open Source Acknowledgements.pdf"},
        PathCase{"PrintBoard", [] { return DataPaths::PrintBoard(QStringLiteral("a4.pdf")); }, "program",
                 "print board/a4.pdf"}));

struct JoinCase
{
    const char* first;
    const char* second;
    const char* joined;
};

void PrintTo(const JoinCase& c, std::ostream* out)
{
    *out << '[' << c.first << '|' << c.second << ']';
}

class DataPathsJoin : public ::testing::TestWithParam<JoinCase>
{
};

TEST_P(DataPathsJoin, AddsOneSeparatorOnlyBetweenTwoNonEmptyParts)
{
    const JoinCase& c = GetParam();
    EXPECT_EQ(DataPaths::Join(QString::fromUtf8(c.first), QString::fromUtf8(c.second)), QString::fromUtf8(c.joined));
}

// Join looks only at whether a part is empty, not at separators already present. Thus a/ and b
// give a//b, while an empty part leaves the other unchanged. Callers that want a single slash must
// pass parts without one.
INSTANTIATE_TEST_SUITE_P(Cases, DataPathsJoin,
                         ::testing::Values(JoinCase{"", "a", "a"}, JoinCase{"a", "", "a"}, JoinCase{"", "", ""},
                                           JoinCase{"a/", "b", "a//b"}, JoinCase{"a", "/b", "a//b"},
                                           JoinCase{"/data", "Velmora", "/data/Velmora"}));

// Restores the process-wide names a test changes.
class ApplicationNames
{
public:
    ApplicationNames()
        : m_organisation(QCoreApplication::organizationName())
        , m_application(QCoreApplication::applicationName())
    {
    }
    // Runs on every way out of the test, including the early return of a failed ASSERT, so later
    // tests see the original names.
    ~ApplicationNames()
    {
        QCoreApplication::setOrganizationName(m_organisation);
        QCoreApplication::setApplicationName(m_application);
    }

private:
    QString m_organisation;
    QString m_application;
};

// Qt derives its standard application data location from the organisation and application names.
// The data root must not follow them, so the expected path stays the same with both names empty,
// with two different application names, and with an organisation added.
TEST(DataPathsDataRoot, IsTheSameFolderWhateverTheApplicationIsCalled)
{
    // Has to come before the first name change, because the constructor is what records the names
    // to restore.
    ApplicationNames restore;
    const QString expected = g_home.DataHome() + QStringLiteral("/Velmora");

    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QString());
    EXPECT_EQ(DataPaths::DataRoot(), expected);

    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    EXPECT_EQ(DataPaths::DataRoot(), expected);

    QCoreApplication::setApplicationName(QStringLiteral("test_Utils_DataPaths"));
    EXPECT_EQ(DataPaths::DataRoot(), expected);

    QCoreApplication::setOrganizationName(QStringLiteral("Revidovuz"));
    EXPECT_EQ(DataPaths::DataRoot(), expected);
}

TEST(DataPathsDataRoot, KeepsTheCaseOfTheLocationAndTakesSubPaths)
{
    ApplicationNames restore;
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    // Nothing restores this variable automatically. The checks up to the last line are EXPECT,
    // which carry on after a failure; an ASSERT could return early and leave later tests with a
    // changed data folder.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const QString mixedCase = g_home.Home() + QStringLiteral("/Mixed Case/Share");
    qputenv("XDG_DATA_HOME", mixedCase.toUtf8());

    // The new location must be picked up at the next call, so the data root cannot be remembered
    // from an earlier lookup. The log file follows because it lies under the data root.
    EXPECT_EQ(DataPaths::DataRoot(), mixedCase + QStringLiteral("/Velmora"));
    EXPECT_EQ(DataPaths::DataRoot(QStringLiteral("Cache")), mixedCase + QStringLiteral("/Velmora/Cache"));
    EXPECT_EQ(DataPaths::LogFile(), mixedCase + QStringLiteral("/Velmora/revidovuz_log.txt"));

    // Without XDG_DATA_HOME the location lies in the home folder.
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataPaths::DataRoot(), g_home.Home() + QStringLiteral("/.local/share/Velmora"));
    qputenv("XDG_DATA_HOME", saved);
}

} // namespace
