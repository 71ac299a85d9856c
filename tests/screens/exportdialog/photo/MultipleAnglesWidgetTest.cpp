// The angle rows and folders of the multiple-angle photo export: what the
// operator may type, what Init loads, the registry's counts and the red
// borders of the checks.
#include "screens/exportdialog/photo/MultipleAnglesWidget.h"

#include "Sources/Utils/PathRegistry/ExportSettings.h"
#include "Sources/Utils/PathRegistry/PathRegistry.h"
#include "screens/exportdialog/photo/AngleBrowseWidget.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/TempDir.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// It lives for the whole program rather than for one test, so every test in this file runs with
// the same home in place.
velmoratest::SandboxHome g_home;

const QString kDegree = QStringLiteral("\u00B0");

// Creates the directory before returning its path. Cases that need a path with nothing behind it
// call dir.File alone, as "gone" and "missing" do below.
QString Folder(const velmoratest::TempDir& dir, const char* name)
{
    const QString path = QString::fromStdString(dir.File(name));
    QDir().mkpath(path);
    return path;
}

// An angle of -1 stands for "no angle", the same value GetAngles reports for an empty field.
AngleFolder Entry(int angle, const QString& path = QString())
{
    AngleFolder entry;
    entry.angle = angle;
    entry.path = path;
    return entry;
}

// Looks only at the style sheet set on this very widget. A border set on a parent or child is not
// seen, so callers must pass the frame that carries the mark.
bool HasRedBorder(const QWidget* widget)
{
    return widget->styleSheet().contains(QStringLiteral("red"));
}

// Each call makes a new registry object, so the number comes from state kept outside that object
// and shared with the widgets.
quint64 Count(const QString& path)
{
    return ExportSettingsRegistry().ReferenceCount(path);
}

TEST(AngleBrowseWidget, TypedAnglesStayWithinOneTurnAndGetTheirDegreeSign)
{
    MultipleAnglesWidget widget;
    AngleBrowseWidget* row = widget.Row(0);
    QLineEdit* field = row->AngleField();
    widget.show();
    struct Case
    {
        const char* typed;
        const char* shown; // after leaving the field
        int angle;
    };
    // Keys arrive one at a time, so a digit is refused as soon as the number would pass 359: "360"
    // takes 3 and 6, refuses the 0 and leaves 36. After a leading zero nothing more is taken, so
    // "05" stays 0. A lone degree sign reads as 0, while an empty field reads as -1.
    const Case cases[] = {
        {"45", "45\u00B0", 45},   {"360", "36\u00B0", 36}, {"359", "359\u00B0", 359},
        {"05", "0\u00B0", 0},     {"\u00B0", "\u00B0", 0}, {"", "", -1},
    };
    for (const Case& c : cases) {
        field->clear();
        field->setFocus();
        QTest::keyClicks(field, QString::fromUtf8(c.typed));
        // Emitted by hand because the field neither loses the focus nor gets Enter here. The
        // degree sign is added in answer to this signal.
        emit field->editingFinished();
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(widget.GetAngles()[0].angle, c.angle) << c.typed;
    }
}

