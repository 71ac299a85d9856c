/*
 * Runs the data folder dialog and its static checks against real folders on disk, made below a
 * sandbox home. The fixture gives each test its own root and stores two good folders in the user
 * settings; the test then changes a setting or a form field, triggers the check or the dialog, and
 * reads the outcome back through DataPaths, the form and the file system. Message boxes are caught
 * by a script that has to be installed before the call that may show one. The settings are one
 * shared instance, so every test starts by overwriting what the one before left there.
 */
#include "screens/settings/datafolders/VexaDataFolders.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// At namespace scope, so it exists before the first fixture asks for Home() and outlasts the last
// one.
const velmoratest::SandboxHome g_home;

using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

// Builds the expected text from the translation key, so a comparison covers the whole message,
// path included, without tying the test to one wording.
QString Message(const char* key, const QString& path)
{
    return TranslatorMessage::Tr(QString::fromLatin1(key)).replace(QLatin1String("%1"), path);
}

// Hidden entries count too, so a leftover dot file is noticed. QDir sorts by name unless told
// otherwise, which lets two listings be compared directly.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

class DataFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Counted up before use: the first test works in /case-1, the next in /case-2, so no test
        // meets the files of another.
        m_root = g_home.Home() + QStringLiteral("/case-") + QString::number(++s_case);
        ASSERT_TRUE(QDir().mkpath(m_root));
        // A folder below a plain file cannot be made, not even by root.
        QFile blocker(m_root + QStringLiteral("/blocker"));
        // Opening for writing creates the file; it stays on disk, empty, when the QFile goes out
        // of scope.
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        m_vxm = MakeFolder("vxm");
        m_cache = MakeFolder("cache");
        Settings()->SetValue(QStringLiteral("VXMDir"), m_vxm);
        Settings()->SetValue(QStringLiteral("ImgProcCacheDir"), m_cache);
    }

    static UserSettings* Settings() { return UserSettings::Instance(); }
    QString Blocked() const { return m_root + QStringLiteral("/blocker/folder"); }
    // Missing parents are made as well, so "vxm/RevidovuzTemp" works, and a folder that already
    // exists is no error. The path returned has no trailing slash, which the exact comparisons in
    // the tests depend on.
    QString MakeFolder(const char* name) const
    {
        const QString folder = m_root + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(folder);
        return folder;
    }
    // Root passes every permission bit; only a file system that refuses
    // new entries stops it. The kernel's settings folder is one whose
    // listing does not change while other processes come and go.
    QString Unwritable() const
    {
        if (geteuid() == 0)
            return QStringLiteral("/proc/sys");
        const QString folder = MakeFolder("readonly");
        // Read and execute without write: the folder can still be listed, which Entries() needs,
        // but nothing can be created in it. A second call in the same test yields the same path
        // again.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        return folder;
    }

    // Static because googletest builds a new fixture object for each test; an ordinary member
    // would start at 0 every time.
    static int s_case;
    QString m_root;
    QString m_vxm;
    QString m_cache;
};

int DataFolders::s_case = 0;

