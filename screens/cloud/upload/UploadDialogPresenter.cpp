/*
 * Runs the upload dialog by moving values between the interactor's record, the main view and the
 * advanced options dialog. SetOptions fills both windows from the record, an Exec method runs the
 * main one, and CollectFromView writes the controls back for GetOptions to return. View events
 * arrive through a delegate that forwards them to the presenter. The background is held twice, as
 * a reference for the record and as an image for the preview, and handlers that change it update
 * both.
 */
#include "screens/cloud/upload/UploadDialogPresenter.h"

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/CloudManager/CloudManager.h"
#include "Module/Cloud/Common/ConnectionChecks/ProbeFailureText.h"
#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"
#include "screens/account/tokens/UserTokensPresenter.h"
#include "screens/account/tokens/UserTokensView.h"
#include "screens/cloud/upload/AdvancedUploadOptionsView.h"
#include "screens/cloud/upload/UploadDialogInteractor.h"
#include "screens/cloud/upload/UploadDialogView.h"
#include "screens/sku/SkuQuestions.h"
#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/RegService/RegService.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QColor>
#include <QCoreApplication>
#include <QImageReader>

void UploadDialogViewDelegate::OnAccessChanged() { m_presenter->OnAccessChanged(); }
void UploadDialogViewDelegate::OnUploadImageClicked() { m_presenter->OnUploadImageClicked(); }
void UploadDialogViewDelegate::OnChooseColorClicked() { m_presenter->OnChooseColorClicked(); }
void UploadDialogViewDelegate::OnHDZoomChecked() { m_presenter->OnHDZoomChecked(); }
void UploadDialogViewDelegate::OnRemovePictureClicked() { m_presenter->OnRemovePictureClicked(); }
// A resized preview area needs the picture scaled again, so this goes straight to the refresh.
void UploadDialogViewDelegate::OnViewFitted() { m_presenter->RefreshBackgroundPreview(); }
void UploadDialogViewDelegate::OnZoomToggled() { m_presenter->OnZoomToggled(); }
void UploadDialogViewDelegate::OnAdvancedClicked() { m_presenter->OnAdvancedClicked(); }
void UploadDialogViewDelegate::OnUploadClicked() { m_presenter->OnUploadClicked(); }

namespace {

void ShowBox(const QString& key)
{
    VexaMessageBox box(key, nullptr);
    ExecMessageBox(&box);
}

} // namespace

// Members are initialised in the order the class declares them, so m_delegate has to be declared
// before m_view, and m_view before m_advanced, which takes it as parent.
UploadDialogPresenter::UploadDialogPresenter(QWidget* parent)
    : m_delegate(std::make_shared<UploadDialogViewDelegate>(this))
    , m_interactor(std::make_unique<UploadDialogInteractor>())
    , m_view(new UploadDialogView(m_delegate, parent))
    , m_tokens(std::make_shared<UserTokensPresenter>())
    , m_advanced(new AdvancedUploadOptionsView(m_view))
{
    // The view may have no account chooser; the token presenter is then never attached to one.
    if (IUserTokensView* chooser = m_view->TokensView()) {
        chooser->SetDelegate(m_tokens);
        m_tokens->OnLogIn(chooser, this);
    }
    m_view->SetAccess(m_interactor->GetOptions().access);
}

UploadDialogPresenter::~UploadDialogPresenter()
{
    // The advanced dialog is a child of m_view, so it has to go first. In the opposite order
    // m_view would destroy it and this delete would hit a dead object.
    delete m_advanced;
    m_tokens.reset();
    delete m_view;
    m_interactor.reset();
    m_delegate.reset();
}

void UploadDialogPresenter::SetOptions(const UploadDialogOptions& options)
{
    m_interactor->SetOptions(options);
    FillView(options);
    m_view->SetZoomState(m_zoomAllowed, true);
}

// Returns 1 when accepted. Nothing is collected here because OnUploadClicked does so before it
// accepts; a cancelled run leaves the main form's edits out of the record.
int UploadDialogPresenter::ExecUpload(bool is3DView)
{
    m_zoomAllowed = is3DView;
    m_view->ShowUploadMode(is3DView);
    m_view->SetZoomState(is3DView, true);
    return m_view->exec() == QDialog::Accepted ? 1 : 0;
}