TEST(MultipleAnglesWidget, InitLoadsRowsFoldersAndTheCheckBox)
{
    velmoratest::TempDir dir;
    const QString a = Folder(dir, "a");

    MultipleAnglesWidget defaults;
    // With no entries the rows get steps of 60 degrees: row 0 shows 0, row 1 shows 60 and row 5
    // shows 300.
    defaults.Init(ExportPhotoSettings{});
    for (int i = 0; i < MultipleAnglesWidget::kRowCount; ++i) {
        EXPECT_EQ(defaults.Row(i)->GetAngleText(), QString::number(60 * i) + kDegree);
        EXPECT_TRUE(defaults.Row(i)->GetFolder().isEmpty());
    }

    // Eight entries for six rows: the surplus is dropped, so the last row holds entry 5 with 10 *
    // 5 = 50.
    ExportPhotoSettings eight;
    for (int i = 0; i < 8; ++i)
        eight.aspects.push_back(Entry(10 * i));
    MultipleAnglesWidget six;
    six.Init(eight);
    EXPECT_EQ(six.GetAngles().size(), 6u);
    EXPECT_EQ(six.GetAngles()[5].angle, 50);

    // Two entries: rows 2..5 keep their state from construction. An entry
    // without angle keeps the row's text and still sets its folder.
    ExportPhotoSettings two;
    two.aspects = {Entry(90), Entry(-1, a)};
    two.allFoldersSelected = false;
    MultipleAnglesWidget partial;
    partial.show();
    // Put in before Init so that keeping the text can be told apart from clearing it.
    partial.Row(1)->AngleField()->setText(QStringLiteral("7") + kDegree);
    QSignalSpy reset(&partial, &MultipleAnglesWidget::ResetToDefaultFolders);
    partial.Init(two);
    EXPECT_EQ(partial.Row(0)->GetAngleText(), QStringLiteral("90") + kDegree);
    EXPECT_EQ(partial.Row(1)->GetAngleText(), QStringLiteral("7") + kDegree);
    EXPECT_EQ(partial.Row(1)->GetFolder(), a);
    for (int i = 2; i < 6; ++i) {
        EXPECT_TRUE(partial.Row(i)->GetAngleText().isEmpty()) << i;
        EXPECT_FALSE(partial.Row(i)->BrowseButton()->isVisible()) << i;
    }
    ASSERT_EQ(reset.size(), 2);
    EXPECT_FALSE(reset.at(1).at(0).toBool());

    two.allFoldersSelected = true;
    MultipleAnglesWidget checked;
    checked.show();
    QSignalSpy resetChecked(&checked, &MultipleAnglesWidget::ResetToDefaultFolders);
    checked.Init(two);
    // Init emits twice. The first signal carries the stored flag and the second carries false even
    // though the box ends up checked, so the last argument is not the state of the box.
    ASSERT_EQ(resetChecked.size(), 2);
    EXPECT_TRUE(resetChecked.at(0).at(0).toBool());
    EXPECT_FALSE(resetChecked.at(1).at(0).toBool());
    EXPECT_TRUE(checked.SelectFolderBox()->isChecked());
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(checked.Row(i)->BrowseButton()->isVisible()) << i;
}

TEST(MultipleAnglesWidget, AnglesChangedTellsWhetherAnyRowHasAnAngle)
{
    MultipleAnglesWidget widget;
    QSignalSpy changed(&widget, &MultipleAnglesWidget::MultipleAnglesChanged);
    widget.Row(3)->SetAngle(120);
    // Only the last emission is read, so one change of a row may emit more than once.
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(changed.last().at(0).toBool());
    widget.Row(3)->AngleField()->clear();
    EXPECT_FALSE(changed.last().at(0).toBool());
}