TEST_F(DataFolders, TheUsabilityTestWritesOnlyWhereItMayAndLeavesNothingBehind)
{
    const QString unwritable = Unwritable();
    // Taken before the probe, so that anything a failed attempt leaves behind shows up as a
    // difference.
    const QStringList before = Entries(unwritable);
    EXPECT_FALSE(VexaDataFolders::IsFolderUsable(unwritable));
    EXPECT_EQ(Entries(unwritable), before);
    EXPECT_FALSE(VexaDataFolders::IsFolderUsable(m_root + QStringLiteral("/blocker")));
    EXPECT_FALSE(VexaDataFolders::IsFolderUsable(m_root + QStringLiteral("/missing")));
    EXPECT_FALSE(VexaDataFolders::IsFolderUsable(QString()));

    // An operator's own folder of the probe's name is none of its business.
    const QString own = MakeFolder("vxm/RevidovuzTemp");
    QFile kept(own + QStringLiteral("/0.tmp"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("mine");
    kept.close();
    EXPECT_TRUE(VexaDataFolders::IsFolderUsable(m_vxm));
    // Two ways to go wrong are covered: a probe file left in the folder, and a clean-up that takes
    // the operator's folder or its 0.tmp along.
    EXPECT_EQ(Entries(m_vxm), QStringList{QStringLiteral("RevidovuzTemp")});
    EXPECT_EQ(Entries(own), QStringList{QStringLiteral("0.tmp")});
}

TEST_F(DataFolders, TheStartUpCheckShowsOneMessageForTheFirstFailingFolder)
{
    EXPECT_TRUE(VexaDataFolders::CheckFolders());
    Settings()->SetValue(QStringLiteral("VXMDir"), Blocked());
    // Both folders are bad but differ in name, .../blocker/folder and .../blocker/folder2. The
    // single message expected names the first, which fixes both the order of the checks and the
    // stop after one failure.
    Settings()->SetValue(QStringLiteral("ImgProcCacheDir"), Blocked() + QStringLiteral("2"));
    auto boxes = ScriptedBoxes::Install();
    EXPECT_FALSE(VexaDataFolders::CheckFolders());
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{Message("#CantAccessPath", Blocked())});
}

TEST_F(DataFolders, OkStoresBothFoldersAndAccepts)
{
    const QString vxm = MakeFolder("newvxm");
    const QString cache = MakeFolder("newcache");
    auto storage = std::make_shared<TemporaryStorage>();
    VexaDataFolders dialog(nullptr, storage, false);
    EXPECT_EQ(dialog.Form().txtVXMFolder->text(), m_vxm);
    EXPECT_EQ(dialog.Form().txtCacheFolder->text(), m_cache);
    // The slash at the end is typed on purpose: DataPaths must give the folder back without it.
    dialog.Form().txtVXMFolder->setText(vxm + QLatin1Char('/'));
    dialog.Form().txtCacheFolder->setText(cache);
    auto boxes = ScriptedBoxes::Install();
    dialog.Form().btnOk->click();
    EXPECT_TRUE(boxes->Texts().empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(DataPaths::VXMDir(), vxm);
    EXPECT_EQ(DataPaths::CacheDir(), cache);
    // Accepting also has to create the temporary folder inside the new cache folder, not just
    // store the path.
    EXPECT_TRUE(QFileInfo(cache + QStringLiteral("/VelmoraTemp")).isDir());
}

// The good folder is kept although the other one was refused.
TEST_F(DataFolders, ARefusedVxmFolderKeepsTheDialogOpenButTheCacheFolderMoves)
{
    const QString cache = MakeFolder("newcache");
    auto storage = std::make_shared<TemporaryStorage>();
    VexaDataFolders dialog(nullptr, storage, false);
    dialog.Form().txtVXMFolder->setText(Unwritable());
    dialog.Form().txtCacheFolder->setText(cache);
    auto boxes = ScriptedBoxes::Install();
    dialog.SetPaths();
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{Message("#CantAccessPath", Unwritable())});
    // A QDialog that has not finished reports the same result value as a rejected one, so all that
    // can be asked here is that it was not accepted.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Form().txtVXMFolder->text(), m_vxm);
    EXPECT_EQ(DataPaths::VXMDir(), m_vxm);
    EXPECT_EQ(DataPaths::CacheDir(), cache);
    EXPECT_TRUE(QFileInfo(cache + QStringLiteral("/VelmoraTemp")).isDir());
}

TEST_F(DataFolders, ATemporaryFolderThatCannotBeMadeBringsTheOldCacheFolderBack)
{
    const QString cache = MakeFolder("newcache");
    const QString blocked = Blocked();
    // The storage takes its folder from this callable. The path lies below the plain file, so
    // creating it fails although the new cache folder itself is fine.
    auto storage = std::make_shared<TemporaryStorage>([blocked] { return blocked; });
    VexaDataFolders dialog(nullptr, storage, false);
    dialog.Form().txtCacheFolder->setText(cache);
    auto boxes = ScriptedBoxes::Install();
    dialog.SetPaths();
    // The message names the cache folder the user entered, not the temporary path that failed.
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{Message("#ErrorTempDirectoryAccess", cache)});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(DataPaths::CacheDir(), m_cache);
    EXPECT_EQ(dialog.Form().txtCacheFolder->text(), m_cache);
}

