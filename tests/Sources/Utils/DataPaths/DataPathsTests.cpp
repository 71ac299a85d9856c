#include "Sources/Utils/DataPaths/DataPaths.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <ostream>

namespace {

const velmoratest::SandboxHome g_home;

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
    ~ApplicationNames()
    {
        QCoreApplication::setOrganizationName(m_organisation);
        QCoreApplication::setApplicationName(m_application);
    }

private:
    QString m_organisation;
    QString m_application;
};

TEST(DataPathsDataRoot, IsTheSameFolderWhateverTheApplicationIsCalled)
{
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
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const QString mixedCase = g_home.Home() + QStringLiteral("/Mixed Case/Share");
    qputenv("XDG_DATA_HOME", mixedCase.toUtf8());

    EXPECT_EQ(DataPaths::DataRoot(), mixedCase + QStringLiteral("/Velmora"));
    EXPECT_EQ(DataPaths::DataRoot(QStringLiteral("Cache")), mixedCase + QStringLiteral("/Velmora/Cache"));
    EXPECT_EQ(DataPaths::LogFile(), mixedCase + QStringLiteral("/Velmora/revidovuz_log.txt"));

    // Without XDG_DATA_HOME the location lies in the home folder.
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataPaths::DataRoot(), g_home.Home() + QStringLiteral("/.local/share/Velmora"));
    qputenv("XDG_DATA_HOME", saved);
}

} // namespace