TEST(MultipleAnglesWidget, RegistryCountsTheFoldersInUse)
{
    velmoratest::TempDir dir;
    const QString shared = Folder(dir, "shared");
    const QString other = Folder(dir, "other");
    const QString gone = QString::fromStdString(dir.File("gone"));

    ExportPhotoSettings settings;
    settings.allFoldersSelected = true;
    // Two rows share one folder and count twice. "gone" was never created, so its row shows the
    // path but takes no reference.
    settings.aspects = {Entry(0, shared), Entry(60, shared), Entry(120, gone)};
    MultipleAnglesWidget widget;
    widget.show();
    widget.Init(settings);
    EXPECT_EQ(Count(shared), 2u);
    EXPECT_EQ(Count(gone), 0u) << "shown, not counted";
    EXPECT_EQ(widget.Row(2)->GetFolder(), gone);

    // Replacing row 1's folder through its button releases one reference.
    screentest::DialogScript answer("QFileDialog", {[&other](QWidget* dialog) {
                                        auto* files = static_cast<QFileDialog*>(dialog);
                                        files->setDirectory(other);
                                        files->selectFile(other);
                                        // accept is protected in QFileDialog, so it is called by
                                        // name through the meta-object.
                                        QMetaObject::invokeMethod(files, "accept");
                                    }});
    // The script has to exist before this click, because the dialog is opened and answered before
    // click returns.
    widget.Row(1)->BrowseButton()->click();
    ASSERT_EQ(answer.StepsRun(), 1);
    EXPECT_EQ(widget.Row(1)->GetFolder(), other);
    EXPECT_EQ(Count(shared), 1u);
    EXPECT_EQ(Count(other), 1u);

    widget.SelectFolderBox()->setChecked(false);
    widget.UnregisterAngleFolders();
    EXPECT_EQ(Count(shared), 1u) << "the box off: nothing released";
    EXPECT_EQ(widget.Row(0)->GetFolder(), shared);

    // With the box on, the same call releases both remaining references and empties the folders,
    // but the angles stay.
    widget.SelectFolderBox()->setChecked(true);
    widget.UnregisterAngleFolders();
    EXPECT_EQ(Count(shared), 0u);
    EXPECT_EQ(Count(other), 0u);
    EXPECT_TRUE(widget.Row(1)->GetFolder().isEmpty());
    EXPECT_EQ(widget.Row(1)->GetAngleText(), QStringLiteral("60") + kDegree);
}

TEST(MultipleAnglesWidget, ValidationMarksWhatFails)
{
    velmoratest::TempDir dir;
    const QString existing = Folder(dir, "exists");
    const QString missing = QString::fromStdString(dir.File("missing"));
    const QString file = QString::fromStdString(dir.File("plain.txt"));
    // The temporary QFile closes at the end of the statement and leaves an empty regular file.
    QFile(file).open(QIODevice::WriteOnly);

    struct Case
    {
        const char* name;
        bool perAngle;
        QString rowFolder;
        bool rowHasAngle;
        QString defaultPath;
        bool anglesValid;
        bool defaultValid;
    };
    // The two checks are judged apart. In "no angle" the row gets -1, so its missing folder is
    // skipped and the row passes; in "box off" the folder is not examined either, and the old mark
    // must go.
    const Case cases[] = {
        {"per-angle folder exists", true, existing, true, existing, true, true},
        {"per-angle folder missing", true, missing, true, existing, false, true},
        {"a regular file is no folder", true, file, true, existing, false, true},
        {"no folder of its own passes", true, QString(), true, existing, true, true},
        {"no angle: not examined", true, missing, false, existing, true, true},
        {"box off clears the marks", false, missing, true, existing, true, true},
        {"empty default folder", false, QString(), true, QString(), true, false},
        {"missing default folder", false, QString(), true, missing, true, false},
    };
    for (const Case& c : cases) {
        MultipleAnglesWidget widget;
        ExportPhotoSettings settings;
        // Init always runs with the box on; the case's own choice is applied afterwards, as an
        // operator would switch it.
        settings.allFoldersSelected = true;
        settings.aspects = {Entry(c.rowHasAngle ? 30 : -1, c.rowFolder)};
        widget.Init(settings);
        // Without this mark a passing case could not show that validation also removes an old
        // border.
        widget.Row(0)->SetError(true); // a mark left from an earlier check
        widget.SelectFolderBox()->setChecked(c.perAngle);
        widget.SetDefaultPath(c.defaultPath);
        EXPECT_EQ(widget.ValidateAngleFolders(), c.anglesValid) << c.name;
        EXPECT_EQ(HasRedBorder(widget.Row(0)->Frame()), !c.anglesValid) << c.name;
        EXPECT_EQ(widget.ValidateDefaultPath(), c.defaultValid) << c.name;
        EXPECT_EQ(HasRedBorder(widget.DefaultPathFrame()), !c.defaultValid) << c.name;
        EXPECT_EQ(widget.ValidateAll(), c.anglesValid && c.defaultValid) << c.name;
        // The registry outlives the widget, so with the box on the reference taken by Init is
        // given back before the next case.
        widget.UnregisterAngleFolders();
    }
}

} // namespace
