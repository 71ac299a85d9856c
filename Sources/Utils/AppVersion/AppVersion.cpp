/*
 * Hands out two fixed literals that QStringLiteral builds at compile time.
 */
#include "Sources/Utils/AppVersion/AppVersion.h"

namespace AppVersion {

QString String()
{
    return QStringLiteral("1.2.0");
}

QString Build()
{
    return QStringLiteral("16");
}

} // namespace AppVersion
