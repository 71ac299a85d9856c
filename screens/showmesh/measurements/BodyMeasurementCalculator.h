#pragma once

#include "screens/showmesh/measurements/SliceRecord.h"

#include <QVector>
#include <QVector3D>

#include <cstddef>
#include <vector>

class OrbMesh;

// Body measurements of a scanned person: height, the girths of neck, chest,
// upper arms, waist, hips, thighs and wrists, and the shoulder breadth.
//
// The mesh is in metres with y pointing down, the floor at y = 0, the body's
// vertical axis at x = 0 and z growing from the front to the back. A level b
// is a height above the floor, cut by the plane y = -b. Cross-sections are the
// vertices near a plane (a band), split along x into pieces; a girth is the
// length of two greedy chains through a band's points.
//
// One engine serves one pass over one mesh: SetMesh, Calculate, GetHeight.
// The mesh is neither copied nor changed and must outlive the engine. No
// locks: one thread at a time.
class BodyMeasurementCalculator
{
public:
    enum ResultIndex {
        Neck = 0, Shoulders, Chest, LeftArm, RightArm, Waist, Hips, LeftLeg, RightLeg, LeftWrist, RightWrist,
        ResultCount
    };

    BodyMeasurementCalculator();
    virtual ~BodyMeasurementCalculator();

    // Keeps the mesh, measures its longest horizontal edge and chooses the
    // band tolerance.
    void SetMesh(const OrbMesh* mesh);
    // The whole pass: always ResultCount records, failure records for what
    // cannot be measured (every one without a mesh).
    QVector<SliceRecord> Calculate();
    // Number of non-empty centimetre levels / 100, in single precision.
    double GetHeight();

    // Half thickness of a band for a mesh of positionCount positions.
    static double ToleranceFor(size_t positionCount, bool singleBase);
    // Truncation of 100 * level: the slice-table index of a level.
    static int LevelToIndex(double level);

    // ---- Level slices and girths ----
    double GetBodyHeight() const;
    void ComputeGapThreshold();
    void TakeSlice();
    void TakeBand(double xa, double xb, double halfWidth);
    void TakeBand(double xa, double xb) { TakeBand(xa, xb, m_tolerance); }
    void SplitPieces();
    SliceRecord MeasureLevel(double level);
    void BuildSliceTable();
    double ComputeGirth(double planeY);
    double TraceHalfContour(const QVector3D& from, const QVector3D& to);
    QVector<QVector3D> GetBandBox();

    // ---- Neck, shoulders, arms and wrists ----
    SliceRecord FindNeckLevel();
    double GetShoulderLevel();
    double GetShoulderFallbackLevel();
    SliceRecord MeasureShoulders();
    double GetNeckAngle();
    // Inclination of the nape-throat line in degrees, less 90 (single
    // precision up to the subtraction).
    static double NeckAngleDegrees(const QVector3D& nape, const QVector3D& throat);
    void TakeNeckBand();
    SliceRecord MeasureNeck();
    SliceRecord FindArmRecord(int side);
    void TakeArmBand(int side);
    SliceRecord MeasureArm(int side);
    SliceRecord MeasureWrist(int side);

    // ---- Chest, waist, hips and legs ----
    double GetArmpitHeight();
    double FindChestY(double height);
    SliceRecord MeasureChest();
    SliceRecord MeasureChestAt(double y);
    SliceRecord MeasureChestArmsTouching();
    SliceRecord MeasureWaist();
    SliceRecord MeasureHips();
    SliceRecord MeasureHipsFallback();
    SliceRecord MeasureHipsMiddlePiece();
    SliceRecord MeasureLeg(int piece);

protected:
    // The two selections the pass repeats most. The engine answers them from
    // a y-sorted index of the positions and from the x-sorted band; a plain
    // form that scans everything lives beside the tests and must give the
    // same points in the same order.
    //
    // Band: every position with halfWidth > |y - plane y| (and, with limitX,
    // xa < x < xb), in mesh order.
    virtual void CollectBand(double halfWidth, bool limitX, double xa, double xb);
    // The next point of a half-contour walk at walking position o: of the
    // (at most) 30 band points nearest beyond o in the walking direction,
    // the one furthest back (forward) or front (backward). False when no
    // band point lies beyond o.
    virtual bool NextContourPoint(bool forward, float o, QVector3D* next);
    // The literal form of NextContourPoint over the whole band.
    bool NextContourPointByScan(bool forward, float o, QVector3D* next) const;

    // Girth and box of the current band as a result at the box centre's
    // height.
    SliceRecord MeasureBand();
    const SliceRecord* Slice(int index) const;
    bool HasSlice(int index) const { return Slice(index) != nullptr; }
    void EnsureTable();
    double NeckLevel();
    double WaistLevel();
    QVector3D PositionAt(size_t index) const;
    size_t PositionCount() const;
    void BuildHeightIndex();

    const OrbMesh* m_mesh = nullptr;
    double m_planeY = 0.0;
    double m_gapThreshold = 0.0;
    double m_tolerance = 0.0;
    double m_armGirth[2] = {-1.0, -1.0};
    double m_armLevel[2] = {-1.0, -1.0};
    bool m_smallBody = false;
    bool m_singleBase = false;
    QVector<SliceRecord> m_table;
    QVector<QVector3D> m_band;
    // Set while m_band is in the order of its x sort (ComputeGirth).
    bool m_bandSortedByX = false;
    QVector3D m_nape;
    QVector3D m_throat;
    QVector<QVector3D> m_starts;
    QVector<QVector3D> m_ends;
    double m_neckLevel = 0.0;
    double m_waistLevel = 0.0;
    double m_wristLevel[2] = {-1.0, -1.0};

    // Position indices in ascending y, and their y values.
    std::vector<int> m_byHeight;
    std::vector<float> m_heights;
};
