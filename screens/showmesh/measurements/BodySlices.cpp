// Bands, pieces, girths and the slice table: the primitives every landmark
// search of the body measurements runs on.
#include "screens/showmesh/measurements/BodyMeasurementCalculator.h"
#include "screens/showmesh/measurements/QtOrderSort.h"

#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <QLoggingCategory>
#include <QString>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcBodyMeasurement, "velmora.measurements")

namespace {


// A band point with its distance along x from the walking position, so that sorting by the
// distance keeps the point with it.
struct Candidate
{
    QVector3D point;
    double dx = 0.0;
};

bool ByKey(const Candidate& a, const Candidate& b) { return a.dx < b.dx; }

// Horizontal (x-z) distance in single precision.
float FloorDistance(const QVector3D& a, const QVector3D& b)
{
    // Height is ignored, so the thickness of a band does not lengthen a girth.
    const float dx = a.x() - b.x();
    const float dz = a.z() - b.z();
    return std::sqrt(dx * dx + dz * dz);
}

// How many of the nearest points a step may choose from. A larger number lets a walk stride over
// more of the outline, a smaller one makes it follow more of the points.
constexpr int kContourCandidates = 30;

} // namespace

double BodyMeasurementCalculator::GetBodyHeight() const
{
    // Without positions the start values remain and the result is -110000, so the level loop of
    // BuildSliceTable does not run. A NaN height loses both comparisons and is passed over.
    double largest = -100000.0;
    double smallest = 10000.0;
    if (m_mesh) {
        for (const vmesh::Float3& p : m_mesh->Positions()) {
            largest = std::max(largest, double(p.y));
            smallest = std::min(smallest, double(p.y));
        }
    }
    return largest - smallest;
}

void BodyMeasurementCalculator::ComputeGapThreshold()
{
    m_gapThreshold = 0.0;
    if (!m_mesh)
        return;
    const std::vector<vmesh::Float3>& positions = m_mesh->Positions();
    const std::vector<OrbMesh::Vertex>& vertices = m_mesh->Vertices();
    // Resolves a face corner through its vertex to a position and reports false for an index out
    // of range, upon which the whole face is skipped.
    auto positionOf = [&](int32_t vertex, vmesh::Float3* out) {
        if (vertex < 0 || size_t(vertex) >= vertices.size())
            return false;
        const int32_t position = vertices[size_t(vertex)].position;
        if (position < 0 || size_t(position) >= positions.size())
            return false;
        *out = positions[size_t(position)];
        return true;
    };
    auto horizontal = [](const vmesh::Float3& a, const vmesh::Float3& b) {
        const float dx = a.x - b.x;
        const float dz = a.z - b.z;
        return double(std::sqrt(dx * dx + dz * dz));
    };
    // The longest horizontal edge is the widest gap that connected vertices can show along x.
    // SplitPieces therefore takes anything wider as a break between two body parts.
    float longest = 0.0f;
    for (const OrbMesh::Face& face : m_mesh->Faces()) {
        vmesh::Float3 p[3];
        if (!positionOf(face.corner[0], &p[0]) || !positionOf(face.corner[1], &p[1])
            || !positionOf(face.corner[2], &p[2]))
            continue;
        longest = std::max({longest, float(horizontal(p[0], p[1])), float(horizontal(p[1], p[2])),
                            float(horizontal(p[0], p[2]))});
    }
    m_gapThreshold = longest;
}

void BodyMeasurementCalculator::TakeSlice()
{
    // The band lies around m_planeY, which the caller must set beforehand. The two zeros are not
    // read because the x limit is off.
    CollectBand(m_tolerance, false, 0.0, 0.0);
}

void BodyMeasurementCalculator::TakeBand(double xa, double xb, double halfWidth)
{
    CollectBand(halfWidth, true, xa, xb);
}

// Cuts the band along x wherever two neighbours lie further apart than the threshold. With a
// threshold of 0.02 and x at 0.00, 0.01, 0.10 and 0.11, the starts are 0.00 and 0.10 and the ends
// 0.01 and 0.11. The band is left sorted by x.
void BodyMeasurementCalculator::SplitPieces()
{
    m_starts.clear();
    m_ends.clear();
    if (m_band.isEmpty())
        return;
    if (m_gapThreshold == 0.0)
        ComputeGapThreshold();
    vmeasure::QtOrderSort(m_band, vmeasure::ByX);
    m_bandSortedByX = false;
    const int n = m_band.size();
    // The outermost points are a start and an end without a test, so the loop covers only points
    // with a neighbour on both sides. A band of one point gives one piece that starts and ends
    // there.
    m_starts.append(m_band[0]);
    for (int i = 1; i <= n - 2; ++i) {
        const float before = m_band[i].x() - m_band[i - 1].x();
        const float after = m_band[i + 1].x() - m_band[i].x();
        if (m_gapThreshold < double(before))
            m_starts.append(m_band[i]);
        if (m_gapThreshold < double(after))
            m_ends.append(m_band[i]);
    }
    m_ends.append(m_band[n - 1]);
}

