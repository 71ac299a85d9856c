#include "screens/arfactory/presenters/CreateHologramStep1Presenters.h"

#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

CreateHologramStep1MainPresenter::CreateHologramStep1MainPresenter(QWidget* parent, const ViewFactory& makeView)
    : m_view(makeView ? makeView(parent) : CreateHologramStep1MainView(parent))
{
}

CreateHologramStep1MainPresenter::~CreateHologramStep1MainPresenter() = default;

std::shared_ptr<CreateHologramStep1MainPresenter>
CreateHologramStep1MainPresenter::Create(std::shared_ptr<orbsession::Photo3DSessionHandler> session,
                                         std::shared_ptr<ARSessionData> sessionData, QWidget* parent,
                                         const ViewFactory& makeView)
{
    auto presenter = std::make_shared<CreateHologramStep1MainPresenter>(parent, makeView);
    presenter->Init(std::move(session), std::move(sessionData));
    presenter->m_view->SetDelegate(presenter);
    return presenter;
}

void CreateHologramStep1MainPresenter::Show()
{
    ShowView();
}

void CreateHologramStep1MainPresenter::Hide()
{
    HideView();
}

void CreateHologramStep1MainPresenter::OnExportPNGClicked()
{
    if (m_export)
        m_export();
}

void CreateHologramStep1MainPresenter::OnUseRemoveBGClicked()
{
    if (m_removeBG)
        m_removeBG();
}

void CreateHologramStep1MainPresenter::OnCreateHologramClicked()
{
    InvokeNext();
}

void CreateHologramStep1MainPresenter::OnHowToEditPNGClicked()
{
    OpenHowToEditPngLink();
}

void CreateHologramStep1MainPresenter::OnWindowClosed()
{
    NotifyClosed();
}

CreateHologramStep1ExportPresenter::CreateHologramStep1ExportPresenter(QWidget* parent, const ViewFactory& makeView)
    : m_view(makeView ? makeView(parent) : CreateHologramStep1ExportView(parent))
    , m_plate(MakeProgressPlateScope())
{
    connect(this, &CreateHologramStep1ExportPresenter::SignalExportProgress, this,
            [](int percent) { SetProgressPlateValue(percent); }, Qt::QueuedConnection);
    connect(this, &CreateHologramStep1ExportPresenter::SignalFinishExport, this,
            &CreateHologramStep1ExportPresenter::OnExportDone, Qt::QueuedConnection);
}

CreateHologramStep1ExportPresenter::~CreateHologramStep1ExportPresenter() = default;

std::shared_ptr<CreateHologramStep1ExportPresenter>
CreateHologramStep1ExportPresenter::Create(std::shared_ptr<orbsession::Photo3DSessionHandler> session,
                                           std::shared_ptr<ARSessionData> sessionData, QWidget* parent,
                                           const ViewFactory& makeView)
{
    auto presenter = std::make_shared<CreateHologramStep1ExportPresenter>(parent, makeView);
    presenter->Init(std::move(session), std::move(sessionData));
    presenter->GetInteractor()->SetDelegate(presenter);
    presenter->m_view->SetDelegate(presenter);
    return presenter;
}

void CreateHologramStep1ExportPresenter::Show()
{
    ShowView();
}

void CreateHologramStep1ExportPresenter::Hide()
{
    HideView();
}

void CreateHologramStep1ExportPresenter::ExportPngFiles()
{
    const QString folder = FileDialogs::GetExistingDirectory(
        m_view->Widget(), TranslatorMessage::Tr(QStringLiteral("#ChooseImagesPath")), ExportFolder());
    if (folder.isEmpty())
        return;
    if (!GetInteractor()->ExportFramesToFolder(folder)) {
        OnExportDone(false);
        return;
    }
    m_view->SetViewEnabled(false);
    ShowProgressPlate(VexaPhrases::Exporting(), VexaPhrases::Completed().toLower());
    SetExportFolder(folder);
}

void CreateHologramStep1ExportPresenter::OnExportClicked()
{
    ExportZip();
}

void CreateHologramStep1ExportPresenter::OnCreateHologramClicked()
{
    InvokeNext();
}

void CreateHologramStep1ExportPresenter::OnBackClicked()
{
    InvokeBack();
}

void CreateHologramStep1ExportPresenter::OnWindowClosed()
{
    NotifyClosed();
}
