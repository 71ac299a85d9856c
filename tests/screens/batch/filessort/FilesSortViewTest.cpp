/*
 * Exercises the file ordering dialog through its signals and real button clicks. Files go in by
 * signal, buttons change the order or content, and the results are read back from the list, the
 * count label and the dialog's result. With no live delegate the dialog acts by itself; with one,
 * button presses are passed on and the delegate decides. Scripted dialogs and message boxes stand
 * in for the user, and each has to be set up before the action that opens it.
 */
#include "screens/batch/filessort/FilesSortView.h"

#include "tests/screens/support/FileDialogAnswer.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

// Only counts calls and never acts on the view, so any change seen while it is attached would have
// been made by the view itself.
class CountingDelegate : public IFilesSortViewDelegate
{
public:
    void OnContinue() override { ++continues; }
    void OnCancel() override { ++cancels; }
    void OnAddFiles() override { ++adds; }
    void OnRemoveFiles() override { ++removes; }
    void OnMoveUp() override { ++ups; }
    void OnMoveDown() override { ++downs; }
    void OnRetranslate() override { ++retranslations; }
    void OnConfirmed() override { ++confirmations; }

    int continues = 0, cancels = 0, adds = 0, removes = 0, ups = 0, downs = 0, retranslations = 0,
        confirmations = 0;
};

FileList Rows(const FilesSortView& view)
{
    return view.GetFiles();
}

// Replaces the selection rather than adding to it. Each row must exist, because QListWidget
// returns null for an index out of range.
void Select(FilesSortView& view, std::initializer_list<int> rows)
{
    QListWidget* list = view.Form().listWgt;
    list->clearSelection();
    for (int row : rows)
        list->item(row)->setSelected(true);
}

// Walks the rows from top to bottom, so the result is in list order however the items were
// selected, and can be compared directly.
FileList Selected(const FilesSortView& view)
{
    FileList selected;
    QListWidget* list = view.Form().listWgt;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            selected.push_back(list->item(row)->text());
    }
    return selected;
}

// The content does not matter, only that the file exists to be chosen. A failed open ends just
// this helper, after recording the failure.
void WriteFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

TEST(FilesSortView, UpAndDownMoveTheSelectionByOnePlaceOrNotAtAll)
{
    struct Case
    {
        std::initializer_list<int> selected;
        bool up;
        FileList order;
        FileList stillSelected;
    };
    // In the first case B and D are selected and each changes places with the row above: A B C D
    // becomes B A D C, and the selection travels with the files. In the third case A is already at
    // the top, so C stays put too, although it has room to move.
    const Case cases[] = {
        {{1, 3}, true, {"B", "A", "D", "C"}, {"B", "D"}},
        {{0, 2}, false, {"B", "A", "D", "C"}, {"A", "C"}},
        // A block at the edge holds the other selected rows back as well.
        {{0, 2}, true, {"A", "B", "C", "D"}, {"A", "C"}},
        {{2, 3}, false, {"A", "B", "C", "D"}, {"C", "D"}},
        {{}, true, {"A", "B", "C", "D"}, {}},
    };
    FilesSortView view(nullptr);
    for (const Case& c : cases) {
        // One view serves all cases, so the list is set afresh each time to undo the previous
        // moves.
        emit view.SignalSetFiles({"A", "B", "C", "D"});
        Select(view, c.selected);
        (c.up ? view.Form().btnUp : view.Form().btnDown)->click();
        EXPECT_EQ(Rows(view), c.order);
        EXPECT_EQ(Selected(view), c.stillSelected);
    }
    // Three rows, the last one down: nothing moves.
    emit view.SignalSetFiles({"A", "B", "C"});
    Select(view, {2});
    view.Form().btnDown->click();
    EXPECT_EQ(Rows(view), FileList({"A", "B", "C"}));
}

