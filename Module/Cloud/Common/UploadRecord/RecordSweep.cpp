/*
 * Settles uploads and replacements that stayed in an account's record. SweepAccount loads the
 * record, holds one entry at a time, checks that it is still recorded, asks the cloud about its
 * models and lets the Decide functions choose the action. A true result from a sweep function
 * means the entry is finished and is erased before its hold is released; false leaves it for a
 * later sweep. ResolveEndedUpload applies the same judgement to one upload its caller still holds.
 * Notices are gathered along the way, for TellUser to show.
 */
#include "Module/Cloud/Common/UploadRecord/RecordSweep.h"

#include "Module/Cloud/Common/UploadRecord/SweepDecision.h"
#include "Module/Cloud/Common/UploadRecord/UploadRecordStore.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"
#include "Sources/Utils/Threads/QueuedCall.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/WebLinks/LinkMarkup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

#include <algorithm>

namespace cloud {
namespace uploadrecord {

namespace {

// The lost-answer search pages through the account's models of a title.
constexpr int kLostAnswerPage = 50;

void Log(const QString& text)
{
    LogHub::Log(QStringLiteral("Upload record: ") + text, false);
}

QString Tr(const char* key)
{
    return TranslatorMessage::Tr(QString::fromLatin1(key));
}

// Gives the name, or the id where the name is empty, so that a message can still identify the
// model. No quotation marks are added.
QString Quoted(const QString& name, const QString& id)
{
    return name.isEmpty() ? id : name;
}

Notice WholeModelNotice(const PendingUpload& upload, const QString& link)
{
    Notice notice;
    notice.linkMarkup = true;
    // The notice is shown as markup, so the translated text is escaped after the title is put into
    // it: a title such as "a<b" would otherwise be read as a tag. Only the line break and the link
    // are real markup.
    notice.text = LinkMarkup::Escape(Tr("#UploadTurnedOutWhole").arg(upload.title)) + QStringLiteral("<br>")
                  + LinkMarkup::ModelLink(link, LinkMarkup::Escape(link));
    return notice;
}

Notice EmptyModelNotice(const PendingUpload& upload)
{
    // Local time, so that the user can match it with when the upload was started.
    const QString when = QDateTime::fromMSecsSinceEpoch(qint64(upload.startedMs)).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return {Tr("#EmptyModelMayBeInAccount").arg(upload.title, when), false};
}

QString HoldingLine(const RecordedModel& recorded, const ModelLook& now)
{
    if (now.answer == Answer::notFound)
        return Tr("#ReplacementModelGone").arg(recorded.name.isEmpty() ? recorded.id : recorded.name);
    // The cloud's present name comes first, as the model may have been renamed since it was
    // recorded; then the recorded name, then the id.
    const QString name = Quoted(now.name.isEmpty() ? recorded.name : now.name, recorded.id);
    return now.sku.isEmpty() ? Tr("#ReplacementModelHoldsNoSku").arg(name)
                             : Tr("#ReplacementModelHoldsSku").arg(name, now.sku);
}

Notice LeftAsEditedNotice(const PendingReplacement& replacement, const ModelLook& oldModel, const ModelLook& newModel,
                          const ModelLook& holder)
{
    QStringList lines{Tr("#ReplacementLeftAsEdited").arg(replacement.sku),
                      HoldingLine(replacement.oldModel, oldModel), HoldingLine(replacement.newModel, newModel)};
    // When either recorded model was found with the SKU, its line above already says so. Only
    // otherwise is a further line added about the SKU itself.
    const bool heldByOne = (oldModel.answer == Answer::found && oldModel.sku == replacement.sku)
                           || (newModel.answer == Answer::found && newModel.sku == replacement.sku);
    if (!heldByOne) {
        if (holder.answer == Answer::found)
            lines << Tr("#ReplacementSkuHeldElsewhere").arg(replacement.sku, Quoted(holder.name, holder.id));
        else
            lines << Tr("#ReplacementSkuFree").arg(replacement.sku);
    }
    return {lines.join(QLatin1Char('\n')), false};
}

// The ids entries of the record name: no search takes them for lost.
std::set<QString> NamedModels(const Document& record)
{
    std::set<QString> named;
    for (const PendingUpload& upload : record.uploads)
        if (!upload.modelId.isEmpty())
            named.insert(upload.modelId);
    for (const PendingReplacement& replacement : record.replacements) {
        named.insert(replacement.oldModel.id);
        named.insert(replacement.newModel.id);
    }
    return named;
}

// Looks for another entry of the same title that is held and has no model id yet. Its model may
// already exist in the cloud without the record naming it, and a search by title could then take
// that model for the lost one.
bool RunningUploadOfTitle(const QString& account, const Document& record, const PendingUpload& upload)
{
    return std::any_of(record.uploads.begin(), record.uploads.end(), [&](const PendingUpload& other) {
        return other.key != upload.key && other.modelId.isEmpty() && other.title == upload.title
               && IsEntryHeld(account, other.key);
    });
}

// Reads the record afresh, because the entry comes from a copy loaded before its hold was taken:
// in between, its writer or another sweep may have finished it and erased it.
template <class Entry>
bool StillRecorded(const QString& account, const Entry& entry)
{
    const Document record = LoadRecord(account);
    return std::any_of(record.uploads.begin(), record.uploads.end(),
                       [&](const PendingUpload& upload) { return upload.key == entry.key; })
           || std::any_of(record.replacements.begin(), record.replacements.end(),
                          [&](const PendingReplacement& replacement) { return replacement.key == entry.key; });
}

// Erases by key within EditRecord instead of writing back the sweep's own copy, which would undo
// entries added or changed since it was loaded.
void Forget(const QString& account, const QString& key)
{
    EditRecord(account, [&key](Document& record) { EraseEntry(record, key); });
}

// A model that is already gone counts as deleted, so a repeated attempt after an interrupted sweep
// still finishes the entry. With any other answer the result is false and the entry stays.
bool Deleted(ISweepCloud& cloud, const QString& modelId)
{
    const Answer answer = cloud.Delete(modelId);
    Log(QStringLiteral("model %1 %2").arg(modelId, answer == Answer::found     ? QStringLiteral("deleted")
                                                   : answer == Answer::notFound ? QStringLiteral("was gone")
                                                                                : QStringLiteral("not deleted")));
    return answer == Answer::found || answer == Answer::notFound;
}

// True when the entry is done with.
bool SweepRecordedModel(const PendingUpload& upload, ISweepCloud& cloud, std::vector<Notice>& notices)
{
    const ModelLook look = cloud.Look(upload.modelId);
    switch (DecideRecordedModel(look)) {
    case UploadAction::wait:
        Log(QStringLiteral("model %1 of %2: no answer, it stays recorded").arg(upload.modelId, upload.key));
        return false;
    case UploadAction::remove:
        return Deleted(cloud, upload.modelId);
    case UploadAction::forget:
        Log(QStringLiteral("model %1 of %2: %3, nothing to remove")
                .arg(upload.modelId, upload.key,
                     look.answer == Answer::notFound ? QStringLiteral("gone") : look.status));
        return true;
    case UploadAction::keepWhole:
        Log(QStringLiteral("model %1 of %2 is %3: it stays").arg(upload.modelId, upload.key, look.status));
        // The user hears that the model is whole only if told earlier that the upload had failed;
        // otherwise there is nothing to correct.
        if (upload.failureTold)
            notices.push_back(WholeModelNotice(upload, cloud.ModelLink(upload.modelId)));
        return true;
    }
    return false;
}

bool SweepLostAnswer(const QString& account, const PendingUpload& upload, ISweepCloud& cloud,
                     std::vector<Notice>& notices)
{
    // Loaded again rather than passed in, so that model ids recorded while this sweep was busy
    // with earlier entries are also kept out of the search.
    const Document record = LoadRecord(account);
    LostAnswerSearch search;
    search.nowMs = NowMs();
    search.named = NamedModels(record);
    search.liveUploadOfTheTitle = RunningUploadOfTitle(account, record, upload);
    // Checked before the cloud is asked for anything: while that upload runs, a model found under
    // the title could be its own.
    if (search.liveUploadOfTheTitle) {
        Log(QStringLiteral("%1: an upload of the same title still runs, the search waits").arg(upload.key));
        return false;
    }
    search.listed = cloud.ListNamed(upload.title, CreateWindow(upload, search.nowMs).fromMs, search.models);
    const std::vector<ListedModel> candidates = LostAnswerCandidates(upload, search);
    std::vector<CandidateState> states;
    for (const ListedModel& candidate : candidates) {
        CandidateState state;
        state.look = cloud.Look(candidate.id);
        // Stored files are asked for only where the candidate is pending; for the others the look
        // alone goes to the decision.
        if (state.look.IsPending()) {
            QStringList files;
            state.filesAnswer = cloud.StoredFiles(candidate.id, files);
            state.storedFiles = files.size();
        }
        // Pushed for every candidate, pending or not, so that states[i] always describes
        // candidates[i].
        states.push_back(state);
    }
    const LostAnswerVerdict verdict = DecideLostAnswer(search, candidates, states);
    switch (verdict.action) {
    case LostAnswerAction::wait:
        Log(QStringLiteral("%1: the cloud did not tell what the unanswered upload made").arg(upload.key));
        return false;
    case LostAnswerAction::forget:
        Log(QStringLiteral("%1: the unanswered upload left no empty model").arg(upload.key));
        return true;
    case LostAnswerAction::remove:
        Log(QStringLiteral("%1: the unanswered upload made the empty model %2").arg(upload.key, verdict.modelId));
        return Deleted(cloud, verdict.modelId);
    case LostAnswerAction::tellUser:
        Log(QStringLiteral("%1: %2 empty models could be the unanswered upload's; none is removed")
                .arg(upload.key)
                .arg(candidates.size()));
        notices.push_back(EmptyModelNotice(upload));
        // The entry is finished although no model was removed: the user has been given the title
        // and time to look for, and a later sweep would only repeat the message.
        return true;
    }
    return false;
}

bool SweepReplacement(const PendingReplacement& replacement, ISweepCloud& cloud, std::vector<Notice>& notices)
{
    const ModelLook oldModel = cloud.Look(replacement.oldModel.id);
    const ModelLook newModel = cloud.Look(replacement.newModel.id);
    // Looked up by SKU, not by model id, to learn which model holds it now; that may be neither of
    // the two recorded ones.
    const ModelLook holder = cloud.Look(replacement.sku);
    // Gives the new model the SKU and tells whether the entry is finished. Success finishes it; so
    // does a refusal or a missing model, with a notice to the user. Any other answer returns
    // false, and the next sweep tries again.
    const auto setSku = [&] {
        const Answer answer = cloud.SetSku(replacement.newModel.id, replacement.sku);
        Log(QStringLiteral("replacement %1: the model %2 %3 the SKU")
                .arg(replacement.key, replacement.newModel.id,
                     answer == Answer::found ? QStringLiteral("takes") : QStringLiteral("did not take")));
        if (answer == Answer::refused || answer == Answer::notFound) {
            // Another model took it, or the new one went, meanwhile.
            notices.push_back(LeftAsEditedNotice(replacement, cloud.Look(replacement.oldModel.id),
                                                 cloud.Look(replacement.newModel.id), cloud.Look(replacement.sku)));
            return true;
        }
        return answer == Answer::found;
    };
    switch (DecideReplacement(replacement, oldModel, newModel, holder)) {
    case ReplacementAction::wait:
        Log(QStringLiteral("replacement %1: no answer, it stays recorded").arg(replacement.key));
        return false;
    case ReplacementAction::done:
        Log(QStringLiteral("replacement %1: the new model holds the SKU").arg(replacement.key));
        return true;
    case ReplacementAction::leaveAsEdited:
        Log(QStringLiteral("replacement %1: the models were changed since; nothing is touched").arg(replacement.key));
        notices.push_back(LeftAsEditedNotice(replacement, oldModel, newModel, holder));
        return true;
    case ReplacementAction::finish:
        // The old model must be gone before the new one is given the SKU. If the deletion fails,
        // the SKU is left alone and the entry stays; if the sweep stops between the two steps, the
        // entry is still recorded and the next sweep judges it from fresh looks.
        if (!Deleted(cloud, replacement.oldModel.id))
            return false;
        return setSku();
    case ReplacementAction::setSku:
        return setSku();
    }
    return false;
}

} // namespace

std::vector<Notice> SweepAccount(const QString& account, ISweepCloud& cloud)
{
    std::vector<Notice> notices;
    if (account.isEmpty())
        return notices;
    // The loops walk this copy, so erasing entries through Forget does not disturb the iteration.
    const Document record = LoadRecord(account);
    RemoveUnnamedLockFiles(account, record);
    for (const PendingUpload& upload : record.uploads) {
        // Held: its writer, or another sweep, is at work on it.
        if (!HoldEntry(account, upload.key))
            continue;
        bool done = false;
        if (StillRecorded(account, upload))
            done = upload.modelId.isEmpty() ? SweepLostAnswer(account, upload, cloud, notices)
                                            : SweepRecordedModel(upload, cloud, notices);
        // Erased while still held. Released first, the entry could be taken up by another sweep
        // that would still find it in the record.
        if (done)
            Forget(account, upload.key);
        ReleaseEntry(account, upload.key, done);
    }
    // Same order as for uploads: hold, check again, act, erase, release.
    for (const PendingReplacement& replacement : record.replacements) {
        if (!HoldEntry(account, replacement.key))
            continue;
        bool done = false;
        if (StillRecorded(account, replacement))
            done = SweepReplacement(replacement, cloud, notices);
        if (done)
            Forget(account, replacement.key);
        ReleaseEntry(account, replacement.key, done);
    }
    return notices;
}

EndedUpload ResolveEndedUpload(RecordedUpload& upload, ISweepCloud& cloud)
{
    const PendingUpload& entry = upload.Entry();
    // The cloud named no model, so there is nothing to look up; the entry stays for the
    // lost-answer search of a sweep.
    if (entry.modelId.isEmpty()) {
        upload.EndedUnstored();
        return EndedUpload::recorded;
    }
    const ModelLook look = cloud.Look(entry.modelId);
    switch (DecideRecordedModel(look)) {
    case UploadAction::remove:
        if (Deleted(cloud, entry.modelId)) {
            upload.Clear();
            return EndedUpload::removed;
        }
        // The deletion did not go through: on to the common end, where the entry is kept as for a
        // missing answer.
        break;
    case UploadAction::forget:
        upload.Clear();
        // Both cases clear the entry, but only a model the cloud no longer knows is reported as
        // removed; one it still shows is reported as broken.
        return look.answer == Answer::notFound ? EndedUpload::removed : EndedUpload::broken;
    case UploadAction::keepWhole:
        Log(QStringLiteral("model %1 is %2 although its upload failed: it stays").arg(entry.modelId, look.status));
        // Returns without Clear() or EndedUnstored(), leaving the entry as it is for the caller
        // that holds the upload.
        return EndedUpload::whole;
    case UploadAction::wait:
        break;
    }
    upload.EndedUnstored();
    return EndedUpload::recorded;
}

void TellUser(const std::vector<Notice>& notices)
{
    for (const Notice& notice : notices) {
        operatorprompt::MessagePrompt prompt;
        prompt.text = notice.text;
        prompt.linkMarkup = notice.linkMarkup;
        QCoreApplication* application = QCoreApplication::instance();
        // Posted: the box runs its own loop on the GUI thread while the
        // caller goes on.
        if (application && QThread::currentThread() != application->thread())
            vexathread::PostCall(application, [prompt] { operatorprompt::Ask(prompt); });
        else
            operatorprompt::Ask(prompt);
    }
}

} // namespace uploadrecord
} // namespace cloud
