#include "screens/showmesh/behavior/BehaviorShowMeshOptions.h"

#include "screens/exportdialog/optionsdialog/VexaExportOptionsDialog.h"
#include "screens/showmesh/behavior/BehaviorShowMeshImpl.h"

#include <initializer_list>

namespace {

std::unique_ptr<ExportDialogLayout> MakeLayout(std::initializer_list<int> hidden, int mode)
{
    auto layout = std::make_unique<ExportDialogLayout>();
    for (int entry : hidden)
        layout->entries[entry] = ExportDialogLayout::kHidden;
    layout->entries[ExportDialogLayout::kModeEntry] = mode;
    return layout;
}

} // namespace

void BehaviorShowMeshOptionsImpl::SetOwner(IBehaviorShowMesh* owner)
{
    m_owner = dynamic_cast<BehaviorShowMeshImpl*>(owner);
}

void BehaviorShowMeshOptionsImpl::ShowOptions()
{
    if (!m_owner)
        return;
    connect(m_owner, &BehaviorShowMeshImpl::OptionsAreReadySignal, this, &BehaviorShowMeshOptionsImpl::OptionsAreReadySlot,
            Qt::UniqueConnection);
    m_owner->RequestOptions();
}

void BehaviorShowMeshOptionsImpl::ConfigureDialog(VexaExportOptionsDialog*) {}

void BehaviorShowMeshOptionsImpl::OptionsAreReadySlot(std::shared_ptr<ExportOptions> options)
{
    disconnect(m_owner, &BehaviorShowMeshImpl::OptionsAreReadySignal, this,
               &BehaviorShowMeshOptionsImpl::OptionsAreReadySlot);
    VexaExportOptionsDialog dialog(m_owner->GetParentWidget(), options);
    ConfigureDialog(&dialog);
    const std::unique_ptr<ExportDialogLayout> layout = CreateDialogLayout();
    if (dialog.ExecOptions(*layout))
        m_owner->ApplyOptions(options);
}

std::unique_ptr<ExportDialogLayout> BehaviorScanOptions::CreateDialogLayout()
{
    return MakeLayout({3, 18, 19, 21, 23}, ExportDialogLayout::kNormalMode);
}

std::unique_ptr<ExportDialogLayout> BehaviorTurntableScanOptions::CreateDialogLayout()
{
    return MakeLayout({3, 18, 19, 21}, ExportDialogLayout::kNormalMode);
}

void BehaviorTurntableScanOptions::ConfigureDialog(VexaExportOptionsDialog* dialog)
{
    m_owner->ConnectTurntableCut(this, dialog);
}

std::unique_ptr<ExportDialogLayout> BehaviorImportOptions::CreateDialogLayout()
{
    return MakeLayout({15, 16, 17, 18, 19, 20, 21, 23}, ExportDialogLayout::kRemeshingMode);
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

std::unique_ptr<ExportDialogLayout> BehaviorShowMeshExportImpl::CreateDialogLayout(bool hasTexture)
{
    auto layout = MakeLayout({3, 15, 16, 17, 18, 20, 22, 23}, ExportDialogLayout::kNormalMode);
    if (!hasTexture)
        layout->entries[19] = ExportDialogLayout::kDisabled;
    return layout;
}

void BehaviorShowMeshExportImpl::OptionsAreReadySlot(std::shared_ptr<ExportOptions> options)
{
    disconnect(m_owner, &BehaviorShowMeshImpl::OptionsAreReadySignal, this,
               &BehaviorShowMeshExportImpl::OptionsAreReadySlot);
    VexaExportOptionsDialog dialog(m_owner->GetParentWidget(), options);
    const std::unique_ptr<ExportDialogLayout> layout = CreateDialogLayout(m_owner->HasTexture());
    if (!dialog.ExecExport(*layout))
        return;
    m_format = options->format;
    m_owner->ExportWithOptions(options);
}
