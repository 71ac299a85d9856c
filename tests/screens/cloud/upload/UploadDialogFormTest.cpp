/*
 * Checks the upload form in two ways. Some tests build a view directly, set its fields and read
 * its widgets; others open it through the presenter or CloudUtils, where the call returns only
 * once the dialog is closed. For the second kind a ShowScript has to exist before that call,
 * because its step runs while the dialog is open and must close it by accepting or rejecting.
 * StepsRun then proves that the step really ran, and ScriptedBoxes holds the texts of the message
 * boxes met on the way. Settings, the installed translators and the fixture's cloud peer are
 * shared beyond a single view, so the order of setup and restoring matters.
 */
#include "screens/cloud/upload/AdvancedUploadOptionsView.h"
#include "screens/cloud/upload/UploadDialogPresenter.h"
#include "screens/cloud/upload/UploadDialogView.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Module/Cloud/Common/CloudUtils/CloudUtils.h"
#include "tests/Module/Cloud/Common/CloudDialogFixture.h"
#include "tests/screens/support/KeyboardTyping.h"
#include "tests/support/QtPrinters.h"
#include "widgets/choosers/ColorWidget.h"
#include "widgets/choosers/ComboBoxAccess.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/controls/VexaSlider.h"
#include "widgets/inputs/ToggleButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

