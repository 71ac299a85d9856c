#pragma once

#include "Sources/Utils/RegService/UserInfo.h"

#include <QByteArray>
#include <QString>

namespace cloud {
namespace model3dview {

// A model the cloud created for an upload that then failed, was cancelled
// or whose program ended holds only some of its files: the account would
// show a broken model, and the next try would add a second one with the
// same title and SKU. Every upload road therefore records its upload in the
// account's data folder before it sends the request that creates the
// model, then the model's id as soon as the cloud answers, and clears it
// once the model is stored whole or removed. A failed upload removes its
// model at once (waiting for the connection as every cloud request does);
// one it cannot remove then, and one a killed process left, stays recorded
// and is removed before the same account's next upload creates another
// model or when the account next signs in, whichever comes first. The
// record names the account and the models, never a token: the removal uses
// the token of the user it is given.

// Before the create request: records an upload of the account under a
// fresh key, which it returns. Any thread.
QByteArray RecordUploadStarting(const QString& account);
// The cloud answered the create request with the model's id (empty: it
// made none). From here until EndUpload no sweep of this process removes it.
void RecordUploadModel(const QString& account, const QByteArray& key, const QByteArray& modelId);
// The upload has ended: a model stored whole is forgotten; one that is not
// stays recorded for its removal (RemoveIncompleteModel, or the next sweep).
void EndUpload(const QString& account, const QByteArray& key, const QByteArray& modelId, bool stored);

// Removes the model and forgets it, or records it when the cloud does not
// confirm. A model the cloud no longer knows counts as removed. Without
// waitForConnection it asks a few times within one request's limit and
// shows no waiting dialog (after the operator's cancel, or where the way
// to the cloud has just failed). Worker thread.
bool RemoveIncompleteModel(const QByteArray& modelId, const UserInfo& user, bool waitForConnection = true);

// Removes the recorded models of this account that no upload of this
// process is sending; those still refused stay recorded, and so do those
// after a removal whose wait the operator cancelled. Worker thread.
void RemoveRememberedIncompleteModels(const UserInfo& user);

// From now on, each sign-in removes the recorded models of the account
// that signed in, with the token it signed in with, on a pool thread: a
// few attempts within one request's limit, no waiting for the connection,
// and the sign-in itself waits for none of it. Once, at start-up, on the
// GUI thread.
void RemoveIncompleteModelsAtSignIn();

} // namespace model3dview
} // namespace cloud