TEST(FilesSortView, ListChangesKeepTheCountLabelCurrent)
{
    FilesSortView view(nullptr);
    QLabel* count = view.Form().lblFilesCount;
    EXPECT_EQ(count->text(), QStringLiteral("Total: 0 files"));
    emit view.SignalSetFiles({"/a/1.jpg", "/a/2.jpg", "/a/3.jpg"});
    EXPECT_EQ(count->text(), QStringLiteral("Total: 3 files"));
    emit view.SignalAddFiles({"/b/1.jpg"});
    EXPECT_EQ(Rows(view), FileList({"/a/1.jpg", "/a/2.jpg", "/a/3.jpg", "/b/1.jpg"}));
    // Rows 0 and 3 are not adjacent, so removal has to cope with indexes shifting: the two middle
    // files must be the ones left.
    Select(view, {0, 3});
    EXPECT_EQ(view.GetSelectedFiles().size(), 2u);
    view.Form().btnRemoveFiles->click();
    EXPECT_EQ(Rows(view), FileList({"/a/2.jpg", "/a/3.jpg"}));
    EXPECT_EQ(count->text(), QStringLiteral("Total: 2 files"));
    // Nothing selected: nothing removed.
    view.Form().btnRemoveFiles->click();
    EXPECT_EQ(view.GetFilesCount(), 2);
    emit view.SignalSetFiles({});
    EXPECT_EQ(view.GetFilesCount(), 0);
    EXPECT_EQ(count->text(), QStringLiteral("Total: 0 files"));
    emit view.SignalAddFiles({"x"});
    emit view.SignalClear();
    EXPECT_EQ(view.GetFilesCount(), 0);
}

TEST(FilesSortView, WithoutADelegateContinueAndCancelEndTheModalRun)
{
    for (const bool cont : {true, false}) {
        FilesSortView view(nullptr);
        // Prepared before exec, which blocks until the dialog ends; the click has to come from the
        // script while the modal loop runs.
        DialogScript script("FilesSortView", {[&](QWidget*) {
                                (cont ? view.Form().btnImport : view.Form().btnCancel)->click();
                            }});
        EXPECT_EQ(view.exec(), cont ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(script.StepsRun(), 1);
        EXPECT_FALSE(view.isVisible());
    }
}

TEST(FilesSortView, ALiveDelegateGetsEveryButtonAndTheDialogStaysOpen)
{
    FilesSortView view(nullptr);
    // The test keeps the owning pointer and later resets it to end the delegate's life. This works
    // only as long as the view does not own the delegate.
    auto delegate = std::make_shared<CountingDelegate>();
    view.SetDelegate(delegate);
    emit view.SignalSetFiles({"A", "B"});
    Select(view, {1});
    view.show();
    for (QPushButton* button : {view.Form().btnImport, view.Form().btnCancel, view.Form().btnUp,
                                view.Form().btnDown, view.Form().btnAddFiles, view.Form().btnRemoveFiles})
        button->click();
    // Closing by code goes the same way as the buttons: reject counts as a cancel and accept as a
    // continue. With one click each, both counters reach 2.
    view.reject();
    view.accept();
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(Rows(view), FileList({"A", "B"})) << "the delegate decides what moves";
    EXPECT_EQ(delegate->continues, 2);
    EXPECT_EQ(delegate->cancels, 2);
    // One click on each of the four other buttons.
    EXPECT_EQ(delegate->ups + delegate->downs + delegate->adds + delegate->removes, 4);

    // Once the delegate is gone the defaults are back.
    delegate.reset();
    // Row 1 is still selected from the start, so B moves above A now that the view acts by itself
    // again.
    view.Form().btnUp->click();
    EXPECT_EQ(Rows(view), FileList({"B", "A"}));
    view.Form().btnCancel->click();
    EXPECT_FALSE(view.isVisible());
}

TEST(FilesSortView, AddFilesSkipsListedNamesAndSaysSoWhenNothingIsLeft)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("first")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("second")));
    const QString first = dir.filePath(QStringLiteral("first"));
    const QString second = dir.filePath(QStringLiteral("second"));
    // The clashing names differ in case, so they go into separate folders, where both can exist
    // even on a file system that ignores case.
    WriteFile(first + QStringLiteral("/IMG_1.JPG"));
    WriteFile(second + QStringLiteral("/img_1.jpg"));
    WriteFile(second + QStringLiteral("/img_2.jpg"));

    FilesSortView view(nullptr);
    emit view.SignalSetFiles({first + QStringLiteral("/IMG_1.JPG")});
    {
        auto boxes = ScriptedBoxes::Install();
        DialogScript files("QFileDialog", {screentest::ChooseFilesAndAccept(second, {"img_1.jpg"})});
        view.Form().btnAddFiles->click();
        EXPECT_EQ(files.StepsRun(), 1);
        // The only chosen file clashes with IMG_1.JPG by name, so nothing is left to add and the
        // user is told.
        EXPECT_EQ(boxes->Texts(), std::vector<QString>{QStringLiteral("#FilenamesAreNotUnique")});
        EXPECT_EQ(view.GetFilesCount(), 1);
    }
    {
        auto boxes = ScriptedBoxes::Install();
        DialogScript files("QFileDialog", {screentest::ChooseFilesAndAccept(second, {"img_1.jpg", "img_2.jpg"})});
        view.Form().btnAddFiles->click();
        // One of the two chosen files is skipped without a message, because the other could still
        // be added.
        EXPECT_TRUE(boxes->Texts().empty());
        EXPECT_EQ(Rows(view), FileList({first + QStringLiteral("/IMG_1.JPG"), second + QStringLiteral("/img_2.jpg")}));
    }
    {
        // Without the check every chosen file goes in; a cancelled dialog adds nothing.
        view.SetCheckUniqueNames(false);
        // One step is used per dialog opened: the first click accepts a file, the second is
        // cancelled. The count goes from 2 to 3 even though the name clashes.
        DialogScript files("QFileDialog", {screentest::ChooseFilesAndAccept(second, {"img_1.jpg"}), [](QWidget* dialog) {
                                               static_cast<QDialog*>(dialog)->reject();
                                           }});
        view.Form().btnAddFiles->click();
        view.Form().btnAddFiles->click();
        EXPECT_EQ(files.StepsRun(), 2);
        EXPECT_EQ(view.GetFilesCount(), 3);
    }
}

