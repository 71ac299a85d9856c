// The remeshing of an imported model: the options it proposes and the chain
// of worker tasks that rebuilds the working mesh from the imported mesh.
#include "screens/showmesh/importprocessing/BehaviorImportDataProcessing.h"

#include "formats/importedmodel/ImportedModelSession.h"
#include "screens/showmesh/behavior/BehaviorShowMeshImpl.h"
#include "screens/showmesh/importprocessing/VertexBudget.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

#include <algorithm>
#include <limits>

using namespace fuhrmann_remeshing_property;

namespace {

// The text is the key for the translator and is read as Latin-1, so it should hold no other
// characters.
void ShowInfo(const char* text)
{
    VexaMessageBox box(TranslatorMessage::Tr(QStringLiteral("Info")), TranslatorMessage::Tr(QString::fromLatin1(text)));
    ExecMessageBox(&box);
}

// The text is passed to the box as it is; a caller that wants it translated does that first.
// Anything but an accepted box counts as no.
bool AskYesNo(const QString& text)
{
    VexaMessageBoxYesNo box(text);
    return ExecMessageBoxAccepted(&box);
}

} // namespace

// CreateOptions runs as the task, and its result becomes the argument of OnOptionsReady, which
// passes it on by signal.
void BehaviorImportDataProcessing::RequestOptions()
{
    Runner()->SetTask(&BehaviorImportDataProcessing::CreateOptions, this)
        ->Run(&BehaviorImportDataProcessing::OnOptionsReady, this);
}

std::shared_ptr<ExportOptions> BehaviorImportDataProcessing::CreateOptions()
{
    emit StartedMeshProcessingSignal();
    auto options = std::make_shared<ExportOptions>();
    const std::shared_ptr<OrbTexturedMesh> imported = ImportedMesh();
    // The suggestion is made from the imported mesh, so earlier remeshing of the working mesh
    // doesn't affect it. Without an imported mesh it is the minimum, 1000.
    const uint64_t suggested = imported ? vertexbudget::Suggest(*imported) : kMinVertexBudget;
    // The cap of 2147483647 keeps the suggestion within an int, the type in which the chain
    // carries the budget.
    options->SetVertexBudget(static_cast<int64_t>(std::min<uint64_t>(suggested, std::numeric_limits<int32_t>::max())));
    options->SetVertexBudgetMin(static_cast<int64_t>(kMinVertexBudget));
    options->SetVertexBudgetMax(static_cast<int64_t>(kMaxVertexBudget));
    options->SetVertexBudgetStep(static_cast<int64_t>(kVertexBudgetStep));
    emit FinishedMeshProcessingSignal();
    return options;
}

void BehaviorImportDataProcessing::OnOptionsReady(std::shared_ptr<ExportOptions> options)
{
    emit OptionsAreReadySignal(std::move(options));
}

// Starts the remeshing chain on the GUI thread. Null options or a missing session end it without a
// signal. A refused texture question ends it with FinishedApplyingOptionsSignal and leaves the
// mesh as it was.
void BehaviorImportDataProcessing::ApplyOptions(std::shared_ptr<ExportOptions> options)
{
    if (!options || !m_session)
        return;
    if (HasTexture() && !AskYesNo(QStringLiteral("This option is not available for textured meshes yet, texture will "
                                                 "be removed. Do you want to continue?"))) {
        emit FinishedApplyingOptionsSignal();
        return;
    }
    // The chain's previous worker has ended before its observer goes.
    WaitForTask();
    // EndCancelConnection sends the matching finished signal, so each way out of the chain has to
    // pass through it.
    emit StartedMeshProcessingWithCancelSignal();
    if (BehaviorShowMeshImpl* owner = Owner())
        connect(owner, &BehaviorShowMeshImpl::SignalCancelProcessing, this,
                &BehaviorImportDataProcessing::CancelRemeshing, Qt::UniqueConnection);

    // The observer and the progress report are in place before the worker
    // starts, so a cancel always finds them.
    m_cancelRequested = false;
    m_observer = std::make_unique<FuhrmannObserver>();
    m_observer->SetShowTimeLeft(true);
    if (m_observerSetup)
        m_observerSetup(*m_observer);
    {
        std::lock_guard<std::mutex> lock(m_progressMutex);
        m_progressReport = [](const char* text, float fraction) { LogHub::Progress(fraction, text); };
    }
    // The 64-bit budget is limited before it is narrowed: 3000000000 becomes 2147483647 instead of
    // wrapping to a negative number, and -5 becomes 0.
    const int budget = static_cast<int>(
        std::max<int64_t>(0, std::min<int64_t>(options->GetVertexBudget(), std::numeric_limits<int>::max())));
    // The finished manager arrives as the first argument of OnManagerPrepared and the budget as
    // the second.
    Runner()->SetTask(&BehaviorImportDataProcessing::CreateRemeshingManager, this)
        ->Run(&BehaviorImportDataProcessing::OnManagerPrepared, this, budget);
}

