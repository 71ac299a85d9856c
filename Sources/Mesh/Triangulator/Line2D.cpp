/*
 * Logs the coefficients with six decimals; a negative b reads "+ -2.000000y".
 */
#include "Sources/Mesh/Triangulator/Line2D.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

namespace triangulator {

void Line2D::Log() const
{
    LogHub::Log(QString::asprintf("Line: %fx + %fy + %f = 0", a, b, c), false);
}

} // namespace triangulator
