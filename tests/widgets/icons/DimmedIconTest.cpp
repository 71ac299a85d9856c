/*
 * Renders icons from LoadDimmedIcon and compares their Normal and Disabled pictures pixel by
 * pixel. Each test that needs a file writes it into its own TempDir, loads it with factor 0.5 and
 * samples single pixels of the result. Vector and raster sources are checked apart, and an
 * unreadable path closes the set.
 */
#include "widgets/icons/DimmedIcon.h"

#include "tests/support/TempDir.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// The drawing is one square covering the whole view box, so its centre pixel shows the fill
// without edge blending. QFile closes in its destructor, so the bytes are on disk by the time the
// caller gets the path.
QString WriteSvg(const velmoratest::TempDir& dir, const char* fill)
{
    const QString path = QString::fromStdString(dir.File("grey.svg"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" viewBox=\"0 0 20 20\">"
                          "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"") +
               fill + "\"/></svg>");
    return path;
}

// The pixmap must not be null: an empty image has no pixel at (0, 0) to read.
QColor Centre(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

// Buttons ask for whatever size their style gives, so the dimmed picture must
// come at every size, drawn from the dimmed document, and the same size as
// the enabled one.
TEST(DimmedIcon, AnSvgIsDimmedByItsOwnColoursAtEverySize)
{
    velmoratest::TempDir dir;
    const QIcon icon = LoadDimmedIcon(WriteSvg(dir, "#c8c8c8"), 0.5f);
    for (const int side : {16, 38, 64}) {
        const QPixmap normal = icon.pixmap(QSize(side, side), QIcon::Normal);
        const QPixmap disabled = icon.pixmap(QSize(side, side), QIcon::Disabled);
        // A null pixmap would make the centre lookups below meaningless, so the test stops here.
        ASSERT_FALSE(disabled.isNull()) << side;
        EXPECT_EQ(disabled.size(), normal.size()) << side;
        EXPECT_EQ(Centre(normal), QColor(0xc8, 0xc8, 0xc8)) << side;
        // 0xc8 is 200, and 200 x 0.5 = 100 = 0x64 in each channel.
        EXPECT_EQ(Centre(disabled), QColor(0x64, 0x64, 0x64)) << side;
    }
}

TEST(DimmedIcon, ARasterFileHasEachPixelDimmedAndKeepsItsTransparency)
{
    velmoratest::TempDir dir;
    const QString path = QString::fromStdString(dir.File("picture.png"));
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(QColor(200, 100, 50));
    // The format has an alpha channel, so this pixel is stored as fully transparent and must still
    // have alpha 0 after dimming.
    image.setPixelColor(0, 0, Qt::transparent);
    image.setPixelColor(1, 0, QColor(0, 0, 0));
    ASSERT_TRUE(image.save(path));

    const QImage disabled = LoadDimmedIcon(path, 0.5f).pixmap(QSize(8, 8), QIcon::Disabled).toImage();
    ASSERT_EQ(disabled.size(), QSize(8, 8));
    // Each channel is halved on its own: 200, 100, 50 become 100, 50, 25.
    EXPECT_EQ(disabled.pixelColor(4, 4), QColor(100, 50, 25));
    EXPECT_EQ(disabled.pixelColor(0, 0).alpha(), 0);
    // Black turns grey, as in a dimmed SVG.
    EXPECT_EQ(disabled.pixelColor(1, 0), QColor(128, 128, 128));
}

TEST(DimmedIcon, AFileThatCannotBeReadGivesNoPictures)
{
    // A failed load still returns a QIcon; it just yields null pixmaps in both modes.
    const QIcon icon = LoadDimmedIcon(QStringLiteral("/nonexistent/icon.svg"), 0.5f);
    EXPECT_TRUE(icon.pixmap(QSize(16, 16), QIcon::Normal).isNull());
    EXPECT_TRUE(icon.pixmap(QSize(16, 16), QIcon::Disabled).isNull());
}
