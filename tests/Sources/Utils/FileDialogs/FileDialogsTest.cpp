/*
 * Runs the FileDialogs functions against real Qt dialogs and checks both what the dialog showed
 * and what the call returned. Each call blocks until its dialog closes, so a FileDialogDriver is
 * created first; its action notes the folder, name and filters, then types a name or cancels.
 * Files and folders live in a temporary folder that is new for each test. The filters come from
 * WinFilter or from a list of types, and the tests follow them into the dialog and back to the
 * chosen extension.
 */
#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/FileDialogs/WinFilter.h"

#include "tests/support/QtPrinters.h"
#include "tests/Sources/Utils/FileDialogs/FileDialogDriver.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>

#include <gtest/gtest.h>

namespace {

using velmoratest::FileDialogDriver;
using velmoratest::TempDir;

// The dialogs are Qt's own here, so the test can play the operator.
class FileDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Native dialogs are not Qt widgets, so the driver could not find their name field. The
        // attribute applies to the whole application and must be set before a dialog is created.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        m_root = QString::fromStdString(m_dir.Path());
    }

    QString Path(const QString& name) const { return m_root + "/" + name; }

    // Creates an empty file; the dialogs look at names and at whether a file exists, so no content
    // is needed.
    void Touch(const QString& name) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    static void ExpectCleanRun(const FileDialogDriver& driver)
    {
        // Without this check a test could pass although no dialog appeared, for instance when an
        // empty result is expected anyway.
        EXPECT_TRUE(driver.Acted());
        EXPECT_TRUE(driver.UnexpectedWindows().isEmpty()) << driver.UnexpectedWindows().join('\n').toStdString();
    }

    static QString DirectoryOf(const QFileDialog& dialog) { return dialog.directory().absolutePath(); }

    TempDir m_dir;
    QString m_root;
};

// "TXT" is in capitals on purpose: the dialog shows it as given, while the saved name and the
// selected extension come out in lower case.
std::unique_ptr<IFileFilter> PdfAndText()
{
    std::unique_ptr<IFileFilter> filter = WinFilter::Create();
    filter->AddFilter("PDF", {"pdf"});
    filter->AddFilter("Text", {"TXT", "log"});
    return filter;
}

TEST_F(FileDialogsTest, SaveOffersTheFileNameInItsFolderAndAddsTheChosenType)
{
    std::unique_ptr<IFileFilter> filter = PdfAndText();
    filter->SetSelectedIndex(1); // the dialog still starts on the first type

    QString shownFolder, shownName, shownFilter;
    QStringList shownFilters;
    // The action writes to the locals above by reference, so they must be declared before the
    // driver and live as long as it does.
    FileDialogDriver driver([&](QFileDialog& dialog) {
        shownFolder = DirectoryOf(dialog);
        shownName = FileDialogDriver::NameField(dialog)->text();
        shownFilters = dialog.nameFilters();
        shownFilter = dialog.selectedNameFilter();
        // Switching the type in the dialog is what decides the suffix: "report" has none and
        // becomes "report.txt", although the dialog opened on PDF.
        dialog.selectNameFilter("Text (*.TXT *.log)");
        FileDialogDriver::TypeAndAccept(dialog, "report");
    });
    const QString saved = FileDialogs::GetSaveFileName(nullptr, "Save", filter.get(), Path("scan.obj"));

    ExpectCleanRun(driver);
    EXPECT_EQ(shownFolder, m_root);
    EXPECT_EQ(shownName, "scan.obj");
    EXPECT_EQ(shownFilters, (QStringList{"PDF (*.pdf)", "Text (*.TXT *.log)"}));
    EXPECT_EQ(shownFilter, "PDF (*.pdf)");
    EXPECT_EQ(saved, Path("report.txt"));
    // The choice is written back to the filter, so the caller can ask for the type after the
    // dialog has closed.
    EXPECT_EQ(filter->SelectedExtension(), "txt");

    // Cancel: nothing comes back and the remembered type stays.
    FileDialogDriver cancel([](QFileDialog& dialog) { dialog.reject(); });
    // The first driver is still polling here, but it has already acted and so leaves this dialog
    // to the second one.
    EXPECT_EQ(FileDialogs::GetSaveFileName(nullptr, "Save", filter.get(), Path("scan.obj")), "");
    ExpectCleanRun(cancel);
    EXPECT_EQ(filter->SelectedExtension(), "txt");
}

