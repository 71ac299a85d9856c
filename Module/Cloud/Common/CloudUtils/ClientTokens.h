#pragma once

#include "Sources/Utils/RegService/UserInfo.h"

#include <QString>

// The signed-in user when the token is theirs; else a record fetched for
// the token, or an empty record when that fails. GUI thread: the look-up
// blocks it while its request runs.
SharedUserInfo UserForClientToken(const QString& token);
