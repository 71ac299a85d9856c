#include "screens/batch/filessort/FilesSortView.h"

#include "tests/screens/support/SettledShow.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

// The dialog drawn on the X server the test command starts (offscreen when
// there is none), saved under the build folder and checked at its size and
// a few pixels.
namespace {

const bool kOnXServer = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

QPoint PixelAt(QWidget* child, QWidget& dialog, const QImage& image, QPoint at)
{
    const QPoint point = child->mapTo(&dialog, at);
    const qreal ratio = image.devicePixelRatio();
    return QPoint(int(point.x() * ratio), int(point.y() * ratio));
}

TEST(FilesSortScreenshot, TheDialogAtItsFormSizeWithAList)
{
    ASSERT_TRUE(kOnXServer);
    FilesSortView view(nullptr);
    FileList files;
    for (int k = 1; k <= 12; ++k)
        files.push_back(QStringLiteral("/home/operator/shots/chair/IMG_%1.JPG").arg(k, 4, 10, QLatin1Char('0')));
    emit view.SignalSetFiles(files);
    view.Form().listWgt->item(2)->setSelected(true);
    view.show();
    QApplication::processEvents();
    EXPECT_TRUE(screenstest::WaitForSettledSize(view));
    // The form's size, unless the screen is too small for it (the bare
    // offscreen platform's is).
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (area.width() * 0.97 >= 836 && area.height() * 0.97 >= 477) {
        EXPECT_EQ(view.size(), QSize(836, 477));
    }
    const QImage image = view.grab().toImage();
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QStringLiteral("/files-sort-view.png")));

    // A black Continue, a selected row in light grey, a white list panel.
    QPushButton* cont = view.Form().btnImport;
    EXPECT_LT(QColor(image.pixel(PixelAt(cont, view, image, QPoint(4, cont->height() / 2)))).lightness(), 60);
    QListWidget* list = view.Form().listWgt;
    const QRect selected = list->visualItemRect(list->item(2));
    const QColor row(image.pixel(PixelAt(list->viewport(), view, image, QPoint(selected.right() - 4, selected.center().y()))));
    EXPECT_EQ(row, QColor(220, 220, 220));
    EXPECT_EQ(view.windowTitle().isEmpty(), false);
    view.hide();
}

} // namespace
