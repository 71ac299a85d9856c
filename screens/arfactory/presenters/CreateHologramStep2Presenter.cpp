#include "screens/arfactory/presenters/CreateHologramStep2Presenter.h"

#include "screens/arfactory/presenters/HologramAttributesRules.h"
#include "screens/batch/filessort/FilesSortView.h"
#include "Sources/Utils/DataPaths/Fixed/FileInfo.h"
#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/FileDialogs/WinFilter.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

namespace {

QString Tr(const char* key)
{
    return TranslatorMessage::Tr(QLatin1String(key));
}

} // namespace

CreateHologramStep2Presenter::CreateHologramStep2Presenter(QWidget* parent, const ViewFactory& makeView)
    : m_view(makeView ? makeView(parent) : CreateHologramStep2View(parent))
    , m_plate(MakeProgressPlateScope())
{
    connect(this, &CreateHologramStep2Presenter::SignalImportProgress, this,
            [](int percent) { SetProgressPlateValue(percent); }, Qt::QueuedConnection);
    connect(this, &CreateHologramStep2Presenter::SignalFinishImport, this, &CreateHologramStep2Presenter::OnImportDone,
            Qt::QueuedConnection);
    connect(this, &CreateHologramStep2Presenter::SignalFinishCheckInputFiles, this,
            &CreateHologramStep2Presenter::OnInputFilesCheckDone, Qt::QueuedConnection);
}

CreateHologramStep2Presenter::~CreateHologramStep2Presenter() = default;

std::shared_ptr<CreateHologramStep2Presenter>
CreateHologramStep2Presenter::Create(std::shared_ptr<orbsession::Photo3DSessionHandler> session,
                                     std::shared_ptr<ARSessionData> sessionData, QWidget* parent,
                                     const ViewFactory& makeView)
{
    auto presenter = std::make_shared<CreateHologramStep2Presenter>(parent, makeView);
    presenter->Init(std::move(session), std::move(sessionData));
    presenter->GetInteractor()->SetDelegate(presenter);
    presenter->m_view->SetDelegate(presenter);
    presenter->FillView();
    return presenter;
}

void CreateHologramStep2Presenter::FillView()
{
    HologramInteractor& interactor = *GetInteractor();
    m_view->SetUnits(Unit());
    const bool stillObject = interactor.IsVideoFlagClear();
    m_view->SetFloorPlacement(stillObject);
    m_view->SetAutoRotation(stillObject);
    m_view->SetAutoRotationTime(interactor.GetAutoRotationTime());
    if (interactor.UsesSourceMasks()) {
        interactor.SetUseMasks(true);
        ShowFilesState(true);
    } else {
        ShowFilesState(false);
    }
}

void CreateHologramStep2Presenter::ShowFilesState(bool uploaded)
{
    m_view->SetFilesUploaded(uploaded, Tr(uploaded ? "#FilesUploaded" : "#NoFilesUploaded"));
}

void CreateHologramStep2Presenter::Show()
{
    if (GetInteractor()->HasMasks()) {
        ShowFilesState(true);
        UpdateWidthFromHeight();
    }
    ShowView();
}

void CreateHologramStep2Presenter::Hide()
{
    HideView();
}

bool CreateHologramStep2Presenter::AskUseSessionMasks()
{
    HologramInteractor& interactor = *GetInteractor();
    if (!interactor.HasUserMasks())
        return false;
    VexaMessageBoxYesNo box(QStringLiteral("#UseSessionMasksInAR"));
    if (!ExecMessageBoxAccepted(&box))
        return false;
    interactor.SetUseMasks(true);
    ShowFilesState(true);
    return true;
}

void CreateHologramStep2Presenter::ImportZip()
{
    if (AskUseSessionMasks())
        return;
    std::unique_ptr<IFileFilter> filter = WinFilter::Create();
    filter->AddFilter(QStringLiteral("Zip Files"), {QStringLiteral("zip")});
    const QString path
        = FileDialogs::GetOpenFileName(m_view->Widget(), Tr("#ChooseZIP"), filter->ToFilterString(), ImportFolder());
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

QStringList CreateHologramStep2Presenter::ChoosePngFiles()
{
    const FileDialogs::FileTypeList types{{QStringLiteral("Images (*.png)"), QStringLiteral("*.png;")}};
    for (;;) {
        const QStringList files
            = FileDialogs::GetOpenFileNames(m_view->Widget(), Tr("#ChoosePhotos"), types, QString());
        if (files.size() != 1)
            return files;
        VexaMessageBox hint(QStringLiteral("#ImportPhotosHint"));
        ExecMessageBox(&hint);
    }
}

void CreateHologramStep2Presenter::ImportPngFiles()
{
    if (AskUseSessionMasks())
        return;
    const QStringList chosen = ChoosePngFiles();
    if (chosen.isEmpty())
        return;
    FilesSortView sorter(m_view->Widget());
    emit sorter.SignalSetFiles(FileList(chosen.begin(), chosen.end()));
    FilesSortParams params;
    params.title = Tr("#ChoosePhotos");
    params.filter = QStringLiteral("Images(*.png)");
    sorter.SetParams(params);
    if (sorter.exec() == 0)
        return;
    const FileList sorted = sorter.GetFiles();
    if (!GetInteractor()->CheckInputFiles(QStringList(sorted.begin(), sorted.end()))) {
        OnImportDone(false);
        return;
    }
    m_view->SetViewEnabled(false);
    ShowProgressPlate(VexaPhrases::Importing(), VexaPhrases::Completed().toLower());
}

void CreateHologramStep2Presenter::OnImportDone(bool ok)
{
    HideProgressPlate();
    if (ok)
        UpdateWidthFromHeight();
    ShowMessage(ImportResultText(ok));
    m_view->SetViewEnabled(true);
    ShowFilesState(ok || GetInteractor()->HasMasks());
}

void CreateHologramStep2Presenter::UpdateWidthFromHeight()
{
    hologramattributes::UpdateWidthFromHeight(*GetInteractor(), *m_view);
}

bool CreateHologramStep2Presenter::ValidateDimensions()
{
    return hologramattributes::ValidateDimensions(*m_view);
}

void CreateHologramStep2Presenter::CreateHologram()
{
    HologramInteractor& interactor = *GetInteractor();
    const bool dimensionsValid = ValidateDimensions();
    bool imagesPresent = true;
    if (!interactor.UsesSourceMasks()) {
        imagesPresent = interactor.HasMasks();
        ShowFilesState(imagesPresent);
    }
    if (!dimensionsValid || !imagesPresent) {
        ShowMessage(Tr("#CheckARData"));
        return;
    }
    hologramattributes::StoreAttributes(interactor, *m_view);
    interactor.CommitMasks();
    ShowMessage(Tr("#HologramCreated"));
    m_view->CloseView();
}

void CreateHologramStep2Presenter::OnImportPNGClicked()
{
    ImportZip();
}

void CreateHologramStep2Presenter::OnCreateHologramClicked()
{
    CreateHologram();
}

void CreateHologramStep2Presenter::OnDimensionChanged()
{
    UpdateWidthFromHeight();
    ValidateDimensions();
}

void CreateHologramStep2Presenter::OnUnitChanged()
{
    SetUnit(m_view->HeightUnit());
}

void CreateHologramStep2Presenter::OnWindowClosed()
{
    NotifyClosed();
}

void CreateHologramStep2Presenter::OnBackClicked()
{
    InvokeBack();
}
