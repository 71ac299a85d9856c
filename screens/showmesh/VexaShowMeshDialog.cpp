#include "screens/showmesh/VexaShowMeshDialog.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Tasks/TaskRunner/TaskRunner.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "formats/session/handlers/SessionHandlerImpl.h"
#include "screens/account/SignInGate.h"
#include "screens/showmesh/behavior/BehaviorShowMeshImpl.h"
#include "screens/showmesh/factory/CreateBehaviorShowMesh.h"
#include "viewmodes/dialogs/QuestionAnswer.h"
#include "viewmodes/dialogs/ShowLogoInLabel.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/messagebox/VexaMessageBoxYesNoCancel.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

namespace {

constexpr int kOrderPrintingView = 7;

bool IsImportedModelView(int viewId)
{
    return viewId == 18 || viewId == 32;
}

} // namespace

VexaShowMeshDialog::VexaShowMeshDialog(ModeDialogInfo listeners)
    : IModeSession(std::move(listeners))
    , m_ui(std::make_shared<VexaShowMeshForm>())
    , m_printRunner(vexathread::TaskRunner::Create())
{
    m_ui->setupUi(this);
    ConnectMainWindowButtons();
    connect(m_ui->btn3DPrint, &QToolButton::clicked, this, &VexaShowMeshDialog::OnClick3DPrint);
}

VexaShowMeshDialog::~VexaShowMeshDialog()
{
    // The preparation calls into the behaviour: it ends before either goes.
    vexathread::DestroyTask(m_printRunner);
    m_behaviour.reset();
}

void VexaShowMeshDialog::ConnectMainWindowButtons()
{
    RevidovuzClass* form = GetUi() ? GetUi()->Form() : nullptr;
    if (!form)
        return;
    const struct
    {
        QToolButton* button;
        void (VexaShowMeshDialog::*handler)();
    } clicked[] = {
        {form->btnWireframeSM, &VexaShowMeshDialog::OnCheckShowWireframe},
        {form->btnLightSM, &VexaShowMeshDialog::OnCheckEnableLightBtn},
        {form->btnResetViewSM, &VexaShowMeshDialog::OnClickResetView},
        {form->btnRestoreSM, &VexaShowMeshDialog::OnClickRestore},
        {form->btnExport, &VexaShowMeshDialog::OnClickExportModel},
        {form->btnOptions, &VexaShowMeshDialog::OnClickOptions},
        {form->btnStopSM, &VexaShowMeshDialog::OnClickStopProcessing},
        {form->btnBackSM, &VexaShowMeshDialog::OnClickBack},
        {form->btnTextureSM, &VexaShowMeshDialog::OnClickTexture},
        {form->btnSurfaceSM, &VexaShowMeshDialog::OnClickSurface},
        {form->btnExportToVive, &VexaShowMeshDialog::OnClickExportToVive},
    };
    for (const auto& entry : clicked)
        if (entry.button)
            connect(entry.button, &QToolButton::clicked, this, entry.handler);
    // Measurements follow the button's state, also when code sets it.
    if (form->btnMeasurementsSM)
        connect(form->btnMeasurementsSM, &QToolButton::toggled, this, &VexaShowMeshDialog::OnCheckEnableMeasurements);
}

QWidget* VexaShowMeshDialog::ViewWidget()
{
    return m_ui->mainWidget;
}

void VexaShowMeshDialog::Open(SharedTransmittedContainer data)
{
    // Shown without a session: nothing to act on.
    data.reset();
    if (!m_behaviour)
        SetToolBarEnabled(false);
}

void VexaShowMeshDialog::Close() {}

void VexaShowMeshDialog::Reshow()
{
    if (m_behaviour)
        m_behaviour->Reshow();
}

void VexaShowMeshDialog::Hide()
{
    if (m_behaviour)
        m_behaviour->Hide();
}

void VexaShowMeshDialog::OnResize()
{
    if (m_behaviour)
        m_behaviour->Resize();
}

void VexaShowMeshDialog::SetEnabledButtons(bool enabled)
{
    m_ui->outputFrame->setEnabled(enabled);
    if (m_behaviour)
        m_behaviour->EnableButtons(enabled && !m_preparingPrint);
}

void VexaShowMeshDialog::OnOpen()
{
    m_ui->btn3DPrint->setIconSize(QSize(101, 234));
}

