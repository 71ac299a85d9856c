/*
 * Drives the folder chooser through its real presenter and dialog, then checks what ends up in the
 * user settings and in the export path registry. Tests that need a whole run hand their steps to
 * Run, which scripts the modal dialog before the presenter opens it. The setting and the registry
 * outlive a single test, so the fixture points both at the "current" folder beforehand and empties
 * them afterwards. A test that presses Browse during a run installs the answer for the nested file
 * dialog first, because the click returns only once that dialog is closed.
 */
#include "screens/arfactory/choosers/ChooseFolderDialog.h"
#include "screens/arfactory/choosers/ChooseFolderPresenter.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/PathRegistry/ExportSettings.h"
#include "Sources/Utils/PathRegistry/PathRegistry.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using screentest::DialogScript;

// Creates the folder under the temporary root. mkpath also succeeds on a folder that is already
// there, so SetUp may run several times in one test.
QString Folder(const velmoratest::TempDir& root, const char* name)
{
    const QString path = QString::fromStdString(root.File(name));
    QDir().mkpath(path);
    return path;
}

// Reads the raw setting, so a test can compare it with what DataPaths makes of it. A value that
// was never set reads as an empty string.
QString StoredFolder()
{
    return UserSettings::Instance()->GetString(QStringLiteral("RemoveBgPath"), QString());
}

// The folder dialog behind Browse: a folder typed and opened, or a cancel
// (empty folder).
std::unique_ptr<DialogScript> AnswerFolderDialog(const QString& folder)
{
    // The folder is captured by value because the step runs long after this function has returned.
    return std::make_unique<DialogScript>("QFileDialog", std::vector<DialogScript::Step>{[folder](QWidget* widget) {
        auto* dialog = static_cast<QFileDialog*>(widget);
        if (folder.isEmpty()) {
            dialog->reject();
            return;
        }
        // fileNameEdit is the name field inside Qt's own file dialog. A native dialog has no such
        // child, and findChild would return null.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(folder);
        // QFileDialog declares accept() protected. Calling it through QDialog compiles and still
        // reaches the QFileDialog override.
        static_cast<QDialog*>(dialog)->accept();
    }});
}

class ChooseFolder : public ::testing::Test
{
protected:
    // A loaded language is needed by the title test: without a translation, translate() returns
    // the key itself.
    static void SetUpTestSuite() { ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru"))); }

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(DataPaths::DataRoot()));
        m_current = Folder(m_root, "current");
        m_other = Folder(m_root, "other");
        // Setting and registry start as a matching pair: "current" is stored and holds one
        // reference, "other" holds none.
        ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("RemoveBgPath"), m_current));
        ExportSettingsRegistry().Clear();
        ExportSettingsRegistry().RegisterPath(m_current);
    }
    void TearDown() override
    {
        UserSettings::Instance()->SetValue(QStringLiteral("RemoveBgPath"), QString());
        ExportSettingsRegistry().Clear();
    }

    // Runs the chooser with the operator's steps on its dialog.
    bool Run(const std::function<void(ChooseFolderDialog*)>& operatorSteps)
    {
        // The script has to exist before presenter.Run(), which stays inside the dialog until a
        // step closes it.
        ChooseFolderPresenter presenter(nullptr);
        DialogScript script("ChooseFolderDialog", {[&](QWidget* widget) {
                                operatorSteps(static_cast<ChooseFolderDialog*>(widget));
                            }});
        const bool result = presenter.Run();
        // Without this check a dialog that never opened would skip the expectations inside
        // operatorSteps unnoticed.
        EXPECT_EQ(script.StepsRun(), 1);
        return result;
    }

    velmoratest::TempDir m_root;
    QString m_current;
    QString m_other;
};

void TypeAndPress(ChooseFolderDialog* dialog, const QString& text, QPushButton* button)
{
    dialog->PathField()->setText(text);
    button->click();
}

