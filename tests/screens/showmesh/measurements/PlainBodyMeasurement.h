#pragma once

// The body measurements with their two hot selections made the plain way:
// every band is a scan of all positions and every half-contour step sorts
// every candidate of the band. The engine's indexed forms must give the same
// records. Shared by tests and benchmarks.
#include "screens/showmesh/measurements/BodyMeasurementCalculator.h"

#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <cmath>

class PlainBodyMeasurementCalculator : public BodyMeasurementCalculator
{
protected:
    void CollectBand(double halfWidth, bool limitX, double xa, double xb) override
    {
        m_band.clear();
        m_bandSortedByX = false;
        const size_t count = PositionCount();
        for (size_t i = 0; i < count; ++i) {
            const QVector3D p = PositionAt(i);
            if (halfWidth > std::fabs(double(p.y()) - m_planeY)
                && (!limitX || (xa < double(p.x()) && double(p.x()) < xb)))
                m_band.append(p);
        }
    }

    bool NextContourPoint(bool forward, float o, QVector3D* next) override
    {
        return NextContourPointByScan(forward, o, next);
    }
};
