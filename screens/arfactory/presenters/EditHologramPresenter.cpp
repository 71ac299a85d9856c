#include "screens/arfactory/presenters/EditHologramPresenter.h"

#include "screens/arfactory/presenters/HologramAttributesRules.h"
#include "Sources/Utils/DataPaths/Fixed/FileInfo.h"
#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/FileDialogs/WinFilter.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

EditHologramPresenter::EditHologramPresenter(QWidget* parent, const ViewFactory& makeView)
    : m_view(makeView ? makeView(parent) : EditHologramView(parent))
    , m_plate(MakeProgressPlateScope())
{
    const auto toPlate = [](int percent) { SetProgressPlateValue(percent); };
    connect(this, &EditHologramPresenter::SignalImportProgress, this, toPlate, Qt::QueuedConnection);
    connect(this, &EditHologramPresenter::SignalExportProgress, this, toPlate, Qt::QueuedConnection);
    connect(this, &EditHologramPresenter::SignalFinishImport, this, &EditHologramPresenter::OnImportDone,
            Qt::QueuedConnection);
    connect(this, &EditHologramPresenter::SignalFinishCheckInputFiles, this,
            &EditHologramPresenter::OnInputFilesCheckDone, Qt::QueuedConnection);
    connect(this, &EditHologramPresenter::SignalFinishExport, this, &EditHologramPresenter::OnExportDone,
            Qt::QueuedConnection);
}

EditHologramPresenter::~EditHologramPresenter() = default;

std::shared_ptr<EditHologramPresenter>
EditHologramPresenter::Create(std::shared_ptr<orbsession::Photo3DSessionHandler> session,
                              std::shared_ptr<ARSessionData> sessionData, QWidget* parent, const ViewFactory& makeView)
{
    auto presenter = std::make_shared<EditHologramPresenter>(parent, makeView);
    presenter->Init(std::move(session), std::move(sessionData));
    presenter->GetInteractor()->SetDelegate(presenter);
    presenter->m_view->SetDelegate(presenter);
    return presenter;
}

void EditHologramPresenter::FillView()
{
    const HologramInteractor& interactor = *GetInteractor();
    m_view->SetUnits(Unit());
    m_view->SetWidthInMeters(interactor.GetWidth());
    m_view->SetHeightInMeters(interactor.GetHeight());
    m_view->SetScalingPercent(static_cast<int>(interactor.GetScaling() * 100.0));
    // The slider moves in steps: what it shows now stands for the stored
    // value until the operator moves it.
    m_shownScaling = interactor.GetScaling();
    m_shownScalingPercent = m_view->ScalingPercent();
    m_view->SetFloorPlacement(interactor.IsPlaceable());
    m_view->SetAutoRotation(interactor.IsAutoRotation());
    m_view->SetAutoRotationTime(interactor.GetAutoRotationTime());
}

void EditHologramPresenter::Show()
{
    FillView();
    ShowView();
}

void EditHologramPresenter::Hide()
{
    HideView();
}

void EditHologramPresenter::ImportZip()
{
    std::unique_ptr<IFileFilter> filter = WinFilter::Create();
    filter->AddFilter(QStringLiteral("Zip Files"), {QStringLiteral("zip")});
    const QString path = FileDialogs::GetOpenFileName(m_view->Widget(), TranslatorMessage::Tr(QStringLiteral("#ChooseZIP")),
                                                      filter->ToFilterString(), ImportFolder());
    if (path.isEmpty())
        return;
    if (!GetInteractor()->CheckInputZip(path)) {
        OnImportDone(false);
        return;
    }
    m_view->SetViewEnabled(false);
    ShowProgressPlate(VexaPhrases::Importing(), VexaPhrases::Completed().toLower());
    SetImportFolder(FileInfo::DirPath(path));
}

void EditHologramPresenter::OnImportDone(bool ok)
{
    HideProgressPlate();
    if (ok)
        hologramattributes::UpdateWidthFromHeight(*GetInteractor(), *m_view);
    ShowMessage(ImportResultText(ok));
    m_view->SetViewEnabled(true);
}

void EditHologramPresenter::ApplyChanges()
{
    if (!hologramattributes::ValidateDimensions(*m_view)) {
        ShowMessage(TranslatorMessage::Tr(QStringLiteral("#CheckARData")));
        return;
    }
    HologramInteractor& interactor = *GetInteractor();
    if (m_view->ScalingPercent() == m_shownScalingPercent)
        hologramattributes::StoreAttributes(interactor, *m_view, m_shownScaling);
    else
        hologramattributes::StoreAttributes(interactor, *m_view);
    interactor.CommitMasks();
    m_view->CloseView();
}

void EditHologramPresenter::Reset()
{
    FillView();
    GetInteractor()->ClearMasks();
}

void EditHologramPresenter::OnImportPNGClicked()
{
    ImportZip();
}

void EditHologramPresenter::OnExportPNGClicked()
{
    ExportZip();
}

void EditHologramPresenter::OnUseRemoveBGClicked()
{
    if (m_useRemoveBG)
        m_useRemoveBG();
}

void EditHologramPresenter::OnApplyChangesClicked()
{
    ApplyChanges();
}

void EditHologramPresenter::OnResetClicked()
{
    Reset();
}

void EditHologramPresenter::OnDimensionChanged()
{
    hologramattributes::UpdateWidthFromHeight(*GetInteractor(), *m_view);
    hologramattributes::ValidateDimensions(*m_view);
}

void EditHologramPresenter::OnUnitChanged()
{
    SetUnit(m_view->HeightUnit());
}

void EditHologramPresenter::OnWindowClosed()
{
    NotifyClosed();
}

void EditHologramPresenter::OnHowToEditPNGClicked()
{
    OpenHowToEditPngLink();
}