TEST(FilesSortView, ASignalFromAWorkerThreadArrivesQueuedWithItsList)
{
    FilesSortView view(nullptr);
    const FileList sent{"/w/3.jpg", "/w/1.jpg", "/w/2.jpg"};
    // Emitting from a thread other than the view's makes Qt queue the calls with copies of their
    // arguments, which requires the list type to be known to the meta type system.
    std::thread worker([&] {
        emit view.SignalSetFiles(sent);
        emit view.SignalSetTitle(QStringLiteral("From the worker"));
    });
    worker.join();
    EXPECT_EQ(view.GetFilesCount(), 0) << "not before the GUI thread's event loop runs";
    // Queued calls to one receiver arrive in the order they were emitted. The title was sent after
    // the list, so once it shows, the list must be there too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.windowTitle() == QStringLiteral("From the worker"); }, 30000));
    EXPECT_EQ(Rows(view), sent);
}

TEST(FilesSortView, ALanguageChangeRestoresTheFormTitleAndTellsTheDelegate)
{
    FilesSortView view(nullptr);
    auto delegate = std::make_shared<CountingDelegate>();
    view.SetDelegate(delegate);
    emit view.SignalSetFiles({"a", "b"});
    emit view.SignalSetTitle(QStringLiteral("Videos"));
    QEvent change(QEvent::LanguageChange);
    // Delivered synchronously, so the results can be checked at once. The custom title gives way
    // to the form's own, while the count label must still show the 2 files.
    QApplication::sendEvent(&view, &change);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Please check the order of your photos"));
    EXPECT_EQ(view.Form().lblFilesCount->text(), QStringLiteral("Total: 2 files"));
    EXPECT_EQ(view.Form().btnImport->text(), QStringLiteral("Continue"));
    EXPECT_EQ(delegate->retranslations, 1);
}

TEST(FilesSortView, OnlyYesInTheQuestionReachesTheDelegate)
{
    FilesSortView view(nullptr);
    auto delegate = std::make_shared<CountingDelegate>();
    view.SetDelegate(delegate);
    // Answers are used in order. The three questions get Second, First and Escape, so only the
    // middle one confirms. The last First goes to the plain message box, which must not count as a
    // confirmation.
    auto boxes = ScriptedBoxes::Install({BoxAnswer::Second, BoxAnswer::First, BoxAnswer::Escape, BoxAnswer::First});
    for (int k = 0; k < 3; ++k)
        emit view.SignalShowMessageBoxYesNo(QStringLiteral("#FileListEmpty"));
    EXPECT_EQ(delegate->confirmations, 1);
    emit view.SignalShowMessageBox(QStringLiteral("#FileListEmpty"));
    EXPECT_EQ(boxes->Texts().size(), 4u);
    EXPECT_EQ(delegate->confirmations, 1);
}
