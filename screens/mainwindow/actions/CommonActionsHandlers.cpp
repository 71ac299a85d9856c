/*
 * Turns clicks on the main window's buttons into a switch of view mode, a dialog run on the spot,
 * or a signal that another screen answers. Handlers that need an account call EnsureSignedIn first
 * and go no further when it returns 0. The choosers only pick a route: the work itself starts from
 * a second handler or an emitted signal. The account handlers disable the left tool bar around
 * their dialogs and restore it through ReleaseAccountButton on each way out.
 */
#include "screens/mainwindow/actions/CommonActions.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Mesh/Import/Service/ImportService.h"
#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/WebLinks/LinkMarkup.h"
#include "screens/account/RefusedSignIn.h"
#include "screens/account/SignInGate.h"
#include "screens/account/accountscreen/VexaAccount.h"
#include "screens/account/logout/VexaLogout.h"
#include "screens/account/payment/PaymentService.h"
#include "screens/batch/importphotos/ImportPhotosPresenter.h"
#include "screens/exportdialog/chooseexport/ChooseExportView.h"
#include "screens/settings/help/ShowAndExec.h"
#include "screens/share/video/ChooseSocialNetwork.h"
#include "screens/settings/help/VexaHelp.h"
#include "screens/settings/settingsscreen/VexaSettings.h"
#include "screens/showmesh/importway/ChooseImportWay.h"
#include "screens/videosloader/VideosLoaderPresenter.h"
#include "screens/view3d/Vexa3DViewDialog.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModePrototype.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/LinkMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

#include <QToolButton>

namespace {

// The first four are ids for SwitchViewMode. kView3DComponent is a different kind of number, the
// key under which GetModeScreen finds the 3D view screen, so the two kinds must not be mixed.
constexpr int kStartMode = 0;
constexpr int kLocalBrowserMode = 35;
constexpr int kCloudBrowserMode = 36;
constexpr int kBatchMode = 37;
constexpr int kView3DComponent = 20;

void Trace(const QString& text)
{
    LogHub::Log(text, false);
}

// "->> name" on entry, "<<- name" on exit.
class HandlerTrace
{
public:
    explicit HandlerTrace(const char* name) : m_name(QLatin1String(name)) { Trace(QStringLiteral("->> ") + m_name); }
    ~HandlerTrace()
    {
        if (m_exitLine)
            Trace(QStringLiteral("<<- ") + m_name);
    }
    // For paths that end early, such as a declined cloud sign-in: the log then shows the entry
    // line with no exit line after it.
    void SkipExitLine() { m_exitLine = false; }

private:
    QString m_name;
    bool m_exitLine = true;
};

// Accepts null, so callers need to check only the form. setChecked() emits toggled() but not
// clicked(), so resetting a button here does not count as another click.
void SetChecked(QAbstractButton* button, bool checked)
{
    if (button)
        button->setChecked(checked);
}

void ShowMessage(const QString& text)
{
    VexaMessageBox box(QString(), text, nullptr);
    ExecMessageBox(&box);
}

} // namespace

// A result of 0 means the user is still not signed in, and callers must then drop the action. The
// call may run a dialog, so other events can be handled before it returns.
int CommonActions::EnsureSignedIn(bool secondOption) const
{
    return SignInGate::Instance().EnsureSignedIn(MainWidget(), true, secondOption);
}

void CommonActions::OpenMainWindow()
{
    HandlerTrace trace("OpenMainWindow");
    SwitchViewMode(kStartMode);
}

void CommonActions::OnClickOpenScan()
{
    HandlerTrace trace("OnClickOpenScan");
    SwitchViewMode(kLocalBrowserMode);
}

void CommonActions::OnClickBatch()
{
    HandlerTrace trace("OnClickBatch");
    SwitchViewMode(kBatchMode);
}

void CommonActions::OnClickCloud()
{
    HandlerTrace trace("OnClickCloud");
    if (EnsureSignedIn(true) != 0) {
        SwitchViewMode(kCloudBrowserMode);
        return;
    }
    // No mode switch follows a declined sign-in, so the cloud button has to be unchecked here or
    // it would look as if the cloud browser were open.
    trace.SkipExitLine();
    if (m_form)
        SetChecked(m_form->btnCloud, false);
}

void CommonActions::OnClickUploadScan()
{
    // The upload button stays disabled while the sign-in dialog runs, so a second click can't
    // start another upload from inside the first. The single exit at the end enables it again
    // whether or not the sign-in succeeded.
    HandlerTrace trace("OnClickUploadScan");
    QToolButton* upload = m_form ? m_form->btnUpload : nullptr;
    if (upload)
        upload->setEnabled(false);
    if (EnsureSignedIn(false) != 0) {
        // Measuring is switched off before the upload signal goes out, so directly connected
        // listeners of the button's toggle have finished by then.
        if (m_form && m_form->btnMeasurementsSM && m_form->btnMeasurementsSM->isChecked())
            m_form->btnMeasurementsSM->setChecked(false);
        // The mode on screen decides what is uploaded: a show-view mode sends the 3D view, any
        // other mode sends the model, with an empty name.
        if (IsShowViewModeId(GetCurrentViewModeId()))
            emit Upload3DView();
        else
            emit Upload3DModel(QString());
    }
    if (upload)
        upload->setEnabled(true);
}

