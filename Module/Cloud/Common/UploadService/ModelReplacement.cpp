#include "Module/Cloud/Common/UploadService/ModelReplacement.h"

#include "Module/Cloud/Common/UploadService/SweepCloudRequests.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

namespace cloud {

namespace {

constexpr int kNotFound = 404;

ReplacementResult Ended(ReplacementCode code, const orbqApi::OrbError& error = orbqApi::OrbError())
{
    ReplacementResult result;
    result.code = code;
    result.error = error;
    return result;
}

// The steps, from the old model's deletion on. keepRecord tells whether the
// next sign-in still has work: the cloud's state is not known, or the SKU
// is free and still to be set.
ReplacementResult RunSteps(UploadService& service, const QString& newModelId, const ModelReplacement& replacement,
                           int access, bool& keepRecord)
{
    keepRecord = false;
    QString holder;
    // The SKU stays with the old model until it is gone: the cloud would
    // refuse it to a second model.
    if (!service.DeleteModel(replacement.oldModelId) && service.GetLastError().Code() != kNotFound) {
        const orbqApi::OrbError refused = service.GetLastError();
        // A delete that timed out may still have been done: the SKU's
        // holder tells.
        switch (FindSkuHolder(service, replacement.sku, holder)) {
        case SkuHolder::model:
            LogHub::Log(QStringLiteral("Replacing model %1: not deleted, %2 holds the SKU, the new model %3 none")
                            .arg(replacement.oldModelId, holder, newModelId),
                        false);
            return Ended(ReplacementCode::oldModelKept, refused);
        case SkuHolder::unknown:
            LogHub::Log(QStringLiteral("Replacing model %1: the cloud did not say whether it is deleted").arg(
                            replacement.oldModelId),
                        false);
            keepRecord = true;
            return Ended(ReplacementCode::unfinished, refused);
        case SkuHolder::none:
            LogHub::Log(QStringLiteral("Replacing model %1: deleted although the cloud did not confirm it")
                            .arg(replacement.oldModelId),
                        false);
            break;
        }
    }
    CloudModelParams before;
    before.access = access;
    CloudModelParams after = before;
    after.alias = replacement.sku;
    if (service.UpdateModel(newModelId, before, after)) {
        LogHub::Log(QStringLiteral("Model %1 replaced by %2").arg(replacement.oldModelId, newModelId), false);
        return Ended(ReplacementCode::replaced);
    }
    const orbqApi::OrbError refused = service.GetLastError();
    const SkuHolder found = FindSkuHolder(service, replacement.sku, holder);
    if (found == SkuHolder::model && holder == newModelId) {
        LogHub::Log(QStringLiteral("Model %1 replaced by %2 although the cloud did not confirm the SKU")
                        .arg(replacement.oldModelId, newModelId),
                    false);
        return Ended(ReplacementCode::replaced);
    }
    LogHub::Log(QStringLiteral("Replacing model %1: deleted, the new model %2 did not take its SKU")
                    .arg(replacement.oldModelId, newModelId),
                false);
    // Free or unknown, the SKU is still the new model's to take; one that
    // another model took meanwhile is not.
    keepRecord = found != SkuHolder::model;
    return Ended(ReplacementCode::skuNotSet, refused);
}

} // namespace

SkuHolder FindSkuHolder(UploadService& service, const QString& sku, QString& modelId)
{
    modelId.clear();
    if (service.GetModelIdByKey(sku, modelId))
        return modelId.isEmpty() ? SkuHolder::unknown : SkuHolder::model;
    return service.GetLastError().Code() == kNotFound ? SkuHolder::none : SkuHolder::unknown;
}

std::unique_ptr<uploadrecord::RecordedReplacement> RecordReplacement(UploadService& service,
                                                                      const QString& oldModelId,
                                                                      const QString& newModelId, const QString& sku)
{
    using uploadrecord::Answer;
    const uploadrecord::ModelLook newLook = LookThrough(service, newModelId);
    if (!newLook.IsWhole()) {
        LogHub::Log(QStringLiteral("Replacing model %1: the new model %2 is not there whole (%3)")
                        .arg(oldModelId, newModelId, newLook.status),
                    false);
        return nullptr;
    }
    const uploadrecord::ModelLook oldLook = LookThrough(service, oldModelId);
    const bool oldHolds = oldLook.answer == Answer::found && oldLook.sku == sku;
    if (!oldHolds && oldLook.answer != Answer::notFound) {
        LogHub::Log(QStringLiteral("Replacing model %1: it does not hold the SKU as the cloud shows it").arg(oldModelId),
                    false);
        return nullptr;
    }
    uploadrecord::PendingReplacement pending;
    pending.sku = sku;
    pending.oldModel = {oldModelId, oldLook.sku, oldLook.name, oldLook.mark};
    pending.newModel = {newModelId, newLook.sku, newLook.name, newLook.mark};
    return std::make_unique<uploadrecord::RecordedReplacement>(service.UserId(), pending);
}

ReplacementResult CompleteModelReplacement(UploadService& service, const QString& newModelId,
                                           const ModelReplacement& replacement, int access)
{
    if (!replacement.IsWanted() || newModelId.isEmpty() || newModelId == replacement.oldModelId)
        return {};
    // Recorded before the first step: from the deletion on, no model holds
    // the SKU until the last step has ended. The old model is deleted only
    // once the new one is found there and whole.
    const std::unique_ptr<uploadrecord::RecordedReplacement> recorded =
        RecordReplacement(service, replacement.oldModelId, newModelId, replacement.sku);
    if (!recorded)
        return Ended(ReplacementCode::oldModelKept, service.GetLastError());
    bool keepRecord = false;
    const ReplacementResult result = RunSteps(service, newModelId, replacement, access, keepRecord);
    recorded->End(keepRecord);
    return result;
}

QString ReplacementFailureText(const ReplacementResult& result, const QString& sku)
{
    QString key;
    if (result.code == ReplacementCode::oldModelKept)
        key = QStringLiteral("#ReplacementOldModelKept");
    else if (result.code == ReplacementCode::skuNotSet)
        key = QStringLiteral("#ReplacementSkuNotSet");
    else if (result.code == ReplacementCode::unfinished)
        key = QStringLiteral("#ReplacementUnfinished");
    else
        return QString();
    QString text = TranslatorMessage::Tr(key).arg(sku);
    const QString reason = result.error.GetUserMessage();
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

QString ReplacedModelKeptText(const QString& sku)
{
    return TranslatorMessage::Tr(QStringLiteral("#ReplacedModelKept")).arg(sku);
}

} // namespace cloud
