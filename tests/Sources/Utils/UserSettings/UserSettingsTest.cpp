#include "Sources/Utils/UserSettings/UserSettings.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <thread>

#include <sys/stat.h>

namespace {

using velmoratest::TempDir;

const velmoratest::SandboxHome g_home;

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

unsigned FileMode(const QString& path)
{
    struct stat status;
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return unsigned(status.st_mode) & 0777u;
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A store and a user file of the test's own.
class UserSettingsTest : public ::testing::Test
{
protected:
    QString Path() const { return QString::fromStdString(m_dir.File("usersettings.xml")); }

    TempDir m_dir;
    SettingsStore m_store;
};

TEST_F(UserSettingsTest, TypedReadsConvertByQVariantRulesOrAnswerTheDefault)
{
    UserSettings settings(m_store, Path());
    ASSERT_TRUE(settings.SetValue(QStringLiteral("Abc"), QStringLiteral("abc")));
    ASSERT_TRUE(settings.SetValue(QStringLiteral("Twelve"), QStringLiteral("12")));
    ASSERT_TRUE(settings.SetValue(QStringLiteral("Flag"), true));
    ASSERT_TRUE(settings.SetValue(QStringLiteral("Ratio"), 2.5));
    ASSERT_TRUE(settings.SetValue(QStringLiteral("FalseText"), QStringLiteral("FALSE")));

    EXPECT_EQ(settings.GetInt(QStringLiteral("Abc"), 5), 5);
    EXPECT_EQ(settings.GetInt(QStringLiteral("Twelve"), 5), 12);
    EXPECT_EQ(settings.GetInt(QStringLiteral("Missing"), 5), 5);
    EXPECT_EQ(settings.GetString(QStringLiteral("Flag"), QString()), QStringLiteral("true"));
    EXPECT_EQ(settings.GetString(QStringLiteral("Ratio"), QString()), QStringLiteral("2.5"));
    EXPECT_EQ(settings.GetString(QStringLiteral("Missing"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    EXPECT_EQ(settings.GetFloat(QStringLiteral("Ratio"), 0.0f), 2.5f);
    EXPECT_EQ(settings.GetFloat(QStringLiteral("Abc"), 1.5f), 1.5f);
    EXPECT_TRUE(settings.GetBool(QStringLiteral("Abc"), false));
    EXPECT_FALSE(settings.GetBool(QStringLiteral("FalseText"), true));
    EXPECT_TRUE(settings.GetBool(QStringLiteral("Missing"), true));

    QVariant value(42);
    EXPECT_FALSE(settings.GetValue(QStringLiteral("Missing"), value));
    EXPECT_EQ(value, QVariant(42));
    EXPECT_TRUE(settings.GetValue(QStringLiteral("Ratio"), value));
    EXPECT_EQ(value.type(), QVariant::Double);
    EXPECT_EQ(value.toDouble(), 2.5);
}

TEST_F(UserSettingsTest, TheFileMirrorsTheSectionAfterEveryWrite)
{
    // A file left readable by others is replaced by an owner-only one.
    ASSERT_TRUE(WriteFileBytes(Path(), "<UserSettings/>\n"));
    ASSERT_EQ(chmod(QFile::encodeName(Path()).constData(), 0644), 0);
    UserSettings settings(m_store, Path());
    ASSERT_TRUE(settings.SetValue(QStringLiteral("VXMDir"), QStringLiteral("/data/vxm")));
    ASSERT_TRUE(settings.SetValue(QStringLiteral("FirstLaunch"), false));
    ASSERT_TRUE(settings.SetValue(QStringLiteral("VXMDir"), QStringLiteral("/data/vxm")));
    ASSERT_TRUE(settings.SetValue(QStringLiteral("ProxyPort"), 3128));
    EXPECT_EQ(FileBytes(Path()), QByteArray("<UserSettings>\n"
                                            "    <VXMDir string=\"/data/vxm\"/>\n"
                                            "    <FirstLaunch bool=\"false\"/>\n"
                                            "    <ProxyPort int=\"3128\"/>\n"
                                            "</UserSettings>\n"));
    EXPECT_EQ(FileMode(Path()), 0600u);

    // A key set with another type takes it.
    ASSERT_TRUE(settings.SetValue(QStringLiteral("ProxyPort"), QStringLiteral("8080")));
    EXPECT_TRUE(FileBytes(Path()).contains("<ProxyPort string=\"8080\"/>"));
}

TEST_F(UserSettingsTest, UnsupportedValuesAreNotStoredButTheFileIsStillWritten)
{
    UserSettings settings(m_store, Path());
    EXPECT_FALSE(settings.SetValue(QStringLiteral("Scale"), QVariant(1.5f)));
    EXPECT_FALSE(settings.SetValue(QStringLiteral("Raw"), QVariant(QByteArray("x"))));
    EXPECT_EQ(FileBytes(Path()), QByteArray("<UserSettings/>\n"));
    EXPECT_EQ(settings.GetFloat(QStringLiteral("Scale"), 7.0f), 7.0f);

    // A key that cannot be an element name would make the file unreadable.
    for (const char* key : {"", "two words", "a/b", "9lives"})
        EXPECT_FALSE(settings.SetValue(QString::fromLatin1(key), 1)) << key;
    EXPECT_EQ(m_store.FindNode(QStringLiteral("UserSettings")).ChildCount(), 0u);
    EXPECT_EQ(FileBytes(Path()), QByteArray("<UserSettings/>\n"));
}

TEST_F(UserSettingsTest, AFailedWriteIsReportedAndTheValueStaysInMemory)
{
    UserSettings settings(m_store, QString::fromStdString(m_dir.File("missing-folder/usersettings.xml")));
    EXPECT_FALSE(settings.SetValue(QStringLiteral("Locale"), QStringLiteral("ru")));
    EXPECT_EQ(settings.GetString(QStringLiteral("Locale"), QString()), QStringLiteral("ru"));
}

TEST_F(UserSettingsTest, AFileReadBeforeOrAfterCreationIsSeenFromTheFirstRead)
{
    ASSERT_TRUE(WriteFileBytes(Path(), "<UserSettings>\n    <Locale string=\"ru\"/>\n</UserSettings>\n"));
    ASSERT_TRUE(m_store.LoadXml(Path()));
    UserSettings settings(m_store, Path());
    EXPECT_EQ(settings.GetString(QStringLiteral("Locale"), QString()), QStringLiteral("ru"));

    SettingsStore later;
    UserSettings early(later, Path());
    ASSERT_TRUE(later.LoadXml(Path()));
    EXPECT_EQ(early.GetString(QStringLiteral("Locale"), QString()), QStringLiteral("ru"));

    // Clearing the store does not leave the object with a dead section.
    later.Clear();
    EXPECT_EQ(early.GetString(QStringLiteral("Locale"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_TRUE(early.SetValue(QStringLiteral("Locale"), QStringLiteral("en")));
    EXPECT_EQ(early.GetString(QStringLiteral("Locale"), QString()), QStringLiteral("en"));
}

TEST_F(UserSettingsTest, TwoThreadsWritingDifferentKeysBothLandInTheFile)
{
    UserSettings settings(m_store, Path());
    const int kWrites = 40;
    auto writer = [&settings](const QString& prefix) {
        for (int i = 0; i < kWrites; ++i)
            settings.SetValue(prefix + QString::number(i), i);
    };
    std::thread first(writer, QStringLiteral("First"));
    std::thread second(writer, QStringLiteral("Second"));
    first.join();
    second.join();

    SettingsStore read;
    ASSERT_TRUE(read.LoadXml(Path()));
    const SettingsNode& section = read.FindNode(QStringLiteral("UserSettings"));
    EXPECT_EQ(section.ChildCount(), quint64(2 * kWrites));
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(section.Child(QStringLiteral("First") + QString::number(i)).GetInt(), i);
        EXPECT_EQ(section.Child(QStringLiteral("Second") + QString::number(i)).GetInt(), i);
    }
}

TEST(UserSettingsInstance, UsesTheProcessStoreAndTheDataFolderFile)
{
    ASSERT_TRUE(QDir().mkpath(FixedDataPaths::DataRoot()));
    UserSettings* settings = UserSettings::Instance();
    EXPECT_EQ(settings, UserSettings::Instance());
    EXPECT_EQ(settings->FilePath(), g_home.DataHome() + QStringLiteral("/Velmora/usersettings.xml"));
    ASSERT_TRUE(settings->SetValue(QStringLiteral("Locale"), QStringLiteral("ru")));
    EXPECT_EQ(SettingsStore::Instance()->FindNode(QStringLiteral("UserSettings/Locale")).GetString(),
              QStringLiteral("ru"));
    EXPECT_TRUE(FileBytes(settings->FilePath()).contains("<Locale string=\"ru\"/>"));
}

} // namespace