// The first worker step. It returns a manager even after a cancel, possibly without input, so
// OnManagerPrepared has to look at the cancel flags before it uses the engine's state.
std::unique_ptr<BehaviorImportDataProcessing::Manager> BehaviorImportDataProcessing::CreateRemeshingManager()
{
    const std::unique_ptr<FuhrmannParameters> parameters = MakeFuhrmannParameters();
    parameters->removeSelfIntersections = false;
    *parameters->log = [](const QString& text) { LogHub::Log(text, false); };
    auto manager = std::make_unique<Manager>(*parameters);
    FuhrmannRemeshing& engine = manager->Engine();
    {
        // A cancel that came before the observer was attached could not reach this engine. It is
        // repeated here from the flag, under the same lock that CancelRemeshing takes.
        std::lock_guard<std::mutex> lock(m_managerMutex);
        manager->AddObserver(m_observer.get());
        if (m_cancelRequested)
            m_observer->CancelRemeshing();
    }

    // The engine works on a cleaned copy, so the imported mesh stays unchanged. Flips and turns of
    // the working mesh are not part of this input, and a successful run replaces them.
    OrbMesh input;
    if (const std::shared_ptr<OrbTexturedMesh> imported = ImportedMesh())
        input.CopyFrom(*imported);
    input.Cleanup([this](float fraction) { ReportProgress("Preparing mesh", fraction); });
    // Loading and preparing are skipped once a cancel is known, whether it reached the engine or
    // only set the flag.
    if (!engine.cancelled && !m_cancelRequested) {
        engine.SetInputMesh(input);
        engine.Prepare();
    }
    return manager;
}

// Decides on the GUI thread how the chain goes on: stop after a cancel, ask about non-manifold
// elements, or run at once. The manager is either moved into the next task or released here.
void BehaviorImportDataProcessing::OnManagerPrepared(std::unique_ptr<Manager> manager, int vertexBudget)
{
    FuhrmannRemeshing& engine = manager->Engine();
    if (engine.cancelled || m_cancelRequested) {
        // The processing state ends before the box opens, so the screen isn't still showing a
        // cancellable process behind the message.
        EndCancelConnection();
        ReleaseManager(manager);
        ShowInfo("Processing was canceled");
        return;
    }
    if (engine.GetState() == NonManifoldMesh) {
        LogHub::Log(QStringLiteral("Non-manifold mesh"), false);
        if (AskYesNo(TranslatorMessage::Tr(QStringLiteral("The mesh has some non-manifold elements. Remove them?")))) {
            // The repair gets the manager itself, so the input loaded earlier is used again and
            // not copied anew.
            Runner()->SetTask(&BehaviorImportDataProcessing::RepairNonManifold, this, std::move(manager))
                ->Run(&BehaviorImportDataProcessing::StartRemeshing, this, vertexBudget);
            return;
        }
        ReleaseManager(manager);
        // Refusing the repair ends the chain as a non-manifold outcome, which also closes the
        // processing state.
        OnRemeshingFinished(NonManifoldMesh);
        return;
    }
    StartRemeshing(std::move(manager), vertexBudget);
}

// The parameter refers to the manager held by the task; returning it by move hands the ownership
// on to StartRemeshing.
std::unique_ptr<BehaviorImportDataProcessing::Manager>
BehaviorImportDataProcessing::RepairNonManifold(std::unique_ptr<Manager>& manager)
{
    FuhrmannRemeshing& engine = manager->Engine();
    engine.Clean();
    // The state found by the first Prepare describes the mesh before the clean-up, so the mesh is
    // prepared again.
    engine.Prepare();
    return std::move(manager);
}

// Reached directly from OnManagerPrepared or as the callback of the repair, so both ways share the
// same run and the same ending.
void BehaviorImportDataProcessing::StartRemeshing(std::unique_ptr<Manager> manager, int vertexBudget)
{
    Runner()->SetTask(&BehaviorImportDataProcessing::RunRemeshing, this, std::move(manager), vertexBudget)
        ->Run(&BehaviorImportDataProcessing::OnRemeshingFinished, this);
}

