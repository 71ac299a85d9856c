/*
 * Builds the kinds of message box without running them modally and checks what their forms show:
 * buttons, captions, extras, title, text and size. KindCase pairs a factory with the expected
 * look, and the tests read the widgets through Form(). TestCatalogue translates two keys, which
 * lets the text tests tell catalogue text, shown as rich text, from everything else, shown
 * literally. ScopedCatalogue limits that translator to one test. The size test is the one that
 * shows its boxes, because the height follows the text once the box is on screen.
 */
#include "tests/support/QtPrinters.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaCheckableMessageBox.h"
#include "widgets/messagebox/VexaExtendedMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxCustomButtons.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/messagebox/VexaMessageBoxYesNoCancel.h"

#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTranslator>

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <memory>

namespace {

using velmoratest::Answer;
using velmoratest::ScopedAnswerer;

// What a kind shows after construction: the visible buttons' texts (empty
// for a hidden button), the check box's text (empty when hidden) and whether
// the input shows. No catalogue is installed, so keys come back as they are.
struct KindCase
{
    const char* name;
    // Returns a new box that the caller must delete. A factory puts off the construction until the
    // test runs, so no widget is built while the cases are being listed.
    std::function<BasicStyledMessageBox*()> make;
    QString ok;
    QString cancel;
    QString cancel2;
    QString check;
    bool input;
};

void PrintTo(const KindCase& value, std::ostream* out)
{
    *out << value.name;
}


QString VisibleText(const QPushButton* button, const QWidget* box)
{
    // isVisible would be false for every button here, as the box itself is never shown.
    // isVisibleTo asks whether the button would appear if the box did.
    return button->isVisibleTo(box) ? button->text() : QString();
}

class MessageBoxKinds : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(MessageBoxKinds, ShowTheirButtonsAndExtras)
{
    const KindCase& kind = GetParam();
    std::unique_ptr<BasicStyledMessageBox> box(kind.make());
    // Refers into the box, so it must not be used after the unique_ptr lets go of it.
    const MessageBoxForm& form = box->Form();
    EXPECT_EQ(VisibleText(form.btnOk, box.get()), kind.ok);
    EXPECT_EQ(VisibleText(form.btnCancel, box.get()), kind.cancel);
    EXPECT_EQ(VisibleText(form.btnCancel2, box.get()), kind.cancel2);
    EXPECT_EQ(form.chBox->isVisibleTo(box.get()) ? form.chBox->text() : QString(), kind.check);
    EXPECT_EQ(form.txtEdit->isVisibleTo(box.get()), kind.input);
    // The mask drops any other flags a kind may set and requires both of these at once.
    EXPECT_EQ(box->windowFlags() & (Qt::Window | Qt::FramelessWindowHint), Qt::Window | Qt::FramelessWindowHint);
    EXPECT_EQ(box->Text(), QStringLiteral("#Question"));
    EXPECT_EQ(form.textBrowser->toPlainText(), QStringLiteral("#Question"));
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, MessageBoxKinds,
    ::testing::Values(
        KindCase{"Message", [] { return new VexaMessageBox(QStringLiteral("#Question")); }, "ok", "", "", "", false},
        KindCase{"YesNo", [] { return new VexaMessageBoxYesNo(QStringLiteral("#Question")); }, "yes", "no", "", "",
                 false},
        KindCase{"YesNoCancel", [] { return new VexaMessageBoxYesNoCancel(QStringLiteral("#Question")); }, "yes",
                 "no", "cancel", "", false},
        KindCase{"CustomWithGap",
                 [] {
                     // The empty middle key hides the second button, and "Skip" stays on the third
                     // one instead of moving up.
                     return new VexaMessageBoxCustomButtons(QString(), QStringLiteral("#Question"),
                                                            QStringLiteral("Retry"), QString(),
                                                            QStringLiteral("Skip"));
                 },
                 "Retry", "", "Skip", "", false},
        KindCase{"CheckableDefaults",
                 [] { return new VexaCheckableMessageBox(QStringLiteral("#Question"), QString()); }, "ok", "", "",
                 "#DoNotShowItAgain", false},
        KindCase{"CheckableNamed",
                 [] {
                     // The title comes first in this longer form, whereas the two-argument form
                     // above starts with the text.
                     return new VexaCheckableMessageBox(QStringLiteral("Title"), QStringLiteral("#Question"),
                                                        QStringLiteral("Save"), QStringLiteral("Skip"),
                                                        QStringLiteral("#RememberChoice"));
                 },
                 "Save", "Skip", "", "#RememberChoice", false},
        KindCase{"ExtendedDefaults",
                 [] {
                     // An empty button key falls back to "ok" or "cancel" here; in the custom box
                     // it hides the button.
                     return new VexaExtendedMessageBox(QString(), QStringLiteral("#Question"), QString(), QString());
                 },
                 "ok", "cancel", "", "", true},
        KindCase{"ExtendedNamed",
                 [] {
                     return new VexaExtendedMessageBox(QString(), QStringLiteral("#Question"), QStringLiteral("Rename"),
                                                       QStringLiteral("Keep"));
                 },
                 "Rename", "Keep", "", "", true}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST(MessageBoxTitle, EmptyTitleShowsTheApplicationName)
{
    VexaMessageBox untitled(QStringLiteral("#Question"));
    EXPECT_EQ(untitled.windowTitle(), GetApplicationName());
    // Without this check the comparison above would also pass if both names were empty.
    EXPECT_FALSE(untitled.windowTitle().isEmpty());
    VexaMessageBox titled(QStringLiteral("Export"), QStringLiteral("#Question"));
    EXPECT_EQ(titled.windowTitle(), QStringLiteral("Export"));
}

// A stand-in catalogue: one rich message text and the button captions.
class TestCatalogue : public QTranslator
{
public:
    // A QTranslator with no file loaded reports itself empty, and installTranslator returns false
    // for an empty one, hence the override.
    bool isEmpty() const override { return false; }
    // Context and key must both match. "yes" under TranslatorButton gives the Russian caption, but
    // "yes" under TranslatorMessage finds nothing.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        const QString key = QString::fromUtf8(source);
        if (qstrcmp(context, "TranslatorMessage") == 0 && key == QLatin1String("#GuideLink"))
            return QStringLiteral("Read the <a href=\"https://example.com/guide\">guide</a>.");
        if (qstrcmp(context, "TranslatorButton") == 0 && key == QLatin1String("yes"))
            return QStringLiteral("Да");
        // A null string tells Qt that there is no translation here, so the lookup goes on and ends
        // with the source text. An empty string that is not null would count as a translation.
        return QString();
    }
};

// Removal in the destructor also happens when a failed ASSERT leaves the test early, so later
// tests still get their keys back untranslated.
class ScopedCatalogue
{
public:
    ScopedCatalogue() { QCoreApplication::installTranslator(&m_catalogue); }
    ~ScopedCatalogue() { QCoreApplication::removeTranslator(&m_catalogue); }

private:
    // Qt does not take ownership of an installed translator, so it has to live until the
    // destructor has removed it.
    TestCatalogue m_catalogue;
};

TEST(MessageBoxText, CatalogueTranslationsMayCarryLinks)
{
    // Declared before the box, so the catalogue is in place when the box looks up its texts and is
    // removed after the box is destroyed.
    ScopedCatalogue catalogue;
    VexaMessageBoxYesNo box(QStringLiteral("#GuideLink"));
    EXPECT_TRUE(box.ShowsRichText());
    // The tags vanish from the plain text when they are parsed as markup; the HTML check below
    // shows that the link target was kept.
    EXPECT_EQ(box.Form().textBrowser->toPlainText(), QStringLiteral("Read the guide."));
    EXPECT_TRUE(box.Form().textBrowser->toHtml().contains(QStringLiteral("https://example.com/guide")));
    EXPECT_TRUE(box.Form().textBrowser->openExternalLinks());
    EXPECT_EQ(box.Form().btnOk->text(), QStringLiteral("Да"));
}

// Text from outside the catalogue (an untranslated key, a message that came
// from a server, a file name) is shown literally: its markup does nothing.
TEST(MessageBoxText, OtherTextIsShownAsPlainText)
{
    // With the catalogue installed, a plain result is due to the text not being in it, not to the
    // lack of any catalogue.
    ScopedCatalogue catalogue;
    const QString markup = QStringLiteral("<b>Server</b> says <a href=\"https://evil.example\">click</a> & go");
    // Read as HTML, the first text would come back as "Server says click & go" and fail the
    // comparison. The last one contains a known key inside tags, which must not count as a match,
    // since the whole text is what gets looked up.
    for (const QString& text : {markup, QStringLiteral("#NoSuchKey"), QStringLiteral("<h1>#GuideLink</h1>")}) {
        VexaMessageBox box(text);
        EXPECT_FALSE(box.ShowsRichText()) << text.toStdString();
        EXPECT_EQ(box.Form().textBrowser->toPlainText(), text);
    }
}

// The text area is MessageBoxWidth wide and, once shown, as high as its
// text within MessageBoxMinHeight..MessageBoxMaxHeight.
TEST(MessageBoxSize, TextAreaFollowsItsTextWithinTheLimits)
{
    const SizesParams& sizes = Settings::Sizes();
    VexaMessageBox shortBox(QStringLiteral("Saved."));
    QString longText;
    // Eighty lines are meant to be far more than the maximum height can hold, so the upper limit
    // decides.
    for (int line = 0; line < 80; ++line)
        longText += QStringLiteral("A long line of the message that wraps in the text area.\n");
    VexaMessageBox longBox(longText);
    for (VexaMessageBox* box : {&shortBox, &longBox}) {
        box->show();
        // Lets the pending show, layout and resize events arrive before the sizes are read.
        QApplication::processEvents();
        EXPECT_EQ(box->Form().textBrowser->width(), sizes.MessageBoxWidth);
        box->hide();
    }
    // The short text would need less than the minimum and the long one more than the maximum, so
    // each box pins one end of the range.
    EXPECT_EQ(shortBox.Form().textBrowser->height(), sizes.MessageBoxMinHeight);
    EXPECT_EQ(longBox.Form().textBrowser->height(), sizes.MessageBoxMaxHeight);
}

} // namespace
