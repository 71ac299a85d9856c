/*
 * Draws one box of each kind, grabs it into an image and samples pixels at positions worked out
 * from the live form. ShotCase supplies a factory and a name, and the single parameterised test
 * does the showing, saving and checking. The picture is saved before the colours are looked at, so
 * it is there to inspect when a colour check fails.
 */
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include "widgets/messagebox/VexaCheckableMessageBox.h"
#include "widgets/messagebox/VexaExtendedMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxCustomButtons.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/messagebox/VexaMessageBoxYesNoCancel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <memory>

// Every kind of box drawn offscreen, saved under the build folder and
// checked at a few pixels for the library's look: black border and white
// panel, a black first button, a dark grey second one, a white third one
// with a black border, and dark text.
namespace {

// These are compared exactly, so the sampled points must stay clear of text and smoothed edges.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kDarkGrey(68, 68, 68);

struct ShotCase
{
    // Used for the test's name and the picture's: "yesno" is saved as messagebox_yesno.png. Two
    // cases with one name would overwrite each other.
    const char* name;
    // Hands over a new box that the caller owns; the test puts it in a unique_ptr.
    std::function<BasicStyledMessageBox*()> make;
};

void PrintTo(const ShotCase& value, std::ostream* out)
{
    *out << value.name;
}


QString SaveShot(const QImage& image, const QString& name)
{
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
}

// Counts pixels with a grey value below 100, so smoothed glyph edges count only where they are
// dark enough. The area must lie inside the image.
int CountDarkPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    // QRect's bottom and right are the last row and column inside it, hence <=. An area with top 5
    // and height 10 covers rows 5 to 14.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(image.pixel(x, y)) < 100;
    return count;
}

class MessageBoxScreenshot : public ::testing::TestWithParam<ShotCase>
{
};

TEST_P(MessageBoxScreenshot, ShowsTheLibraryLook)
{
    std::unique_ptr<BasicStyledMessageBox> box(GetParam().make());
    box->show();
    // Lets the layout settle first; otherwise the grab and the widget positions used below could
    // disagree.
    QApplication::processEvents();
    const QImage shot = box->grab().toImage();
    // With equal sizes one widget unit is one pixel, so widget coordinates can index the image
    // directly. The test stops here otherwise, as each sample would miss its place.
    ASSERT_EQ(shot.size(), box->size());
    SaveShot(shot, QStringLiteral("messagebox_") + QLatin1String(GetParam().name));

    const MessageBoxForm& form = box->Form();
    // Turns a point inside a child widget into the box's coordinates, however deeply the child is
    // nested.
    const auto at = [&box](const QWidget* widget, QPoint point) { return widget->mapTo(box.get(), point); };
    // The black border round the white panel.
    EXPECT_EQ(shot.pixelColor(0, 0), kBlack);
    // The last column at half height samples the right edge; (0, 0) above covers the top left
    // corner.
    EXPECT_EQ(shot.pixelColor(box->width() - 1, box->height() / 2), kBlack);
    EXPECT_EQ(shot.pixelColor(6, 6), kWhite);
    // The text in the text area.
    const QRect textArea(at(form.textBrowser, QPoint(0, 0)), form.textBrowser->size());
    // Asks for some dark pixels instead of exact glyphs, so the check does not hang on the font.
    EXPECT_GT(CountDarkPixels(shot, textArea), 40);
    // The buttons that show, each in its look.
    if (form.btnOk->isVisible()) {
        // Three pixels in from the corner is past the button's edge but still away from its
        // centred caption.
        EXPECT_EQ(shot.pixelColor(at(form.btnOk, QPoint(3, 3))), kBlack);
    }
    if (form.btnCancel->isVisible()) {
        EXPECT_EQ(shot.pixelColor(at(form.btnCancel, QPoint(3, 3))), kDarkGrey);
    }
    if (form.btnCancel2->isVisible()) {
        EXPECT_EQ(shot.pixelColor(at(form.btnCancel2, QPoint(4, 4))), kWhite);
        // The left edge at half height shows the border; the sample at (4, 4) above lies inside
        // it.
        EXPECT_EQ(shot.pixelColor(at(form.btnCancel2, QPoint(0, form.btnCancel2->height() / 2))), kBlack);
    }
    if (form.chBox->isVisible()) {
        // The check box sits to the left of the first button.
        EXPECT_LT(form.chBox->x(), form.btnOk->x());
    }
    if (form.txtEdit->isVisible()) {
        EXPECT_GT(form.txtEdit->y(), form.textBrowser->y());
    }
    box->hide();
}

// The texts are plain sentences, not keys, so the pictures show readable messages with no
// catalogue installed.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, MessageBoxScreenshot,
    ::testing::Values(
        ShotCase{"message", [] { return new VexaMessageBox(QStringLiteral("The scan was saved to the project.")); }},
        ShotCase{"yesno",
                 [] { return new VexaMessageBoxYesNo(QStringLiteral("Replace the texture of the current mesh?")); }},
        ShotCase{"yesnocancel",
                 [] {
                     return new VexaMessageBoxYesNoCancel(QStringLiteral("Save the changes before closing?"));
                 }},
        ShotCase{"custombuttons",
                 [] {
                     return new VexaMessageBoxCustomButtons(QString(),
                                                            QStringLiteral("The file is in use. Try again?"),
                                                            QStringLiteral("Retry"), QStringLiteral("Skip"),
                                                            QStringLiteral("Stop"));
                 }},
        ShotCase{"checkable",
                 [] {
                     return new VexaCheckableMessageBox(QStringLiteral("Turn the object slowly while scanning."),
                                                        QString());
                 }},
        ShotCase{"extended",
                 [] {
                     return new VexaExtendedMessageBox(QString(), QStringLiteral("Name of the new project:"),
                                                       QString(), QString());
                 }}),
    [](const ::testing::TestParamInfo<ShotCase>& info) { return std::string(info.param.name); });

} // namespace
