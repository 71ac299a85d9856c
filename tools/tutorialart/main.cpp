// tutorialart <folder>: draws the tutorial pages' illustrations (flat
// drawings of the sensor, the turntable, the person or object and the
// screen steps) and the white Prev/Next/Skip icons into the folder.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QColor kBlue(22, 113, 184);
const QColor kDark(68, 68, 68);
const QColor kLight(232, 240, 248);
const QColor kGreen(60, 170, 90);
const QColor kOrange(236, 140, 40);
const QColor kSkin(238, 200, 170);

using Scene = std::function<void(QPainter&)>;

// The figure is drawn around its own origin, the middle of the bar, then moved and scaled as a
// whole: at scale 0.6 the 120 wide bar becomes 72. save and restore keep the transform, pen and
// brush from reaching whatever the scene draws next.
void Sensor(QPainter& p, QPointF at, double scale = 1.0)
{
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(kDark);
    p.drawRoundedRect(QRectF(-60, -14, 120, 28), 8, 8);
    p.setBrush(Qt::black);
    for (double x : {-38.0, 0.0, 38.0})
        p.drawEllipse(QPointF(x, 0), 8, 8);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(0, 0), 4, 4);
    p.setBrush(kDark);
    p.drawRect(QRectF(-5, 14, 10, 30));
    p.drawRect(QRectF(-30, 44, 60, 6));
    p.restore();
}

// at is the centre of the disk's top, so an object placed a few pixels above it stands on the
// surface. The side goes first and the ellipse over it, which hides the side's upper edge. Unlike
// Sensor and Head, this leaves its pen and brush set on the painter.
void Turntable(QPainter& p, QPointF at, bool turning)
{
    p.setPen(QPen(kDark, 3));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(at.x() - 90, at.y(), 180, 18));
    p.setBrush(QColor(235, 235, 235));
    p.drawEllipse(QRectF(at.x() - 90, at.y() - 22, 180, 44));
    if (turning) {
        p.setPen(QPen(kOrange, 6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        const QRectF arc(at.x() - 120, at.y() - 50, 240, 100);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
        // this runs along the front from 200 to 340 degrees. There the ellipse with radii 120 and
        // 50 is about (113, 17) from the centre, next to the arrow tip below.
        p.drawArc(arc, 200 * 16, 140 * 16);
        p.setBrush(kOrange);
        p.setPen(Qt::NoPen);
        const QPointF tip(at.x() + 112, at.y() + 18);
        p.drawPolygon(QPolygonF({tip + QPointF(-18, 4), tip + QPointF(8, -12), tip + QPointF(6, 16)}));
    }
}

// at is the middle of the face, whose half height of 52 is also where the shoulders start. The
// figure reaches 112 units below at, times the scale.
void Head(QPainter& p, QPointF at, double scale = 1.0)
{
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    p.setPen(QPen(kDark, 3));
    p.setBrush(kSkin);
    p.drawEllipse(QPointF(0, 0), 42, 52);
    p.setBrush(kDark);
    p.drawEllipse(QPointF(-15, -8), 5, 5);
    p.drawEllipse(QPointF(15, -8), 5, 5);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(-16, 8, 32, 20), 200 * 16, 140 * 16);
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(-55, 52, 110, 60), 20, 20);
    p.restore();
}