namespace {

using screentest::ScriptedBoxes;
using velmoratest::CloudDialogFixture;
using velmoratest::ShowScript;

using UploadDialogFormTest = CloudDialogFixture;

TEST_F(UploadDialogFormTest, DescriptionIsCutAt2000AndTagsAndSkuAreTidied)
{
    UploadDialogView view(nullptr);
    // The text goes in through the cursor, as a paste would, and the last 100 of the 2100
    // characters have to be dropped.
    view.DescriptionEdit()->insertPlainText(QString(2100, QLatin1Char('x')));
    EXPECT_EQ(view.DescriptionEdit()->toPlainText().size(), 2000);
    // Cutting by replacing the whole text could send the cursor back to the start, and the next
    // key would then land in front of the description. It has to stay behind the last kept
    // character.
    EXPECT_EQ(view.DescriptionEdit()->textCursor().position(), 2000);
    // 2000 - 2000 leaves 0. The space in front of the digit matters: without it a count such as
    // 100 would pass as well.
    EXPECT_TRUE(view.RemainingLabel()->text().endsWith(QStringLiteral(" 0"))) << view.RemainingLabel()->text().toStdString();

    view.TagsEdit()->setText(QStringLiteral(" a , ,b,,"));
    // setText does not send editingFinished, which Qt sends on Return or when the field loses
    // focus. It is emitted by hand so that the tidying runs. Here the pieces are " a ", " ", "b"
    // and two empty ones; trimming and dropping the blanks leaves "a,b".
    emit view.TagsEdit()->editingFinished();
    EXPECT_EQ(view.TagsEdit()->text(), QStringLiteral("a,b"));
    // Only the outer spaces go. The one inside "CH 1" is part of the SKU and has to survive.
    view.SkuEdit()->setText(QStringLiteral("  CH 1 "));
    emit view.SkuEdit()->editingFinished();
    EXPECT_EQ(view.SkuEdit()->text(), QStringLiteral("CH 1"));

    // A 51st SKU character cannot be typed.
    view.SkuEdit()->setText(QString(50, QLatin1Char('a')));
    QTest::keyClick(view.SkuEdit(), Qt::Key_B);
    EXPECT_EQ(view.SkuEdit()->text().size(), 50);

    EXPECT_EQ(view.GetTagDivider(), QStringLiteral(","));
    // The access is an index from 0 to 2. A value outside is moved to the nearer end, so 5 reads
    // back as 2 and -3 as 0.
    view.SetAccess(5);
    EXPECT_EQ(view.GetAccess(), 2);
    view.SetAccess(-3);
    EXPECT_EQ(view.GetAccess(), 0);
}

TEST_F(UploadDialogFormTest, UploadIsRefusedWithTheFirstBadFieldsMessage)
{
    // One filled-in form and the answer expected to it. A refused case has one field at fault, so
    // the message tells which check stopped it.
    struct Case
    {
        const char* name;
        QString title;
        QString sku;
        QString tags;
        const char* message; // empty: the form is accepted
    };
    // A tag of exactly the longest length allowed; one more character, added in the table, makes
    // it 21 and refused.
    const QString tag20(20, QLatin1Char('t'));
    QStringList twentyOne;
    QStringList twentyLong;
    // The tags t0 to t20 all differ, so dropping duplicates could not bring their number back down
    // to 20.
    for (int i = 0; i < 21; ++i)
        twentyOne << QStringLiteral("t%1").arg(i);
    // Joined with commas these make 20 * 20 + 19 = 419 characters. The form still accepts them, so
    // the limits are on the number of tags and on each tag, not on the whole text.
    for (int i = 0; i < 20; ++i)
        twentyLong << tag20;
    // The cases sit on both sides of each limit: 75 and 76 title characters, 20 and 21 tags, 20
    // and 21 characters in a tag. For the SKU, letters, digits, dot, underscore, hyphen and space
    // pass, while # does not.
    const Case cases[] = {
        {"empty title", QString(), QString(), QString(), "#UploadTitleFormatError"},
        {"76-character title", QString(76, QLatin1Char('a')), QString(), QString(), "#UploadTitleFormatError"},
        {"75-character title", QString(75, QLatin1Char('a')), QString(), QString(), ""},
        {"# in the SKU", QStringLiteral("Chair"), QStringLiteral("CH#1"), QString(), "#SKUWrongFormat"},
        {"SKU of every allowed kind", QStringLiteral("Chair"), QStringLiteral("Ab9._- x"), QString(), ""},
        {"21 tags", QStringLiteral("Chair"), QString(), twentyOne.join(QLatin1Char(',')), "#TagsError"},
        {"21-character tag", QStringLiteral("Chair"), QString(), tag20 + QLatin1Char('u'), "#TagsError"},
        {"20 tags of 20 characters", QStringLiteral("Chair"), QString(),
         twentyLong.join(QLatin1Char(',')), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that the count of one box below speaks of this click alone.
        auto boxes = ScriptedBoxes::Install();
        UploadDialogView view(nullptr);
        view.ShowUpdateMode(false);
        view.SetTitle(c.title);
        view.SetSku(c.sku);
        view.TagsEdit()->setText(c.tags);
        bool accepted = false;
        // A refusal shows only as the absence of this signal. The slot runs within click(), so the
        // flag is settled by the time click() returns.
        QObject::connect(&view, &QDialog::accepted, [&accepted] { accepted = true; });
        // click() works on a button whose dialog was never shown, so no script is needed to close
        // anything here.
        view.UploadButton()->click();
        const std::vector<QString> texts = boxes->Texts();
        if (*c.message == 0) {
            EXPECT_TRUE(accepted);
            EXPECT_TRUE(texts.empty());
        } else {
            EXPECT_FALSE(accepted);
            // The assertion stops the test before texts[0] is read from an empty list.
            ASSERT_EQ(texts.size(), 1u);
            // The box may carry more text after the key, so only its start is compared.
            EXPECT_TRUE(texts[0].startsWith(QString::fromLatin1(c.message))) << texts[0].toStdString();
        }
    }
}

// Upload clicked in the same event pass as the SKU's last key, as on a
// loaded machine: the scanner of the SKU field still holds keys then. The
// upload loop checks at the cloud and keeps for sending the SKU as typed,
// at a reader's pace and at a person's.
TEST_F(UploadDialogFormTest, UploadRightAfterTheLastSkuKeyKeepsEveryKey)
{
    struct Case
    {
        const char* sku;
        // Pause between two keys, in milliseconds, handed on to TypeKeys.
        int paceMs;
    };
    const Case cases[] = {{"HOLO-T5", 0}, {"HOLO-T5", 8}, {"HOLO-T5", 150}, {"MESH-0001-XL", 8}};
    for (const Case& row : cases) {
        const QString sku = QString::fromLatin1(row.sku);
        SCOPED_TRACE(testing::Message() << row.sku << " " << row.paceMs << " ms");
        // The cloud answers 404 for this SKU, so no model already holds it and the upload goes on
        // without a question. The empty list of boxes at the end depends on this reply.
        m_peer.ScriptInfo("user-7", row.sku, {velmoratest::CloudPeer::ApiError(404, "Not found", 404)});
        const QByteArray lookup = velmoratest::CloudPeer::InfoPath("user-7", row.sku);
        // HOLO-T5 comes up in three rows and the peer goes on counting over all of them, so each
        // row compares with the count it started from.
        const size_t lookupsBefore = CountRequests("GET", lookup);
        auto boxes = ScriptedBoxes::Install();
        QString shownAtUpload;
        ShowScript script("UploadDialogView", {[&](QWidget* widget) {
                              auto* view = static_cast<UploadDialogView*>(widget);
                              // Qt calls slots in the order they were connected, so this one reads
                              // the field after the click handlers that were connected earlier.
                              // With the view as context the connection ends when the view does.
                              QObject::connect(view->UploadButton(), &QPushButton::clicked, view,
                                               [&, view] { shownAtUpload = view->SkuEdit()->text(); });
                              view->TitleEdit()->setText(QStringLiteral("Chair"));
                              // A field gets keyboard focus only in the active window, and a test
                              // cannot count on the desktop to activate it.
                              QApplication::setActiveWindow(view);
                              view->SkuEdit()->setFocus();
                              screentest::TypeKeys(view->SkuEdit(), sku, row.paceMs);
                              // There is no wait between the last key and this click. A wait would
                              // give the scanner time to let go of the keys it holds, and the case
                              // under test would be gone.
                              QTest::mouseClick(view->UploadButton(), Qt::LeftButton);
                          }});
        CloudModelParams params;
        SharedUserInfo chosen;
        cloud::ModelReplacement replacement;
        EXPECT_TRUE(cloud::CloudUtils::ShowUploadDialog(params, chosen, 0, replacement));
        EXPECT_EQ(script.StepsRun(), 1);
        // The whole SKU has to be in three places: the field at the click, the returned record and
        // the path of the lookup. A lookup with a shortened SKU would have another path and leave
        // the count unchanged.
        EXPECT_EQ(shownAtUpload, sku);
        EXPECT_EQ(params.alias, sku);
        EXPECT_EQ(CountRequests("GET", lookup), lookupsBefore + 1);
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(boxes->Texts().empty()) << boxes->Texts().front().toStdString();
    }
}

TEST_F(UploadDialogFormTest, ReturnOnlyOnUploadAndEscapeNeverCloses)
{
    UploadDialogView view(nullptr);
    view.ShowUpdateMode(false);
    // With a title the form can be accepted. Without one the last Return would be refused for the
    // title and say nothing about the key.
    view.SetTitle(QStringLiteral("Chair"));
    bool done = false;
    // finished is sent for accepting and for rejecting alike, so one flag catches either way of
    // closing.
    QObject::connect(&view, &QDialog::finished, [&done] { done = true; });
    view.show();
    QTest::keyClick(&view, Qt::Key_Escape);
    view.CancelButton()->setFocus();
    QTest::keyClick(view.CancelButton(), Qt::Key_Return);
    view.TitleEdit()->setFocus();
    QTest::keyClick(view.TitleEdit(), Qt::Key_Return);
    // Three keys have been tried by now: Escape, Return on the focused Cancel button and Return in
    // the title field. None may end the dialog, and only the Return on Upload that follows does.
    EXPECT_FALSE(done);
    EXPECT_TRUE(view.isVisible());
    view.UploadButton()->setFocus();
    QTest::keyClick(view.UploadButton(), Qt::Key_Return);
    EXPECT_TRUE(done);
}

TEST_F(UploadDialogFormTest, AdvancedOptionsTimeSliderAndRows)
{
    AdvancedUploadOptionsView view;
    // A step is a tenth of a second and position 0 stands for 2 seconds, so the 60 second maximum
    // lies at (60 - 2) * 10 = 580.
    EXPECT_EQ(view.TimeSlider()->maximum(), 580);
    struct Case
    {
        double time;
        int mode;
        const char* label;
        int slider;
        int shownMode;
    };
    // 75 seconds is held at 60 and 0 is raised to 2, while mode 5 falls back to the first entry.
    // For 2.3 the position is 2, not 3: a double holds 2.3 slightly too low, so (2.3 - 2) * 10
    // stays just under 3 and loses its fraction. The label still reads 2.30, as it follows the
    // time and not the slider.
    const Case cases[] = {
        {75.0, 1, "60.00 sec", 580, 1}, {2.3, 2, "2.30 sec", 2, 2}, {0.0, 5, "2.00 sec", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UploadPlayerSettings player;
        player.autorotateTime = c.time;
        player.rotateMode = c.mode;
        view.SetRotation(player);
        EXPECT_EQ(view.TimeLabel()->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(view.TimeSlider()->value(), c.slider);
        EXPECT_EQ(view.RotationModes()->currentIndex(), c.shownMode);
    }
    // Moving the slider works the other way round: 2 + 130 / 10 = 15 seconds.
    view.TimeSlider()->setValue(130);
    EXPECT_EQ(view.TimeLabel()->text(), QStringLiteral("15.00 sec"));
    UploadPlayerSettings player;
    // GetRotation fills in an existing record. The start frame is not among the values it writes,
    // so the 4 has to be there afterwards.
    player.startViewFrame = 4;
    view.GetRotation(player);
    EXPECT_DOUBLE_EQ(player.autorotateTime, 15.0);
    EXPECT_EQ(player.startViewFrame, 4);

    // The fill switch shows or hides the colour row, and the mask row only
    // with AR content and the hologram row.
    view.SetARHologramAvailable(true);
    view.SetARContentAvailable(true);
    view.SetFillBackground(false);
    // The window is never shown, so isVisible() would be false for every row. isHidden() tells
    // whether the row itself was hidden.
    EXPECT_TRUE(view.ColorRow()->isHidden());
    EXPECT_TRUE(view.MasksRow()->isHidden());
    view.FillSwitch()->click();
    EXPECT_TRUE(view.IsFillBackground());
    EXPECT_FALSE(view.ColorRow()->isHidden());
    EXPECT_FALSE(view.MasksRow()->isHidden());
    // Without AR content the mask row has to stay away even though the fill is on.
    view.SetARContentAvailable(false);
    view.SetFillBackground(true);
    EXPECT_TRUE(view.MasksRow()->isHidden());
    // The mask source is kept while its row is hidden.
    view.SetMaskSource(1);
    EXPECT_EQ(view.GetMaskSource(), 1);
}

// Each mode's blocks, shown by a run of the presenter; its screenshot.
// No label, button or box item of the dialog shows a catalogue key itself.
void ExpectNoKeysShown(QWidget* dialog)
{
    // findChildren goes through the whole tree and returns hidden widgets too, so a key left in a
    // block that this mode does not show also fails.
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        texts << button->text();
    // The items of a box are not widgets of their own and have to be read from the box.
    for (QComboBox* box : dialog->findChildren<QComboBox*>())
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
    texts << dialog->windowTitle();
    // A text like "#FFFFFF" is a valid colour and passes, whereas "#TagsError" is not one and is
    // reported.
    for (const QString& text : texts) // a colour's name is no key
        EXPECT_FALSE(text.startsWith(QLatin1Char('#')) && !QColor::isValidColor(text)) << text.toStdString();
}

// One run of the presenter: the first two flags choose the call and its argument, the others say
// what the open dialog must show.
struct ModeCase
{
    const char* name;
    // Chooses ExecUpdate instead of ExecUpload.
    bool update;
    bool flag; // is3DView, or the background picture being editable
    bool advanced;
    bool picture;
    bool colourBesideTags;
    bool zoomShown;
    bool account;
};

TEST_F(UploadDialogFormTest, EachModeShowsItsBlocks)
{
    // A text without a translation appears as its key, so the check for keys makes sense only with
    // a catalogue loaded.
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    const ModeCase cases[] = {
        {"upload-3dview", false, true, true, false, false, true, true},
        {"upload-model", false, false, false, true, true, false, true},
        {"update-without-picture", true, false, false, false, true, false, false},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        UploadDialogOptions options;
        options.title = QStringLiteral("Oak chair");
        options.sku = QStringLiteral("CH-01");
        options.description = QStringLiteral("Scanned on the turntable.");
        options.tags = QStringList{"chair", "oak"};
        UploadDialogPresenter presenter;
        presenter.SetOptions(options);
        ShowScript script("UploadDialogView", {[&c](QWidget* widget) {
                              auto* view = static_cast<UploadDialogView*>(widget);
                              // The dialog is on screen while the step runs, so isVisible() takes
                              // hidden parents into account as well.
                              EXPECT_EQ(view->AdvancedButton()->isVisible(), c.advanced);
                              EXPECT_EQ(view->BackImageBlock()->isVisible(), c.picture);
                              EXPECT_EQ(view->ColorBesideTags(), c.colourBesideTags);
                              EXPECT_EQ(view->ZoomBlock()->isVisible(), c.zoomShown);
                              EXPECT_EQ(view->AccountBlock()->isVisible(), c.account);
                              EXPECT_TRUE(view->ModelTitleLabel()->text().count(QLatin1Char('*')) <= 1);
                              ExpectNoKeysShown(view);
                              velmoratest::SaveScreenshot(view, QString::fromLatin1(c.name));
                              view->reject();
                          }});
        if (c.update)
            presenter.ExecUpdate(false, c.flag);
        else
            presenter.ExecUpload(c.flag);
        EXPECT_EQ(script.StepsRun(), 1);
        // The presenter keeps its view between runs. If each showing added its own "*", the title
        // label would have two after this second one.
        if (!c.update) {
            // Shown again after a declined override: the "*" comes once.
            ShowScript again("UploadDialogView", {[](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); }});
            presenter.ExecUpload(c.flag);
            EXPECT_EQ(presenter.View()->ModelTitleLabel()->text().count(QLatin1Char('*')), 1);
        }
    }
}

TEST_F(UploadDialogFormTest, ZoomNeedsAdvancedPacks)
{
    // The setting outlives the test, so its value is put back at the end for the tests that
    // follow.
    const bool before = Settings::Image3DView().EnableAdvancedPacks;
    for (const bool packs : {false, true}) {
        SCOPED_TRACE(packs);
        Settings::Image3DView().EnableAdvancedPacks = packs;
        UploadDialogView view(nullptr);
        // Both switches are asked to be on. Without the advanced packs the view has to report both
        // as off, whatever it was given.
        view.SetZoomState(true, true);
        EXPECT_EQ(view.ZoomBlock()->isEnabled(), packs);
        EXPECT_EQ(view.IsZoomOn(), packs);
        EXPECT_EQ(view.IsHDZoomChecked(), packs);
    }
    Settings::Image3DView().EnableAdvancedPacks = before;
}

TEST_F(UploadDialogFormTest, ScreenshotsInEachLanguage)
{
    // The English catalogue is the world edition's; this edition embeds the
    // Russian one only, so the suite loads the compiled English file itself.
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(VELMORA_EN_CATALOGUE)));
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        const bool isEnglish = QLatin1String(language) == QLatin1String("en");
        if (isEnglish)
            QCoreApplication::installTranslator(&english);
        else
            ASSERT_TRUE(Translator::Instance()->SetLanguage(QString::fromLatin1(language)));
        UploadDialogOptions options;
        options.title = QStringLiteral("Oak chair");
        options.description = QStringLiteral("Scanned on the turntable.");
        // AR content and the fill are switched on so that the rows depending on them can appear in
        // the pictures.
        options.arContentAvailable = true;
        options.fillBackground = true;
        UploadDialogPresenter presenter;
        presenter.SetOptions(options);
        const QString suffix = QLatin1Char('-') + QString::fromLatin1(language);
        // Both scripts are in place before either window opens, and each waits for the window it
        // names. The advanced options are opened by a direct call once the main dialog has been
        // closed.
        ShowScript advanced("AdvancedUploadOptionsView", {[suffix](QWidget* widget) {
                                ExpectNoKeysShown(widget);
                                velmoratest::SaveScreenshot(widget, QStringLiteral("advanced-options") + suffix);
                                static_cast<QDialog*>(widget)->reject();
                            }});
        ShowScript script("UploadDialogView", {[suffix, isEnglish](QWidget* widget) {
                              auto* view = static_cast<UploadDialogView*>(widget);
                              ExpectNoKeysShown(view);
                              // Only the start is compared, because a "*" may follow the word. It
                              // also proves that the intended catalogue is in use.
                              EXPECT_TRUE(view->ModelTitleLabel()->text().startsWith(
                                  isEnglish ? QStringLiteral("Title") : QStringLiteral("Название")))
                                  << view->ModelTitleLabel()->text().toStdString();
                              velmoratest::SaveScreenshot(view, QStringLiteral("upload-model") + suffix);
                              view->reject();
                          }});
        presenter.ExecUpload(false);
        presenter.OnAdvancedClicked();
        EXPECT_EQ(script.StepsRun(), 1);
        EXPECT_EQ(advanced.StepsRun(), 1);
        // Taken out again so that no English text is offered during the Russian pass.
        if (isEnglish)
            QCoreApplication::removeTranslator(&english);
    }
}

} // namespace
