#pragma once

#include "screens/arfactory/removebg/RemoveBGTypes.h"

#include <QString>

#include <cstdint>

// The texts both debug dialogs show for the background-removal service's
// answers, and the import's error line.

// "Subscription Balance: ...\nPay as you go Balance: ...\nTotal Balance:
// ...\nEnterprise: true|false\nFree API Calls: ...".
QString FormatRemoveBGAccountInfo(const RemoveBGAccountInfo& info);
// "Error code: <code>\nError string: <title>\n<detail>".
QString FormatRemoveBGError(const RemoveBGError& error);
// The account answer can be shown as an account: the request went through
// and its body was an account. A reply that was cut or is no JSON comes
// back with an ok status but an error code other than 200.
bool IsAccountAnswer(const AccountFetchResult& result);
// The status line of a failed mask import (any MaskImporter result type
// but success), index the failing image.
QString FormatMaskImportError(int type, uint64_t index);
