/*
 * Turns what the cloud answered into one action for an entry; nothing here asks the cloud or
 * changes the record. An upload with a known model id goes through DecideRecordedModel. One
 * without goes through LostAnswerCandidates first, and DecideLostAnswer then needs a state for
 * each candidate, in the same order. A look that is neither found nor notFound leads to wait in
 * each decision.
 */
#include "Module/Cloud/Common/UploadRecord/SweepDecision.h"

#include <algorithm>

namespace cloud {
namespace uploadrecord {

UploadAction DecideRecordedModel(const ModelLook& model)
{
    switch (model.answer) {
    case Answer::unknown:
    case Answer::refused:
        return UploadAction::wait;
    case Answer::notFound:
        return UploadAction::forget;
    case Answer::found:
        break;
    }
    if (model.IsPending())
        return UploadAction::remove;
    if (model.IsWhole())
        return UploadAction::keepWhole;
    // Its files all came and the cloud could not build it: the cloud's to
    // say, not the sweep's to delete.
    if (model.status == QLatin1String("failed"))
        return UploadAction::forget;
    // A status not handled above deletes nothing and keeps the entry.
    return UploadAction::wait;
}

Window CreateWindow(const PendingUpload& upload, double nowMs)
{
    // An endedMs of 0 means no end was recorded, so the window runs up to now.
    const double end = upload.endedMs > 0 ? upload.endedMs : nowMs;
    // Started at 5,000,000 and ended at 5,060,000 gives 4,400,000 to 5,660,000. The max covers a
    // clock set back during the upload: an end before the start still leaves ten minutes after the
    // start.
    return {upload.startedMs - kClockLeewayMs, std::max(end, upload.startedMs) + kClockLeewayMs};
}

std::vector<ListedModel> LostAnswerCandidates(const PendingUpload& upload, const LostAnswerSearch& search)
{
    const Window window = CreateWindow(upload, search.nowMs);
    std::vector<ListedModel> candidates;
    for (const ListedModel& model : search.models)
        if (model.name == upload.title && model.uploadedAt >= window.fromMs && model.uploadedAt <= window.toMs
            && !search.named.count(model.id))
            candidates.push_back(model);
    return candidates;
}

LostAnswerVerdict DecideLostAnswer(const LostAnswerSearch& search, const std::vector<ListedModel>& candidates,
                                   const std::vector<CandidateState>& states)
{
    // states[k] describes candidates[k], so differing sizes cannot be matched up. The default
    // verdict is wait.
    if (!search.listed || search.liveUploadOfTheTitle || states.size() != candidates.size())
        return {};
    std::vector<QString> empty;
    for (size_t k = 0; k < states.size(); ++k) {
        const CandidateState& state = states[k];
        if (state.look.answer == Answer::notFound)
            continue;
        if (state.look.answer != Answer::found)
            return {};
        // A whole model is someone's upload that arrived.
        if (!state.look.IsPending())
            continue;
        if (state.filesAnswer != Answer::found)
            return {};
        // Only a pending model without files counts. Of three candidates, one processed, one
        // pending with 2 files and one pending with 0, the third alone is put in the list and the
        // verdict is to remove it.
        if (state.storedFiles == 0)
            empty.push_back(candidates[k].id);
    }
    if (empty.empty())
        return {LostAnswerAction::forget, QString()};
    if (empty.size() == 1)
        return {LostAnswerAction::remove, empty.front()};
    return {LostAnswerAction::tellUser, QString()};
}

ReplacementAction DecideReplacement(const PendingReplacement& replacement, const ModelLook& oldModel,
                                    const ModelLook& newModel, const ModelLook& holder)
{
    const auto told = [](const ModelLook& look) { return look.answer == Answer::found || look.answer == Answer::notFound; };
    if (!told(oldModel) || !told(newModel) || !told(holder))
        return ReplacementAction::wait;
    const RecordedModel& recordedNew = replacement.newModel;
    const RecordedModel& recordedOld = replacement.oldModel;
    // The new model as the replacement left it: its settings untouched, no
    // SKU but its own or the one the replacement gives it, whole.
    const bool newAsLeft = newModel.answer == Answer::found && newModel.mark == recordedNew.mark
                           && (newModel.sku == recordedNew.sku || newModel.sku == replacement.sku)
                           && newModel.IsWhole();
    // A new model that was not found ends here too, before the old one is considered, so finish is
    // never chosen without a whole new model.
    if (!newAsLeft)
        return ReplacementAction::leaveAsEdited;
    if (oldModel.answer == Answer::found) {
        // Both SKUs must still be where they were. If the record has the new model without a SKU
        // and the replacement's is "A1", old "A1" and new empty gives finish; new "A1" with the
        // old still there gives leaveAsEdited.
        const bool oldAsLeft = oldModel.mark == recordedOld.mark && oldModel.sku == replacement.sku
                               && newModel.sku == recordedNew.sku;
        return oldAsLeft ? ReplacementAction::finish : ReplacementAction::leaveAsEdited;
    }
    // The old model is gone: the replacement's own delete, or the user's.
    if (holder.answer == Answer::notFound)
        return ReplacementAction::setSku;
    // A holder answer without an id is accepted as the new model only if that model's own look
    // shows the SKU.
    if (holder.id == newModel.id || (holder.id.isEmpty() && newModel.sku == replacement.sku))
        return ReplacementAction::done;
    return ReplacementAction::leaveAsEdited;
}

} // namespace uploadrecord
} // namespace cloud
