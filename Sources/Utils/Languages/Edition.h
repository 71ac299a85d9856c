#pragma once

#include <QString>

// The edition is fixed when the program is built (the CMake option
// VELMORA_REGIONAL_EDITION of Utils_Languages): the regional edition or the
// world edition. Product texts, the links document and the start-up
// language choose by it.
#ifndef VELMORA_REGIONAL_EDITION
#error "Link Utils_Languages to learn the edition"
#endif

constexpr bool IsRegionalEdition()
{
    return VELMORA_REGIONAL_EDITION != 0;
}

// The language of the regional edition, also the world edition's last
// fallback (when not even English can be loaded).
inline QString RegionalDefaultLanguage()
{
    return QStringLiteral("ru");
}

// The world edition's language where the system's has no catalogue.
inline QString WorldFallbackLanguage()
{
    return QStringLiteral("en");
}
