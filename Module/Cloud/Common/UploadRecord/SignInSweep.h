#pragma once

#include "Module/Cloud/Common/UploadRecord/SweepCloud.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <functional>
#include <memory>

// The one sign-in hook of the account's record: each sign-in hands the
// account to one worker thread, which sweeps its record (RecordSweep.h)
// and tells the user what the sweep found; the sign-in itself waits for
// none of it.
namespace cloud {
namespace uploadrecord {

// The cloud the worker asks, for the user who signed in.
using SweepCloudFactory = std::function<std::unique_ptr<ISweepCloud>(const SharedUserInfo& user)>;

// Once, at start-up, on the GUI thread. The worker ends with the
// application: a request under way is stopped.
void SweepRecordAtSignIn(SweepCloudFactory factory);
// Waits until the worker has swept every sign-in handed to it; false when
// timeoutMs passed first. For shut-down and tests.
bool WaitForSignInSweep(int timeoutMs);

} // namespace uploadrecord
} // namespace cloud
