// Chest, waist, hips and thighs: mostly the slice and piece that a fixed rule
// picks from the slice table; the chest height comes from the front profile,
// and with the arms against the torso the chest is cut out between the arm
// notches.
#include "screens/showmesh/measurements/BodyMeasurementCalculator.h"
#include "screens/showmesh/measurements/QtOrderSort.h"

#include <algorithm>
#include <cmath>

namespace {


// The torso piece of a slice at the waist and hips: the only piece, the
// middle of three, the larger of two (a loose arm against the body); other
// counts repeat the previous slice's choice. -1 when there is none.
int TorsoPiece(const SliceRecord& slice, int previous, bool twoPiecesAllowed)
{
    // With no pieces, or with more than three, the answer is previous, which may be -1 or lie past
    // the pieces of this slice, so callers check the range before indexing. Two equal girths give
    // piece 1.
    switch (slice.PieceCount()) {
    case 1:
        return 0;
    case 3:
        return 1;
    case 2:
        if (twoPiecesAllowed)
            return slice.girths[0] > slice.girths[1] ? 0 : 1;
        return previous;
    default:
        return previous;
    }
}

// An arm notch in the chest slice: of the points of one half strictly inside
// (low, high) in x, the interior local minima (or maxima) of z along x,
// sorted by z ascending.
QVector<QVector3D> Notches(const QVector<QVector3D>& band, bool backHalf, float mid, double low, double high,
                          bool minima)
{
    QVector<QVector3D> half;
    for (const QVector3D& p : band) {
        const bool inHalf = backHalf ? p.z() > mid : p.z() < mid;
        if (inHalf && low < double(p.x()) && double(p.x()) < high)
            half.append(p);
    }
    vmeasure::QtOrderSort(half, vmeasure::ByX);
    QVector<QVector3D> found;
    for (int i = 1; i <= half.size() - 2; ++i) {
        const float before = half[i - 1].z(), here = half[i].z(), after = half[i + 1].z();
        // Both tests are strict: z values 0.10, 0.08, 0.09 make 0.08 a minimum, but a flat bottom
        // such as 0.10, 0.08, 0.08, 0.09 yields none.
        const bool isMinimum = before > here && here < after;
        const bool isMaximum = before < here && here > after;
        if (minima ? isMinimum : isMaximum)
            found.append(half[i]);
    }
    // In this order first() is the back minimum and last() the front maximum nearest to mid, which
    // is how the chest code gets the deepest notch.
    vmeasure::QtOrderSort(found, vmeasure::ByZ);
    return found;
}

} // namespace

double BodyMeasurementCalculator::GetArmpitHeight()
{
    // Goes down from the shoulder estimate by the width of the arm at larger x: 1.30 m and an arm
    // 0.10 m wide give 1.20 m. Without an arm record the width is zero and the estimate is
    // returned unchanged.
    return GetShoulderFallbackLevel() - double(FindArmRecord(1).extents.value(0).x());
}

double BodyMeasurementCalculator::FindChestY(double height)
{
    // The front-most point of eight slices from 5 cm above to 2 cm below.
    QVector<QVector3D> profile;
    // Eight levels; the cap only matters where 1 cm is lost in the rounding
    // of a height far outside any body.
    int steps = 0;
    for (double a = height + 0.05; a > height - 0.03 && steps < 16; a -= 0.01, ++steps) {
        // Heights count up from the floor while y points down in the mesh, hence the sign.
        m_planeY = -a;
        TakeSlice();
        if (m_band.isEmpty())
            continue;
        vmeasure::QtOrderSort(m_band, vmeasure::ByZ);
        profile.append(m_band.first());
    }
    if (profile.isEmpty())
        return 0.0;
    // The chest lies where the front profile turns most sharply towards the
    // vertical.
    int winner = 0;
    float best = 0.0f;
    for (int i = 1; i <= profile.size() - 2; ++i) {
        const QVector3D& before = profile[i - 1];
        const QVector3D& here = profile[i];
        const QVector3D& after = profile[i + 1];
        // Steepness is the step in y over the step in z. With y steps of 0.01 and z steps of 0.01
        // and then 0.002, r1 is 1, r2 is 5 and the turn is 4. Equal z values make a ratio
        // infinite; if both are, d is not a number and fails the test below.
        const float r1 = std::fabs(here.y() - before.y()) / std::fabs(here.z() - before.z());
        const float r2 = std::fabs(after.y() - here.y()) / std::fabs(after.z() - here.z());
        const float d = r2 - r1;
        if (d > 0.0f && d > best) {
            best = d;
            winner = i;
        }
    }
    // This is a mesh y, negative above the floor, so a caller that wants a height negates it. If
    // no turn was positive, it belongs to the topmost level that had points.
    return double(profile[winner].y());
}

