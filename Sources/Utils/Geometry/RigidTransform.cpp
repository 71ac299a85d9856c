#include "Sources/Utils/Geometry/RigidTransform.h"

#include <utility>

RigidTransform& RigidTransform::Invert()
{
    Invert(m);
    return *this;
}

void RigidTransform::Invert(float* matrix)
{
    float* const r = matrix; // R(row, col) = r[4 * col + row]
    const float t0 = matrix[12];
    const float t1 = matrix[13];
    const float t2 = matrix[14];
    // Row i of R^T is column i of R.
    float inverted[3];
    for (int i = 0; i < 3; ++i)
        inverted[i] = -(r[4 * i + 0] * t0 + r[4 * i + 1] * t1 + r[4 * i + 2] * t2);
    std::swap(r[1], r[4]);
    std::swap(r[2], r[8]);
    std::swap(r[6], r[9]);
    matrix[12] = inverted[0];
    matrix[13] = inverted[1];
    matrix[14] = inverted[2];
}
