/*
 * Shows each settings window, grabs it as an image, saves that as a PNG and checks sizes, texts
 * and single pixel colours. The groundwork is laid by namespace-scope objects: the sandbox home
 * and the platform choice take effect during static initialisation, and the English catalogue is
 * installed by a gtest environment before the first test runs. Each test then hands its window to
 * Shoot, and some probe the returned image with ColourAt.
 */
#include "screens/settings/datafolders/VexaDataFolders.h"
#include "screens/settings/help/VexaAbout.h"
#include "screens/settings/help/VexaHelp.h"
#include "screens/settings/settingsscreen/VexaSettings.h"
#include "screens/settings/updatedownload/DownloadNewVersion.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/SettledShow.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTranslator>

#include <gtest/gtest.h>

// The help, about, data-folders and download windows drawn on the X server
// the test command starts (offscreen when there is none), saved under the
// build folder and checked at a few pixels.
namespace {

const velmoratest::SandboxHome g_home;

// QApplication reads QT_QPA_PLATFORM when it is constructed, so the choice has to be made during
// static initialisation. A platform already set in the environment wins, and without DISPLAY
// nothing is changed.
const bool kOnXServer = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

class EnglishTexts : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_english.load(QStringLiteral(VELMORA_EN_CATALOGUE)));
        QCoreApplication::installTranslator(&m_english);
    }
    void TearDown() override { QCoreApplication::removeTranslator(&m_english); }

private:
    QTranslator m_english;
};

// gtest takes ownership of the environment and deletes it, so nothing here may. Registering it in
// an initialiser puts it in place before the tests start.
const auto* const g_english = ::testing::AddGlobalTestEnvironment(new EnglishTexts);

QImage Shoot(QWidget& dialog, const QString& name)
{
    // The grab has to wait until the layout has stopped changing, or the pixel offsets used by the
    // tests would point at the wrong places. The window is hidden only after the grab, so that it
    // does not stay on screen for the next shot.
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(screenstest::WaitForSettledSize(dialog));
    const QImage image = dialog.grab().toImage();
    dialog.hide();
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    return image;
}

// The offset counts from the child's top left corner, and the child must lie inside the dialog for
// mapTo to work. The image is in device pixels: at a ratio of 2, the point (15, 25) is read at
// pixel (30, 50).
QColor ColourAt(QWidget* child, QWidget& dialog, const QImage& image, QPoint offset = QPoint())
{
    const QPoint point = child->mapTo(&dialog, child->rect().topLeft() + offset);
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(point.x() * ratio), int(point.y() * ratio));
}

TEST(SettingsDialogsShots, DataFolders)
{
    VexaDataFolders dialog(nullptr, nullptr, false);
    const QImage image = Shoot(dialog, QStringLiteral("settings-data-folders"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Data folders"));
    EXPECT_FALSE(dialog.Form().txtVXMFolder->text().isEmpty());
    // The bound is measured in the field's own font, so it holds for whatever font size the
    // platform picks.
    EXPECT_GE(dialog.width(), 120 * QFontMetrics(dialog.Form().txtCacheFolder->font()).averageCharWidth());
    // The upper panel is white.
    EXPECT_EQ(ColourAt(dialog.Form().frUp, dialog, image, QPoint(5, 5)), QColor(Qt::white));
}

TEST(SettingsDialogsShots, HelpAndAbout)
{
    VexaHelp help(nullptr);
    const QImage helpImage = Shoot(help, QStringLiteral("settings-help"));
    EXPECT_EQ(help.Form().btnAbout->width(), help.Form().btnAcknowledgments->width());
    EXPECT_EQ(ColourAt(help.Form().btnManual, help, helpImage, QPoint(3, 3)), QColor(22, 113, 184));

    VexaAbout about(QStringLiteral("1.2.0"));
    Shoot(about, QStringLiteral("settings-about"));
    EXPECT_TRUE(about.Form().textBrowser->toPlainText().contains(QStringLiteral("v[1.2.0]")));
    EXPECT_FALSE(about.Form().textBrowser->toPlainText().contains(QLatin1Char('#')));
}

TEST(SettingsDialogsShots, Download)
{
    DownloadNewVersion dialog;
    // 512 of 1024 is one half, which is why the title has to end in 50%.
    dialog.SetMaximum(1024);
    dialog.SetProgress(512);
    const QImage image = Shoot(dialog, QStringLiteral("settings-download"));
    EXPECT_TRUE(dialog.windowTitle().endsWith(QStringLiteral("50%")));
    EXPECT_FALSE(dialog.Form().lblText->text().startsWith(QLatin1Char('#')));
    EXPECT_EQ(ColourAt(dialog.Form().frUp, dialog, image, QPoint(5, 5)), QColor(Qt::white));
}

TEST(SettingsDialogsShots, TheScreenInBothEditions)
{
    for (const bool regional : {true, false}) {
        VexaSettings screen(nullptr, nullptr, regional);
        Shoot(screen, regional ? QStringLiteral("settings-screen-regional") : QStringLiteral("settings-screen-world"));
        // The regional edition shows 6 rows and the other one 10, so a row added to either edition
        // changes these numbers.
        EXPECT_EQ(screen.Rows().size(), regional ? 6 : 10);
        EXPECT_TRUE(screen.Form().lblVersion->text().contains(QStringLiteral("1.2.0")));
    }
}

} // namespace