int UploadDialogPresenter::ExecUpdate(bool zoomAllowed, bool backgroundImageEditable)
{
    m_zoomAllowed = zoomAllowed;
    m_view->ShowUpdateMode(backgroundImageEditable);
    const int result = m_view->exec() == QDialog::Accepted ? 1 : 0;
    // Runs after a cancel too, so the caller has to go by the returned result, not by a change in
    // the options.
    CollectFromView();
    return result;
}

UploadDialogOptions UploadDialogPresenter::GetOptions() const
{
    return m_interactor->GetOptions();
}

QString UploadDialogPresenter::GetChosenToken() const
{
    return m_tokens->GetCurrentTokenName();
}

void UploadDialogPresenter::FillView(const UploadDialogOptions& options)
{
    m_view->SetTitle(options.title);
    m_view->SetSku(options.sku);
    m_view->SetDescription(options.description);
    m_view->SetTags(options.tags);
    m_view->SetAccess(options.access);
    const QColor color(options.backgroundColor);
    // An empty or unparsable colour name falls back to white.
    m_view->SetBackgroundColor(QColor::isValidColor(options.backgroundColor) ? color : QColor(Qt::white));
    m_interactor->SetBackgroundRef(options.backgroundImage);
    if (!options.backgroundImage.isEmpty()) {
        // The download finishes before the next line runs. If it fails the image is null and the
        // preview is cleared, but the reference set above stays in the record.
        m_interactor->SetImage(UploadDialogInteractor::DownloadImage(options.backgroundImage));
        RefreshBackgroundPreview();
    } else {
        m_interactor->SetImage(QImage());
        m_view->ClearBackgroundPreview();
    }
    FillAdvancedView(options);
}

void UploadDialogPresenter::FillAdvancedView(const UploadDialogOptions& options)
{
    m_advanced->SetRotation(options.player);
    m_advanced->SetARHologramChecked(options.uploadARHologram);
    m_advanced->SetFillColor(options.fillColor);
    m_advanced->SetFillBackground(options.fillBackground);
    m_advanced->SetARContentAvailable(options.arContentAvailable);
    m_advanced->SetMaskSource(options.maskSource);
}

void UploadDialogPresenter::CollectFromView()
{
    // Starts from the stored record so that fields without a control, such as arContentAvailable
    // and player.ttc, survive the round trip.
    UploadDialogOptions options = m_interactor->GetOptions();
    options.title = NormalizeTitle(m_view->GetTitle());
    options.sku = m_view->GetSku();
    options.description = m_view->GetDescription();
    options.tags = SplitTags(m_view->GetTagsText(), m_view->GetTagDivider());
    options.access = m_view->GetAccess();
    options.backgroundColor = m_view->GetBackgroundColorName();
    options.backgroundImage = m_interactor->BackgroundRef();
    options.zoom = m_view->IsZoomOn();
    options.hdZoom = m_view->IsHDZoomChecked();
    m_advanced->GetRotation(options.player);
    options.uploadARHologram = m_advanced->IsARHologramChecked();
    m_advanced->GetFillColor(options.fillColor);
    options.fillBackground = m_advanced->IsFillBackground();
    options.maskSource = m_advanced->GetMaskSource();
    m_interactor->SetOptions(options);
}

// Tests the connection before the token, so that a network failure is not reported as a refused
// account. The refusal text comes from the caller because the same failure reads differently for a
// typed and a chosen token.
bool UploadDialogPresenter::CheckToken(const QString& token, const QString& refusal)
{
    VexaNetworkStatus status;
    if (!VexaNetworkManager::CheckSpecConnection(status, 1000, 3)) {
        // A proxy that stopped the check is named, not taken for a machine
        // without Internet.
        ShowBox(NetworkCheck::ProbeFailureText(CloudEndpoints::Current().probeSite, status));
        return false;
    }
    const SharedUserInfo user = UserForClientToken(token);
    if (!user || !user->IsValid()) {
        ShowBox(refusal);
        return false;
    }
    return true;
}

bool UploadDialogPresenter::ValidateToken(const QString& token)
{
    // A token just typed in: the cloud refused that token, not the
    // operator's own sign-in.
    return CheckToken(token, QStringLiteral("#ClientTokenRefused"));
}