TEST_F(DataFolders, RestoreShowsTheDefaultsAndCancelStoresNothing)
{
    VexaDataFolders dialog(nullptr, nullptr, false);
    dialog.Form().btnResetVXM->click();
    dialog.Form().btnResetCache->click();
    EXPECT_EQ(dialog.Form().txtVXMFolder->text(), DataPaths::DocumentsRoot());
    EXPECT_EQ(dialog.Form().txtCacheFolder->text(), DataPaths::DataRoot(QStringLiteral("Cache")));
    // At this point the fields hold the defaults, so if Cancel stored them, the two DataPaths
    // checks below would no longer find the fixture's folders.
    dialog.Form().btnCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(DataPaths::VXMDir(), m_vxm);
    EXPECT_EQ(DataPaths::CacheDir(), m_cache);
}

// A cache text of only "/" is nothing once stripped: reset without a word.
TEST_F(DataFolders, AnEmptyFieldIsResetSilently)
{
    VexaDataFolders dialog(nullptr, nullptr, false);
    dialog.Form().txtCacheFolder->setText(QStringLiteral("/"));
    auto boxes = ScriptedBoxes::Install();
    dialog.SetPaths();
    EXPECT_TRUE(boxes->Texts().empty());
    EXPECT_EQ(dialog.Form().txtCacheFolder->text(), m_cache);
    // No message does not mean success: a field that had to be reset keeps the dialog from being
    // accepted.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// Every round shows the message again and computes the folder afresh, so
// the folder chosen in the dialog is the one made.
TEST_F(DataFolders, TheAskFolderLoopRunsUntilTheFolderExistsOrIsCancelled)
{
    Settings()->SetValue(QStringLiteral("VXMDir"), Blocked());
    // Usable itself, but a plain file stands where its scans folder would go.
    const QString noScans = MakeFolder("noscans");
    QFile plain(noScans + QStringLiteral("/Scans"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString good = MakeFolder("chosen");
    // Makes one script step that enters a folder and clicks OK. The inner lambda copies the
    // folder, since it runs long after the reference passed in here is gone. The cast relies on
    // the script being given the class name VexaDataFolders.
    const auto choose = [](const QString& folder) {
        return [folder](QWidget* dialog) {
            auto* folders = static_cast<VexaDataFolders*>(dialog);
            folders->Form().txtVXMFolder->setText(folder);
            folders->Form().btnOk->click();
        };
    };
    auto boxes = ScriptedBoxes::Install();
    // Round one reports Blocked()/Scans and the dialog picks noscans; round two reports
    // noscans/Scans and the dialog picks chosen; there the folder can be made and the loop ends
    // with true. That gives two messages and two steps.
    DialogScript script("VexaDataFolders", {choose(noScans), choose(good)});
    EXPECT_TRUE(VexaDataFolders::AskScansFolder(nullptr));
    EXPECT_EQ(script.StepsRun(), 2);
    EXPECT_TRUE(QFileInfo(good + QStringLiteral("/Scans")).isDir());
    EXPECT_EQ(boxes->Texts(), (std::vector<QString>{Message("#CantAccessPath", Blocked() + QStringLiteral("/Scans")),
                                                    Message("#CantAccessPath", noScans + QStringLiteral("/Scans"))}));

    // The first half left a working folder in the settings. Without blocking it again there would
    // be no failure, and so no dialog to cancel.
    Settings()->SetValue(QStringLiteral("VXMDir"), Blocked());
    DialogScript cancel("VexaDataFolders",
                        {[](QWidget* dialog) { static_cast<VexaDataFolders*>(dialog)->Form().btnCancel->click(); }});
    EXPECT_FALSE(VexaDataFolders::AskFolder(nullptr));
    EXPECT_EQ(cancel.StepsRun(), 1);
}

} // namespace