void VexaShowMeshDialog::OnAfterOpen()
{
    LogHub::LogCString("VexaShowMeshDialog is shown", false);
    if (m_behaviour)
        m_behaviour->AfterOpen();
    QObject* window = GetMainWindow();
    if (window && window->metaObject()->indexOfSignal("AboutToCloseSignal()") >= 0) {
        if (window->metaObject()->indexOfSlot("SuspendClosing()") >= 0)
            m_openConnections.push_back(connect(window, SIGNAL(AboutToCloseSignal()), window, SLOT(SuspendClosing())));
        m_openConnections.push_back(
            connect(window, SIGNAL(AboutToCloseSignal()), this, SLOT(OnClickStopProcessing())));
        m_openConnections.push_back(
            connect(window, SIGNAL(AboutToCloseSignal()), this, SLOT(CheckForSavedModelWhenExit())));
    }
}

void VexaShowMeshDialog::OnBeforeClose()
{
    LogHub::LogCString("VexaShowMeshDialog is closed or hidden", false);
    for (const QMetaObject::Connection& connection : m_openConnections)
        disconnect(connection);
    m_openConnections.clear();
}

void VexaShowMeshDialog::OpenSession(int viewId, SharedTransmittedContainer data)
{
    if (RevidovuzClass* form = GetUi() ? GetUi()->Form() : nullptr)
        if (form->btnOptions)
            form->btnOptions->setText(
                TranslatorButton::Tr(IsImportedModelView(viewId) ? QStringLiteral("Remeshing") : QStringLiteral("Options")));
    SetSession(std::move(data));

    // A preparation still running works on the behaviour about to go.
    WaitForPrintPreparation();
    DropBehaviour();
    m_behaviour = CreateBehaviorShowMesh(viewId, m_resultKind);
    if (!m_behaviour) {
        LogHub::Log(QStringLiteral("VexaShowMeshDialog | no behaviour for view mode %1, result kind %2")
                        .arg(viewId)
                        .arg(m_resultKind),
                    false);
        SetToolBarEnabled(false);
        return;
    }
    if (auto* composed = qobject_cast<BehaviorShowMeshImpl*>(m_behaviour.get()))
        connect(composed, &BehaviorShowMeshImpl::SignalSwitchMode, this, &IModeDialog::SignalSwitchMode,
                Qt::UniqueConnection);
    SetToolBarEnabled(true);

    auto handler = std::dynamic_pointer_cast<orbsession::SessionHandlerImpl>(m_session);
    std::shared_ptr<ICurrentSession> session = handler ? handler->GetCurrentSession() : nullptr;
    auto* mainForm = qobject_cast<QWidget*>(GetMainWindow());
    if (handler && handler->IsOpenedFromFile())
        m_behaviour->OpenSavedResult(session, this, m_ui->mainWidget, mainForm);
    else
        m_behaviour->OpenResult(session, this, m_ui->mainWidget, mainForm);
    m_sessionOpen = true;
}

void VexaShowMeshDialog::CloseSession()
{
    if (m_behaviour && m_sessionOpen)
        m_behaviour->CloseSession();
    m_sessionOpen = false;
    m_session.reset();
}

void VexaShowMeshDialog::DropBehaviour()
{
    if (m_behaviour && m_sessionOpen)
        m_behaviour->CloseSession();
    m_sessionOpen = false;
    m_behaviour.reset();
}

std::shared_ptr<ISessionHandler> VexaShowMeshDialog::Session() const
{
    return m_session;
}

void VexaShowMeshDialog::SetSession(SharedTransmittedContainer data)
{
    std::shared_ptr<ISessionHandler> handler = m_session;
    if (TakeSessionHandler(data, handler))
        m_session = std::move(handler);
}

int VexaShowMeshDialog::AskSave()
{
    VexaMessageBoxYesNoCancel box(QStringLiteral("#OrbSaveQuestion"));
    return MapQuestionAnswer(ExecMessageBoxButton(&box));
}

void VexaShowMeshDialog::CheckForSavedModelWhenExit()
{
    if (!m_session || !m_session->IsSessionSaved()) {
        VexaMessageBoxYesNo box(QStringLiteral("#OrbSaveBeforeExitQuestion"));
        if (ExecMessageBoxAccepted(&box)) {
            emit SignalSaveBeforeExit();
            return;
        }
    }
    emit SignalAcceptClosing();
}

void VexaShowMeshDialog::UploadModel(const QString& name)
{
    LogHub::Log(QStringLiteral("VexaShowMeshDialog | UploadModel ") + name, false);
    if (m_behaviour)
        m_behaviour->UploadModel(name);
}

