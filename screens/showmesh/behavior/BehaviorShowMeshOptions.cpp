/*
 * Runs the dialogs behind the Options and Export Model buttons. A click connects a one-time slot
 * to the mediator's signal and requests the options; the slot disconnects itself, runs the dialog
 * with a layout for the kind of result, and passes the options on only if the dialog was accepted.
 */
#include "screens/showmesh/behavior/BehaviorShowMeshOptions.h"

#include "screens/exportdialog/optionsdialog/VexaExportOptionsDialog.h"
#include "screens/showmesh/behavior/BehaviorShowMeshImpl.h"

#include <initializer_list>

namespace {

std::unique_ptr<ExportOptionsControlStates> MakeLayout(std::initializer_list<int> hidden, int mode)
{
    auto layout = std::make_unique<ExportOptionsControlStates>();
    // Entries not listed keep the default state of ExportOptionsControlStates. The presentation
    // mode is written last, so the list cannot overwrite it.
    for (int entry : hidden)
        layout->entries[entry] = ExportOptionsControlStates::kHidden;
    layout->entries[ExportOptionsControlStates::kPresentationEntry] = mode;
    return layout;
}

} // namespace

void BehaviorShowMeshOptionsImpl::SetOwner(IBehaviorShowMesh* owner)
{
    // The parts need operations that the interface lacks, so any other implementation leaves
    // m_owner null and the button then does nothing.
    m_owner = dynamic_cast<BehaviorShowMeshImpl*>(owner);
}

void BehaviorShowMeshOptionsImpl::ShowOptions()
{
    if (!m_owner)
        return;
    // UniqueConnection keeps repeated clicks from stacking up: two clicks before an answer still
    // leave one connection, hence one dialog.
    connect(m_owner, &BehaviorShowMeshImpl::OptionsAreReadySignal, this, &BehaviorShowMeshOptionsImpl::OptionsAreReadySlot,
            Qt::UniqueConnection);
    m_owner->RequestOptions();
}

// Hook for a kind to wire the dialog before its layout is made and it is shown; the base needs
// nothing.
void BehaviorShowMeshOptionsImpl::ConfigureDialog(VexaExportOptionsDialog*) {}

void BehaviorShowMeshOptionsImpl::OptionsAreReadySlot(std::shared_ptr<ExportOptions> options)
{
    // Disconnecting comes first because the dialog runs its own event loop, in which another
    // answer would otherwise open a second dialog.
    disconnect(m_owner, &BehaviorShowMeshImpl::OptionsAreReadySignal, this,
               &BehaviorShowMeshOptionsImpl::OptionsAreReadySlot);
    VexaExportOptionsDialog dialog(m_owner->GetParentWidget(), options);
    ConfigureDialog(&dialog);
    const std::unique_ptr<ExportOptionsControlStates> layout = CreateDialogLayout();
    if (dialog.ExecForRebuild(*layout))
        m_owner->ApplyOptions(options);
}

std::unique_ptr<ExportOptionsControlStates> BehaviorScanOptions::CreateDialogLayout()
{
    return MakeLayout({3, 18, 19, 21, 23}, ExportOptionsControlStates::kPlainPresentation);
}

std::unique_ptr<ExportOptionsControlStates> BehaviorTurntableScanOptions::CreateDialogLayout()
{
    // Same list as the plain scan except for 23, which stays at its default here.
    return MakeLayout({3, 18, 19, 21}, ExportOptionsControlStates::kPlainPresentation);
}

void BehaviorTurntableScanOptions::ConfigureDialog(VexaExportOptionsDialog* dialog)
{
    m_owner->ConnectTurntableCut(this, dialog);
}

std::unique_ptr<ExportOptionsControlStates> BehaviorImportOptions::CreateDialogLayout()
{
    return MakeLayout({15, 16, 17, 18, 19, 20, 21, 23}, ExportOptionsControlStates::kRemeshingPresentation);
}

void BehaviorShowMeshExportImpl::SetOwner(IBehaviorShowMesh* owner)
{
    m_owner = dynamic_cast<BehaviorShowMeshImpl*>(owner);
}

void BehaviorShowMeshExportImpl::ExportModel()
{
    if (!m_owner)
        return;
    connect(m_owner, &BehaviorShowMeshImpl::OptionsAreReadySignal, this, &BehaviorShowMeshExportImpl::OptionsAreReadySlot,
            Qt::UniqueConnection);
    m_owner->RequestOptions();
}

std::unique_ptr<ExportOptionsControlStates> BehaviorShowMeshExportImpl::CreateDialogLayout(bool hasTexture)
{
    auto layout = MakeLayout({3, 15, 16, 17, 18, 20, 22, 23}, ExportOptionsControlStates::kPlainPresentation);
    // 19 is missing from the hidden list on purpose: it stays in the dialog and is only disabled
    // without a texture.
    if (!hasTexture)
        layout->entries[19] = ExportOptionsControlStates::kDisabled;
    return layout;
}

void BehaviorShowMeshExportImpl::OptionsAreReadySlot(std::shared_ptr<ExportOptions> options)
{
    disconnect(m_owner, &BehaviorShowMeshImpl::OptionsAreReadySignal, this,
               &BehaviorShowMeshExportImpl::OptionsAreReadySlot);
    VexaExportOptionsDialog dialog(m_owner->GetParentWidget(), options);
    const std::unique_ptr<ExportOptionsControlStates> layout = CreateDialogLayout(m_owner->HasTexture());
    if (!dialog.ExecForExport(*layout))
        return;
    // Stored only after acceptance, so a cancelled dialog leaves the earlier format in place.
    m_format = options->GetFormat();
    m_owner->ExportWithOptions(options);
}
