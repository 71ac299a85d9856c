/*
 * Turns measurements given in metres into translated overlay lines, and body contours into the
 * ring data that shows where they were taken. BodyLines and BodyRings walk the same contours by
 * index, and BodyLook ties that index to a name, colours and ring kind, so the order of the
 * contours must match the order of its table. A zero girth becomes a line saying that the value
 * can't be calculated.
 */
#include "screens/showmesh/measurementtexts/MeasurementTexts.h"

#include <QCoreApplication>

#include <array>
#include <cmath>

namespace measuretext {

namespace {

// The inch as the single-precision value the lines have always used.
constexpr double kMillimetresPerInch = double(25.4f);

QString Inches(double metres) { return QString::number(metres / kMillimetresPerInch * 1000.0, 'f', 3); }

QString Word(const char* text) { return QCoreApplication::translate("ViewMeasurements", text); }

} // namespace

const BodyMeasurementLook& BodyLook(int index)
{
    // The names are keys that BodyLines translates on each call, so this table, built once, holds
    // no translated text.
    static const std::array<BodyMeasurementLook, kBodyMeasurementCount> looks{{
        {"Neck", QColor(255, 128, 0), QVector4D(1.0f, 0.5f, 0.0f, 1.0f), 0},
        {"Shoulders", QColor(255, 255, 0), QVector4D(1.0f, 1.0f, 0.0f, 1.0f), 0},
        {"Chest", QColor(0, 255, 0), QVector4D(0.0f, 1.0f, 0.0f, 1.0f), 0},
        {"Left arm", QColor(0, 192, 255), QVector4D(0.0f, 0.75f, 1.0f, 1.0f), 1},
        {"Right arm", QColor(0, 192, 255), QVector4D(0.0f, 0.75f, 1.0f, 1.0f), 2},
        {"Waist", QColor(0, 0, 255), QVector4D(0.0f, 0.0f, 1.0f, 1.0f), 0},
        {"Hips", QColor(128, 0, 255), QVector4D(0.5f, 0.0f, 1.0f, 1.0f), 0},
        {"Left leg", QColor(255, 0, 255), QVector4D(1.0f, 0.0f, 1.0f, 1.0f), 0},
        {"Right leg", QColor(255, 0, 255), QVector4D(1.0f, 0.0f, 1.0f, 1.0f), 0},
        {"Left wrist", QColor(255, 128, 128), QVector4D(1.0f, 0.5f, 0.5f, 1.0f), 0},
        {"Right wrist", QColor(255, 128, 128), QVector4D(1.0f, 0.5f, 0.5f, 1.0f), 0},
    }};
    // An index outside the table is clamped and gives the first or last entry.
    return looks[size_t(qBound(0, index, kBodyMeasurementCount - 1))];
}

QString BodyLine(const QString& name, double metres)
{
    // Untranslated, 0.954 under the name Chest reads "Chest: 95.40 cm/37.559 inch", followed by
    // two tabs.
    return QStringLiteral("%1: %2 %3/%4 %5\t\t")
        .arg(name, QString::number(metres * 100.0, 'f', 2), Word("cm"), Inches(metres), Word("inch"));
}

QString DimensionLine(const QString& name, double metres)
{
    // Toward zero, as the integer cast always did; the inches keep the
    // fraction.
    const qlonglong millimetres = qlonglong(metres * 1000.0);
    // For 1.7899 m this shows 1789 mm next to 70.469 inch.
    return QStringLiteral("%1 = %2 %3/%4 %5\t\t")
        .arg(name, QString::number(millimetres), Word("mm"), Inches(metres), Word("inch"));
}

QString CountLine(qulonglong faces, qulonglong positions)
{
    return QStringLiteral("%1: %2 %3: %4\t\t")
        .arg(Triangles(), QString::number(faces), Vertices(), QString::number(positions));
}

QString CannotCalculateLine(const QString& name)
{
    return name + QStringLiteral(": ") + Word("Can't calculate") + QStringLiteral("\t\t\t");
}

// 0.0 is the girth that SliceRecord::Failure() carries; a negative girth passes.
bool IsCalculable(double girth) { return girth != 0.0 && std::isfinite(girth); }

QVector<OverlayLine> BodyLines(const QVector<SliceRecord>& contours, double height)
{
    QVector<OverlayLine> lines;
    lines.push_back({QString(), QColor(0, 0, 0)});
    lines.push_back({BodyLine(Height(), height), QColor(255, 0, 0)});
    for (int i = 0; i < kBodyMeasurementCount; ++i) {
        const BodyMeasurementLook& look = BodyLook(i);
        const QString name = Word(look.name);
        // A missing or empty contour counts as girth 0.0, so the result always has
        // kBodyMeasurementCount + 2 lines.
        const double girth = i < contours.size() && !contours[i].girths.isEmpty() ? contours[i].girths.first() : 0.0;
        lines.push_back({IsCalculable(girth) ? BodyLine(name, girth) : CannotCalculateLine(name), look.label});
    }
    return lines;
}

Rings BodyRings(const QVector<SliceRecord>& contours)
{
    Rings rings;
    // Unlike the lines, the rings stop where contours ends. The four lists grow together, so one
    // index serves them all.
    for (int i = 0; i < contours.size() && i < kBodyMeasurementCount; ++i) {
        const SliceRecord& record = contours[i];
        const BodyMeasurementLook& look = BodyLook(i);
        rings.sizes.push_back(record.extents.isEmpty() ? QVector3D() : record.extents.first());
        // Only the centre is converted to the display frame; the size is passed on as recorded.
        rings.centres.push_back(record.centres.isEmpty() ? QVector3D() : ToDisplayFrame(record.centres.first()));
        rings.colours.push_back(look.ring);
        rings.kinds.push_back(look.ringKind);
    }
    return rings;
}

QString Triangles() { return Word("Triangles"); }
QString Vertices() { return Word("Vertices"); }
QString Length() { return Word("Length"); }
QString Width() { return Word("Width"); }
QString Height() { return Word("Height"); }

} // namespace measuretext
