/*
 * Tests the path lookups that consult a user setting first and fall back to a default folder when
 * it is empty. The settings object is shared by the whole process, so the fixture clears the six
 * settings before and after each test; a leftover value would redirect the next one. Expected
 * paths are built from the home folder, the data root and the cache variable. The sandbox home
 * must be in place before any test runs, since folders are created and removed under it.
 */
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

// The folders the user can move, with and without their user settings. The
// settings live in the data folder like the program's, inside the sandbox
// home that DataPathsTests.cpp sets up.

namespace {

// Folder name expected for the one account address used below. The account folder, its tokens file
// and its keys file must all agree on it.
const QString kAccountDigits = QStringLiteral("B4C9A289323B21A01C3E940F150EB9B8C542587F1ABFD8F0E1CC1FFC5E475514");

class ConfiguredPaths : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings file lives in the data folder, so the folder has to exist before the first
        // value is written.
        ASSERT_TRUE(QDir().mkpath(DataPaths::DataRoot()));
        ClearSettings();
    }
    void TearDown() override { ClearSettings(); }

    // A failed ASSERT returns only from this helper; the test is marked as failed but the caller
    // carries on.
    static void Set(const char* key, const QString& value)
    {
        ASSERT_TRUE(UserSettings::Instance()->SetValue(QString::fromLatin1(key), value));
    }

    // An empty string counts as not set and brings the default back. A further setting that
    // redirects a path has to be added to this list, or its value would carry over into later
    // tests.
    static void ClearSettings()
    {
        for (const char* key : {"VXMDir", "ImgProcCacheDir", "ImgProcProfileFilePath", "ClientTokensPath",
                                "RemoveBGAPIKeysPath", "RemoveBgPath"})
            Set(key, QString());
    }

    static QString Documents() { return QDir::homePath() + QStringLiteral("/Documents/Velmora"); }
    static QString Data() { return DataPaths::DataRoot(); }
    // Relies on XDG_CACHE_HOME being set, because there is no fallback to the home folder here.
    static QString Cache() { return QString::fromUtf8(qgetenv("XDG_CACHE_HOME")) + QStringLiteral("/Velmora/Cache"); }
};

TEST_F(ConfiguredPaths, DefaultsLieUnderTheRootsAndTheTwoMainFoldersAreCreated)
{
    // Stops the test before the recursive removals below if the data root lies outside the home
    // folder.
    ASSERT_TRUE(Data().startsWith(QDir::homePath()));
    QDir(Documents()).removeRecursively();
    QDir(Cache()).removeRecursively();

    // The folder was removed just above, so finding it afterwards shows that the lookup itself
    // created it. The same holds for the cache folder.
    EXPECT_EQ(DataPaths::VXMDir(), Documents());
    EXPECT_TRUE(QFileInfo(Documents()).isDir());
    EXPECT_EQ(DataPaths::CacheDir(), Cache());
    EXPECT_TRUE(QFileInfo(Cache()).isDir());

    // Each pair holds the path returned and the path expected. All the lookups run while the list
    // is being built, so the checks after the loop that Scans and View3D do not exist also show
    // that none of these calls created them.
    const std::initializer_list<std::pair<QString, QString>> expected = {
        {DataPaths::ImgProcProfileFile(), Data() + QStringLiteral("/profile.json")},
        {DataPaths::ClientTokensFile(), Data() + QStringLiteral("/tokens.json")},
        {DataPaths::RemoveBgKeysFile(), Data() + QStringLiteral("/removebgapikeys.json")},
        {DataPaths::AccountDir(QStringLiteral("user@example.com")), Data() + QStringLiteral("/accounts/") + kAccountDigits},
        {DataPaths::ClientTokensFile(QStringLiteral("user@example.com")),
         Data() + QStringLiteral("/accounts/") + kAccountDigits + QStringLiteral("/tokens")},
        {DataPaths::RemoveBgKeysFile(QStringLiteral("user@example.com")),
         Data() + QStringLiteral("/accounts/") + kAccountDigits + QStringLiteral("/removebgparameters")},
        {DataPaths::RemoveBgDir(), Documents() + QStringLiteral("/RemoveBG")},
        {DataPaths::RemoveBgDir(QStringLiteral("out.png")), Documents() + QStringLiteral("/RemoveBG/out.png")},
        {DataPaths::Scans(), Documents() + QStringLiteral("/Scans")},
        {DataPaths::HeadScans(QStringLiteral("h")), Documents() + QStringLiteral("/HeadScans/h")},
        {DataPaths::FullBody(), Documents() + QStringLiteral("/FullBody")},
        {DataPaths::ImportedModels(), Documents() + QStringLiteral("/ImportedModels")},
        {DataPaths::Selfies(), Documents() + QStringLiteral("/Selfies")},
        {DataPaths::TurntableScans(), Documents() + QStringLiteral("/TurntableScans")},
        {DataPaths::View3D(), Documents() + QStringLiteral("/3DView")},
        {DataPaths::View3D(QStringLiteral("s.vxm")), Documents() + QStringLiteral("/3DView/s.vxm")},
        {DataPaths::LookUpTables(), Cache() + QStringLiteral("/LookUpTables")},
        {DataPaths::TempDir(), Cache() + QStringLiteral("/VelmoraTemp")},
    };
    for (const auto& path : expected)
        EXPECT_EQ(path.first, path.second);
    // Only the VXM and cache folders are created here.
    EXPECT_FALSE(QFileInfo::exists(DataPaths::Scans()));
    EXPECT_FALSE(QFileInfo::exists(DataPaths::View3D()));
}