void CommonActions::OnClickExport()
{
    // Checked before the trace object exists, so a declined sign-in leaves no lines from this
    // handler in the log.
    if (EnsureSignedIn(false) == 0)
        return;
    HandlerTrace trace("OnClickExport");
    ChooseExportView chooser(MainWidget());
    // The chooser's signal names are crossed: its photo button sends
    // SignalExportVideos. Queued, so the export starts after the chooser
    // has handled its button and closed.
    connect(&chooser, &ChooseExportView::SignalExportVideos, this, &CommonActions::OnClickExportPhoto,
            Qt::QueuedConnection);
    connect(&chooser, &ChooseExportView::SignalExportPhotos, this, &CommonActions::OnClickExportVideo,
            Qt::QueuedConnection);
    // The queued call is posted to this object and not to the chooser, so it still arrives after
    // the chooser on the stack is gone.
    chooser.exec();
}

void CommonActions::OnClickExportPhoto()
{
    // Repeated although OnClickExport has already checked: this is a public slot that can also be
    // called without the chooser.
    if (EnsureSignedIn(false) == 0)
        return;
    HandlerTrace trace("OnClickExportPhoto");
    emit SignalExportPhoto();
}

void CommonActions::OnClickExportVideo()
{
    if (EnsureSignedIn(false) != 0)
        emit SignalExportVideo();
}

void CommonActions::OnClickShareVideo()
{
    if (EnsureSignedIn(false) == 0)
        return;
    HandlerTrace trace("OnClickShareVideo");
    ChooseSocialNetwork chooser(MainWidget());
    if (chooser.exec() != QDialog::Accepted)
        return;
    // The chooser has closed: the post's own dialogs come after it.
    if (chooser.GetChoice() == ChooseSocialNetwork::Facebook)
        emit UploadToFacebook();
    else
        emit UploadToInstagram();
}

void CommonActions::OnClickImportFiles()
{
    HandlerTrace trace("OnClickImportFiles");
    ChooseImportWay chooser(MainWidget());
    // Queued for the same reason as in OnClickExport: the import opens dialogs of its own, which
    // should come after the chooser.
    connect(&chooser, &ChooseImportWay::SignalImportMesh, this, &CommonActions::OnClickImport3DModel,
            Qt::QueuedConnection);
    connect(&chooser, &ChooseImportWay::SignalImportPhotos, this, &CommonActions::OnClickImportPhotos,
            Qt::QueuedConnection);
    chooser.exec();
}

void CommonActions::OnClickImport3DModel()
{
    HandlerTrace trace("OnClickImport3DModel");
    Import3DModel(nullptr);
}

void CommonActions::Import3DModel(QWidget* parent)
{
    Trace(QStringLiteral("->> CommonActions | Import3DModel"));
    // The catalogue's text is the program's own rich text; the address from
    // the links document goes in through the link markup, and the box shows
    // the whole as rich text so that the link reads as a link.
    const QString link = LinkMarkup::MailLink(LinksTable::Instance()->Support());
    LinkMessageBox note(QString(), TranslatorMessage::Tr(QStringLiteral("#ImportMeshWarning")).arg(link), nullptr);
    ExecMessageBox(&note);

    // The filter is a label and its patterns separated by bars, here "Mesh files (*.obj *.stl)"
    // and then "*.obj;*.stl". Only the label's words are translated; the patterns must stay as
    // they are.
    const QString path =
        FileDialogs::GetOpenFileName(parent ? parent : MainWidget(), TranslatorMessage::Tr(QStringLiteral("#ChooseMeshFile")),
                                     TranslatorMessage::Tr(QStringLiteral("Mesh files"))
                                         + QStringLiteral(" (*.obj *.stl)|*.obj;*.stl|"),
                                     QString());
    // An empty path means that no file was chosen, and the import service is then not called.
    if (!path.isEmpty())
        m_importService->Import(path);
    Trace(QStringLiteral("<<- CommonActions | Import3DModel"));
}

void CommonActions::OnClickImportPhotos()
{
    HandlerTrace trace("OnClickImportPhotos");
    ImportPhotos();
}

void CommonActions::ImportPhotos()
{
    Trace(QStringLiteral("->> CommonActions | ImportPhotos"));
    // The presenter keeps the chosen photos between the two calls, so the view has something to
    // show only after ChoosePhotos has returned true.
    if (m_photoImport->ChoosePhotos())
        m_photoImport->ShowView();
    Trace(QStringLiteral("<<- CommonActions | ImportPhotos"));
}

