// Neck, shoulders, upper arms and wrists: landmarks found on the slice table
// and girths measured on bands of their own (a plane tilted along the neck, a
// plane across the arm).
#include "screens/showmesh/measurements/BodyMeasurementCalculator.h"
#include "screens/showmesh/measurements/QtOrderSort.h"

#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <algorithm>
#include <cmath>

namespace {


// An end of a record's first box along x: its smaller-x end for side 0.
QVector3D BoxEnd(const SliceRecord& record, int side)
{
    const QVector3D c = record.centres.value(0);
    const QVector3D e = record.extents.value(0);
    const float x = side == 0 ? c.x() - e.x() / 2.0f : c.x() + e.x() / 2.0f;
    return QVector3D(x, c.y(), c.z());
}

} // namespace

SliceRecord BodyMeasurementCalculator::FindNeckLevel()
{
    EnsureTable();
    const int count = m_table.size();
    const int stop = m_smallBody ? 0 : count / 2;
    double best = 100.0;
    double level = 0.0;
    for (int i = count - 25; i > stop; --i) {
        const SliceRecord* slice = Slice(i);
        if (slice && slice->PieceCount() == 1 && slice->girths[0] < best) {
            best = slice->girths[0];
            level = slice->level;
        }
    }
    m_neckLevel = level;
    const SliceRecord* atNeck = Slice(LevelToIndex(level));
    if (!atNeck)
        return SliceRecord::Failure();
    SliceRecord record = atNeck->Piece(0);
    record.level = level;
    record.girths = {best};
    return record;
}

double BodyMeasurementCalculator::GetShoulderFallbackLevel()
{
    EnsureTable();
    if (m_table.isEmpty())
        return 0.0;
    const double top = m_table.last().level;
    const double level = top - (top - NeckLevel()) * 1.618;
    return level < 0.0 ? 0.0 : level;
}

double BodyMeasurementCalculator::GetShoulderLevel()
{
    EnsureTable();
    const int count = m_table.size();
    const int lower = m_smallBody ? 10 : (3 * count) / 4;
    // Walking down from the neck, the shoulders begin where a slice 5 cm
    // lower is more than twice as wide around.
    for (int i = LevelToIndex(NeckLevel()); i > lower; --i) {
        const SliceRecord* here = Slice(i);
        const SliceRecord* below = Slice(i - 5);
        if (!here || !below)
            continue;
        if (below->girths[0] > 2.0 * here->girths[0]) {
            const SliceRecord* shoulder = Slice(i - 10);
            if (i - 10 == 0 || !shoulder)
                return GetShoulderFallbackLevel();
            return shoulder->level;
        }
    }
    return GetShoulderFallbackLevel();
}

SliceRecord BodyMeasurementCalculator::MeasureShoulders()
{
    EnsureTable();
    const double level = GetShoulderLevel();
    m_planeY = -level;
    TakeSlice();
    double breadth = 0.0;
    if (!m_band.isEmpty()) {
        vmeasure::QtOrderSort(m_band, vmeasure::ByX);
        breadth = double(m_band.last().x()) - double(m_band.first().x());
    }
    const SliceRecord* slice = Slice(LevelToIndex(level));
    if (!slice)
        return SliceRecord::Failure();
    // Every piece's centre and extent, with the breadth as the one value.
    SliceRecord record = *slice;
    record.level = level;
    record.girths = {breadth};
    return record;
}

double BodyMeasurementCalculator::GetNeckAngle()
{
    const double from = MeasureShoulders().level + 0.06;
    const double to = NeckLevel();
    // The nape is the front-most of the back-most points of the levels, the
    // throat the back-most of the front-most ones. Both come from the same
    // sorted slices, so one walk finds both.
    float napeZ = 100.0f;
    float throatZ = -100.0f;
    for (double g = from; g < to; g += 0.005) {
        m_planeY = -g;
        TakeSlice();
        if (m_band.isEmpty())
            continue;
        vmeasure::QtOrderSort(m_band, vmeasure::ByZ);
        if (m_band.last().z() < napeZ) {
            napeZ = m_band.last().z();
            m_nape = m_band.last();
        }
        if (m_band.first().z() > throatZ) {
            throatZ = m_band.first().z();
            m_throat = m_band.first();
        }
    }
    return NeckAngleDegrees(m_nape, m_throat);
}

double BodyMeasurementCalculator::NeckAngleDegrees(const QVector3D& nape, const QVector3D& throat)
{
    const float degrees = std::atan2(throat.y() - nape.y(), throat.z() - nape.z()) * 180.0f / 3.1415927f;
    return double(degrees) - 90.0;
}

