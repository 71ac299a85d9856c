// What a sweep does with an entry, from the cloud's answers alone: nothing
// is deleted unless the cloud shows a model waiting for files nobody
// sends, and a replacement goes on only while both models are as the
// record left them.
#include "Module/Cloud/Common/UploadRecord/SweepDecision.h"

#include <gtest/gtest.h>

namespace {

using namespace cloud::uploadrecord;

// A look at a model that the cloud did find. The mark stands for the model's content as recorded,
// and rows that do not care about it take the default.
ModelLook Found(const QString& id, const QString& status, const QString& sku = QString(),
                const QString& mark = QStringLiteral("mark"))
{
    ModelLook look;
    look.answer = Answer::found;
    look.id = id;
    look.status = status;
    look.sku = sku;
    look.mark = mark;
    return look;
}

// A look that brought no model: only the answer is set, and the other fields keep their defaults.
ModelLook With(Answer answer)
{
    ModelLook look;
    look.answer = answer;
    return look;
}

// Only "pending" leads to a removal. A model already uploaded or further on is kept, and one that
// failed or is gone merely loses its entry. Whatever gives no clear answer waits for another
// sweep, and that includes a status in other letters: "Processed" is not "processed".
TEST(SweepDecision, ARecordedModelIsRemovedOnlyWhileTheCloudWaitsForItsFiles)
{
    struct Case
    {
        const char* name;
        ModelLook look;
        UploadAction action;
    };
    const Case cases[] = {
        {"pending", Found("m", "pending"), UploadAction::remove},
        {"uploaded", Found("m", "uploaded"), UploadAction::keepWhole},
        {"processing", Found("m", "processing"), UploadAction::keepWhole},
        {"processed", Found("m", "processed"), UploadAction::keepWhole},
        {"failed", Found("m", "failed"), UploadAction::forget},
        {"a status of no meaning", Found("m", "Processed"), UploadAction::wait},
        {"gone", With(Answer::notFound), UploadAction::forget},
        {"refused", With(Answer::refused), UploadAction::wait},
        {"no answer", With(Answer::unknown), UploadAction::wait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecideRecordedModel(c.look), c.action);
    }
}

// The model a lost create answer left is taken only where exactly one
// model of the title, made in the upload's window and named by no entry,
// waits for files and holds none.
TEST(SweepDecision, ALostAnswersModelIsTakenOnlyWhereNothingElseCouldBeIt)
{
    PendingUpload upload;
    upload.key = QStringLiteral("u-1");
    upload.title = QStringLiteral("Lamp");
    upload.startedMs = 1000000000.0;
    upload.endedMs = upload.startedMs + 20000;
    // Half a second into a window of twenty.
    const double made = upload.startedMs + 500;
    // One millisecond beyond the window's end and the leeway granted for clocks that disagree, so
    // the nearest time that must be turned down.
    const double late = upload.endedMs + kClockLeewayMs + 1;
    // One model as the sweep meets it three times: in the list, in a look at it, and by the number
    // of files it holds.
    struct Listed
    {
        ListedModel model;
        ModelLook look;
        int files;
    };
    // A model that fits in every respect, pending and without files. A time of 0 means the usual
    // one inside the window.
    const auto empty = [&](const char* id, double at = 0) {
        return Listed{{id, "Lamp", at ? at : made}, Found(id, "pending"), 0};
    };
    struct Case
    {
        const char* name;
        std::vector<Listed> listed;
        LostAnswerVerdict verdict;
        // Models that entries of the record already name; such a model belongs to another upload
        // and is no candidate.
        std::set<QString> named = {};
        bool live = false;
    };
    // A whole model of the same title does not stand in the way of an empty one, but two empty
    // ones do: nothing tells them apart, so the user is told and no id is given. The rows with an
    // empty verdict expect a default-made one, since a running upload or an unanswered look leaves
    // the matter undecided.
    const Case cases[] = {
        {"one", {empty("a")}, {LostAnswerAction::remove, "a"}},
        {"none", {}, {LostAnswerAction::forget, ""}},
        {"another title", {{{"a", "Lamp 2", made}, Found("a", "pending"), 0}}, {LostAnswerAction::forget, ""}},
        {"made after the window", {empty("a", late)}, {LostAnswerAction::forget, ""}},
        {"named by an entry", {empty("a")}, {LostAnswerAction::forget, ""}, {"a"}},
        {"whole", {{{"a", "Lamp", made}, Found("a", "processed"), 2}}, {LostAnswerAction::forget, ""}},
        {"holding a file", {{{"a", "Lamp", made}, Found("a", "pending"), 1}}, {LostAnswerAction::forget, ""}},
        {"one and a whole one", {empty("a"), {{"b", "Lamp", made}, Found("b", "processed"), 2}},
         {LostAnswerAction::remove, "a"}},
        {"two", {empty("a"), empty("b")}, {LostAnswerAction::tellUser, ""}},
        {"an upload of the title runs", {empty("a")}, {}, {}, true},
        {"a look not answered", {{{"a", "Lamp", made}, With(Answer::unknown), 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LostAnswerSearch search;
        // Marks the list as answered, so that an empty list really means there are no models.
        search.listed = true;
        search.nowMs = upload.endedMs + 60000;
        search.named = c.named;
        search.liveUploadOfTheTitle = c.live;
        for (const Listed& listed : c.listed)
            search.models.push_back(listed.model);
        // Choosing and deciding are two steps: the list narrows the models down to candidates, and
        // only those are looked at more closely.
        const std::vector<ListedModel> candidates = LostAnswerCandidates(upload, search);
        std::vector<CandidateState> states;
        // Follows the order of the candidates, so that each state lies at the index of the
        // candidate it describes.
        for (const ListedModel& candidate : candidates)
            for (const Listed& listed : c.listed)
                if (listed.model.id == candidate.id)
                    states.push_back({listed.look, Answer::found, listed.files});
        const LostAnswerVerdict verdict = DecideLostAnswer(search, candidates, states);
        EXPECT_EQ(verdict.action, c.verdict.action);
        EXPECT_EQ(verdict.modelId, c.verdict.modelId);
    }
    // Default-made, with its list not marked as answered. It has no models either, but must wait
    // where the row "none" forgets the entry.
    LostAnswerSearch unanswered;
    EXPECT_EQ(DecideLostAnswer(unanswered, {}, {}).action, LostAnswerAction::wait) << "the list not answered";
}

// The steps run in a fixed order: the old model is deleted, then its SKU is given to the new one.
// The first three rows are the points where that may have stopped, and each resumes with what is
// left. Any other change means somebody edited the models meanwhile, and they are left alone. An
// unanswered look waits, since it shows neither.
TEST(SweepDecision, AReplacementGoesOnOnlyWhileBothModelsAreAsTheRecordLeftThem)
{
    PendingReplacement replacement;
    replacement.key = QStringLiteral("r-1");
    replacement.sku = QStringLiteral("CH-1");
    replacement.oldModel = {QStringLiteral("old"), QStringLiteral("CH-1"), QStringLiteral("Chair"), QStringLiteral("o")};
    // Recorded without a SKU, because the new model gets one only after the old has given it up.
    replacement.newModel = {QStringLiteral("new"), QString(), QStringLiteral("Chair"), QStringLiteral("n")};
    const ModelLook oldAsLeft = Found("old", "processed", "CH-1", "o");
    const ModelLook newAsLeft = Found("new", "processed", "", "n");
    const ModelLook gone = With(Answer::notFound);
    const ModelLook newWithSku = Found("new", "processed", "CH-1", "n");
    struct Case
    {
        const char* name;
        // The holder is whichever model the cloud shows under the recorded SKU. It is looked up
        // apart from the other two, as only that reveals a third model that has taken the SKU.
        ModelLook oldModel, newModel, holder;
        ReplacementAction action;
    };
    // In the rows with a renamed model the id, status and SKU are as recorded, so the mark alone
    // gives the edit away.
    const Case cases[] = {
        {"never begun", oldAsLeft, newAsLeft, oldAsLeft, ReplacementAction::finish},
        {"the old deleted", gone, newAsLeft, gone, ReplacementAction::setSku},
        {"the SKU set", gone, newWithSku, newWithSku, ReplacementAction::done},
        {"the new given a SKU of its own", oldAsLeft, Found("new", "processed", "NEW-1", "n"), oldAsLeft,
         ReplacementAction::leaveAsEdited},
        {"the old kept under another SKU", Found("old", "processed", "OLD-1", "o"), newAsLeft, gone,
         ReplacementAction::leaveAsEdited},
        {"the new deleted, the old kept under another SKU", Found("old", "processed", "OLD-1", "o"), gone, gone,
         ReplacementAction::leaveAsEdited},
        {"the new deleted", oldAsLeft, gone, oldAsLeft, ReplacementAction::leaveAsEdited},
        {"the old renamed", Found("old", "processed", "CH-1", "renamed"), newAsLeft, oldAsLeft,
         ReplacementAction::leaveAsEdited},
        {"the new renamed, the old deleted", gone, Found("new", "processed", "", "renamed"), gone,
         ReplacementAction::leaveAsEdited},
        {"the old deleted, the SKU given to a third", gone, newAsLeft, Found("third", "processed", "CH-1"),
         ReplacementAction::leaveAsEdited},
        {"the new not whole", oldAsLeft, Found("new", "pending", "", "n"), oldAsLeft, ReplacementAction::leaveAsEdited},
        {"the old not answered", With(Answer::unknown), newAsLeft, oldAsLeft, ReplacementAction::wait},
        {"the holder not answered", gone, newAsLeft, With(Answer::unknown), ReplacementAction::wait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecideReplacement(replacement, c.oldModel, c.newModel, c.holder), c.action);
    }
}

} // namespace