// The last worker step. It turns the engine's result into an outcome and is the only step of the
// chain that writes the working mesh.
BehaviorImportDataProcessing::Outcome BehaviorImportDataProcessing::RunRemeshing(std::unique_ptr<Manager>& manager,
                                                                                 int vertexBudget)
{
    if (!manager)
        return NotRun;
    FuhrmannRemeshing& engine = manager->Engine();
    Outcome outcome = NotRun;
    // Catches a cancel that came between two tasks, before a long run begins.
    if (m_cancelRequested) {
        outcome = Canceled;
    } else if (engine.GetState() != NonManifoldMesh) {
        // When Run returns false, the engine's state tells why, and its value is used as the
        // outcome.
        outcome = engine.Run(vertexBudget) ? Success : static_cast<Outcome>(engine.GetState());
    }
    // Remaining intersections still leave a usable result. With other outcomes the working mesh
    // keeps its former content and textures.
    if (outcome == Success || outcome == IntersectionsRemain) {
        if (const std::shared_ptr<OrbTexturedMesh> working = WorkingMesh()) {
            // The old textures don't fit the rebuilt surface; ApplyOptions has asked about losing
            // them. The mesh object itself stays the same, so the base's adapter needs no renewal.
            working->textures.clear();
            engine.ExtractResult(working.get());
            TidyRemeshedMesh(*working);
        }
    }
    // Released here, before the outcome is reported, so no manager is left when the GUI thread
    // handles the end.
    ReleaseManager(manager);
    return outcome;
}

void BehaviorImportDataProcessing::TidyRemeshedMesh(OrbMesh& mesh)
{
    mesh.ComputeVertexNormals();
    mesh.UpdateTopology();
    // The limit is a whole-number division: 12345 faces give 123, and fewer than 100 faces give 0,
    // so a very small mesh loses no component.
    mesh.RemoveSmallComponents(static_cast<int>(mesh.Faces().size() / 100));
}

void BehaviorImportDataProcessing::OnRemeshingFinished(Outcome outcome)
{
    // Comes first for each outcome, so the screen has left its processing state before the view is
    // refreshed or a box opens.
    EndCancelConnection();
    switch (outcome) {
    case IntersectionsRemain:
        LogHub::Log(QStringLiteral("Not all intersections could be removed"), false);
        [[fallthrough]];
    case Success:
        // The rebuilt mesh has a new number of positions, so the budget is worked out again.
        // Failed and cancelled runs skip this and leave the saved mark alone too.
        ApplyBudgetRule();
        m_session->saved = false;
        if (BehaviorShowMeshImpl* owner = Owner())
            owner->RefreshView();
        break;
    case EmptyMesh:
        ShowInfo("Can't perform remeshing: the mesh is empty");
        break;
    case NonManifoldMesh:
        LogTranslatedError(QStringLiteral("Couldn't complete remeshing: option is valid only for 2-manifold meshes"));
        break;
    case InvalidVertexBudget:
        LogHub::Log(QStringLiteral("Invalid vertex budget for remeshing"), false);
        break;
    case RemeshingFailed:
        LogTranslatedError(QStringLiteral("Couldn't complete remeshing of the mesh"));
        break;
    case Canceled:
        ShowInfo("Processing was canceled");
        break;
    default:
        LogHub::Log(QStringLiteral("Unknown remeshing error"), false);
        LogTranslatedError(QStringLiteral("Couldn't complete remeshing: unknown error"));
        break;
    }
}

void BehaviorImportDataProcessing::CancelRemeshing()
{
    // Set before the lock is taken. If the worker attaches the observer first, the call below
    // reaches the engine; if it attaches later, it finds this flag. Setting it after the lock
    // would leave a gap between the two.
    m_cancelRequested = true;
    {
        std::lock_guard<std::mutex> lock(m_managerMutex);
        if (m_observer)
            m_observer->CancelRemeshing();
    }
    std::lock_guard<std::mutex> lock(m_progressMutex);
    // Progress still coming from the worker is swallowed from here on, except for a report that
    // ReportProgress has already copied.
    m_progressReport = [](const char*, float) {};
}

// Ends the cancellable state that ApplyOptions began. Later cancels from the owner then no longer
// reach this object, until the next remeshing connects them again.
void BehaviorImportDataProcessing::EndCancelConnection()
{
    if (BehaviorShowMeshImpl* owner = Owner())
        disconnect(owner, &BehaviorShowMeshImpl::SignalCancelProcessing, this,
                   &BehaviorImportDataProcessing::CancelRemeshing);
    emit FinishedMeshProcessingSignal();
}

void BehaviorImportDataProcessing::ReportProgress(const char* text, float fraction)
{
    // Called outside the lock: a listener may wait for the GUI thread, which
    // takes the lock to cancel.
    std::function<void(const char*, float)> report;
    {
        std::lock_guard<std::mutex> lock(m_progressMutex);
        // The copy stays valid even if CancelRemeshing replaces the member while the report is
        // running.
        report = m_progressReport;
    }
    report(text, fraction);
}

// Takes the lock that CancelRemeshing holds while it goes through the observer, so destruction
// waits for a cancel in progress. The caller's pointer is null afterwards.
void BehaviorImportDataProcessing::ReleaseManager(std::unique_ptr<Manager>& manager)
{
    std::lock_guard<std::mutex> lock(m_managerMutex);
    manager.reset();
}
