#pragma once

#include "Module/Cloud/Common/CloudUtils/ClientTokens.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <QString>

// Asking for SKUs and settling SKU conflicts with models already in the
// cloud. GUI thread.
namespace sku {

// The SKU answers of AskSkuConflict.
enum ConflictAnswer : int
{
    ConflictOverwrite = 0,
    ConflictSkip = 1,
    ConflictRenamed = 2,
    ConflictNoAnswer = 4,
};

} // namespace sku

// Empty, or 1 to 50 letters, digits, ".", "_", "-" and blanks. Unless
// silent, a refused SKU is explained in a message box.
bool ValidateSku(const QString& sku, bool silent);
// Shows the SKU dialog until a valid SKU is saved (returned trimmed) or the
// dialog is left (the current SKU is returned). After a refused SKU the
// dialog comes back on the current SKU.
QString AskSku(const QString& current, bool skipMode);

// The overwrite question about the cloud model with the SKU; alias and ids
// are escaped, as the text is rich text.
QString BuildOverrideQuestion(const QString& modelId, const QString& sku, const SharedUserInfo& user);
// True when the user agrees to overwrite; false without a user.
bool AskOverrideModel(const QString& modelId, const QString& sku, const SharedUserInfo& user);
// 0 overwrite, 1 skip, 2 the SKU was renamed (sku holds the new one, maybe
// unchanged when the SKU dialog was left), 4 no answer or no user.
int AskSkuConflict(const QString& modelId, QString& sku, const SharedUserInfo& user);