// Run returns true in every row: the result tells that Continue was pressed, not that a folder was
// stored.
TEST_F(ChooseFolder, ContinueStoresOnlyAnExistingDifferentFolder)
{
    struct Case
    {
        const char* name;
        // A function rather than a string, because the temporary paths are known only after SetUp.
        std::function<QString(const QString& current, const QString& other)> typed;
        bool stores;
    };
    const Case cases[] = {
        {"current with a trailing /", [](const QString& current, const QString&) { return current + "/"; }, false},
        {"current as a/../a", [](const QString& current, const QString&) { return current + "/../current"; }, false},
        {"missing folder", [](const QString& current, const QString&) { return current + "/missing"; }, false},
        {"empty text", [](const QString&, const QString&) { return QString(); }, false},
        {"new folder", [](const QString&, const QString& other) { return other; }, true},
        {"new folder with a trailing /", [](const QString&, const QString& other) { return other + "/"; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called again by hand so that each row starts from "current". Otherwise the last row
        // would open on "other", which the row before it had stored.
        SetUp();
        const QString typed = c.typed(m_current, m_other);
        EXPECT_TRUE(Run([&](ChooseFolderDialog* dialog) {
            // The field shows the current folder in the platform's form.
            EXPECT_EQ(dialog->GetPath(), m_current);
            TypeAndPress(dialog, typed, dialog->ContinueButton());
        }));
        // The row that types "other/" expects "other", so the trailing slash must be gone before
        // the value is stored.
        EXPECT_EQ(StoredFolder(), c.stores ? m_other : m_current);
        EXPECT_EQ(DataPaths::RemoveBgDir(), c.stores ? m_other : m_current);
        // The registry follows the setting: a stored change moves the single reference, from 1 and
        // 0 to 0 and 1. Continuing with the same folder must leave 1 and 0, not count "current"
        // twice.
        EXPECT_EQ(ExportSettingsRegistry().ReferenceCount(m_current), c.stores ? 0u : 1u);
        EXPECT_EQ(ExportSettingsRegistry().ReferenceCount(m_other), c.stores ? 1u : 0u);
    }
}

TEST_F(ChooseFolder, CancelStoresNothingEvenAfterBrowse)
{
    const auto answer = AnswerFolderDialog(m_other);
    QString browsed;
    EXPECT_FALSE(Run([&](ChooseFolderDialog* dialog) {
        dialog->BrowseButton()->click();
        // Kept outside the step to show that Browse really filled the field; without that, the
        // cancel would have had nothing to discard.
        browsed = dialog->GetPath();
        dialog->CancelButton()->click();
    }));
    EXPECT_EQ(answer->StepsRun(), 1);
    EXPECT_EQ(browsed, m_other);
    EXPECT_EQ(StoredFolder(), m_current);
    EXPECT_EQ(ExportSettingsRegistry().ReferenceCount(m_current), 1u);
    EXPECT_EQ(ExportSettingsRegistry().ReferenceCount(m_other), 0u);
}

TEST_F(ChooseFolder, BrowseThenContinueStoresTheBrowsedFolder)
{
    const auto answer = AnswerFolderDialog(m_other + "/");
    EXPECT_TRUE(Run([&](ChooseFolderDialog* dialog) {
        dialog->BrowseButton()->click();
        // The trailing slash of the browsed folder is already dropped in the field, before
        // Continue is pressed.
        EXPECT_EQ(dialog->GetPath(), m_other);
        dialog->ContinueButton()->click();
    }));
    EXPECT_EQ(StoredFolder(), m_other);
}

TEST_F(ChooseFolder, ACancelledBrowseKeepsTheText)
{
    const auto answer = AnswerFolderDialog(QString());
    EXPECT_TRUE(Run([&](ChooseFolderDialog* dialog) {
        // This folder is never created, so the Continue below succeeds and the setting still holds
        // "current".
        dialog->PathField()->setText(m_current + "/typed");
        dialog->BrowseButton()->click();
        EXPECT_EQ(dialog->GetPath(), m_current + "/typed");
        dialog->ContinueButton()->click();
    }));
    EXPECT_EQ(answer->StepsRun(), 1);
    EXPECT_EQ(StoredFolder(), m_current);
}

TEST_F(ChooseFolder, RunShowsTheTranslatedTitleAndTheRootStaysTheRoot)
{
    QString title;
    EXPECT_FALSE(Run([&](ChooseFolderDialog* dialog) {
        title = dialog->TitleLabel()->text();
        dialog->CancelButton()->click();
    }));
    EXPECT_EQ(title, QCoreApplication::translate("ChooseFolder", "#ChooseRemoveBGPath"));
    // If the translation were missing, both sides of the comparison above would be the same key
    // and it would pass; this line rules that out.
    EXPECT_FALSE(title.startsWith(QLatin1Char('#')));
    EXPECT_NE(title, QStringLiteral("Filename"));

    // A trailing slash is cut from "/a/b/", but for "/" it is the whole path and has to stay. An
    // empty text stays empty.
    EXPECT_EQ(PlatformFolderForm(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(PlatformFolderForm(QStringLiteral("/a/b/")), QStringLiteral("/a/b"));
    EXPECT_EQ(PlatformFolderForm(QString()), QString());
}

TEST_F(ChooseFolder, ABrowseWithTheDelegateGoneDoesNothing)
{
    // A dialog whose presenter has gone holds only an expired reference; a
    // folder dialog opened now would block this test.
    auto gone = std::make_shared<ChooseFolderViewDelegate>(nullptr);
    ChooseFolderDialog orphan(std::weak_ptr<IChooseFolderViewDelegate>(gone), nullptr);
    // Drops the only strong owner, so the dialog's weak reference can no longer be locked when
    // Browse is clicked.
    gone.reset();
    orphan.SetPath(m_current);
    orphan.BrowseButton()->click();
    EXPECT_EQ(orphan.GetPath(), m_current);
}

TEST_F(ChooseFolder, Screenshot)
{
    // Uses show() instead of the modal Run(), so control stays here; the path and title are
    // therefore set by hand.
    ChooseFolderPresenter presenter(nullptr);
    ChooseFolderDialog* dialog = presenter.Dialog();
    dialog->SetPath(m_current);
    dialog->SetTitle(QCoreApplication::translate("ChooseFolder", "#ChooseRemoveBGPath"));
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_GE(dialog->width(), 630);
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(dialog->grab().save(folder + "/choose_folder.png"));
    dialog->hide();
}

} // namespace