void UploadDialogPresenter::OnCurrentTokenChanged(const QString& token)
{
    if (token.isEmpty())
        return;
    // Only reported: the runner checks the chosen account again after OK.
    CheckToken(token, QStringLiteral("#UserTokenProblem"));
    // Done whatever the check returned, so the zoom controls and preview are refreshed even for a
    // refused account.
    m_view->SetZoomState(m_zoomAllowed, true);
    RefreshBackgroundPreview();
}

void UploadDialogPresenter::OnAccessChanged()
{
    // Every listing type may be chosen.
}

void UploadDialogPresenter::OnUploadImageClicked()
{
    const QString path = FileDialogs::GetOpenFileName(m_view, QCoreApplication::translate("UploadDialogPresenter", "#ChooseBackImage"),
                                                      UploadDialogInteractor::BackgroundOpenFilter(), QString());
    if (path.isEmpty())
        return;
    // The form stays disabled until the upload and the decoding are over, so its controls cannot
    // start a second action meanwhile.
    m_view->setEnabled(false);
    {
        CloudManager manager;
        manager.SetUserInfo(RegService::Instance().GetCurrentUser());
        QString url;
        manager.UploadBackground(path, url);
        m_interactor->SetBackgroundRef(url);
    }
    // The preview is read from the local file, which avoids downloading the picture just sent. An
    // undecodable file yields a null image, and the refresh then clears the preview.
    QImageReader reader(path);
    m_interactor->SetImage(reader.read());
    RefreshBackgroundPreview();
    m_view->setEnabled(true);
}

void UploadDialogPresenter::OnChooseColorClicked()
{
    m_view->ChooseBackgroundColor();
}

// HD zoom depends on zoom, so checking it switches zoom on when it was off.
void UploadDialogPresenter::OnHDZoomChecked()
{
    if (!m_view->IsZoomOn())
        m_view->SetZoomState(true, true);
}

void UploadDialogPresenter::OnRemovePictureClicked()
{
    m_interactor->ClearBackground();
    m_view->ClearBackgroundPreview();
    m_view->ShowEmptyBackground();
}

// The stored image keeps its full size and is scaled for each showing, so repeated resizing does
// not degrade it.
void UploadDialogPresenter::ShowPreview(const QImage& image)
{
    m_view->ShowBackgroundPreview(ScaleToCover(image, m_view->GetPreviewSize()));
}

void UploadDialogPresenter::RefreshBackgroundPreview()
{
    if (m_interactor->HasImage())
        ShowPreview(m_interactor->Image());
    else
        m_view->ClearBackgroundPreview();
}

// The HD box follows the zoom switch in both directions.
void UploadDialogPresenter::OnZoomToggled()
{
    m_view->SetHDZoomChecked(m_view->IsZoomOn());
}

// Works on a copy of the record, which is stored only on acceptance.
void UploadDialogPresenter::OnAdvancedClicked()
{
    UploadDialogOptions copy = m_interactor->GetOptions();
    // Precedes FillAdvancedView because SetFillBackground, called there, reads the hologram flag.
    m_advanced->SetARHologramAvailable(copy.arContentAvailable);
    FillAdvancedView(copy);
    if (m_advanced->exec() == QDialog::Accepted) {
        m_advanced->GetRotation(copy.player);
        // Derived from the full turn's time: 15 seconds gives 1.5. CollectFromView does not
        // recompute it.
        copy.player.ttc = copy.player.autorotateTime / 10.0;
        copy.uploadARHologram = m_advanced->IsARHologramChecked();
        m_advanced->GetFillColor(copy.fillColor);
        copy.fillBackground = m_advanced->IsFillBackground();
        copy.maskSource = m_advanced->GetMaskSource();
        m_interactor->SetOptions(copy);
    } else {
        // Puts the stored values back into the controls. CollectFromView reads those controls
        // later, so without this the cancelled edits would still reach the record.
        FillAdvancedView(m_interactor->GetOptions());
    }
}

void UploadDialogPresenter::OnUploadClicked()
{
    // Must come before accept, which ends the exec call in ExecUpload; the caller may read the
    // options right after that.
    CollectFromView();
    m_view->accept();
}