SliceRecord BodyMeasurementCalculator::MeasureChest()
{
    if (m_armGirth[0] == 0.0 || m_armGirth[1] == 0.0)
        return SliceRecord::Failure();
    EnsureTable();
    const int chest = LevelToIndex(-FindChestY(GetArmpitHeight()));
    for (int i = chest + 2; i >= chest - 3; --i) {
        const SliceRecord* slice = Slice(i);
        if (!slice)
            return SliceRecord::Failure();
        // A slice where an arm is free of the torso.
        if (slice->PieceCount() != 1)
            return MeasureChestAt(double(-float(i) / 100.0f));
    }
    // True for tables of more than 80 slices: 100 gives 75 < 80, while 80 gives 60 < 60.
    // TakeNeckBand reads the same m_tolerance, so the new value is not local to the chest.
    const int count = m_table.size();
    if ((3 * count) / 4 < count - 20)
        m_tolerance = 0.04;
    return MeasureChestArmsTouching();
}

SliceRecord BodyMeasurementCalculator::MeasureChestAt(double y)
{
    EnsureTable();
    // Turns the plane's y back into a table index, one slice per centimetre: y = -1.25 gives 125,
    // and the loop tries slices 121 to 131.
    const double base = -100.0 * y;
    double best = 0.0;
    int found = -1;
    for (int i = int(base - 4.0); double(i) < base + 7.0; ++i) {
        const SliceRecord* slice = Slice(i);
        if (slice && slice->PieceCount() == 3 && slice->girths[1] > best) {
            best = slice->girths[1];
            found = i;
        }
    }
    return found < 0 ? SliceRecord::Failure() : m_table[found].Piece(1);
}

SliceRecord BodyMeasurementCalculator::MeasureChestArmsTouching()
{
    const double planeY = FindChestY(GetArmpitHeight());
    const float armDepth = FindArmRecord(1).extents.value(0).z();
    m_planeY = planeY;
    TakeSlice();
    if (m_band.isEmpty())
        return SliceRecord::Failure();
    vmeasure::QtOrderSort(m_band, vmeasure::ByX);
    const float x0 = m_band.first().x(), x1 = m_band.last().x();
    // The outermost points left and right set the line between front and back, so their z must be
    // read before the sort by z below.
    const float zl = m_band.first().z(), zr = m_band.last().z();
    vmeasure::QtOrderSort(m_band, vmeasure::ByZ);
    const float zmin = m_band.first().z(), zmax = m_band.last().z();
    const float mid = (zl + zr) / 2.0f;

    // The arm's depth in z serves as its expected width in x, and each window runs from 1 cm
    // outside that inset to 4 cm inside it. With x0 = -0.30 and a depth of 0.10 the left window is
    // -0.21 to -0.16.
    const double leftLow = double(x0) + armDepth - 0.01, leftHigh = double(x0) + armDepth + 0.04;
    const double rightLow = double(x1) - armDepth - 0.04, rightHigh = double(x1) - armDepth + 0.01;
    const QVector<QVector3D> leftBack = Notches(m_band, true, mid, leftLow, leftHigh, true);
    const QVector<QVector3D> rightBack = Notches(m_band, true, mid, rightLow, rightHigh, true);
    const QVector<QVector3D> rightFront = Notches(m_band, false, mid, rightLow, rightHigh, false);
    const QVector<QVector3D> leftFront = Notches(m_band, false, mid, leftLow, leftHigh, false);
    // Without a notch the outer edge of the slice stands in, and it then loses to a notch found on
    // the other half in the max and min below.
    const float left1 = leftBack.isEmpty() ? x0 : leftBack.first().x();
    const float right1 = rightBack.isEmpty() ? x1 : rightBack.first().x();
    const float right2 = rightFront.isEmpty() ? x1 : rightFront.last().x();
    const float left2 = leftFront.isEmpty() ? x0 : leftFront.last().x();
    const float left = std::max(left1, left2);
    const float right = std::min(right1, right2);

    SliceRecord record;
    // The plane's y, not a height: what the chest ring has always been given.
    record.level = planeY;
    record.centres = {QVector3D((left + right) / 2.0f, float(planeY), (zmin + zmax) / 2.0f)};
    record.extents = {QVector3D(right - left, 0.0f, zmax - zmin)};
    TakeBand(left, right);
    record.girths = {ComputeGirth(planeY)};
    return record;
}

SliceRecord BodyMeasurementCalculator::MeasureWaist()
{
    if (m_armGirth[0] == 0.0 || m_armGirth[1] == 0.0)
        return SliceRecord::Failure();
    EnsureTable();
    // The search is centred 62 % of the way up the table: 170 slices give 105.4, so indices 95 to
    // 115 are tried.
    const double end = 0.62 * m_table.size();
    double best = 100.0;
    int found = -1, foundPiece = -1, previous = -1;
    for (int i = int(end - 10.0); double(i) < end + 10.0; ++i) {
        const SliceRecord* slice = Slice(i);
        if (!slice || slice->PieceCount() == 4)
            continue;
        const int piece = TorsoPiece(*slice, previous, true);
        if (piece < 0 || piece >= slice->PieceCount())
            continue;
        previous = piece;
        if (slice->girths[piece] < best) {
            best = slice->girths[piece];
            found = i;
            foundPiece = piece;
        }
    }
    if (found < 0)
        return SliceRecord::Failure();
    // Written only when a waist was found; a failure leaves the member as it was.
    m_waistLevel = m_table[found].level;
    return m_table[found].Piece(foundPiece);
}

