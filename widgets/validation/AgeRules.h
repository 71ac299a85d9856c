#pragma once

#include "Sources/Utils/Languages/Edition.h"

#include <QDate>

// The age test of a date of birth. A person is of age from the anniversary
// itself; a 29 February birthday has its anniversary on 28 February in
// common years. No date, a birth year outside 1900..2099 and a date after
// today are never of age.
bool IsOfAge(int years, const QDate& birthDate, const QDate& today = QDate::currentDate());
// Of age at 18.
bool IsAdult(const QDate& birthDate, const QDate& today = QDate::currentDate());
// The age the edition asks of an account: 18 in the regional edition,
// 13 in the world edition.
bool IsOfMinimumAge(const QDate& birthDate, const QDate& today = QDate::currentDate(),
                    bool regionalEdition = IsRegionalEdition());