TEST_F(FileDialogsTest, SaveNumbersPastExistingFilesAndKeepsATypedSuffix)
{
    Touch("report.pdf");
    Touch("report(1).pdf");
    std::unique_ptr<IFileFilter> filter = PdfAndText();

    // "report" would become report.pdf, which exists, as does report(1).pdf, so the first free
    // number is 2. "report.txt" keeps its typed suffix although PDF is selected, and "notes" gets
    // .pdf with no number because nothing is in its way.
    const struct
    {
        QString typed;
        QString expected;
    } cases[] = {
        {"report", Path("report(2).pdf")},
        {"report.txt", Path("report.txt")},
        {"notes", Path("notes.pdf")},
    };
    for (const auto& c : cases) {
        // Starts as "unset", so an empty name at the end proves that the action read an empty
        // field and not that it never ran.
        QString shownFolder, shownName = "unset";
        FileDialogDriver driver([&](QFileDialog& dialog) {
            shownFolder = DirectoryOf(dialog);
            shownName = FileDialogDriver::NameField(dialog)->text();
            FileDialogDriver::TypeAndAccept(dialog, c.typed);
        });
        // A start path that is a folder: no name offered, the folder shown.
        EXPECT_EQ(FileDialogs::GetSaveFileName(nullptr, "Save", filter.get(), m_root + "/"), c.expected);
        ExpectCleanRun(driver);
        EXPECT_EQ(shownFolder, m_root);
        EXPECT_EQ(shownName, "");
    }
}

TEST_F(FileDialogsTest, SaveWithoutFilterGivesTheTypedName)
{
    FileDialogDriver driver([](QFileDialog& dialog) {
        // With no filter Qt may report no name filters or its own entry for all files. Both are
        // accepted, and the entry is compared in its translated form.
        EXPECT_TRUE(dialog.nameFilters().isEmpty() || dialog.nameFilters() == QStringList{QFileDialog::tr("All Files (*)")});
        FileDialogDriver::TypeAndAccept(dialog, "plain");
    });
    EXPECT_EQ(FileDialogs::GetSaveFileName(nullptr, "Save", nullptr, m_root), Path("plain"));
    ExpectCleanRun(driver);
}