void BodyMeasurementCalculator::TakeNeckBand()
{
    const double angle = GetNeckAngle();
    const SliceRecord neck = FindNeckLevel();
    const double level = neck.level;
    const double reach = 1.1 * double(neck.extents.value(0).x());
    const double h = std::tan(angle * 3.1415927410125732 / 180.0);
    float m = (m_nape.y() + m_throat.y()) / 2.0f;
    const float zc = (m_nape.z() + m_throat.z()) / 2.0f;
    double rise = 0.0;
    // Raise the tilted plane until its band no longer reaches the shoulders.
    while (level > double(-m)) {
        m = float(double(m) - rise);
        // A band-thickness factor of the tilt, as the measurements have
        // always used it; for h in (-1, 0) it is not a number and the band
        // of that pass stays empty.
        const double v = std::sqrt(1.0 / h + 1.0);
        m_band.clear();
        m_bandSortedByX = false;
        const size_t count = PositionCount();
        for (size_t i = 0; i < count; ++i) {
            const QVector3D p = PositionAt(i);
            const double distance =
                std::fabs(double(p.z()) / h + double(p.y()) - double(m) - double(zc) / h) / v;
            if (m_tolerance > distance)
                m_band.append(p);
        }
        vmeasure::QtOrderSort(m_band, vmeasure::ByX);
        if (!m_band.isEmpty() && reach > double(m_band.last().x()) - double(m_band.first().x()))
            break;
        rise += 0.01;
    }
}

SliceRecord BodyMeasurementCalculator::MeasureNeck()
{
    if (!m_mesh)
        return SliceRecord::Failure();
    TakeNeckBand();
    return MeasureBand();
}

SliceRecord BodyMeasurementCalculator::MeasureBand()
{
    const double girth = ComputeGirth(m_planeY);
    const QVector<QVector3D> box = GetBandBox();
    SliceRecord record;
    record.level = -double(box[1].y());
    record.girths = {girth};
    record.centres = {box[1]};
    record.extents = {box[0]};
    return record;
}

SliceRecord BodyMeasurementCalculator::FindArmRecord(int side)
{
    EnsureTable();
    const int piece = side == 0 ? 0 : 2;
    const int count = m_table.size();
    double best = 0.0;
    int found = -1;
    for (int i = LevelToIndex(WaistLevel()); i <= count - 1; ++i) {
        const SliceRecord* slice = Slice(i);
        if (slice && slice->PieceCount() == 3 && slice->girths[piece] > best) {
            best = slice->girths[piece];
            found = i;
        }
    }
    return found < 0 ? SliceRecord::Failure() : m_table[found].Piece(piece);
}

void BodyMeasurementCalculator::TakeArmBand(int side)
{
    const SliceRecord wrist = MeasureWrist(side);
    const SliceRecord shoulders = MeasureShoulders();
    const SliceRecord arm = FindArmRecord(side);
    const QVector3D s = BoxEnd(shoulders, side);
    const QVector3D w = BoxEnd(wrist, side);
    // A plane across the arm through its thickest slice, facing along the
    // line from the shoulder end to the wrist end (the frame origin while the
    // wrists are still unknown).
    const QVector3D n(-w.x() - s.x(), -w.y() - s.y(), -w.z() - s.z());
    const float length = n.length();
    const QVector3D c = arm.centres.value(0);
    const float d = QVector3D::dotProduct(n, c);
    const double halfWidth = double(arm.extents.value(0).x()) / 2.0;
    m_band.clear();
    m_bandSortedByX = false;
    const size_t count = PositionCount();
    for (size_t i = 0; i < count; ++i) {
        const QVector3D p = PositionAt(i);
        const float distance = std::fabs(QVector3D::dotProduct(n, p) - d) / length;
        if (double(distance) < 0.02 && double(c.x()) - halfWidth < double(p.x())
            && double(p.x()) < double(c.x()) + halfWidth)
            m_band.append(p);
    }
}

SliceRecord BodyMeasurementCalculator::MeasureArm(int side)
{
    if (!m_mesh)
        return SliceRecord::Failure();
    TakeArmBand(side);
    const SliceRecord record = MeasureBand();
    m_armGirth[side] = record.girths[0];
    m_armLevel[side] = record.level;
    return record;
}

SliceRecord BodyMeasurementCalculator::MeasureWrist(int side)
{
    if (m_armGirth[0] == -1.0 || m_armGirth[1] == -1.0)
        return SliceRecord::Failure();
    EnsureTable();
    const int piece = side == 0 ? 2 : 0;
    auto threePieces = [this](int i) {
        const SliceRecord* slice = Slice(i);
        return slice && slice->PieceCount() == 3;
    };
    // Below the shoulders: past the stretch where the arms hang free.
    int n = LevelToIndex(GetShoulderLevel());
    while (n > 0 && !threePieces(n))
        --n;
    while (n > 0 && threePieces(n))
        --n;
    // Slices above the table hold nothing; starting below them keeps a wild
    // arm level from costing a long walk.
    const double start = std::min(100.0 * m_armLevel[side] - 10.0, double(m_table.size() - 1));
    const int from = start > double(n + 5) ? int(start) : n + 5;
    double best = 100.0;
    int found = 0;
    for (int i = from; i >= n + 6; --i) {
        if (threePieces(i) && m_table[i].girths[piece] < best) {
            best = m_table[i].girths[piece];
            found = i;
        }
    }
    const SliceRecord* slice = Slice(found);
    if (!slice)
        return SliceRecord::Failure();
    m_wristLevel[side] = slice->level;
    if (slice->level == 0.0)
        return SliceRecord::Failure();
    SliceRecord record;
    record.level = slice->level;
    const bool hasPiece = slice->PieceCount() > piece;
    record.girths = {hasPiece ? slice->girths[piece] : 0.0};
    record.centres = {hasPiece ? slice->centres[piece] : QVector3D()};
    record.extents = {hasPiece ? slice->extents[piece] : QVector3D()};
    return record;
}