// at is near the hip, with the head's top 138 pixels above it and the feet 90 below. Placed at y =
// 140 the figure runs from 2 to 230 and so stands on the upper edge of the floor band that
// SaveIllustration paints.
void Body(QPainter& p, QPointF at, bool armsOut)
{
    p.setPen(QPen(kDark, 8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(kSkin);
    p.drawEllipse(at + QPointF(0, -110), 24, 28);
    p.drawLine(at + QPointF(0, -80), at + QPointF(0, 10));
    if (armsOut) {
        p.drawLine(at + QPointF(0, -60), at + QPointF(-60, -40));
        p.drawLine(at + QPointF(0, -60), at + QPointF(60, -40));
    } else {
        p.drawLine(at + QPointF(0, -60), at + QPointF(-30, 0));
        p.drawLine(at + QPointF(0, -60), at + QPointF(30, 0));
    }
    p.drawLine(at + QPointF(0, 10), at + QPointF(-25, 90));
    p.drawLine(at + QPointF(0, 10), at + QPointF(25, 90));
}

// at is the middle of the front face's bottom edge. The top and side faces share the front's
// corners and are shifted by (20, -20), so a changed size has to be carried into both polygons.
void Object(QPainter& p, QPointF at)
{
    p.setPen(QPen(kDark, 3));
    p.setBrush(kGreen);
    p.drawRect(QRectF(at.x() - 35, at.y() - 70, 70, 70));
    p.setBrush(kGreen.lighter(130));
    p.drawPolygon(QPolygonF({at + QPointF(-35, -70), at + QPointF(-15, -90), at + QPointF(55, -90),
                             at + QPointF(35, -70)}));
    p.setBrush(kGreen.darker(120));
    p.drawPolygon(QPolygonF({at + QPointF(35, -70), at + QPointF(55, -90), at + QPointF(55, -20),
                             at + QPointF(35, 0)}));
}

void Camera(QPainter& p, QPointF at)
{
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(kDark);
    p.drawRoundedRect(QRectF(at.x() - 70, at.y() - 40, 140, 90), 12, 12);
    p.drawRect(QRectF(at.x() - 25, at.y() - 58, 50, 20));
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(at + QPointF(0, 5), 34, 34);
    p.setBrush(kBlue);
    p.drawEllipse(at + QPointF(0, 5), 18, 18);
}

// The white base supplies the light cells, so only cells with an even x + y are painted, starting
// black at the top left. Cell sizes stay floating point: a board 130 wide has cells of about
// 21.67, and cutting them to 21 would leave 4 pixels over.
void Board(QPainter& p, QRectF area)
{
    p.setPen(QPen(kDark, 2));
    p.setBrush(Qt::white);
    p.drawRect(area);
    const int cells = 6;
    const double w = area.width() / cells, h = area.height() / cells;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x)
            if ((x + y) % 2 == 0)
                p.drawRect(QRectF(area.x() + x * w, area.y() + y * h, w, h));
}

// content is called last, over the white area, with 10 pixels taken off each side: a 200 by 140
// screen leaves 180 by 120. It draws on the same painter in picture coordinates and nothing clips
// it, so a larger drawing runs over the frame.
void Screen(QPainter& p, QRectF area, const std::function<void(QPainter&, QRectF)>& content)
{
    p.setPen(QPen(kDark, 4));
    p.setBrush(Qt::white);
    p.drawRoundedRect(area, 6, 6);
    p.drawLine(QPointF(area.center().x(), area.bottom()), QPointF(area.center().x(), area.bottom() + 20));
    p.drawLine(QPointF(area.center().x() - 40, area.bottom() + 20), QPointF(area.center().x() + 40, area.bottom() + 20));
    content(p, area.adjusted(10, 10, -10, -10));
}

void PlayButton(QPainter& p, QPointF at)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(at, 30, 30);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({at + QPointF(-10, -16), at + QPointF(18, 0), at + QPointF(-10, 16)}));
}

void Check(QPainter& p, QPointF at)
{
    p.setPen(QPen(kGreen, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({at + QPointF(-24, 0), at + QPointF(-6, 20), at + QPointF(28, -22)}));
}

// The head, 22 pixels long and 24 wide, covers the line's end, with its tip 6 beyond to. From
// (170, 140) to (280, 140) the direction d is (1, 0) and the normal n is (0, 1), giving the tip
// (286, 140) and the base corners (264, 152) and (264, 128).
void Arrow(QPainter& p, QPointF from, QPointF to)
{
    p.setPen(QPen(kOrange, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    // The lower limit of 1.0 avoids a division by zero when both points are the same; d is then
    // zero and the head shrinks to a point.
    const QPointF d = (to - from) / std::max(1.0, std::hypot((to - from).x(), (to - from).y()));
    const QPointF n(-d.y(), d.x());
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    p.drawPolygon(QPolygonF({to + d * 6, to - d * 16 + n * 12, to - d * 16 - n * 12}));
}

// The text box from 10 to 58 is the square around the disk of radius 24 at (34, 34), so centred
// text lands in its middle. The size is set in pixels, which keeps it independent of the screen's
// dots per inch.
void Badge(QPainter& p, const QString& text)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(34, 34), 24, 24);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(24);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(10, 10, 48, 48), Qt::AlignCenter, text);
}

