#pragma once

#include "Module/Cloud/Common/OrbError.h"
#include "Module/Cloud/Common/UploadRecord/RecordedWork.h"

#include <QString>

#include <memory>

class UploadService;

// Replacing a model by its SKU. The cloud holds one model per SKU in an
// account, so the new model is stored without the SKU; only once it is
// stored whole does the old model go, and then the new one takes the SKU.
// A failure before then leaves the old model as it was. From the old
// model's deletion to the SKU's update the replacement is recorded in the
// account's data folder, with both models as the cloud showed them, so a
// program ended in between has it finished at the next sign-in while
// nobody changed either model since (uploadrecord::SweepAccount).
namespace cloud {

// The model an upload replaces: the one that holds the SKU now.
struct ModelReplacement
{
    QString oldModelId;
    QString sku;

    bool IsWanted() const { return !oldModelId.isEmpty() && !sku.isEmpty(); }
};

enum class ReplacementCode : int
{
    none = 0,         // nothing was to be replaced
    replaced = 1,     // the old model is gone and the new one holds the SKU
    oldModelKept = 2, // the old model could not be deleted; the new one has no SKU
    skuNotSet = 3,    // the old model is gone; the new one could not take the SKU
    unfinished = 4,   // the cloud did not say whether the old model is gone; the
                      // new one has no SKU, and the next sign-in finishes it
};

struct ReplacementResult
{
    ReplacementCode code = ReplacementCode::none;
    orbqApi::OrbError error; // of the step that failed
};

// Which model the cloud says holds a SKU.
enum class SkuHolder
{
    model,   // the id is written out
    none,    // the cloud knows no model with it
    unknown, // the cloud did not answer
};
SkuHolder FindSkuHolder(UploadService& service, const QString& sku, QString& modelId);

// Records the replacement of the old model by the new one for the SKU, with
// both as the cloud shows them now, before the old model's deletion; the
// entry is held until the object goes. Empty when the cloud did not show
// the new model whole or the old one still holding the SKU (or gone): then
// nothing may be deleted. Blocks the calling thread.
std::unique_ptr<uploadrecord::RecordedReplacement> RecordReplacement(UploadService& service,
                                                                      const QString& oldModelId,
                                                                      const QString& newModelId, const QString& sku);

// After the new model is stored whole without the SKU: once the cloud shows
// it there and whole, deletes the old one (one the cloud no longer knows
// counts as deleted), then gives the new one the SKU. A step whose outcome the cloud leaves open (no answer, although
// the cloud may have done it) is followed by a look at which model holds
// the SKU, so the result says what the cloud holds. access is the new
// model's, which the SKU's update keeps. The service's user owns both
// models. Blocks the calling thread.
ReplacementResult CompleteModelReplacement(UploadService& service, const QString& newModelId,
                                           const ModelReplacement& replacement, int access);

// What the operator is told of a replacement that did not complete: the
// step that failed, with the cloud's reason on a line of its own; empty
// for none and replaced. Any thread.
QString ReplacementFailureText(const ReplacementResult& result, const QString& sku);

// The line added to the message of an upload that failed before the new
// model was stored: the model with the SKU stays. Any thread.
QString ReplacedModelKeptText(const QString& sku);

} // namespace cloud