// Finds the pieces in a band of m_tolerance, then collects each piece again with a width of its
// own and measures it. Each call replaces m_planeY, m_band, m_starts and m_ends.
SliceRecord BodyMeasurementCalculator::MeasureLevel(double level)
{
    SliceRecord record;
    record.level = level;
    m_planeY = -level;
    TakeSlice();
    if (m_band.isEmpty())
        return record;
    SplitPieces();
    const QVector<QVector3D> starts = m_starts;
    const QVector<QVector3D> ends = m_ends;
    const int pieces = std::min(starts.size(), ends.size());
    for (int k = 0; k < pieces; ++k) {
        // Widen a thin band until it has enough points to walk around.
        double width = 0.005;
        // The half width grows from 0.005 in steps of 0.001 until 100 points are caught or it
        // reaches 0.08, so sparse pieces still end the loop.
        for (;;) {
            TakeBand(starts[k].x(), ends[k].x(), width);
            if (m_band.size() >= 100 || width >= 0.08)
                break;
            width += 0.001;
        }
        const double girth = ComputeGirth(-level);
        // A girth of zero comes from an empty band or one without extent in x. Skipping it here
        // also keeps first() below from being called on an empty band.
        if (girth == 0.0)
            continue;
        float x0 = m_band.first().x(), x1 = x0, z0 = m_band.first().z(), z1 = z0;
        for (const QVector3D& p : m_band) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            z0 = std::min(z0, p.z());
            z1 = std::max(z1, p.z());
        }
        // The centre is the middle of the piece's box in x and z, while its height is the level's
        // plane and not an average of the points.
        const QVector3D centre((x0 + x1) / 2.0f, float(-level), (z0 + z1) / 2.0f);
        // The three lists grow together, so one index means the same piece in all of them.
        record.girths.append(girth);
        record.centres.append(centre);
        record.extents.append(QVector3D(x1 - x0, 0.0f, z1 - z0));
        qCDebug(lcBodyMeasurement).noquote()
            << QStringLiteral("(%1;%2;%3)").arg(level).arg(double(centre.x())).arg(girth);
    }
    return record;
}

void BodyMeasurementCalculator::BuildSliceTable()
{
    m_table.clear();
    const double height = GetBodyHeight();
    const size_t count = PositionCount();
    // An infinite coordinate would never let the levels reach the top.
    if (!std::isfinite(height))
        return;
    // Levels accumulate 1 cm steps in double; their rounding is what the
    // level-to-index rule of the searches expects.
    for (double level = 0.0; height > level; level += 0.01) {
        // m_singleBase may have changed since SetMesh chose a tolerance, so it is worked out again
        // here.
        m_tolerance = ToleranceFor(count, m_singleBase);
        SliceRecord record = MeasureLevel(level);
        // Levels without a girth leave no entry. An entry's index therefore matches its height in
        // centimetres only as long as no lower level was skipped, and the table's size is the
        // number of measured levels.
        if (!record.girths.isEmpty())
            m_table.append(record);
    }
}

// Adds a walk from the leftmost to the rightmost point along the back to one returning along the
// front. For points (x, z) at (0, 0), (3, 4) and (6, 0) the way out is 5 + 5 and the way back 6,
// so the girth is 16.
double BodyMeasurementCalculator::ComputeGirth(double planeY)
{
    m_planeY = planeY;
    if (m_band.isEmpty())
        return 0.0;
    vmeasure::QtOrderSort(m_band, vmeasure::ByX);
    const QVector3D leftmost = m_band.first();
    const QVector3D rightmost = m_band.last();
    // The walks may read the band through its x order only while it holds;
    // an x that is not a number leaves no order to read.
    m_bandSortedByX = std::none_of(m_band.begin(), m_band.end(), [](const QVector3D& p) { return std::isnan(p.x()); });
    const double girth = TraceHalfContour(leftmost, rightmost) + TraceHalfContour(rightmost, leftmost);
    // The order is promised only during the two walks; later code may refill or re-sort the band,
    // and a flag left on would make NextContourPoint search an unsorted list.
    m_bandSortedByX = false;
    return girth;
}

double BodyMeasurementCalculator::TraceHalfContour(const QVector3D& from, const QVector3D& to)
{
    if (from.x() == to.x())
        return 0.0;
    const bool forward = from.x() < to.x();
    // The whole walk counts: from the start point through every path point.
    double length = 0.0;
    QVector3D previous = from;
    float o = from.x();
    // Each next point lies strictly beyond o, so the walk moves on at every step and must end. It
    // cannot pass the target, which is the band's outermost point on that side.
    while (forward ? o < to.x() : o > to.x()) {
        QVector3D next;
        if (!NextContourPoint(forward, o, &next))
            break;
        length += double(FloorDistance(previous, next));
        previous = next;
        o = next.x();
    }
    return length;
}