TEST_F(FileDialogsTest, OpenOneFileWithTheFilterText)
{
    // The file has to exist, because a dialog for opening refuses a name it cannot find and would
    // stay open.
    Touch("a.zip");
    Touch("b.png");
    std::unique_ptr<IFileFilter> filter = WinFilter::Create();
    filter->AddFilter("Zip Files", {"zip"});
    filter->AddFilter("Images", {"png", "jpg"});

    QStringList shownFilters;
    QString shownFolder;
    FileDialogDriver driver([&](QFileDialog& dialog) {
        shownFilters = dialog.nameFilters();
        shownFolder = DirectoryOf(dialog);
        FileDialogDriver::TypeAndAccept(dialog, "a.zip");
    });
    // The open call takes the filter as text, so the checks below also cover what ToFilterString
    // builds for two types with one and two extensions.
    EXPECT_EQ(FileDialogs::GetOpenFileName(nullptr, "Open", filter->ToFilterString(), m_root), Path("a.zip"));
    ExpectCleanRun(driver);
    EXPECT_EQ(shownFilters, (QStringList{"Zip Files (*.zip)", "Images (*.png *.jpg)"}));
    EXPECT_EQ(shownFolder, m_root);

    FileDialogDriver cancel([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(FileDialogs::GetOpenFileName(nullptr, "Open", filter->ToFilterString(), Path("b.png")), "");
    ExpectCleanRun(cancel);
}

TEST_F(FileDialogsTest, OpenSeveralFilesInTheStartPathsFolder)
{
    Touch("a.png");
    Touch("b.png");
    // The first label already carries its pattern and must not get it twice, and its trailing
    // semicolon must not add an empty pattern. The second has no pattern in the label, so
    // "*.obj;*.ply" is appended as "(*.obj *.ply)".
    const FileDialogs::FileTypeList types = {{"Images (*.png)", "*.png;"}, {"Meshes", "*.obj;*.ply"}};

    QStringList shownFilters;
    QString shownFolder;
    FileDialogDriver driver([&](QFileDialog& dialog) {
        shownFilters = dialog.nameFilters();
        shownFolder = DirectoryOf(dialog);
        // Several names are typed in quotes with spaces between them. They are given in reverse
        // alphabetical order to show that the result follows the typing and is not sorted.
        FileDialogDriver::TypeAndAccept(dialog, "\"b.png\" \"a.png\"");
    });
    EXPECT_EQ(FileDialogs::GetOpenFileNames(nullptr, "Open", types, Path("a.png")),
              (QStringList{Path("b.png"), Path("a.png")}));
    ExpectCleanRun(driver);
    EXPECT_EQ(shownFilters, (QStringList{"Images (*.png)", "Meshes (*.obj *.ply)"}));
    EXPECT_EQ(shownFolder, m_root);

    FileDialogDriver cancel([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_TRUE(FileDialogs::GetOpenFileNames(nullptr, "Open", types, Path("a.png")).isEmpty());
    ExpectCleanRun(cancel);

    // A start folder that does not exist: no dialog at all.
    FileDialogDriver untouched([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_TRUE(FileDialogs::GetOpenFileNames(nullptr, "Open", types, Path("gone/a.png")).isEmpty());
    // An empty result alone would look like a cancel; that the driver never acted shows that no
    // dialog was opened.
    EXPECT_FALSE(untouched.Acted());
}

TEST_F(FileDialogsTest, ExistingDirectory)
{
    ASSERT_TRUE(QDir(m_root).mkdir("exports"));
    QString shownFolder;
    FileDialogDriver driver([&](QFileDialog& dialog) {
        shownFolder = DirectoryOf(dialog);
        // Directory mode is what makes the dialog accept the name of a folder as the final choice.
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        FileDialogDriver::TypeAndAccept(dialog, "exports");
    });
    EXPECT_EQ(FileDialogs::GetExistingDirectory(nullptr, "Folder", m_root + "/"), Path("exports"));
    ExpectCleanRun(driver);
    EXPECT_EQ(shownFolder, m_root);

    FileDialogDriver cancel([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(FileDialogs::GetExistingDirectory(nullptr, "Folder", m_root), "");
    ExpectCleanRun(cancel);
}

TEST_F(FileDialogsTest, ExistingDirectoriesKeepsOnlyExistingFolders)
{
    // Three folders and one file are made. "two" is removed again while the dialog is open, and
    // "missing" is typed without ever being made.
    ASSERT_TRUE(QDir(m_root).mkdir("one"));
    ASSERT_TRUE(QDir(m_root).mkdir("two"));
    ASSERT_TRUE(QDir(m_root).mkdir("three"));
    Touch("file.txt");
    QString shownFolder;
    bool multipleSelection = false;
    FileDialogDriver driver([&](QFileDialog& dialog) {
        shownFolder = DirectoryOf(dialog);
        auto* list = dialog.findChild<QListView*>("listView");
        // Extended selection lets the operator pick several folders with the usual keys. The null
        // check makes a list that was not found count as a failure.
        multipleSelection = list && list->selectionMode() == QAbstractItemView::ExtendedSelection;
        // Of the five names, "missing" does not exist, "file.txt" is not a folder and "two"
        // disappears before the accept, which leaves "three" and "one" in the order typed.
        FileDialogDriver::NameField(dialog)->setText("\"three\" \"two\" \"missing\" \"one\" \"file.txt\"");
        // A folder that goes away while the dialog is open is not returned.
        QDir(m_root).rmdir("two");
        // Accepts here and not through TypeAndAccept, because the folder has to be removed between
        // typing the names and accepting them.
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(FileDialogs::GetExistingDirectories(nullptr, "Folders", m_root),
              (QStringList{Path("three"), Path("one")}));
    ExpectCleanRun(driver);
    EXPECT_EQ(shownFolder, m_root);
    EXPECT_TRUE(multipleSelection);

    // A start folder that does not exist is not used; cancel gives nothing.
    QString startedIn;
    FileDialogDriver cancel([&](QFileDialog& dialog) {
        startedIn = DirectoryOf(dialog);
        dialog.reject();
    });
    EXPECT_TRUE(FileDialogs::GetExistingDirectories(nullptr, "Folders", Path("gone")).isEmpty());
    ExpectCleanRun(cancel);
    // The dialog opens all the same, unlike the one for opening several files, but in some other
    // folder. Which one is not fixed here.
    EXPECT_NE(startedIn, Path("gone"));
}

TEST_F(FileDialogsTest, DialogBelongsToTheParentsWindow)
{
    // The window is declared before its child, so the child is destroyed first and is not deleted
    // by its parent while it lives on the stack.
    QWidget window;
    QWidget child(&window);
    QWidget* shownParent = nullptr;
    FileDialogDriver driver([&](QFileDialog& dialog) {
        shownParent = dialog.parentWidget();
        EXPECT_TRUE(dialog.isModal());
        dialog.reject();
    });
    FileDialogs::GetExistingDirectory(&child, "Folder", m_root);
    ExpectCleanRun(driver);
    // Compares windows and not the parents themselves, so it holds whether the dialog's parent is
    // the child or the window around it. If the action never ran, the null pointer makes the check
    // fail.
    EXPECT_EQ(shownParent ? shownParent->window() : nullptr, &window);
}

} // namespace
