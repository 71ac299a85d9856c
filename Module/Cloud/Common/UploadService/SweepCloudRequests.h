#pragma once

#include "Module/Cloud/Common/UploadRecord/SweepCloud.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <memory>

class UploadService;

// The cloud requests of the account record's sweeps, with the user's
// token: the model information, the account's model list, a model's
// download links, its deletion and the update of its SKU.
namespace cloud {

enum class SweepRetry
{
    brief,                // a few attempts, no waiting dialog: a sign-in's sweep
    waitingForConnection, // as every request of an upload: the user may cancel
};

std::unique_ptr<uploadrecord::ISweepCloud> MakeSweepCloud(const SharedUserInfo& user,
                                                          SweepRetry retry = SweepRetry::brief);

// A model id or SKU looked up through the service's own information
// request (its retries, its last error).
uploadrecord::ModelLook LookThrough(UploadService& service, const QString& key);

} // namespace cloud