SliceRecord BodyMeasurementCalculator::MeasureHips()
{
    if (m_armGirth[0] == 0.0 || m_armGirth[1] == 0.0)
        return SliceRecord::Failure();
    EnsureTable();
    const double waist = WaistLevel();
    const double lowerWrist = std::min(m_wristLevel[0], m_wristLevel[1]);
    if (!(m_wristLevel[0] > 0.0 && m_wristLevel[1] > 0.0 && waist > lowerWrist + 0.05))
        return MeasureHipsFallback();

    // Near the hand tips, the slice whose torso reaches furthest back: the
    // seat.
    const double base = 100.0 * lowerWrist;
    float bestZ = 0.0f;
    int found = -1;
    // A lower wrist at 0.80 m makes base 80, and the walk goes from slice 85 down to 71.
    for (int i = int(base + 5.0); double(i) > base - 10.0; --i) {
        const SliceRecord* slice = Slice(i);
        if (!slice)
            continue;
        const int piece = slice->PieceCount() == 3 ? 1 : 0;
        // The table keeps girths and boxes but no points, so the slice is taken again to find its
        // rearmost point.
        m_planeY = -slice->level;
        TakeSlice();
        if (m_band.isEmpty())
            continue;
        SplitPieces();
        if (piece >= std::min(m_starts.size(), m_ends.size()))
            continue;
        TakeBand(m_starts[piece].x(), m_ends[piece].x());
        if (m_band.isEmpty())
            continue;
        vmeasure::QtOrderSort(m_band, vmeasure::ByZ);
        // Since bestZ starts at 0, only a slice reaching behind z = 0 can win; on equal z the
        // higher slice stays.
        if (m_band.last().z() > bestZ) {
            bestZ = m_band.last().z();
            found = i;
        }
    }
    if (found < 0)
        return SliceRecord::Failure();
    const SliceRecord& slice = m_table[found];
    return slice.Piece(slice.PieceCount() == 3 ? 1 : 0);
}

SliceRecord BodyMeasurementCalculator::MeasureHipsFallback()
{
    if (m_armGirth[0] == 0.0 || m_armGirth[1] == 0.0)
        return SliceRecord::Failure();
    EnsureTable();
    const double top = 100.0 * WaistLevel();
    double best = 0.0;
    int found = -1, foundPiece = -1, previous = -1;
    if (top > 20.0) {
        for (int i = 20; double(i) < top; ++i) {
            const SliceRecord* slice = Slice(i);
            // Two pieces below the waist are what MeasureLeg reads as a pair of legs, so such
            // slices are passed over here.
            if (!slice || slice->PieceCount() == 2 || slice->PieceCount() == 4)
                continue;
            const int piece = TorsoPiece(*slice, previous, false);
            if (piece < 0 || piece >= slice->PieceCount())
                continue;
            previous = piece;
            if (slice->girths[piece] > best) {
                best = slice->girths[piece];
                found = i;
                foundPiece = piece;
            }
        }
    }
    if (found >= 0 && m_table[found].level != 0.0)
        return m_table[found].Piece(foundPiece);
    return MeasureHipsMiddlePiece();
}

SliceRecord BodyMeasurementCalculator::MeasureHipsMiddlePiece()
{
    EnsureTable();
    const double top = 100.0 * WaistLevel();
    double best = 0.0;
    int found = -1;
    for (int i = 20; double(i) < top; ++i) {
        const SliceRecord* slice = Slice(i);
        if (slice && slice->PieceCount() == 3 && slice->girths[1] > best) {
            best = slice->girths[1];
            found = i;
        }
    }
    return found < 0 ? SliceRecord::Failure() : m_table[found].Piece(1);
}

SliceRecord BodyMeasurementCalculator::MeasureLeg(int piece)
{
    EnsureTable();
    if (m_table.isEmpty())
        return SliceRecord::Failure();
    const double top = m_table.last().level;
    const int count = m_table.size();
    double best = 0.0;
    int found = -1;
    // Starts 30 cm up and stays in the lower half of the table; with 61 slices or fewer there is
    // nothing to search and the result is a failure.
    for (int i = 30; i < count / 2; ++i) {
        const SliceRecord& slice = m_table[i];
        if (slice.PieceCount() != 2 || !(slice.level < top * 0.5))
            continue;
        // A piece centred within 4 cm of x = 0 is not taken for a leg. The index is used
        // unchecked, so piece must be 0 or 1.
        if (std::fabs(slice.centres[piece].x()) > 0.04f && slice.girths[piece] > best) {
            best = slice.girths[piece];
            found = i;
        }
    }
    return found < 0 ? SliceRecord::Failure() : m_table[found].Piece(piece);
}
