/*
 * Exercises the naming dialogs from the name rule up to the running window, using real files in a
 * temporary folder. Interactor tests check how a typed name becomes a path and what happens on
 * disk; presenter tests call TryAccept directly; the dialog tests press the buttons. ScriptedBoxes
 * stands in for message boxes and records their texts, while DialogScript acts on a modal dialog
 * once it is up. Both must exist before the call that opens a box or dialog, because that call
 * does not return until the window is answered. Most checks pair the returned result with the file
 * contents, so a refusal that still touched a file is noticed.
 */
#include "screens/naming/NameVXMPresenter.h"
#include "screens/naming/PresetNameView.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

namespace {

// Expected texts are looked up by key through the translator, so the tests keep passing when the
// wording behind a key changes.
QString Msg(const char* key)
{
    return TranslatorMessage::Tr(QString::fromLatin1(key));
}

// Google Test builds a new fixture object for each test, so each one starts with its own temporary
// folder and no file carries over.
class Naming : public ::testing::Test
{
protected:
    // FilePath adds the separator itself, so this path is expected to have no trailing slash. The
    // presenter's GetFolder does end in one, which is why later checks append it.
    QString Folder() const { return QString::fromStdString(m_dir.Path()); }
    QString FilePath(const QString& name) const { return Folder() + QLatin1Char('/') + name; }
    // Opening with WriteOnly truncates, so writing the same name again resets the content. The
    // file is closed when the function returns, and the returned path can be compared directly
    // with GetPath. A failed open is reported with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    QString Write(const QString& name, const QByteArray& content)
    {
        QFile file(FilePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }
    // A file that cannot be opened gives a marker text instead of an empty array, so a lost file
    // is not mistaken for an empty one.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    velmoratest::TempDir m_dir;
};

// One table runs against both interactors, so the rule for 3D views and for meshes cannot drift
// apart unnoticed.
TEST(NameRule, ForbiddenCharactersAndEmptyNames)
{
    struct Case
    {
        const char* name;
        bool valid;
    };
    // The first row is a single back-slash in the name, which is allowed, unlike the forward
    // slash. Two dots also pass here; the path test below shows why they do no harm once the
    // suffix is added.
    for (const Case& row : {Case{"a\\b", true}, Case{"chair 01", true}, Case{"..", true}, Case{"a/b", false},
                            Case{"a:b", false}, Case{"", false}, Case{"a<b", false}, Case{"a>b", false},
                            Case{"a\"b", false}, Case{"a|b", false}, Case{"a?b", false}, Case{"a*b", false}}) {
        EXPECT_EQ(NameVXMInteractor().IsValidName(QString::fromLatin1(row.name)), row.valid) << row.name;
        EXPECT_EQ(NameMeshInteractor().IsValidName(QString::fromLatin1(row.name)), row.valid) << row.name;
    }
}

// Names pass the character rule and still must not lead out of the folder.
TEST_F(Naming, FilePathsStayInTheFolder)
{
    // The outside folder is a sibling of "inner" in the same temporary folder, so it is a real
    // place that a badly built path could reach.
    const QString outside = QString::fromStdString(m_dir.File("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    const QString folder = Folder() + QStringLiteral("/inner/");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        // The inner block closes the file, so "theirs" is on disk before the link is made and
        // before it is read back at the end.
        QFile target(outside + QStringLiteral("/x.vxm"));
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write("theirs");
    }
    // "link" is an acceptable name, yet inner/link.vxm leads to outside/x.vxm. Writing to that
    // path would change a file in another folder.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/x.vxm"), folder + QStringLiteral("link.vxm")));
    NameVXMInteractor interactor;
    struct Case
    {
        QString name;
        QString path; // empty: refused
    };
    // The suffix is joined to the name as typed: ".." plus ".vxm" gives "...vxm", an ordinary file
    // name and not the parent folder. A refused row holds a null QString, which compares equal to
    // an empty one.
    const Case cases[] = {
        {QStringLiteral("chair"), folder + QStringLiteral("chair.vxm")},
        {QStringLiteral("new\\name"), folder + QStringLiteral("new\\name.vxm")},
        {QStringLiteral(".."), folder + QStringLiteral("...vxm")},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QString()},
        {QStringLiteral("link"), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(interactor.MakeFilePath(c.name, folder), c.path) << c.name.toStdString();

    // The refusal below opens a message box, so the scripted boxes have to be installed before
    // TryAccept runs.
    auto boxes = ScriptedBoxes::Install();
    auto presenter = CreateNamePresenter(true, 0, folder);
    ASSERT_TRUE(presenter);
    // A QString can hold a zero character in the middle, while a C string ends at it. Passed on to
    // the system, the name could be cut to "a", which is why a file of that name is looked for
    // afterwards.
    EXPECT_FALSE(presenter->TryAccept(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
    ASSERT_FALSE(boxes->Texts().empty());
    EXPECT_EQ(boxes->Texts().back(), Msg("#VexaBrowserWrongName"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("a")));
    EXPECT_EQ(Read(outside + QStringLiteral("/x.vxm")), QByteArray("theirs"));
}

TEST_F(Naming, InteractorWorksOnDisk)
{
    NameVXMInteractor interactor;
    // A folder given the Windows way still gives a "/" separated path in it.
    ASSERT_TRUE(QDir(Folder()).mkdir(QStringLiteral("sub")));
    // The second argument is the path of a file, and its folder is what counts: with sub\old.vxm
    // given, "chair" lands at sub/chair.vxm and "old" is dropped.
    const QString backslashed = QString(Folder() + QStringLiteral("/sub/old.vxm")).replace(QLatin1Char('/'), QLatin1Char('\\'));
    EXPECT_EQ(interactor.MakeFilePath(QStringLiteral("chair"), backslashed), Folder() + QStringLiteral("/sub/chair.vxm"));

    const QString probed = FilePath(QStringLiteral("probed.vxm"));
    // An empty result means there is nothing to complain about. With true the probe leaves no file
    // behind; with false an empty file stays at the path.
    EXPECT_EQ(interactor.CheckWritable(probed, true), QString());
    EXPECT_FALSE(QFileInfo::exists(probed));
    EXPECT_EQ(interactor.CheckWritable(probed, false), QString());
    EXPECT_TRUE(QFileInfo(probed).isFile());
    EXPECT_EQ(QFileInfo(probed).size(), 0);

    const QString taken = Write(QStringLiteral("taken.vxm"), "taken");
    const QString mine = Write(QStringLiteral("mine.vxm"), "mine");
    // Two renames that must fail: onto a name already in use, and of a folder instead of a file.
    // The message carries the base name of the destination, here "taken" and "moved".
    const struct
    {
        QString from;
        QString to;
    } refused[] = {{mine, taken}, {FilePath(QStringLiteral("sub")), FilePath(QStringLiteral("moved.vxm"))}};
    for (const auto& c : refused)
        EXPECT_EQ(interactor.RenameFile(c.from, c.to), Msg("#RenamingFailed").arg(QFileInfo(c.to).completeBaseName()));
    // A refused rename must leave both sides as they were, so the source, the destination and the
    // folder are all checked.
    EXPECT_EQ(Read(mine), QByteArray("mine"));
    EXPECT_EQ(Read(taken), QByteArray("taken"));
    EXPECT_TRUE(QFileInfo(FilePath(QStringLiteral("sub"))).isDir());
}

TEST_F(Naming, PresenterStartsFromAFileOrAFolder)
{
    // The name loses its last suffix alone and is lower-cased, so "Chair.Big.vxm" offers
    // "chair.big", while GetPath keeps the original spelling.
    const QString file = Write(QStringLiteral("Chair.Big.vxm"), "x");
    auto fromFile = CreateNamePresenter(false, 1, file);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->GetName(), QStringLiteral("chair.big"));
    EXPECT_EQ(fromFile->GetPath(), file);
    EXPECT_EQ(fromFile->GetFolder(), Folder() + QLatin1Char('/'));

    // Given a folder, there is no name to offer, and the folder comes back with a closing slash
    // just as it does for a file.
    auto fromFolder = CreateNamePresenter(true, 0, Folder());
    ASSERT_TRUE(fromFolder);
    EXPECT_TRUE(fromFolder->GetName().isEmpty());
    EXPECT_EQ(fromFolder->GetFolder(), Folder() + QLatin1Char('/'));

    // The second argument picks the mode: 0 renames and 1 saves under a name. Values on either
    // side of that range give no presenter, so callers have to test the result.
    EXPECT_FALSE(CreateNamePresenter(false, 2, file));
    EXPECT_FALSE(CreateNamePresenter(false, -1, file));
}

TEST_F(Naming, RenameModes)
{
    auto boxes = ScriptedBoxes::Install();
    const QString own = Write(QStringLiteral("own.vxm"), "own");
    const QString other = Write(QStringLiteral("other.vxm"), "other");

    // The file's own name: nothing is touched.
    auto same = CreateNamePresenter(false, 0, own);
    // Accepting the current name opens no box; the count of one further down covers this call as
    // well.
    EXPECT_TRUE(same->TryAccept(QStringLiteral("own")));
    EXPECT_TRUE(same->IsSameFile());
    EXPECT_EQ(Read(own), QByteArray("own"));

    // Onto another file: refused without an overwrite question.
    auto onto = CreateNamePresenter(false, 0, own);
    EXPECT_FALSE(onto->TryAccept(QStringLiteral("other")));
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], Msg("#RenamingFailed").arg(QStringLiteral("other")));
    EXPECT_EQ(Read(own), QByteArray("own"));
    EXPECT_EQ(Read(other), QByteArray("other"));

    // A bad name is refused before anything else.
    EXPECT_FALSE(onto->TryAccept(QStringLiteral("a:b")));
    // The box list goes on growing through the test, so the newest text is read from its end.
    EXPECT_EQ(boxes->Texts().back(), Msg("#VexaBrowserWrongName"));

    // A new name moves the one file; a back-slash is an ordinary character.
    auto fresh = CreateNamePresenter(false, 0, own);
    // This step comes last because it moves own.vxm away, and the presenters above need it in
    // place.
    EXPECT_TRUE(fresh->TryAccept(QStringLiteral("new\\name")));
    EXPECT_FALSE(fresh->IsSameFile());
    EXPECT_EQ(fresh->GetPath(), FilePath(QStringLiteral("new\\name.vxm")));
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_EQ(Read(fresh->GetPath()), QByteArray("own"));
}

// Each row is one button of the overwrite box. The first accepts with the chosen path, the second
// refuses, and the third accepts but leaves the path empty, so callers cannot take acceptance
// alone as proof that there is a path.
TEST_F(Naming, SaveAsOntoAnExistingFileAsksFirst)
{
    const QString current = Write(QStringLiteral("current.vxm"), "current");
    struct Case
    {
        BoxAnswer answer;
        bool accepted;
        bool pathEmpty;
    };
    for (const Case& row : {Case{BoxAnswer::First, true, false}, Case{BoxAnswer::Second, false, false},
                            Case{BoxAnswer::Third, true, true}}) {
        // The target is written anew and the boxes are installed anew in every round, so neither
        // file content nor box count depends on the round before.
        const QString target = Write(QStringLiteral("target.vxm"), "target");
        auto boxes = ScriptedBoxes::Install({row.answer});
        auto presenter = CreateNamePresenter(false, 1, current);
        EXPECT_EQ(presenter->TryAccept(QStringLiteral("target")), row.accepted);
        ASSERT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(boxes->Texts()[0], Msg("#OverwriteFileQuestion"));
        EXPECT_FALSE(presenter->IsSameFile());
        // After a refusal the path is left unchecked; it has a defined value here just for
        // accepted answers.
        if (row.accepted) {
            EXPECT_EQ(presenter->GetPath(), row.pathEmpty ? QString() : target);
        }
        // The question alone never changes the file.
        EXPECT_EQ(Read(target), QByteArray("target"));
    }

    // The session's own file counts as the same file.
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
    // An answer is ready in case a question comes up. The test fixes the outcome, not whether the
    // box is shown.
    auto own = CreateNamePresenter(false, 1, current);
    EXPECT_TRUE(own->TryAccept(QStringLiteral("current")));
    EXPECT_TRUE(own->IsSameFile());
    EXPECT_EQ(own->GetPath(), current);
}

TEST_F(Naming, SaveAsChecksTheTargetOnDisk)
{
    auto boxes = ScriptedBoxes::Install();
    auto presenter = CreateNamePresenter(true, 1, Folder());
    // A new name leaves an empty file that the save writes over.
    EXPECT_TRUE(presenter->TryAccept(QStringLiteral("scan")));
    EXPECT_EQ(presenter->GetPath(), FilePath(QStringLiteral("scan.vxm")));
    EXPECT_EQ(QFileInfo(presenter->GetPath()).size(), 0);

    // A folder in the way, and a folder that is gone.
    ASSERT_TRUE(QDir(Folder()).mkdir(QStringLiteral("taken.vxm")));
    // A directory may carry the .vxm suffix too, so a path that exists is not necessarily a file
    // that can be written over.
    EXPECT_FALSE(presenter->TryAccept(QStringLiteral("taken")));
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("not a file"));
    // The message names the path that would have been written, missing/y.vxm, built from the
    // folder of the given path and the new name.
    auto gone = CreateNamePresenter(true, 1, FilePath(QStringLiteral("missing/x.vxm")));
    EXPECT_FALSE(gone->TryAccept(QStringLiteral("y")));
    EXPECT_EQ(boxes->Texts().back(),
              Msg("#WriteDirectoryDoesNotExist").arg(FilePath(QStringLiteral("missing/y.vxm"))));
}

TEST_F(Naming, DialogRunsThroughItsButtons)
{
    auto boxes = ScriptedBoxes::Install();
    const QString own = Write(QStringLiteral("model.vxm"), "m");
    // Exec blocks while the dialog is open, so the steps are handed over beforehand. The
    // static_cast relies on the script passing a widget of the class it was given by name.
    DialogScript script("NameVXMView", {[](QWidget* dialog) {
                            auto* view = static_cast<NameVXMView*>(dialog);
                            EXPECT_EQ(view->GetName(), QStringLiteral("model"));
                            view->SetName(QStringLiteral("renamed"));
                            view->SaveButton()->click();
                        }});
    auto presenter = CreateNamePresenter(false, 0, own);
    EXPECT_EQ(presenter->View()->windowTitle(), QStringLiteral("Rename 3D View"));
    EXPECT_EQ(presenter->View()->SaveButton()->text(), QStringLiteral("Rename"));
    EXPECT_EQ(presenter->View()->NameLine()->maxLength(), 75);
    EXPECT_TRUE(presenter->Exec());
    EXPECT_EQ(presenter->GetPath(), FilePath(QStringLiteral("renamed.vxm")));
    // The expectations inside the step count for something only if the step ran, so the number of
    // steps is checked too.
    EXPECT_EQ(script.StepsRun(), 1);
}

TEST_F(Naming, AskSaveNameChecksTheNameOnly)
{
    auto boxes = ScriptedBoxes::Install();
    // The bad name is refused while the dialog stays open, so the same step can type a second name
    // and press the button again.
    DialogScript script("NameVXMView", {[](QWidget* dialog) {
                                            auto* view = static_cast<NameVXMView*>(dialog);
                                            EXPECT_EQ(view->windowTitle(), QStringLiteral("Save as"));
                                            view->SetName(QStringLiteral("bad/name"));
                                            view->SaveButton()->click();
                                            view->SetName(QStringLiteral("mesh one"));
                                            view->SaveButton()->click();
                                        },
                                        [](QWidget*) {}});
    // The listing taken before the call is compared with one taken after it, to show that asking
    // for a name creates nothing in the folder.
    const QStringList before = QDir(Folder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    const auto [name, ok] = AskSaveName(true, QString());
    EXPECT_TRUE(ok);
    EXPECT_EQ(name, QStringLiteral("mesh one"));
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], Msg("#VexaBrowserWrongName"));
    // No file may turn up at the root of the file system either.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/mesh one.vxm")));
    EXPECT_EQ(QDir(Folder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
}

TEST(NameDialogs, NameFormAndItsModes)
{
    // An empty weak pointer stands for a missing presenter, so the form can be built and examined
    // without any naming logic behind it.
    NameVXMView view{std::weak_ptr<INameVXMViewDelegate>()};
    for (const char* name : {"frMain", "frUp", "frButtons"})
        EXPECT_TRUE(view.findChild<QFrame*>(QString::fromLatin1(name))) << name;
    auto* frUp = view.findChild<QFrame*>(QStringLiteral("frUp"));
    ASSERT_TRUE(frUp && frUp->layout());
    EXPECT_EQ(frUp->layout()->contentsMargins(), QMargins(28, 30, 32, 34));
    EXPECT_EQ(frUp->layout()->spacing(), 12);
    EXPECT_EQ(view.findChild<QFrame*>(QStringLiteral("frButtons"))->layout()->contentsMargins(),
              QMargins(28, 20, 26, 20));
    EXPECT_EQ(view.PreferredSize(), QSize(582, 212));
    auto* label = view.findChild<QLabel*>(QStringLiteral("lblFileName"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(view.NameLine()->objectName(), QStringLiteral("txtFileName"));
    EXPECT_EQ(view.NameLine()->contextMenuPolicy(), Qt::NoContextMenu);

    // The same view is switched from one mode to the other, so texts left over from the first mode
    // would show up in the second round.
    const struct
    {
        bool rename;
        const char* title;
        const char* button;
    } modes[] = {{true, "Rename 3D View", "Rename"}, {false, "Save as", "Save"}};
    for (const auto& mode : modes) {
        view.SetMode(mode.rename);
        EXPECT_EQ(view.windowTitle(), QString::fromLatin1(mode.title));
        EXPECT_EQ(label->text(), QString::fromLatin1(mode.title));
        EXPECT_EQ(view.SaveButton()->text(), QString::fromLatin1(mode.button));
    }

    // The upload title's limit: a 76th character is refused.
    view.SetName(QString(75, QLatin1Char('n')));
    // The cursor goes to the end with nothing selected, since insert would replace a selection and
    // the length would then stay within the limit. With 75 characters in place the extra one has
    // no room.
    view.NameLine()->end(false);
    view.NameLine()->insert(QStringLiteral("x"));
    EXPECT_EQ(view.GetName(), QString(75, QLatin1Char('n')));

    // Without a presenter a save press leaves the dialog open.
    view.show();
    view.SaveButton()->click();
    EXPECT_TRUE(view.isVisible());
    // Zero is also the value of Rejected, so this shows that the press did not accept; the
    // visibility check shows that it did not close the dialog.
    EXPECT_EQ(view.result(), 0);
}

TEST(NameDialogs, ClosingEitherDialogRejectsIt)
{
    // Closing a QDialog's window rejects it, so both prompts must report the same outcome as a
    // cancel.
    auto close = [](QWidget* dialog) { dialog->close(); };
    DialogScript names("NameVXMView", {close});
    auto presenter = CreateNamePresenter(false, 1, QDir::tempPath());
    ASSERT_TRUE(presenter);
    EXPECT_FALSE(presenter->Exec());
    DialogScript presets("PresetNameView", {close});
    PresetNameView view;
    EXPECT_EQ(view.exec(), int(QDialog::Rejected));
}

TEST(PresetName, FormTextsAndLooks)
{
    PresetNameView view;
    // The object name differs from the class name, and the class name is what the scripts here are
    // given.
    EXPECT_EQ(view.objectName(), QStringLiteral("PresetNameDialog"));
    auto* label = view.findChild<QLabel*>(QStringLiteral("lblPresetName"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), Msg("#EnterProfileName"));
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(view.NameLine()->objectName(), QStringLiteral("txtPresetName"));
    EXPECT_EQ(view.OkButton()->text(), TranslatorButton::Tr(QStringLiteral("ok")));
    EXPECT_EQ(view.CancelButton()->text(), TranslatorButton::Tr(QStringLiteral("cancel")));
    EXPECT_EQ(view.PreferredSize(), QSize(582, 220));
    auto* controls = view.findChild<QFrame*>(QStringLiteral("frControls"));
    ASSERT_TRUE(controls && controls->layout());
    EXPECT_EQ(controls->layout()->contentsMargins(), QMargins(30, 30, 30, 30));
    EXPECT_EQ(controls->layout()->spacing(), 15);
    EXPECT_TRUE(view.findChild<QFrame*>(QStringLiteral("frButtons")));
}

// The limit is 32 characters: 33 are refused, 32 are accepted, and an empty name is refused with
// the same message as a long one.
TEST(PresetName, LongOrEmptyNamesAreAskedAgain)
{
    auto boxes = ScriptedBoxes::Install();
    const QString tooLong(33, QLatin1Char('p'));
    const QString longest(32, QLatin1Char('q'));
    // Builds a script step that types a text and presses OK. The inner lambda copies the text
    // because it runs later, when the reference passed to the outer one may no longer be valid.
    auto type = [](const QString& text) {
        return [text](QWidget* dialog) {
            auto* view = static_cast<PresetNameView*>(dialog);
            view->SetName(text);
            view->OkButton()->click();
        };
    };
    std::vector<QString> shown;
    // Each refusal brings the dialog up again, and each showing takes the next step: 33
    // characters, then nothing, then 32. The middle step first notes the name it finds.
    DialogScript script("PresetNameView",
                        {type(tooLong),
                         [&](QWidget* dialog) {
                             shown.push_back(static_cast<PresetNameView*>(dialog)->GetName());
                             type(QString())(dialog);
                         },
                         type(longest)});
    const auto [name, ok] = AskPresetName(QStringLiteral("start"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(name, longest);
    EXPECT_EQ(boxes->Texts(), (std::vector<QString>{Msg("#WrongProfileName"), Msg("#WrongProfileName")}));
    // The second showing offers the refused text, not the initial "start", so the user can shorten
    // what was typed.
    EXPECT_EQ(shown, std::vector<QString>{tooLong});

    DialogScript leave("PresetNameView", {[](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); }});
    // Leaving the dialog gives an empty name and false; the suggested name is not handed back.
    EXPECT_EQ(AskPresetName(QStringLiteral("x")), std::make_pair(QString(), false));
}

} // namespace
