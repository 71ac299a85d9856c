/*
 * Runs the measuring pass over one mesh and holds the lookups that the landmark searches share.
 * SetMesh builds a list of positions sorted by height, from which CollectBand cuts thin horizontal
 * bands by binary search. Calculate then measures the floor level, fills the slice table and calls
 * the single measurements in a fixed order, because they pass levels and girths on through
 * members. GetHeight reads the same table, building it if it is still empty.
 */
#include "screens/showmesh/measurements/BodyMeasurementCalculator.h"

#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <algorithm>
#include <cmath>

BodyMeasurementCalculator::BodyMeasurementCalculator() = default;

BodyMeasurementCalculator::~BodyMeasurementCalculator() = default;

double BodyMeasurementCalculator::ToleranceFor(size_t positionCount, bool singleBase)
{
    // Denser meshes get thinner bands. At 9500 positions the half width is 0.02 for a split base
    // but 0.01 for a single one.
    if (!singleBase)
        return positionCount <= 9500 ? 0.02 : 0.01;
    if (positionCount <= 9499)
        return 0.02;
    return positionCount <= 20000 ? 0.01 : 0.005;
}

int BodyMeasurementCalculator::LevelToIndex(double level)
{
    // The conversion cuts towards zero and does not round: 0.29 becomes 28.999999999999996 and so
    // index 28. The negated test also sends NaN to -1, which Slice answers with null.
    const double scaled = 100.0 * level;
    // Levels are heights of a body; anything beyond int is outside the table.
    if (!(std::fabs(scaled) < 2.0e9))
        return -1;
    return int(scaled);
}

void BodyMeasurementCalculator::SetMesh(const OrbMesh* mesh)
{
    m_mesh = mesh;
    m_table.clear();
    m_band.clear();
    m_bandSortedByX = false;
    m_gapThreshold = 0.0;
    // Needs m_mesh, as do the two steps after it. The tolerance chosen last serves the floor
    // level; BuildSliceTable picks it anew.
    BuildHeightIndex();
    ComputeGapThreshold();
    m_tolerance = ToleranceFor(PositionCount(), m_singleBase);
}

size_t BodyMeasurementCalculator::PositionCount() const
{
    return m_mesh ? m_mesh->Positions().size() : 0;
}

QVector3D BodyMeasurementCalculator::PositionAt(size_t index) const
{
    const vmesh::Float3& p = m_mesh->Positions()[index];
    return QVector3D(p.x, p.y, p.z);
}

void BodyMeasurementCalculator::BuildHeightIndex()
{
    m_byHeight.clear();
    m_heights.clear();
    const size_t count = PositionCount();
    if (count == 0)
        return;
    const std::vector<vmesh::Float3>& positions = m_mesh->Positions();
    // A position whose y is not a number is in no band; leaving it out keeps
    // the order strict.
    m_byHeight.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (!std::isnan(positions[i].y))
            m_byHeight.push_back(int(i));
    std::sort(m_byHeight.begin(), m_byHeight.end(), [&positions](int a, int b) {
        // Equal heights are ordered by index, which makes the result the same on every run.
        return positions[a].y < positions[b].y || (positions[a].y == positions[b].y && a < b);
    });
    m_heights.reserve(m_byHeight.size());
    // m_heights runs parallel to m_byHeight: entry i of both belongs to the same position.
    // CollectBand relies on this to turn a place in one into an index in the other.
    for (int index : m_byHeight)
        m_heights.push_back(positions[size_t(index)].y);
}