IBehaviorShowMeshDataProcessing* VexaShowMeshDialog::GetDataProcessing() const
{
    return m_behaviour ? m_behaviour->GetDataProcessing() : nullptr;
}

void VexaShowMeshDialog::OnCheckEnableLightBtn()
{
    if (m_behaviour)
        m_behaviour->OnCheckEnableLightBtn();
}

void VexaShowMeshDialog::OnCheckShowWireframe()
{
    if (m_behaviour)
        m_behaviour->OnCheckShowWireframe();
}

void VexaShowMeshDialog::OnCheckEnableMeasurements()
{
    if (m_behaviour)
        m_behaviour->OnCheckEnableMeasurements();
}

void VexaShowMeshDialog::OnClickTexture()
{
    if (m_behaviour)
        m_behaviour->OnClickTexture();
}

void VexaShowMeshDialog::OnClickSurface()
{
    if (m_behaviour)
        m_behaviour->OnClickSurface();
}

void VexaShowMeshDialog::OnClickResetView()
{
    if (m_behaviour)
        m_behaviour->OnClickResetView();
}

void VexaShowMeshDialog::OnClickRestore()
{
    if (m_behaviour)
        m_behaviour->OnClickRestore();
}

void VexaShowMeshDialog::OnClickExportModel()
{
    if (!m_behaviour || !SignInGate::Instance().EnsureSignedIn(this, true, true))
        return;
    if (m_behaviour)
        m_behaviour->OnClickExportModel();
}

void VexaShowMeshDialog::OnClickOptions()
{
    if (m_behaviour)
        m_behaviour->OnClickOptions();
}

void VexaShowMeshDialog::OnClickExportToVive()
{
    if (m_behaviour)
        m_behaviour->OnClickExportToVive();
}

void VexaShowMeshDialog::OnClickBack()
{
    if (m_behaviour)
        m_behaviour->OnClickBack();
    emit SignalOpenMainWindow();
}

void VexaShowMeshDialog::OnClickStopProcessing()
{
    if (m_behaviour)
        m_behaviour->OnClickStopProcessing();
}

void VexaShowMeshDialog::OnClick3DPrint()
{
    if (!m_behaviour || m_preparingPrint || !SignInGate::Instance().EnsureSignedIn(this, true, true))
        return;
    if (!m_behaviour)
        return;
    // The preparation must not meet another command on the same result.
    m_preparingPrint = true;
    m_behaviour->EnableButtons(false);
    m_ui->btn3DPrint->setEnabled(false);
    m_printRunner->SetTask(&VexaShowMeshDialog::PrepareFor3DPrint, this, m_behaviour.get())
        ->Run(&VexaShowMeshDialog::On3DPrintPrepared, this, m_printGeneration);
}

bool VexaShowMeshDialog::PrepareFor3DPrint(IBehaviorShowMesh* behaviour)
{
    return behaviour->PrepareFor3DPrint();
}

void VexaShowMeshDialog::On3DPrintPrepared(bool prepared, int generation)
{
    // The report of a preparation that an open waited for comes after it:
    // its result belongs to a result no longer shown.
    if (generation != m_printGeneration)
        return;
    EndPrintPreparation();
    if (prepared)
        emit SignalSwitchMode(kOrderPrintingView);
}

void VexaShowMeshDialog::EndPrintPreparation()
{
    m_preparingPrint = false;
    m_ui->btn3DPrint->setEnabled(true);
    if (m_behaviour)
        m_behaviour->EnableButtons(true);
}

void VexaShowMeshDialog::WaitForPrintPreparation()
{
    if (!m_preparingPrint)
        return;
    vexathread::WaitTask(m_printRunner.get());
    ++m_printGeneration;
    EndPrintPreparation();
}

void VexaShowMeshDialog::SetToolBarEnabled(bool enabled)
{
    RevidovuzClass* form = GetUi() ? GetUi()->Form() : nullptr;
    if (!form)
        return;
    for (QWidget* bar : {form->barShowMesh, form->barFiles, form->barMeshProcessing})
        if (bar)
            bar->setEnabled(enabled);
}

void VexaShowMeshDialog::UpdateLogo()
{
    ShowLogoInLabel(m_ui->labelIcon, m_ui->frameShare, Settings::Sizes().LogoSize);
}

void VexaShowMeshDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        UpdateLogo();
        if (m_behaviour)
            m_behaviour->Retranslate();
    }
    IModeSession::changeEvent(event);
}
