// iconrender ico <in.svg> <out.ico> [side]: renders the SVG into a square icon
// file, 32 pixels a side unless told.
// iconrender sheet <out.png> <in.svg>...: lays the SVGs out on a dark grid,
// each at 32 x 32 with its file name below, to look the set over at once.
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// The SVG fills the whole side x side square, so artwork of another shape is stretched. A null
// image is the failure sign, which WriteIcon tests for.
QImage Render(const QString& path, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, and whatever the drawing leaves uncovered has to
    // be transparent.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return QImage();
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

int WriteIcon(const QString& in, const QString& out, int side)
{
    const QImage image = Render(in, side);
    if (image.isNull() || !image.convertToFormat(QImage::Format_ARGB32).save(out, "ICO")) {
        std::fprintf(stderr, "iconrender: cannot turn %s into %s\n", qPrintable(in), qPrintable(out));
        return 1;
    }
    return 0;
}

int WriteSheet(const QString& out, const QStringList& files)
{
    const int cell = 120;
    const int columns = 10;
    // Rounds up so that a part-filled last row gets its space: 23 files give (23 + 9) / 10 = 3
    // rows.
    const int rows = (files.size() + columns - 1) / columns;
    QImage sheet(columns * cell, rows * cell, QImage::Format_RGB32);
    sheet.fill(QColor(34, 34, 34));
    QPainter painter(&sheet);
    painter.setPen(QColor(200, 200, 200));
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    for (int i = 0; i < files.size(); ++i) {
        // Cells fill row by row: index 12 goes to column 2 of row 1, at (240, 120).
        const QPoint corner((i % columns) * cell, (i / columns) * cell);
        // 120 / 2 - 24 leaves 36 pixels on either side of the 48 pixel icon, which ends above the
        // caption at 70. An SVG that fails to load gives a null image, which draws nothing, so its
        // cell shows the caption alone.
        painter.drawImage(corner + QPoint(cell / 2 - 24, 12), Render(files[i], 48));
        const QFileInfo info(files[i]);
        painter.drawText(QRect(corner + QPoint(2, 70), QSize(cell - 4, 48)), Qt::AlignHCenter | Qt::TextWordWrap,
                         info.dir().dirName() + QStringLiteral("/") + info.fileName());
    }
    painter.end();
    return sheet.save(out) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing text needs the font system, which exists only once the application object does.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A side that is not a number becomes 0, which gives a null image and ends in WriteIcon's
    // error.
    if ((args.size() == 4 || args.size() == 5) && args[1] == QLatin1String("ico"))
        return WriteIcon(args[2], args[3], args.size() == 5 ? args[4].toInt() : 32);
    if (args.size() >= 4 && args[1] == QLatin1String("sheet"))
        return WriteSheet(args[2], args.mid(3));
    std::fprintf(stderr, "usage: iconrender ico <in.svg> <out.ico> [side] | iconrender sheet <out.png> <in.svg>...\n");
    return 2;
}