void BodyMeasurementCalculator::CollectBand(double halfWidth, bool limitX, double xa, double xb)
{
    m_band.clear();
    m_bandSortedByX = false;
    // The negated test turns away a NaN width as well as zero and negative ones.
    if (m_heights.empty() || !(halfWidth > 0.0))
        return;
    // The index gives a superset (the margin covers the rounding of the
    // bounds); the exact test below decides, and mesh order is restored.
    const double margin = 1e-9 + halfWidth * 1e-9;
    const double low = m_planeY - halfWidth - margin;
    const double high = m_planeY + halfWidth + margin;
    const auto first = std::lower_bound(m_heights.begin(), m_heights.end(), low,
                                         [](float y, double bound) { return double(y) < bound; });
    const auto last = std::upper_bound(first, m_heights.end(), high,
                                       [](double bound, float y) { return bound < double(y); });
    std::vector<int> picked;
    picked.reserve(size_t(last - first));
    const std::vector<vmesh::Float3>& positions = m_mesh->Positions();
    for (auto it = first; it != last; ++it) {
        const int index = m_byHeight[size_t(it - m_heights.begin())];
        const vmesh::Float3& p = positions[size_t(index)];
        if (!(halfWidth > std::fabs(double(p.y) - m_planeY)))
            continue;
        // Both limits are exclusive, so points exactly at xa or xb are left out, and xa equal to
        // xb gives an empty band.
        if (limitX && !(xa < double(p.x) && double(p.x) < xb))
            continue;
        picked.push_back(index);
    }
    // Later sorts can arrange equal keys by their incoming order, so the order of the points
    // affects the girths.
    std::sort(picked.begin(), picked.end());
    m_band.reserve(int(picked.size()));
    for (int index : picked)
        m_band.append(PositionAt(size_t(index)));
}

const SliceRecord* BodyMeasurementCalculator::Slice(int index) const
{
    if (index < 0 || index >= m_table.size())
        return nullptr;
    return &m_table[index];
}

void BodyMeasurementCalculator::EnsureTable()
{
    if (m_table.isEmpty())
        BuildSliceTable();
}

double BodyMeasurementCalculator::NeckLevel()
{
    // 0.0 stands for a level not yet found. A search that leaves it at 0.0 is run again on the
    // next call. WaistLevel works the same way.
    if (m_neckLevel == 0.0)
        FindNeckLevel();
    return m_neckLevel;
}

double BodyMeasurementCalculator::WaistLevel()
{
    if (m_waistLevel == 0.0)
        MeasureWaist();
    return m_waistLevel;
}

QVector<SliceRecord> BodyMeasurementCalculator::Calculate()
{
    QVector<SliceRecord> results(ResultCount, SliceRecord::Failure());
    if (!m_mesh)
        return results;

    // The floor level decides whether the body stands on one base (feet
    // together, a pedestal), which changes the band tolerance of the table.
    m_singleBase = MeasureLevel(0.0).girths.size() == 1;
    EnsureTable();
    // Without a single measured level there is nothing to measure.
    if (m_table.isEmpty())
        return results;

    // 50 entries are 50 measured levels of 1 cm each, about half a metre. Shorter bodies get only
    // neck and shoulders, and the other records stay failures.
    if (m_table.size() >= 50) {
        // Later steps read the levels and girths that earlier ones store.
        results[LeftArm] = MeasureArm(0);
        results[RightArm] = MeasureArm(1);
        results[Neck] = MeasureNeck();
        results[Shoulders] = MeasureShoulders();
        results[Chest] = MeasureChest();
        results[LeftWrist] = MeasureWrist(0);
        results[RightWrist] = MeasureWrist(1);
        results[Waist] = MeasureWaist();
        results[Hips] = MeasureHips();
        // Legs are numbered the other way round from arms: 1 goes to the left leg, 0 to the left
        // arm.
        results[LeftLeg] = MeasureLeg(1);
        results[RightLeg] = MeasureLeg(0);
    } else {
        m_smallBody = true;
        results[Neck] = MeasureNeck();
        results[Shoulders] = MeasureShoulders();
    }
    return results;
}

double BodyMeasurementCalculator::GetHeight()
{
    EnsureTable();
    // 172 entries give 1.72 in single precision, which reads as about 1.72000003 in double.
    return double(float(m_table.size()) / 100.0f);
}