TEST_F(ConfiguredPaths, ASettingIsUsedExactlyAsStoredAndNeverCreated)
{
    const QString chosen = QDir::homePath() + QStringLiteral("/Chosen VXM");
    Set("VXMDir", chosen);
    EXPECT_EQ(DataPaths::VXMDir(), chosen);
    // Unlike the default folder, a chosen one is returned without being created, even when it is
    // missing.
    EXPECT_FALSE(QFileInfo::exists(chosen));
    // A chosen folder receives 3D View sessions directly.
    EXPECT_EQ(DataPaths::View3D(), chosen);
    // With the default folder, session s would land in 3DView/s. With a chosen folder the 3DView
    // level is left out, while Scans and RemoveBG keep theirs.
    EXPECT_EQ(DataPaths::View3D(QStringLiteral("s")), chosen + QStringLiteral("/s"));
    EXPECT_EQ(DataPaths::Scans(), chosen + QStringLiteral("/Scans"));
    EXPECT_EQ(DataPaths::RemoveBgDir(), chosen + QStringLiteral("/RemoveBG"));

    // The documents root spelled with a trailing separator is still it.
    Set("VXMDir", Documents() + QStringLiteral("/"));
    QDir().mkpath(Documents());
    // The doubled slash is expected: the stored value ends in a separator and the join adds its
    // own without tidying up.
    EXPECT_EQ(DataPaths::View3D(), Documents() + QStringLiteral("//3DView"));

    // The trailing slash is kept as stored here too, so the subfolders below also show a doubled
    // slash.
    Set("ImgProcCacheDir", QStringLiteral("/fast/cache/"));
    EXPECT_EQ(DataPaths::CacheDir(), QStringLiteral("/fast/cache/"));
    EXPECT_EQ(DataPaths::TempDir(), QStringLiteral("/fast/cache//VelmoraTemp"));
    EXPECT_EQ(DataPaths::LookUpTables(), QStringLiteral("/fast/cache//LookUpTables"));

    Set("ImgProcProfileFilePath", QStringLiteral("/p/profile.json"));
    Set("ClientTokensPath", QStringLiteral("/p/tokens"));
    Set("RemoveBGAPIKeysPath", QStringLiteral("/p/keys"));
    Set("RemoveBgPath", QStringLiteral("/p/removed"));
    EXPECT_EQ(DataPaths::ImgProcProfileFile(), QStringLiteral("/p/profile.json"));
    EXPECT_EQ(DataPaths::ClientTokensFile(), QStringLiteral("/p/tokens"));
    // A configured file replaces the account's own file as well, so passing an account makes no
    // difference here or for the keys file.
    EXPECT_EQ(DataPaths::ClientTokensFile(QStringLiteral("user@example.com")), QStringLiteral("/p/tokens"));
    EXPECT_EQ(DataPaths::RemoveBgKeysFile(QStringLiteral("user@example.com")), QStringLiteral("/p/keys"));
    // This setting names a folder, so the argument is still appended. It also takes precedence
    // over the RemoveBG folder under the chosen VXM folder.
    EXPECT_EQ(DataPaths::RemoveBgDir(QStringLiteral("x")), QStringLiteral("/p/removed/x"));

    // Cleared again, every path is back at its default at the next call.
    ClearSettings();
    EXPECT_EQ(DataPaths::VXMDir(), Documents());
    EXPECT_EQ(DataPaths::TempDir(), Cache() + QStringLiteral("/VelmoraTemp"));
}

} // namespace
