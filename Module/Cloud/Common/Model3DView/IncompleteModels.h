#pragma once

#include "Sources/Utils/RegService/UserInfo.h"

#include <QByteArray>

namespace cloud {
namespace model3dview {

// A model the cloud created for an upload that then failed or was
// cancelled holds only some of its files: the account would show a broken
// model, and the next try would add a second one with the same title and
// SKU. The pipeline removes it at once (waiting for the connection as every
// cloud request does); one it cannot remove then (the wait cancelled, the
// cloud refusing) is remembered for the process and removed before the
// same account's next upload creates another model.

// Removes the model, or remembers it when the cloud does not confirm. A
// model the cloud no longer knows counts as removed. Pipeline thread.
bool RemoveIncompleteModel(const QByteArray& modelId, const UserInfo& user);

// Removes the remembered models of this account; those still refused stay
// remembered. Pipeline thread.
void RemoveRememberedIncompleteModels(const UserInfo& user);

} // namespace model3dview
} // namespace cloud