void CommonActions::OnClickLoad3DView()
{
    HandlerTrace trace("OnClickLoad3DView");
    if (m_videoLoader->SelectFiles())
        m_videoLoader->ShowFilesView();
}

void CommonActions::OnLoadOneVideo(const QString& path)
{
    HandlerTrace trace("OnLoadOneVideo");
    // The 3D view screen may not exist, and loading goes on without it. When it does exist, it
    // hears of the file before the loader starts.
    if (auto* recorder = GetModeScreen<mode3dview::Vexa3DViewDialog>(kView3DComponent))
        recorder->HandleFileReceived(path);
    // Replaces the file dialog of OnClickLoad3DView with a list of one path. The files must be set
    // first, because StartLoading takes no arguments.
    m_videoLoader->SetFiles(QStringList(path));
    m_videoLoader->StartLoading();
}

// The common end of the account handlers. Any return added after SetLeftToolBarEnabled(false) must
// pass through here, or the bar stays disabled.
void CommonActions::ReleaseAccountButton() const
{
    SetLeftToolBarEnabled(true);
    if (m_form && m_form->btnAccount) {
        m_form->btnAccount->setEnabled(true);
        m_form->btnAccount->setChecked(false);
    }
}

void CommonActions::OnClickAccountForRu()
{
    HandlerTrace trace("OnClickAccountForRu");
    SetLeftToolBarEnabled(false);
    // A nonzero state means signed in, so the same button offers the sign-out. Answering no leaves
    // the sign-in as it was.
    if (SignInGate::Instance().State() != 0) {
        VexaMessageBoxYesNo question(QStringLiteral("#DoYouWantLogOut"), nullptr);
        if (ExecMessageBoxAccepted(&question))
            DoLogout(false);
    } else {
        EnsureSignedIn(false);
    }
    ReleaseAccountButton();
}

// Reads the current user anew on each call, so a request repeated after a second sign-in goes out
// for the user who has just signed in.
std::vector<SharedPlanData> CommonActions::RequestPlans() const
{
    PaymentService payments;
    payments.SetUserInfo(RegService::Instance().GetCurrentUser());
    return payments.RequestPlans(true);
}

// Makes at most two requests for plans. Example: the first comes back empty and State() has
// dropped to 0, so the user signs in again and the second request runs; if that is empty too, the
// message is shown.
void CommonActions::OnClickAccount()
{
    HandlerTrace trace("OnClickAccount");
    SetLeftToolBarEnabled(false);
    // A refused or cancelled sign-in ends silently.
    if (EnsureSignedIn(false) == 0) {
        ReleaseAccountButton();
        return;
    }
    std::vector<SharedPlanData> plans = RequestPlans();
    // A token the cloud refused has just ended the signed-in state: the
    // account screen needs a sign-in, not a missing-plans message.
    if (plans.empty())
        SettleRefusedSignIn();
    // Both conditions matter: with no plans but a state other than 0, another sign-in would change
    // nothing, and the code goes straight to the message.
    if (plans.empty() && SignInGate::Instance().State() == 0) {
        if (EnsureSignedIn(false) == 0) {
            ReleaseAccountButton();
            return;
        }
        plans = RequestPlans();
    }
    if (plans.empty()) {
        ShowMessage(QStringLiteral("#PlansNotAvailable"));
        ReleaseAccountButton();
        trace.SkipExitLine();
        return;
    }
    // The user is read here and not at the top, because the second sign-in may have changed it.
    VexaAccount account(RegService::Instance().GetCurrentUser(), MainWidget());
    account.Exec();
    ReleaseAccountButton();
}

void CommonActions::OnClickCommonSettings()
{
    HandlerTrace trace("OnClickCommonSettings");
    VexaSettings settings(nullptr, m_startupObject);
    settings.exec();
    // Unchecked only after exec() returns, so the button stays down while the dialog is open.
    if (m_form)
        SetChecked(m_form->btnSettings, false);
}

void CommonActions::OnClickHelp()
{
    HandlerTrace trace("OnClickHelp");
    VexaHelp help(MainWidget());
    ShowAndExec(&help);
    if (m_form)
        SetChecked(m_form->btnHelp, false);
}

void CommonActions::OnClickDeveloper()
{
    // The pointer turns null by itself when the main window deletes the console first, so this
    // test also covers shutdown.
    if (m_developer)
        m_developer->RunCommand();
}

void CommonActions::OnClickARDebug()
{
    emit SignalShowARDebug();
}

void CommonActions::OnClickARFactory()
{
    // Unlike OnClickARDebug, this one asks for a sign-in before it passes the request on.
    if (EnsureSignedIn(false) != 0)
        emit SignalShowARFactory();
}
