#pragma once

#include "Module/Cloud/Common/UploadRecord/SweepCloud.h"
#include "Module/Cloud/Common/UploadRecord/UploadRecordDocument.h"

#include <QString>

#include <set>
#include <vector>

// What a sweep does with one entry of the account's record whose writer no
// longer runs, decided from what the cloud answered alone. Nothing is
// deleted unless the cloud has shown it is not whole; where the cloud does
// not answer, the entry waits for the next sweep.
namespace cloud {
namespace uploadrecord {

enum class UploadAction
{
    wait,       // the cloud did not tell: the entry stays
    remove,     // the model waits for files nobody sends: deleted, then the entry goes
    forget,     // no model is left to care for: the entry goes
    keepWhole,  // the model is stored whole: it stays, the entry goes, and a
                // user told the upload failed is told where it is
};

// An upload whose model the cloud named.
UploadAction DecideRecordedModel(const ModelLook& model);

// An upload whose create request the cloud never answered: the model it may
// have made is looked for among the account's models of its title.
struct LostAnswerSearch
{
    bool listed = false;              // the list was answered
    std::vector<ListedModel> models;  // the account's models of the title, as listed
    std::set<QString> named;          // ids that entries of the record name
    bool liveUploadOfTheTitle = false; // a running upload of the title still waits for its answer
    double nowMs = 0;
};

// The window, on this machine's clock, in which the cloud made the upload's
// model, widened by how far the cloud's clock may be from this one.
constexpr double kClockLeewayMs = 10 * 60 * 1000;
struct Window
{
    double fromMs = 0;
    double toMs = 0;
};
Window CreateWindow(const PendingUpload& upload, double nowMs);

// The listed models that could be the upload's: its title, made in its
// window, named by no entry.
std::vector<ListedModel> LostAnswerCandidates(const PendingUpload& upload, const LostAnswerSearch& search);

struct CandidateState
{
    ModelLook look;
    Answer filesAnswer = Answer::unknown;
    int storedFiles = 0;
};

enum class LostAnswerAction
{
    wait,      // the cloud did not tell, or a running upload may still name one
    forget,    // no model of it is there (or the one there is whole): the entry goes
    remove,    // exactly one, pending and holding no file: deleted, then the entry goes
    tellUser,  // more than one could be it: nothing is deleted, the entry goes,
               // and the user is told an empty model may be in the account
};
struct LostAnswerVerdict
{
    LostAnswerAction action = LostAnswerAction::wait;
    QString modelId; // for remove
};
LostAnswerVerdict DecideLostAnswer(const LostAnswerSearch& search, const std::vector<ListedModel>& candidates,
                                   const std::vector<CandidateState>& states);

enum class ReplacementAction
{
    wait,          // the cloud did not tell: the entry stays
    finish,        // both models as the record left them: the old goes, the new takes the SKU
    setSku,        // the old is gone, no model holds the SKU: the new takes it
    done,          // the new model holds the SKU: the entry goes
    leaveAsEdited, // someone changed or removed a model since: nothing is deleted or
                   // moved, the entry goes and the user is told which model holds what
};

// `holder`: the look of the SKU (its holder, or not found).
ReplacementAction DecideReplacement(const PendingReplacement& replacement, const ModelLook& oldModel,
                                    const ModelLook& newModel, const ModelLook& holder);

} // namespace uploadrecord
} // namespace cloud
