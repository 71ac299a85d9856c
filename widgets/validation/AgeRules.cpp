#include "widgets/validation/AgeRules.h"

bool IsOfAge(int years, const QDate& birthDate, const QDate& today)
{
    if (!birthDate.isValid() || birthDate.year() < 1900 || birthDate.year() > 2099 || birthDate > today)
        return false;
    return birthDate.addYears(years) <= today;
}

bool IsAdult(const QDate& birthDate, const QDate& today)
{
    return IsOfAge(18, birthDate, today);
}

bool IsOfMinimumAge(const QDate& birthDate, const QDate& today, bool regionalEdition)
{
    return IsOfAge(regionalEdition ? 18 : 13, birthDate, today);
}
