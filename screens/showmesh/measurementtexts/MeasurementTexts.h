#pragma once

#include "screens/showmesh/measurements/SliceRecord.h"

#include <QColor>
#include <QString>
#include <QVector>
#include <QVector3D>
#include <QVector4D>

#include <vector>

// The texts, colours and ring kinds of the measurement overlay. Numbers are
// written without the locale, so every line reads the same in any language.
namespace measuretext {

// The eleven body measurements in the order the body engine returns them.
constexpr int kBodyMeasurementCount = 11;

struct BodyMeasurementLook
{
    const char* name;
    QColor label;
    QVector4D ring;
    // 0 a level ring, 1 the left arm's, 2 the right arm's (tilted).
    int ringKind;
};

// Index 0 .. 10: neck, shoulders, chest, left and right arm, waist, hips,
// left and right leg, left and right wrist.
const BodyMeasurementLook& BodyLook(int index);

// "<name>: <cm, 2 decimals> cm/<inch, 3 decimals> inch\t\t".
QString BodyLine(const QString& name, double metres);
// "<name> = <mm, truncated> mm/<inch, 3 decimals> inch\t\t".
QString DimensionLine(const QString& name, double metres);
// "<Triangles>: <faces> <Vertices>: <positions>\t\t", the words translated.
QString CountLine(qulonglong faces, qulonglong positions);
// "<name>: Can't calculate\t\t\t".
QString CannotCalculateLine(const QString& name);
// A girth the engine could not make: exactly 0, or not a finite number.
bool IsCalculable(double girth);

struct OverlayLine
{
    QString text;
    QColor colour;
};

// The body's lines: an empty black line, the height in red, then the eleven
// measurements in their colours, each with the fixed "Can't calculate" text
// when its first girth is not calculable or it is missing.
QVector<OverlayLine> BodyLines(const QVector<SliceRecord>& contours, double height);

// The girth rings of the body result, one per record (at most eleven):
// size and centre of the record's first piece, the centre in the display
// frame (y and z negated), with the measurement's colour and ring kind.
struct Rings
{
    std::vector<QVector3D> sizes;
    std::vector<QVector3D> centres;
    std::vector<QVector4D> colours;
    std::vector<int> kinds;
};
Rings BodyRings(const QVector<SliceRecord>& contours);

// Mesh frame (y down, z to the back) to display frame.
inline QVector3D ToDisplayFrame(const QVector3D& point) { return QVector3D(point.x(), -point.y(), -point.z()); }

// The object words, translated in the context "ViewMeasurements".
QString Triangles();
QString Vertices();
QString Length();
QString Width();
QString Height();

} // namespace measuretext
