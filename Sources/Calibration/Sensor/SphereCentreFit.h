#pragma once

// The centre of a sphere of known radius from points on its visible surface.

#include "Sources/Calibration/Math/CalibrationMath.h"

#include <vector>

namespace sensorcal {

// Least-squares centre: minimises the sum of (|p - c| - radius)^2 over the
// points, starting from centre. Points farther than
// half a radius from the sphere of the first estimate are left out: they
// belong to whatever the sphere stands in front of. Returns false, centre
// unchanged, when too few points remain or the solve is singular.
bool FitSphereCentre(const std::vector<calib::Vec3>& points, float radius, calib::Vec3& centre);

} // namespace sensorcal