void Mesh(QPainter& p, QPointF at)
{
    p.setPen(QPen(kBlue, 2));
    p.setBrush(kLight);
    p.drawEllipse(at, 70, 80);
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i < 4; ++i) {
        p.drawEllipse(at, 70 * i / 4.0, 80);
        p.drawLine(at + QPointF(-70, -80 + 40 * i), at + QPointF(70, -80 + 40 * i));
    }
}

void Disk(QPainter& p, QPointF at)
{
    p.setPen(QPen(kDark, 3));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(at.x() - 50, at.y() - 50, 100, 100), 8, 8);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(at.x() - 30, at.y() - 50, 60, 36));
    p.setBrush(kLight);
    p.drawRect(QRectF(at.x() - 34, at.y() + 6, 68, 40));
}

// Paints background, floor, scene and badge in that order, so the badge stays readable over
// whatever the scene draws. An empty badge text leaves the disk out, as for the second picture of
// a step. Returns false when the file cannot be written.
bool SaveIllustration(const QDir& dir, const QString& name, const QString& badge, const Scene& scene)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(246, 249, 252));
    {
        // The painter lives only in this block, so it has finished before the image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kLight);
        p.drawRect(QRectF(0, 230, 400, 70));
        scene(p);
        if (!badge.isEmpty())
            Badge(p, badge);
    }
    // The ending of the name picks the format: a .jpg is written with quality 70, anything else as
    // PNG with Qt's default, which is what -1 asks for.
    const bool jpeg = name.endsWith(QStringLiteral(".jpg"));
    return image.save(dir.filePath(name), jpeg ? "JPG" : "PNG", jpeg ? 70 : -1);
}

// The navigation icon: a white glyph on the tutorial's blue disk; locked is
// grey, selected the lighter blue of a hovered button.
bool SaveIcon(const QDir& dir, const QString& name, int glyph, const QColor& disk)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(disk);
        p.drawEllipse(QRectF(1, 1, 30, 30));
        p.setBrush(Qt::white);
        // 0 points left, 1 points right and any other value gives the double arrow; the order
        // matches the icon names in main.
        if (glyph == 0)
            p.drawPolygon(QPolygonF({QPointF(20, 8), QPointF(9, 16), QPointF(20, 24)}));
        else if (glyph == 1)
            p.drawPolygon(QPolygonF({QPointF(12, 8), QPointF(23, 16), QPointF(12, 24)}));
        else {
            p.drawPolygon(QPolygonF({QPointF(8, 9), QPointF(16, 16), QPointF(8, 23)}));
            p.drawPolygon(QPolygonF({QPointF(16, 9), QPointF(24, 16), QPointF(16, 23)}));
        }
    }
    // Qt writes ICO through an image format plugin; where that is not available, save returns
    // false.
    return image.save(dir.filePath(name), "ICO");
}

} // namespace

