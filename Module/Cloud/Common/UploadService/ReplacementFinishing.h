#pragma once

#include "Module/Cloud/Common/UploadService/ReplacementRecord.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <QString>

class UploadService;

// The replacements of a model by its SKU that a program ended in the middle
// of (a kill, a crash, a power loss, a cloud that stopped answering) are
// finished when their account next signs in, so that afterwards exactly one
// of the two models holds the SKU:
// - the new model already holds it: nothing is left to do;
// - the old model still holds it: it stays as it was, and a new model made
//   for the replacement goes (an edited model of the account stays);
// - no model holds it: the old model is deleted (one the cloud no longer
//   knows counts as deleted) and the new one takes the SKU;
// - another model holds it, or the new model is gone: nothing is touched.
// A replacement whose state the cloud does not answer stays recorded for
// the sign-in after.
namespace cloud {

// Records the replacement in the account's data folder before its first
// step. Until it ends, a sign-in of this process leaves it alone. Any
// thread; the record's lock is never held across a network wait.
void BeginRecordedReplacement(const QString& account, const PendingReplacement& replacement);
// Its last step has ended; keepForSignIn leaves it recorded for the next
// sign-in to finish (the cloud's state of it is not known, or the SKU is
// still to be set).
void EndRecordedReplacement(const QString& account, const PendingReplacement& replacement, bool keepForSignIn);

// Finishes the account's recorded replacements, with the service's user,
// save those under way in this process. Blocks on the cloud within an
// overall limit; never on the GUI thread.
void FinishRecordedReplacements(UploadService& service);

// From now on, each sign-in hands the account to a worker thread that
// finishes its recorded replacements; the sign-in itself waits for none.
// Once, at start-up, on the GUI thread. The worker ends with the
// application.
void FinishModelReplacementsAtSignIn();
// Waits until the worker has finished every sign-in handed to it; false
// when timeoutMs passed first. For shut-down and tests.
bool WaitForReplacementFinishing(int timeoutMs);

} // namespace cloud
