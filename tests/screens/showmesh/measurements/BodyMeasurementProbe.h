#pragma once

// The engine with its state open to the tests: a slice table, stored levels
// and girths can be set up by hand and read back.
#include "screens/showmesh/measurements/BodyMeasurementCalculator.h"

#include <QVector>
#include <QVector3D>

#include <cmath>
#include <ostream>
#include <vector>

// Equal records, a NaN matching a NaN in the same place.
inline bool SameRecord(const SliceRecord& a, const SliceRecord& b)
{
    auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    auto samePoints = [&same](const QVector<QVector3D>& p, const QVector<QVector3D>& q) {
        if (p.size() != q.size())
            return false;
        for (int i = 0; i < p.size(); ++i)
            for (int k = 0; k < 3; ++k)
                if (!same(p[i][k], q[i][k]))
                    return false;
        return true;
    };
    if (!same(a.level, b.level) || a.girths.size() != b.girths.size())
        return false;
    for (int i = 0; i < a.girths.size(); ++i)
        if (!same(a.girths[i], b.girths[i]))
            return false;
    return samePoints(a.centres, b.centres) && samePoints(a.extents, b.extents);
}

// Readable records in test failures.
inline void PrintTo(const SliceRecord& r, std::ostream* out)
{
    *out << "{level " << r.level << ", girths";
    for (double g : r.girths)
        *out << " " << g;
    *out << ", centres";
    for (const QVector3D& c : r.centres)
        *out << " (" << c.x() << " " << c.y() << " " << c.z() << ")";
    *out << ", extents";
    for (const QVector3D& e : r.extents)
        *out << " (" << e.x() << " " << e.y() << " " << e.z() << ")";
    *out << "}";
}

class BodyMeasurementProbe : public BodyMeasurementCalculator
{
public:
    void SetTable(const QVector<SliceRecord>& table) { m_table = table; }
    const QVector<SliceRecord>& Table() const { return m_table; }
    void SetBand(const QVector<QVector3D>& band)
    {
        m_band = band;
        m_bandSortedByX = false;
    }
    const QVector<QVector3D>& Band() const { return m_band; }
    const QVector<QVector3D>& Starts() const { return m_starts; }
    const QVector<QVector3D>& Ends() const { return m_ends; }
    void SetGapThreshold(double gap) { m_gapThreshold = gap; }
    double GapThreshold() const { return m_gapThreshold; }
    double Tolerance() const { return m_tolerance; }
    void SetSmallBody(bool small) { m_smallBody = small; }
    bool SmallBody() const { return m_smallBody; }
    bool SingleBase() const { return m_singleBase; }
    void SetPlaneY(double y) { m_planeY = y; }
    void SetArms(double girth0, double girth1, double level0 = -1.0, double level1 = -1.0)
    {
        m_armGirth[0] = girth0;
        m_armGirth[1] = girth1;
        m_armLevel[0] = level0;
        m_armLevel[1] = level1;
    }
    double ArmGirth(int side) const { return m_armGirth[side]; }
    void SetWristLevels(double level0, double level1)
    {
        m_wristLevel[0] = level0;
        m_wristLevel[1] = level1;
    }
    double WristLevel(int side) const { return m_wristLevel[side]; }
    void SetNeckLevel(double level) { m_neckLevel = level; }
    void SetWaistLevel(double level) { m_waistLevel = level; }
    double StoredWaistLevel() const { return m_waistLevel; }
};

// The levels the table build visits: 0, then repeated additions of 0.01.
inline std::vector<double> AccumulatedLevels(int count)
{
    std::vector<double> levels;
    double level = 0.0;
    for (int k = 0; k < count; ++k) {
        levels.push_back(level);
        level += 0.01;
    }
    return levels;
}

// A table record at a level with one piece per girth, pieces laid out along
// x at the given centres (0.1 apart when none are given).
inline SliceRecord TableRecord(double level, const QVector<double>& girths, const QVector<float>& centreX = {})
{
    SliceRecord record;
    record.level = level;
    record.girths = girths;
    for (int k = 0; k < girths.size(); ++k) {
        const float x = k < centreX.size() ? centreX[k] : 0.1f * float(k - (girths.size() - 1) / 2.0);
        record.centres.append(QVector3D(x, float(-level), 0.0f));
        record.extents.append(QVector3D(float(girths[k] / 3.2), 0.0f, float(girths[k] / 3.2)));
    }
    return record;
}

// count records at accumulated levels; pieces(k) gives record k's girths.
template <typename Pieces>
QVector<SliceRecord> MakeTable(int count, Pieces pieces)
{
    QVector<SliceRecord> table;
    const std::vector<double> levels = AccumulatedLevels(count);
    for (int k = 0; k < count; ++k)
        table.append(TableRecord(levels[size_t(k)], pieces(k)));
    return table;
}