bool BodyMeasurementCalculator::NextContourPointByScan(bool forward, float o, QVector3D* next) const
{
    QVector<Candidate> candidates;
    for (const QVector3D& p : m_band) {
        const float key = forward ? p.x() - o : o - p.x();
        // Points level with o or behind it are dropped, and so are those whose x is NaN, since the
        // comparison fails.
        if (key > 0.0f)
            candidates.append(Candidate{p, double(key)});
    }
    if (candidates.isEmpty())
        return false;
    vmeasure::QtOrderSort(candidates, ByKey);
    if (candidates.size() > kContourCandidates)
        candidates.resize(kContourCandidates);
    QVector<QVector3D> kept;
    kept.reserve(candidates.size());
    for (const Candidate& c : candidates)
        kept.append(c.point);
    // Of the points kept, the one with the largest z is taken going forward and the one with the
    // smallest z going back, which holds each walk to its own side of the body.
    vmeasure::QtOrderSort(kept, forward ? vmeasure::ByZDescending : vmeasure::ByZ);
    *next = kept.first();
    return true;
}

// Gives the same point as the scan but reads only the stretch of the sorted band next to o,
// falling back to the scan whenever equal keys could change the outcome.
bool BodyMeasurementCalculator::NextContourPoint(bool forward, float o, QVector3D* next)
{
    if (!m_bandSortedByX)
        return NextContourPointByScan(forward, o, next);
    // In the x-sorted band the candidates beyond o are a run next to o, and
    // their keys grow away from it. When the keys of the nearest 31 are all
    // different, sorting them cannot move anything: the 30 kept are the run's
    // first 30 in that order. With equal keys there, the quicksort's
    // arrangement of the whole candidate list decides, so it is made.
    const int n = m_band.size();
    int begin = 0, step = 1;
    if (forward) {
        // Both searches step over points whose x equals o. For x values 1, 2, 2, 3 and o = 2, the
        // forward run begins at index 3 and the backward run at index 0.
        begin = int(std::upper_bound(m_band.begin(), m_band.end(), o,
                                     [](float value, const QVector3D& p) { return value < p.x(); })
                    - m_band.begin());
        if (begin >= n)
            return false;
    } else {
        begin = int(std::lower_bound(m_band.begin(), m_band.end(), o,
                                     [](const QVector3D& p, float value) { return p.x() < value; })
                    - m_band.begin()) - 1;
        if (begin < 0)
            return false;
        step = -1;
    }
    const int available = forward ? n - begin : begin + 1;
    // One more than is kept, because a tie between the 30th and the 31st decides which of them
    // stays.
    const int checked = std::min(available, kContourCandidates + 1);
    float previousKey = 0.0f;
    for (int i = 0; i < checked; ++i) {
        const float x = m_band[begin + step * i].x();
        const float key = forward ? x - o : o - x;
        // The keys are compared and not the x values, since two different x can give the same
        // difference in single precision.
        if (i > 0 && key == previousKey)
            return NextContourPointByScan(forward, o, next);
        previousKey = key;
    }
    const int keptCount = std::min(available, kContourCandidates);
    QVector<QVector3D> kept;
    kept.reserve(keptCount);
    // Filled from the nearest point outwards, the order in which the scan hands its points to the
    // same sort; points of equal z could otherwise come out differently.
    for (int i = 0; i < keptCount; ++i)
        kept.append(m_band[begin + step * i]);
    vmeasure::QtOrderSort(kept, forward ? vmeasure::ByZDescending : vmeasure::ByZ);
    *next = kept.first();
    return true;
}

// Returns two vectors, the size of the band's box and then its centre, both zero for an empty
// band. The band is left sorted by z, so x order must not be assumed afterwards.
QVector<QVector3D> BodyMeasurementCalculator::GetBandBox()
{
    QVector<QVector3D> box{QVector3D(), QVector3D()};
    if (m_band.isEmpty())
        return box;
    m_bandSortedByX = false;
    vmeasure::QtOrderSort(m_band, vmeasure::ByX);
    const float x0 = m_band.first().x(), x1 = m_band.last().x();
    vmeasure::QtOrderSort(m_band, vmeasure::ByY);
    const float y0 = m_band.first().y(), y1 = m_band.last().y();
    vmeasure::QtOrderSort(m_band, vmeasure::ByZ);
    const float z0 = m_band.first().z(), z1 = m_band.last().z();
    // x from -0.1 to 0.3 gives a size of 0.4 and a centre of 0.1.
    box[0] = QVector3D(x1 - x0, y1 - y0, z1 - z0);
    box[1] = QVector3D((x1 + x0) / 2.0f, (y1 + y0) / 2.0f, (z1 + z0) / 2.0f);
    return box;
}
