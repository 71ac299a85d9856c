/*
 * Takes one 3D View upload from polling the session to the cloud's check of the stored model.
 * Start validates its input and polls on the caller's thread, then hands over to a worker thread,
 * where Run prepares, packs, uploads and checks in that order. A GeneratorCargo carries the
 * settings, each stage's code and each stage's output to the next, and a stage that fails ends the
 * run. Cancel raises flags from another thread, and Run looks at them between steps. A run that
 * got past input validation ends through Finish, which tells the progress delegate first and the
 * result callback second.
 */
#include "Module/Cloud/Common/Model3DView/Generator.h"

#include "formats/session/photo/Photo3DSessionHandler.h"
#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Module/Cloud/Common/OwnedCancelObserver.h"
#include "Module/Cloud/Common/ModelStatus/ModelStatus.h"
#include "Module/Cloud/Common/UploadRecord/RecordSweep.h"
#include "Module/Cloud/Common/UploadService/SweepCloudRequests.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"

namespace cloud {
namespace model3dview {

namespace {

// Where each stage's own 0..1 lands in the overall progress.
constexpr double kPackingStart = 0.5;
// Packing gets the narrow band 0.5 to 0.55, uploading the wide one from there to 0.97.
constexpr double kUploadingStart = 0.55;
// Checking reports no fractions: the progress stands here until success sets it to 1.0.
constexpr double kCheckingStart = 0.97;

// Maps a stage's own fraction into its band of the overall progress. Uploading has start 0.55 and
// span 0.42, so half of it done reports 0.55 + 0.42 * 0.5 = 0.76.
std::function<void(double)> ForwardProgress(const GeneratorCargo& cargo, double start, double span)
{
    const std::shared_ptr<IUploadProgressDelegate> delegate = cargo.progressDelegate;
    // Captures the delegate's shared pointer by value, not the cargo: the stage may call this from
    // its worker threads, and the delegate must live as long as the function does.
    return [delegate, start, span](double fraction) { delegate->OnProgress(start + span * fraction); };
}

// Called from Start, while the session handler is at hand; the cargo carries none to the worker. A
// maskKind other than 0 or 1 leaves the mask set as polling delivered it.
void ResolveMaskSet(ViewDescription& view, orbsession::Photo3DSessionHandler& session)
{
    if (!view.useMasks) {
        view.maskSet.reset();
        return;
    }
    if (view.maskKind == 0)
        view.maskSet = session.GetSourceMaskImages();
    else if (view.maskKind == 1)
        view.maskSet = session.GetUserMaskImages();
}

} // namespace

class Generator::RunCancelObserver : public OwnedCancelObserver<Generator>
{
public:
    using OwnedCancelObserver<Generator>::OwnedCancelObserver;
};

void RegisterGeneratorResultMetaType()
{
    qRegisterMetaType<GeneratorResult>("cloud::model3dview::GeneratorResult");
}

// A stage that was not reached leaves 0, the same value as success, so the stage codes mean
// something only together with code. With packingFailed (4), for example, uploadingCode is 0
// although nothing was uploaded.
GeneratorResult GeneratorCargo::CodesResult() const
{
    GeneratorResult result;
    result.code = code;
    result.pollingCode = pollingCode;
    result.preparingCode = preparingCode;
    result.packingCode = packingCode;
    result.uploadingCode = uploadingCode;
    result.checkingCode = checkingCode;
    result.replacement = replacement;
    return result;
}

Generator::Generator(UploadPath uploadPath) : m_uploadPath(uploadPath)
{
    // Done before any run, so that a result can already travel through a queued signal when the
    // first one ends.
    RegisterGeneratorResultMetaType();
}

// Waits for a run still under way and does not cancel it; an owner in a hurry calls Cancel first.
// The result callback must not destroy the generator from the worker thread, since a thread cannot
// join itself.
Generator::~Generator()
{
    if (m_thread.joinable())
        m_thread.join();
    // Null when no Start got as far as launching the worker.
    if (m_cancelObserver) {
        CloudWaitingDialog::UnregisterCancelObserver(m_cancelObserver);
        m_cancelObserver->Detach();
    }
}

bool Generator::Cancel()
{
    // exchange returns the old value, so the first Cancel of a run gives false and a repeated one
    // true.
    const bool previous = m_cancel.exchange(true);
    m_stop.Request();
    return previous;
}

// The result callback can come before Start returns: on a refused start, on invalid inputs and on
// a cancel seen up to the end of polling. A polling failure is not reported here; Run does that on
// the worker.
void Generator::Start(const GeneratorInput& input)
{
    GeneratorResult invalid;
    invalid.code = static_cast<int>(GeneratorCode::invalidInputs);
    // A generator runs once; a second start is refused, not run over the first.
    if (m_thread.joinable()) {
        // A thread that has run to its end stays joinable until it is joined, so this also refuses
        // a start after the first run is over. A start that ended before launching the worker
        // leaves no thread and may be repeated.
        if (input.resultCallback)
            input.resultCallback(invalid);
        return;
    }
    // Stays true until the run is over, so each early return below has to clear it again.
    m_running.store(true);
    // Both cancel signs are cleared together: a Cancel from before this point does not count for
    // the run.
    m_cancel.store(false);
    m_stop.Reset();
    // The progress delegate may itself be the missing input, so this end goes to the callback
    // alone, without OnFinished. Past this test, the delegate and the callback are used without
    // asking again.
    if (!input.sessionHandler || !input.engine || !input.tempFolder || !input.pollingDelegate ||
        !input.progressDelegate || !input.resultCallback) {
        if (input.resultCallback)
            input.resultCallback(invalid);
        m_running.store(false);
        return;
    }

    GeneratorCargo cargo;
    cargo.engine = input.engine;
    cargo.tempFolder = input.tempFolder;
    cargo.skipChecking = input.skipChecking;
    cargo.previewSize = input.previewSize;
    cargo.previewJpeg = input.previewJpeg;
    cargo.uploadJpeg = input.uploadJpeg;
    cargo.colorFilterAction = input.colorFilterAction;
    cargo.levelBounds = input.levelBounds;
    cargo.subPackMaxSizeMB = input.subPackMaxSizeMB;
    cargo.packMaxSizesMB = input.packMaxSizesMB;
    cargo.startFrame = input.startFrame;
    cargo.firstSubPackImageCount = input.firstSubPackImageCount;
    cargo.progressDelegate = input.progressDelegate;
    cargo.resultCallback = input.resultCallback;

    if (CheckCanceled(cargo)) {
        m_running.store(false);
        return;
    }
    PollingResult polling = Poll({input.sessionHandler, input.engine, input.pollingDelegate});
    if (CheckCanceled(cargo)) {
        m_running.store(false);
        return;
    }
    // Sent before the thread exists, so that it precedes every OnStage of the run.
    cargo.progressDelegate->OnStarted(StagePreparation);
    ResolveMaskSet(polling.viewDescription, *input.sessionHandler);
    // Set and registered before the thread starts, because the worker reads m_cancelObserver when
    // it finishes.
    m_cancelObserver = std::make_shared<RunCancelObserver>(this);
    CloudWaitingDialog::RegisterCancelObserver(m_cancelObserver);
    // The lambda is mutable so that polling and cargo can be moved on into Run; in a const lambda
    // the moves would turn into copies. It uses this, which the join in the destructor keeps
    // valid.
    m_thread = std::thread([this, polling = std::move(polling), cargo = std::move(cargo)]() mutable {
        Run(std::move(polling), std::move(cargo));
        CloudWaitingDialog::UnregisterCancelObserver(m_cancelObserver);
        m_cancelObserver->Detach();
        // Last of all, so m_running is still true while the result callback runs.
        m_running.store(false);
    });
}

void Generator::Run(PollingResult polling, GeneratorCargo cargo)
{
    if (CheckCanceled(cargo))
        return;
    cargo.progressDelegate->OnStage(StagePreparation);
    cargo.pollingCode = polling.code;
    if (polling.code != PollingOk) {
        cargo.code = static_cast<int>(GeneratorCode::pollingFailed);
        return ReportFailure(cargo);
    }
    cargo.arSessionData = polling.arSessionData;
    cargo.planeSize = polling.planeSize;
    // Comes before the inputs of the later stages are built: preparing reads the mask boundary and
    // uploading the plane size from the cargo. A failure here counts as a polling failure, with
    // its own code in pollingCode.
    if (cargo.arSessionData.useMasksInAR) {
        const int code = ComputeARBoundary(polling, *cargo.engine, cargo.arSessionData, cargo.planeSize);
        if (code != PollingOk) {
            cargo.pollingCode = code;
            cargo.code = static_cast<int>(GeneratorCode::pollingFailed);
            return ReportFailure(cargo);
        }
    }
    cargo.viewDescription = polling.viewDescription;
    cargo.user = polling.user;
    // The cloud holds one model per SKU: a replacement goes up without it
    // and takes it once the model it replaces is gone.
    if (polling.replacement.IsWanted()) {
        cargo.replacement = polling.replacement;
        // Has to happen before MakeUploadingInput copies the description.
        cargo.viewDescription.alias.clear();
    }

    PreparingResult prepared = Prepare(MakePreparingInput(polling, cargo));
    // Asked before the stage's code is looked at: when a cancel and a failure coincide, the run
    // ends as canceled and preparingCode stays 0. Packing follows the same order.
    if (CheckCanceled(cargo))
        return;
    cargo.preparingCode = prepared.code;
    if (prepared.code != PreparingOk) {
        cargo.code = static_cast<int>(GeneratorCode::preparingFailed);
        return ReportFailure(cargo);
    }
    cargo.previewProvider = prepared.previewProvider;
    cargo.previewWidth = prepared.previewWidth;
    cargo.previewHeight = prepared.previewHeight;

    const PackingInput packingInput = MakePackingInput(prepared, cargo);
    cargo.progressDelegate->OnStage(StagePacking);
    const PackingResult packed = Pack(packingInput);
    if (CheckCanceled(cargo))
        return;
    cargo.packingCode = packed.code;
    if (packed.code != PackingOk) {
        cargo.code = static_cast<int>(GeneratorCode::packingFailed);
        return ReportFailure(cargo);
    }

    const UploadingInput uploadingInput = MakeUploadingInput(packed, cargo);
    if (CheckCanceled(cargo))
        return;
    cargo.progressDelegate->OnStage(StageUploading);
    // What an earlier try left is swept before this try creates its model.
    if (cargo.user)
        uploadrecord::TellUser(uploadrecord::SweepAccount(cargo.user->id, *MakeSweepCloud(cargo.user)));
    // A cancel during the sweep ends the run before this try starts an upload of its own.
    if (CheckCanceled(cargo))
        return;
    uploadrecord::RecordedUpload recorded(cargo.user ? cargo.user->id : QString(),
                                          QString::fromUtf8(cargo.viewDescription.name));
    UploadingInput recordedInput = uploadingInput;
    // Notes the id as soon as the stage reports it, not when Upload returns. The reference is good
    // because recorded outlives the stage, which ends with the block below.
    recordedInput.modelCreated = [&recorded](const QString& modelId) { recorded.ModelCreated(modelId); };
    StepResult uploaded;
    {
        Uploading stage(m_uploadPath);
        stage.Upload(uploaded, recordedInput, true);
    }
    // Stored whole, or no request sent at all.
    if (uploaded.code == UploadingOk || uploaded.code == UploadingInvalidInputs) {
        recorded.Clear();
    } else if (!uploaded.value.isEmpty() && cargo.user) {
        recorded.ModelCreated(uploaded.value);
        // A model the cloud created for files that did not all arrive is
        // removed, so the account never shows half a model. One the cloud
        // holds whole after all stays: a failure that stored every file
        // goes on to its check as the upload it is.
        // After a cancel, or once the proxy has stopped the upload (the
        // removal would go the same way), the cloud is asked briefly with no
        // new wait for the operator to cancel: the entry stays for the sweep
        // before the next upload or at sign-in.
        const bool waitForConnection =
            uploaded.code != UploadingUserCanceled && uploaded.proxyFailure == Proxy::Failure::none;
        const uploadrecord::EndedUpload ended = uploadrecord::ResolveEndedUpload(
            recorded, *MakeSweepCloud(cargo.user, waitForConnection ? SweepRetry::waitingForConnection : SweepRetry::brief));
        // Both signs of a cancel are tested, since m_cancel may have been set while the upload was
        // being resolved. Without one, an UploadingFailed whose model proves whole becomes
        // UploadingOk, and the run goes on as after any good upload.
        if (ended == uploadrecord::EndedUpload::whole && uploaded.code != UploadingUserCanceled && !m_cancel.load()) {
            recorded.Clear();
            uploaded.code = UploadingOk;
            uploaded.error = orbqApi::OrbError();
        } else if (ended == uploadrecord::EndedUpload::whole) {
            recorded.EndedUnstored();
        }
    } else {
        // No model named: an earlier attempt's answer may have been lost
        // after the cloud made one, which the sweep looks for.
        recorded.EndedUnstored();
    }
    // The model exists from here on: a cancel keeps its id.
    if (uploaded.code == UploadingOk)
        cargo.modelId = uploaded.value.toUtf8();
    // Stored before the cancel test, unlike the codes of the earlier stages, so a canceled result
    // also tells how the upload ended.
    cargo.uploadingCode = uploaded.code;
    if (CheckCanceled(cargo))
        return;
    // Reached when the upload reports a cancel while m_cancel is not set: the run then ends as
    // canceled (7), not as uploadingFailed (5).
    if (uploaded.code == UploadingUserCanceled) {
        cargo.code = static_cast<int>(GeneratorCode::canceled);
        return ReportFailure(cargo);
    }
    if (uploaded.code != UploadingOk) {
        cargo.code = static_cast<int>(GeneratorCode::uploadingFailed);
        cargo.error = uploaded.error;
        return ReportFailure(cargo);
    }

    if (cargo.skipChecking) {
        cargo.checkingCode = 0;
        cargo.modelLink = cargo.user->MakeModelLink(cargo.modelId).toUtf8();
        CompleteReplacement(cargo);
        cargo.progressDelegate->OnProgress(1.0);
        return ReportSuccess(cargo);
    }

    cargo.progressDelegate->OnStage(StageChecking);
    cargo.progressDelegate->OnProgress(kCheckingStart);
    StepResult checked;
    Check(checked, {cargo.modelId, cargo.user});
    if (CheckCanceled(cargo))
        return;
    cargo.checkingCode = checked.code;
    if (checked.code != static_cast<int>(ModelStatus::ok)) {
        cargo.code = static_cast<int>(GeneratorCode::checkingFailed);
        cargo.error = checked.error;
        // Every file reached the cloud and only its processing could not be
        // followed to its end: the model is stored, and its link goes with
        // the failure. One the cloud would not build has none.
        const bool stored = checked.code != static_cast<int>(ModelStatus::failed) &&
                            checked.code != static_cast<int>(ModelStatus::invalidInputs);
        if (stored && cargo.user)
            cargo.modelLink = cargo.user->MakeModelLink(cargo.modelId).toUtf8();
        return ReportFailure(cargo);
    }
    cargo.modelLink = checked.value.toUtf8();
    // Only after the check has passed, or was skipped above, so a run that fails earlier never
    // touches the model to be replaced.
    CompleteReplacement(cargo);
    cargo.progressDelegate->OnProgress(1.0);
    ReportSuccess(cargo);
}

// Its outcome goes into replacementResult and does not change the run's own: Run reports success
// afterwards however the replacement went.
void Generator::CompleteReplacement(GeneratorCargo& cargo)
{
    if (!cargo.replacement.IsWanted() || !cargo.user)
        return;
    // Once begun it runs to its end, a cancel meanwhile included: the new
    // model is stored, and the operator is told how far the replacement got.
    UploadService service;
    service.SetUserInfo(cargo.user);
    cargo.replacementResult = CompleteModelReplacement(service, QString::fromUtf8(cargo.modelId), cargo.replacement,
                                                       cargo.viewDescription.accessMode);
}

void Generator::Check(StepResult& result, const CheckingInput& input)
{
    // Hands over m_stop, which Cancel requests, so a check under way can learn of the cancel
    // before Run next looks at m_cancel.
    CheckModel(MakeModelStatusMap(), result, input, &m_stop);
}

// When it returns true it has already reported the end of the run, so the caller must return at
// once; going on would call the result callback a second time.
bool Generator::CheckCanceled(const GeneratorCargo& cargo)
{
    if (!m_cancel.load())
        return false;
    GeneratorResult result = cargo.CodesResult();
    result.code = static_cast<int>(GeneratorCode::canceled);
    result.modelId = cargo.modelId;
    // Cancelled once every file was stored: the model stays, and the
    // operator is told where it is.
    if (!cargo.modelId.isEmpty() && cargo.user)
        result.modelLink = cargo.user->MakeModelLink(cargo.modelId).toUtf8();
    Finish(cargo, result);
    return true;
}

// Must be called once per run; every path through Run returns right after it.
void Generator::Finish(const GeneratorCargo& cargo, const GeneratorResult& result)
{
    cargo.progressDelegate->OnFinished();
    cargo.resultCallback(result);
}

// The link is empty except after a failed check whose model is stored. The model's id is not
// passed on.
void Generator::ReportFailure(const GeneratorCargo& cargo)
{
    GeneratorResult result = cargo.CodesResult();
    result.error = cargo.error;
    result.modelLink = cargo.modelLink;
    Finish(cargo, result);
}

// Starts from a fresh result instead of CodesResult, so every code is 0.
void Generator::ReportSuccess(const GeneratorCargo& cargo)
{
    GeneratorResult result;
    result.user = cargo.user;
    result.modelLink = cargo.modelLink;
    result.modelId = cargo.modelId;
    result.replacement = cargo.replacement;
    result.replacementResult = cargo.replacementResult;
    Finish(cargo, result);
}

// Takes the photos and their order from polling, but the view and AR data from the cargo, where
// Run has already applied the AR boundary step. Run must therefore fill those cargo fields first.
PreparingInput Generator::MakePreparingInput(const PollingResult& polling, const GeneratorCargo& cargo) const
{
    PreparingInput input;
    input.progress = ForwardProgress(cargo, 0.0, kPackingStart);
    input.tempFolder = cargo.tempFolder;
    input.engine = cargo.engine;
    input.sourceImages = polling.sourceImages;
    input.frameOrder = polling.frameOrder;
    // Needs both the session's use of masks in AR and the view's AR flag; otherwise the AR masks
    // stay empty.
    if (cargo.arSessionData.useMasksInAR && cargo.viewDescription.arFlag)
        input.arMaskImages = polling.arMaskImages;
    input.imageWidth = polling.firstImageSize[0];
    input.imageHeight = polling.firstImageSize[1];
    const auto& boundary = cargo.arSessionData.maskBoundary;
    input.arBoundary = {{boundary[0], boundary[1], boundary[2], boundary[3]}};
    input.uploadJpeg = cargo.uploadJpeg;
    input.levelBounds = cargo.levelBounds;
    input.previewSize = cargo.previewSize;
    input.previewJpeg = cargo.previewJpeg;
    input.colorFilterAction = cargo.colorFilterAction;
    input.levelLimit = cargo.viewDescription.levelLimit;
    input.maskSet = cargo.viewDescription.maskSet;
    input.backgroundColor = cargo.viewDescription.color;
    input.useMasks = cargo.viewDescription.useMasks;
    return input;
}

PackingInput Generator::MakePackingInput(const PreparingResult& prepared, const GeneratorCargo& cargo) const
{
    PackingInput input;
    // The span is 0.55 - 0.5 = 0.05, so packing that is 0.4 done reports 0.52.
    input.progress = ForwardProgress(cargo, kPackingStart, kUploadingStart - kPackingStart);
    input.tempFolder = cargo.tempFolder;
    input.preparedData = prepared.preparedData;
    input.entrySettings.subPackMaxSizeMB = cargo.subPackMaxSizeMB;
    input.entrySettings.packMaxSizesMB = cargo.packMaxSizesMB;
    input.entrySettings.startFrame = cargo.startFrame;
    input.entrySettings.firstSubPackImageCount = cargo.firstSubPackImageCount;
    return input;
}

// The cargo must already hold the preview and its size from preparing, as well as the user.
UploadingInput Generator::MakeUploadingInput(const PackingResult& packed, const GeneratorCargo& cargo) const
{
    UploadingInput input;
    input.progress = ForwardProgress(cargo, kUploadingStart, kCheckingStart - kUploadingStart);
    const std::shared_ptr<IUploadProgressDelegate> delegate = cargo.progressDelegate;
    input.fileCallback = [delegate](std::shared_ptr<UploadFileProviderBase> provider, uint64_t index,
                                    uint64_t count, const orbqApi::OrbError& error) {
        delegate->OnFileUploaded(std::move(provider), index, count, error);
    };
    input.viewDescription = cargo.viewDescription;
    input.arSessionData = cargo.arSessionData;
    input.planeSize = cargo.planeSize;
    input.previewWidth = cargo.previewWidth;
    input.previewHeight = cargo.previewHeight;
    // The preview, if there is one, goes ahead of the packs: with three packs the list has four
    // providers and the preview is at index 0.
    if (cargo.previewProvider)
        input.fileProviders.push_back(cargo.previewProvider);
    input.fileProviders.insert(input.fileProviders.end(), packed.providers.begin(), packed.providers.end());
    input.user = cargo.user;
    return input;
}

} // namespace model3dview
} // namespace cloud
