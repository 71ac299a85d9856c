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
// cloud refusing) is recorded in the account's data folder, so that it
// outlives the program, and removed before the same account's next upload
// creates another model or when the account next signs in, whichever comes
// first. The record names the account and the models, never a token: the
// removal uses the token of the user it is given.

// Removes the model, or records it when the cloud does not confirm. A
// model the cloud no longer knows counts as removed. Pipeline thread.
bool RemoveIncompleteModel(const QByteArray& modelId, const UserInfo& user);

// Removes the recorded models of this account; those still refused stay
// recorded. Pipeline thread.
void RemoveRememberedIncompleteModels(const UserInfo& user);

// From now on, each sign-in removes the recorded models of the account
// that signed in, with the token it signed in with: a few attempts, no
// waiting for the connection. Once, at start-up, on the GUI thread.
void RemoveIncompleteModelsAtSignIn();

} // namespace model3dview
} // namespace cloud
