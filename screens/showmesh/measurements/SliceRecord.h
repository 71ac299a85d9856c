#pragma once

#include <QVector>
#include <QVector3D>

// One horizontal cross-section of a body: a slice-table entry (one value per
// piece, in increasing x) or a measurement result (one value).
struct SliceRecord
{
    // Height above the floor for table records; for results whatever the
    // measurement states (the arms-touching chest keeps the plane's y).
    double level = 0.0;
    QVector<double> girths;
    // Parallel to girths: centre of each piece's cross-section and the size
    // (dx, dy, dz) of its axis-aligned box.
    QVector<QVector3D> centres;
    QVector<QVector3D> extents;

    // The record of a measurement that could not be made: level 0, one zero
    // girth, zero centre and extent. The display shows it as not calculable.
    static SliceRecord Failure()
    {
        SliceRecord record;
        record.girths = {0.0};
        record.centres = {QVector3D()};
        record.extents = {QVector3D()};
        return record;
    }

    int PieceCount() const { return girths.size(); }

    // A result made of one piece of a table record, at the record's level.
    SliceRecord Piece(int piece) const
    {
        SliceRecord record;
        record.level = level;
        record.girths = {girths[piece]};
        record.centres = {centres[piece]};
        record.extents = {extents[piece]};
        return record;
    }
};

inline bool operator==(const SliceRecord& a, const SliceRecord& b)
{
    return a.level == b.level && a.girths == b.girths && a.centres == b.centres && a.extents == b.extents;
}
inline bool operator!=(const SliceRecord& a, const SliceRecord& b) { return !(a == b); }