int main(int argc, char** argv)
{
    // Created before anything is drawn, since Badge's text needs Qt's fonts. It also takes the
    // options it knows, such as -platform, out of argc and argv, so the count below sees only what
    // is left.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tutorialart <output folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists()) {
        std::fprintf(stderr, "tutorialart: no folder %s\n", argv[1]);
        return 1;
    }

    const auto sensorOnScreen = [](QPainter& p) {
        Screen(p, QRectF(220, 60, 150, 110), [](QPainter& q, QRectF r) { Sensor(q, r.center(), 0.6); });
    };
    // Runs from just below the bar of a sensor at (110, 130) to the foot of the screen that
    // sensorOnScreen draws, so it only fits a scene with both in these places.
    const auto cable = [](QPainter& p) {
        p.setPen(QPen(kDark, 4));
        p.setBrush(Qt::NoBrush);
        QPainterPath path(QPointF(140, 150));
        path.cubicTo(QPointF(180, 240), QPointF(240, 240), QPointF(290, 190));
        p.drawPath(path);
    };
    struct Picture
    {
        QString name;
        QString badge;
        Scene scene;
    };
    // Within a scene later figures cover earlier ones, so a turntable comes before the object on
    // it. An object at y = 200 over a table at 210 has its front edge on the disk, which spans 188
    // to 232. The two scenes that capture by reference use the lambdas above, which must live as
    // long as this list.
    const std::vector<Picture> pictures = {
        // The turntable scan.
        {"step1.png", "1", [&](QPainter& p) { Sensor(p, {110, 130}); cable(p); sensorOnScreen(p); }},
        {"step2.png", "2", [](QPainter& p) { Turntable(p, {200, 200}, false); Arrow(p, {200, 70}, {200, 160}); }},
        {"step3.png", "3", [](QPainter& p) { Turntable(p, {240, 210}, false); Object(p, {240, 200}); Sensor(p, {80, 150}, 0.8); }},
        {"step4_1.png", "4", [](QPainter& p) { Sensor(p, {90, 140}); Arrow(p, {170, 140}, {280, 140}); Object(p, {320, 210}); }},
        {"step4_2.png", "", [](QPainter& p) { Sensor(p, {200, 60}, 0.8); Arrow(p, {200, 110}, {200, 170}); Turntable(p, {200, 220}, false); }},
        {"step5.png", "5", [](QPainter& p) { Screen(p, QRectF(100, 50, 200, 140), [](QPainter& q, QRectF r) { PlayButton(q, r.center()); }); }},
        {"step6.jpg", "6", [](QPainter& p) { Turntable(p, {200, 210}, true); Object(p, {200, 200}); }},
        {"step7_1.png", "7", [](QPainter& p) { Mesh(p, {200, 140}); }},
        {"step7_2.png", "", [](QPainter& p) { Mesh(p, {170, 140}); Check(p, {300, 200}); }},
        {"step8.png", "8", [](QPainter& p) { Disk(p, {200, 140}); Check(p, {300, 200}); }},
        {"r_step2.png", "2", [&](QPainter& p) { Sensor(p, {110, 150}, 1.2); Arrow(p, {110, 60}, {110, 110}); sensorOnScreen(p); }},
        {"r_step3.png", "3", [](QPainter& p) { Turntable(p, {260, 210}, false); Object(p, {260, 200}); Sensor(p, {80, 100}, 0.8); Arrow(p, {130, 120}, {210, 160}); }},
        {"r_step5.png", "5", [](QPainter& p) { Screen(p, QRectF(100, 50, 200, 140), [](QPainter& q, QRectF r) { PlayButton(q, r.center()); Object(q, r.center() + QPointF(60, 40)); }); }},
        {"step6_1.png", "6", [](QPainter& p) { Turntable(p, {200, 210}, true); Object(p, {200, 200}); }},
        {"step6_2.png", "", [](QPainter& p) { Screen(p, QRectF(100, 50, 200, 140), [](QPainter& q, QRectF r) { Object(q, r.center() + QPointF(0, 40)); }); }},
        {"step7.png", "7", [](QPainter& p) { Mesh(p, {170, 140}); Disk(p, {320, 180}); }},
        // The head scan.
        {"illustration_head_scan_1.png", "1", [](QPainter& p) { Head(p, {260, 120}); Sensor(p, {90, 120}, 0.8); }},
        {"illustration_head_scan_2.png", "2", [](QPainter& p) { Head(p, {200, 110}); Arrow(p, {90, 90}, {130, 90}); Arrow(p, {310, 90}, {270, 90}); }},
        {"illustration_head_scan_3.png", "3", [](QPainter& p) { Head(p, {200, 110}); p.setPen(QPen(kOrange, 6)); p.setBrush(Qt::NoBrush); p.drawArc(QRectF(80, 20, 240, 200), 30 * 16, 120 * 16); }},
        {"illustration_head_scan_4.png", "4", [](QPainter& p) { Head(p, {140, 110}, 0.8); Sensor(p, {300, 100}, 0.8); Arrow(p, {300, 170}, {220, 200}); }},
        {"illustration_head_scan_5.png", "5", [](QPainter& p) { Mesh(p, {200, 140}); Check(p, {320, 220}); }},
        // The body scan.
        {"illustration_body_scan_1.png", "1", [](QPainter& p) { Body(p, {260, 140}, false); Sensor(p, {90, 120}, 0.8); }},
        {"illustration_body_scan_2.png", "2", [](QPainter& p) { Body(p, {200, 140}, true); }},
        {"illustration_body_scan_3.png", "3", [](QPainter& p) { Body(p, {200, 140}, false); Arrow(p, {200, 250}, {200, 235}); Turntable(p, {200, 240}, false); }},
        {"illustration_body_scan_4.png", "4", [](QPainter& p) { Body(p, {200, 140}, false); p.setPen(QPen(kOrange, 6)); p.setBrush(Qt::NoBrush); p.drawEllipse(QRectF(110, 200, 180, 50)); }},
        {"illustration_body_scan_5.png", "5", [](QPainter& p) { Body(p, {140, 140}, false); Sensor(p, {310, 80}, 0.8); Arrow(p, {310, 140}, {310, 220}); }},
        {"illustration_body_scan_6.png", "6", [](QPainter& p) { Mesh(p, {200, 140}); Check(p, {320, 220}); }},
        // The object scan.
        {"illustration_object_scan_1.png", "1", [](QPainter& p) { Object(p, {260, 200}); Sensor(p, {90, 130}, 0.8); }},
        {"illustration_object_scan_2.png", "2", [](QPainter& p) { Turntable(p, {200, 210}, false); Object(p, {200, 200}); }},
        {"illustration_object_scan_3.png", "3", [](QPainter& p) { Object(p, {200, 200}); Arrow(p, {60, 120}, {140, 150}); Arrow(p, {340, 120}, {270, 150}); }},
        {"illustration_object_scan_4.png", "4", [](QPainter& p) { Turntable(p, {200, 210}, true); Object(p, {200, 200}); }},
        {"illustration_object_scan_5.png", "5", [](QPainter& p) { Mesh(p, {200, 140}); Check(p, {320, 220}); }},
        // The DSLR scan and its calibration pages.
        {"illustration_dslr_scan_1.png", "1", [](QPainter& p) { Camera(p, {200, 140}); }},
        {"illustration_dslr_scan_2.jpg", "2", [](QPainter& p) { Camera(p, {110, 140}); Board(p, QRectF(230, 70, 130, 130)); }},
        {"illustration_dslr_scan_3.png", "3", [](QPainter& p) { Camera(p, {110, 140}); Arrow(p, {190, 140}, {260, 140}); Object(p, {320, 210}); }},
        {"illustration_dslr_scan_5.jpg", "5", [](QPainter& p) { Camera(p, {110, 120}); Turntable(p, {280, 210}, true); Object(p, {280, 200}); }},
        {"illustration_dslr_scan_6.png", "6", [](QPainter& p) { Screen(p, QRectF(100, 50, 200, 140), [](QPainter& q, QRectF r) { Camera(q, r.center() + QPointF(0, 10)); }); }},
        {"illustration_dslr_scan_7.jpg", "7", [](QPainter& p) { Mesh(p, {200, 140}); Check(p, {320, 220}); }},
        {"dslr_tutorial_1.png", "1", [](QPainter& p) { Board(p, QRectF(130, 60, 140, 140)); }},
        {"dslr_tutorial_2.png", "2", [](QPainter& p) { Camera(p, {120, 140}); Board(p, QRectF(240, 80, 110, 110)); }},
        {"dslr_tutorial_3.png", "3", [](QPainter& p) { Camera(p, {120, 140}); Arrow(p, {200, 140}, {250, 140}); Board(p, QRectF(260, 100, 80, 80)); }},
        {"dslr_tutorial_4.png", "4", [](QPainter& p) { Board(p, QRectF(90, 70, 110, 110)); Board(p, QRectF(220, 90, 90, 90)); Arrow(p, {150, 220}, {260, 220}); }},
        {"dslr_tutorial_5.png", "5", [](QPainter& p) { Camera(p, {150, 140}); Check(p, {300, 200}); }},
    };
    // Stops at the first file that fails; the ones before it stay in the folder.
    for (const Picture& picture : pictures)
        if (!SaveIllustration(dir, picture.name, picture.badge, picture.scene)) {
            std::fprintf(stderr, "tutorialart: cannot write %s\n", qPrintable(picture.name));
            return 1;
        }
    // The position in this array is the glyph number handed to SaveIcon, so a reordered name would
    // get another picture.
    const char* const icons[] = {"white_previous", "white_next", "white_skip"};
    for (int glyph = 0; glyph < 3; ++glyph) {
        const QString base = QString::fromLatin1(icons[glyph]);
        // Writes the normal, locked and selected forms, nine files over the whole loop; || skips
        // the remaining forms once one fails.
        if (!SaveIcon(dir, base + QStringLiteral(".ico"), glyph, kBlue)
            || !SaveIcon(dir, base + QStringLiteral("_locked.ico"), glyph, QColor(182, 182, 182))
            || !SaveIcon(dir, base + QStringLiteral("_selected.ico"), glyph, QColor(26, 138, 223))) {
            std::fprintf(stderr, "tutorialart: cannot write the %s icons\n", icons[glyph]);
            return 1;
        }
    }
    return 0;
}
