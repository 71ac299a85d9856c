/*
 * Runs the cloud browser screen from loading the model list to acting on the selected models.
 * OnAfterOpen queues OnWindowLoaded, which loads the list and either leaves the browser or queues
 * OnShowTableView, where the table and the managers for export and download are made. The action
 * slots log through Traced and pass through RunOnSelection to a method that sends the request with
 * m_uploadService or m_cloudManager. After a change the row, the browsing manager's list and
 * CloudModelCache are brought in line with the cloud. A row number holds only until the next
 * removal, while a model id stays valid, so code that deletes looks rows up again by id.
 */
#include "screens/cloud/VexaCloudDialog.h"

#include "Module/Cloud/Common/CloudManager/CloudManager.h"
#include "Module/Cloud/Common/ModelCache/CloudModelCache.h"
#include "Module/Cloud/Common/UploadService/ModelReplacement.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"
#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"
#include "screens/account/RefusedSignIn.h"
#include "screens/account/SignInGate.h"
#include "screens/browser/items/LargeIconModel.h"
#include "screens/browser/items/VexaTableView.h"
#include "screens/browser/meshdownloader/MeshDownloader.h"
#include "screens/cloud/items/CloudItemDelegate.h"
#include "screens/cloud/manager/CloudBrowsingManager.h"
#include "screens/exportdialog/exportformat/VexaExportFormat.h"
#include "screens/share/embed/VexaEmbedCode.h"
#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/WebLinks/LinkMarkup.h"
#include "Sources/Utils/WebLinks/Links.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/numeric/VexaSearch.h"
#include "widgets/style/StyleAppliers.h"

#include <QEvent>
#include <QFrame>
#include <QPushButton>
#include <QVersionNumber>

#include <algorithm>

namespace {

void ShowBox(const QString& text)
{
    VexaMessageBox box(QString(), text);
    ExecMessageBox(&box);
}

// Logs the action's start and end around it.
template <class Action>
void Traced(const char* action, Action&& run)
{
    // A return inside the action leaves only the lambda, so the end line is still written after an
    // early exit.
    LogHub::Log(QStringLiteral("->> VexaCloudDialog | ") + QLatin1String(action), false);
    run();
    LogHub::Log(QStringLiteral("<<- VexaCloudDialog | ") + QLatin1String(action), false);
}

QString Tr(const char* key)
{
    return TranslatorMessage::Tr(QLatin1String(key));
}

} // namespace

// m_cloudManager and m_meshDownloader stay null until OnShowTableView, which is why the methods
// that use them test them first.
VexaCloudDialog::VexaCloudDialog(ModeDialogInfo listeners)
    : IBrowserDialog(std::move(listeners))
    , m_uploadService(std::make_unique<UploadService>())
    , m_browsingManager(std::make_shared<CloudBrowsingManager>())
{
    // Called on the search thread: only the signal crosses to this thread.
    m_browsingManager->SetSearchFinishedCallback([this] { emit UpdateAfterSearch(); });
    // The form has to exist before the lines below, which use its widgets; AddSearchWidget in turn
    // has to run before m_search is used.
    m_ui.SetupUi(this);
    // The QPointer turns null when the widget is destroyed elsewhere, and the delete in the
    // destructor then does nothing.
    m_mainWidget = m_ui.MainWidget;
    AddSearchWidget(m_ui.frameSearch->layout());
    m_search->SetMaxLength(kSearchMaxLength);

    connect(m_search, &VexaSearch::SearchEdited, this, &VexaCloudDialog::OnSearchEdited, Qt::QueuedConnection);
    // With the default connection type, a signal emitted on the search thread is queued, so
    // AfterSearch runs on the thread this dialog lives in.
    connect(this, &VexaCloudDialog::UpdateAfterSearch, this, &VexaCloudDialog::AfterSearch);
    connect(this, &IBrowserDialog::SignalWindowLoaded, this, &VexaCloudDialog::OnWindowLoaded, Qt::QueuedConnection);
    // Queued, so a slot that emits SignalCloseBrowser and then calls reject() finishes before the
    // view mode changes.
    connect(this, &IBrowserDialog::SignalCloseBrowser, this, [] { OpenPreviousViewMode(); }, Qt::QueuedConnection);
    connect(this, &IBrowserDialog::SignalShowTableView, this, &VexaCloudDialog::OnShowTableView,
            Qt::QueuedConnection);
    connect(m_ui.btnClose, &QPushButton::clicked, this, [] { OpenPreviousViewMode(); });
    connect(m_ui.btnDelete, &QPushButton::clicked, this, &VexaCloudDialog::OnDelete);
    connect(m_ui.btnEdit, &QPushButton::clicked, this, &VexaCloudDialog::OnEdit);
    connect(m_ui.btnEmbed, &QPushButton::clicked, this, &VexaCloudDialog::OnEmbed);
    connect(m_ui.btnOpenUrl, &QPushButton::clicked, this, &VexaCloudDialog::OnOpenUrl);
    connect(m_ui.btnExport, &QPushButton::clicked, this, &VexaCloudDialog::OnExport);
}

VexaCloudDialog::~VexaCloudDialog()
{
    // The search thread reports through this screen: it ends first.
    m_browsingManager->SetSearchFinishedCallback({});
    // The manager is shared with the table model and with callers of BrowsingManager(), so the
    // reset below may not destroy it. Clear therefore empties it explicitly first.
    m_browsingManager->Clear();
    m_browsingManager.reset();
    m_uploadService.reset();
    m_meshDownloader.reset();
    m_cloudManager.reset();
    // The content sits in the mode's page area once placed; it goes with
    // the screen all the same.
    delete m_mainWidget.data();
}

QWidget* VexaCloudDialog::ViewWidget()
{
    return m_ui.MainWidget;
}

void VexaCloudDialog::Open(SharedTransmittedContainer)
{
    // The button row stays hidden until OnWindowLoaded has found at least one model.
    m_ui.frScanBtns->hide();
    hide();
}

void VexaCloudDialog::Close()
{
    CloseTable();
    // Nothing of the browser stays on screen once it is left.
    hide();
}

void VexaCloudDialog::SetEnabledButtons(bool enabled)
{
    // Qt keeps a child that was disabled by itself disabled when its parent is enabled again. The
    // Close button and the search line are therefore set along with the frames around them.
    for (QWidget* widget : {static_cast<QWidget*>(m_ui.frScanBtns), static_cast<QWidget*>(m_ui.frView),
                            static_cast<QWidget*>(m_ui.btnClose), static_cast<QWidget*>(m_search)})
        widget->setEnabled(enabled);
    // This comes last, so that enabling the screen with an empty list still leaves the item
    // buttons off.
    EnableItemButtons(enabled);
}

void VexaCloudDialog::EnableItemButtons(bool enabled)
{
    // Both conditions have to hold: enabled with 3 items gives on, enabled with 0 items gives off.
    // Export is not in the list below because OnSelectionChanged governs it by visibility.
    const bool on = enabled && m_browsingManager && m_browsingManager->GetItemsCount() > 0;
    for (QPushButton* button : {m_ui.btnDelete, m_ui.btnEdit, m_ui.btnEmbed, m_ui.btnOpenUrl})
        button->setEnabled(on);
}

void VexaCloudDialog::InitStyleSheet()
{
    ApplyBrowserLightPanelStyle(m_ui.MainWidget);
    for (QPushButton* button :
         {m_ui.btnClose, m_ui.btnDelete, m_ui.btnEdit, m_ui.btnExport, m_ui.btnOpenUrl, m_ui.btnEmbed})
        ApplyButtonStyle(button, ButtonStyleWhiteBordered);
    // Export appears only once OnSelectionChanged finds a selection that can be exported.
    m_ui.btnExport->hide();
}

void VexaCloudDialog::OnAfterOpen()
{
    // The service has its user before the load starts, since the signal below is connected as
    // queued and its slot runs later from the event loop.
    m_uploadService->SetUserInfo(RegService::Instance().GetCurrentUser());
    emit SignalWindowLoaded();
}

// Ends in one of three ways: the table is shown, a message says there are no models, or a failed
// count closes the browser. A failed count is tried a second time at most, and only after a new
// sign-in.
void VexaCloudDialog::OnWindowLoaded()
{
    // The controls are off during the blocking load; only the branch that found models turns them
    // on again.
    EnableButtons(false);
    m_browsingManager->Reload();
    if (m_browsingManager->CountFailed()) {
        // The request's own error: an empty list here tells nothing about
        // the account's models.
        ShowCloudActionError(m_browsingManager->CountError(), QString(), true);
        if (!SignInAgainAfterRefusal()) {
            // The signal is queued, so reject() still runs before the previous view mode opens.
            emit SignalCloseBrowser();
            reject();
            return;
        }
        m_browsingManager->Reload();
        if (m_browsingManager->CountFailed()) {
            ShowCloudActionError(m_browsingManager->CountError(), QString(), true);
            emit SignalCloseBrowser();
            reject();
            return;
        }
    }
    if (m_browsingManager->GetItemsCount() > 0) {
        ClearSearch();
        // The content sits in the mode's page: the dialog itself never
        // becomes a window of its own.
        m_ui.MainWidget->show();
        EnableButtons(true);
        m_ui.frScanBtns->show();
        // Queued, so the table is built after this slot has returned, with the content widget
        // already shown.
        emit SignalShowTableView();
        return;
    }
    // Reached only after a count that succeeded, so zero items here really means an account
    // without models.
    ShowCloudActionError(Tr("#NoCloudModels"), QString(), true);
    emit SignalCloseBrowser();
    reject();
}

bool VexaCloudDialog::SignInAgainAfterRefusal()
{
    // Only a refused token ends the signed-in state on the way here; any
    // other failure leaves the user signed in and nothing to retry. The
    // count met the refusal on its own thread.
    SettleRefusedSignIn();
    // A state other than 0 means the user is still signed in, so the failure had another cause and
    // a sign-in would not help.
    if (SignInGate::Instance().State() != 0)
        return false;
    if (SignInGate::Instance().EnsureSignedIn(this, true, true) == 0)
        return false;
    // The service still holds the user given to it in OnAfterOpen, and the new sign-in may belong
    // to somebody else.
    m_uploadService->SetUserInfo(RegService::Instance().GetCurrentUser());
    return true;
}

void VexaCloudDialog::OnShowTableView()
{
    // Each showing of the table makes new objects. Assigning them destroys the earlier ones, and
    // their signal connections go with them.
    m_cloudManager = std::make_unique<CloudManager>();
    connect(m_cloudManager.get(), &CloudManager::exportFinished, this, &VexaCloudDialog::OnExportFinished);
    connect(m_cloudManager.get(), &CloudManager::error, this, &VexaCloudDialog::OnCloudActionError);
    m_cloudManager->SetUserInfo(RegService::Instance().GetCurrentUser());
    m_meshDownloader = std::make_unique<MeshDownloader>();
    connect(m_meshDownloader.get(), &MeshDownloader::DownloadingFinished, this, &VexaCloudDialog::OnDownloadFinished);
    BuildTable(m_ui.frView);
    FilterItems(QString());
    RefreshTable();
}

void VexaCloudDialog::CreateModel(QWidget* parent)
{
    // The model is made once and kept; a second call must not replace the one the table uses.
    if (m_model)
        return;
    IBrowserDialog::CreateModel(parent);
    // Model and dialog share one manager. The code below relies on this when it uses an index from
    // FindItemIndex as a row of m_model.
    m_model->SetBrowsingManager(m_browsingManager);
}

void VexaCloudDialog::CreateDelegate(QObject* parent)
{
    if (!m_delegate)
        m_delegate = new CloudItemDelegate(parent);
}

void VexaCloudDialog::ConnectTable()
{
    // The unique connections keep a repeated call from connecting a slot twice, which would open a
    // page or ask about a deletion two times for one signal.
    connect(m_tableView, &VexaTableView::SignalItemDoubleClicked, this, &VexaCloudDialog::OnItemDoubleClicked,
            Qt::UniqueConnection);
    connect(m_tableView, &VexaTableView::SignalItemDelete, this, &VexaCloudDialog::OnDelete, Qt::UniqueConnection);
    // As in the session browser, so Export can be reached.
    connect(m_tableView, &VexaTableView::SignalSelectionChanged, this, &VexaCloudDialog::OnSelectionChanged,
            Qt::UniqueConnection);
}

void VexaCloudDialog::DisconnectTable()
{
    if (!m_tableView)
        return;
    disconnect(m_tableView, &VexaTableView::SignalItemDoubleClicked, this, &VexaCloudDialog::OnItemDoubleClicked);
    disconnect(m_tableView, &VexaTableView::SignalItemDelete, this, &VexaCloudDialog::OnDelete);
    disconnect(m_tableView, &VexaTableView::SignalSelectionChanged, this, &VexaCloudDialog::OnSelectionChanged);
}

void VexaCloudDialog::FocusSearch()
{
    m_ui.frView->setFocus();
    IBrowserDialog::FocusSearch();
}

void VexaCloudDialog::AfterSearch()
{
    // The model may not have been created yet when a search ends.
    if (m_model)
        m_model->Refresh();
    AfterFilter();
}

void VexaCloudDialog::OnSearchEdited(const QString& text)
{
    FilterItems(text);
}

// A negative row, a missing model and an item that is not a CloudItemData all give an empty id.
// Callers can thus pass on the result of CheckSelection and test only the id.
QString VexaCloudDialog::ModelIdOf(int row) const
{
    const SpItemData item = m_model && row >= 0 ? m_model->GetItemData(row) : nullptr;
    const auto* cloud = dynamic_cast<const CloudItemData*>(item.get());
    return cloud ? cloud->modelId : QString();
}

void VexaCloudDialog::OnDelete()
{
    Traced("DeleteUrl", [this] { RunOnSelection([this] { DeleteSelected(); }); });
}

void VexaCloudDialog::DeleteSelected()
{
    std::vector<int> rows = GetSelectedRows(m_tableView);
    if (rows.empty()) {
        ShowNoSelectionMessage();
        return;
    }
    const QString question = rows.size() == 1 ? Tr("#DeleteModelQuestion")
                                              : Tr("#DeleteModelsQuestion").arg(int(rows.size()));
    VexaMessageBoxYesNo box(QString(), question);
    if (!ExecMessageBoxAccepted(&box))
        return;
    // From the highest row down, so a removal never shifts a row to come.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // Rows 2, 5 and 7 are handled as 7, 5, 2, so removing 7 leaves 2 and 5 where they were. After
    // a failed deletion the loop goes on to the next row, unless the service's last error has code
    // 0, which ends it.
    for (int row : rows)
        if (!DeleteRow(row) && m_uploadService->GetLastError().Code() == 0)
            break;
    if (m_tableView)
        m_tableView->clearSelection();
    // DeleteRow takes the model out of the cache but leaves saving to its caller, so several
    // deletions are saved once.
    CloudModelCache::Instance().SaveForCurrentUser();
}

// Deletes in the cloud first and touches the list and the cache only when that succeeded. A failed
// request is reported here, so callers show no second message. After success the rows behind this
// one have moved up by one.
bool VexaCloudDialog::DeleteRow(int row)
{
    const QString id = ModelIdOf(row);
    if (id.isEmpty())
        return false;
    const bool deleted = m_uploadService->DeleteModel(id);
    if (deleted) {
        m_model->RemoveItem(row);
        CloudModelCache::Instance().Remove(id);
        m_model->Refresh();
        RefreshTable();
    } else {
        ShowCloudActionError(Tr("#CantDeleteModel"), m_uploadService->GetLastError().GetUserMessage(), true);
    }
    // Hidden after either result; the next selection change decides again whether Export is
    // offered.
    m_ui.btnExport->hide();
    return deleted;
}

void VexaCloudDialog::OnEdit()
{
    Traced("Edit", [this] { RunOnSelection([this] { EditSelected(); }); });
}

void VexaCloudDialog::EditSelected()
{
    const std::vector<int> rows = GetSelectedRows(m_tableView);
    if (rows.empty()) {
        ShowNoSelectionMessage();
        return;
    }
    if (rows.size() == 1)
        EditOne(rows.front());
    else
        EditMany(rows);
}

// Works on the row that CheckSelection returns, not on the argument. The settings are read from
// the cloud first, so the dialog starts from what is stored there and not from the tile's data.
void VexaCloudDialog::EditOne(int)
{
    const int row = CheckSelection(false);
    const QString id = ModelIdOf(row);
    if (id.isEmpty() || !m_cloudManager)
        return;
    CloudModelParams old;
    if (!m_uploadService->GetModelSettings(id, old)) {
        ShowCloudActionError(Tr("#ModelsInfoUpdatingFailed"), m_uploadService->GetLastError().GetUserMessage(), true);
        return;
    }
    // The old record stays untouched, because UpdateModel takes both the state before and the
    // state after the edit.
    CloudModelParams edited = old;
    const SpItemData item = m_model->GetItemData(row);
    const auto* cloud = dynamic_cast<const CloudItemData*>(item.get());
    QString overrideId;
    // A false result ends the edit before anything is stored. On success overrideId may name
    // another model that has to give up its SKU.
    if (!m_cloudManager->EditUploadAttributes(edited, overrideId, cloud && cloud->isSimpleUpload, old.noUploadType))
        return;
    int editedRow = row;
    // Replacing needs another model that is in the list. With the edited model in row 4, an
    // overrideId found in row 2 counts, while one found in row 4 or not at all does not.
    const int other = overrideId.isEmpty() ? -1 : m_browsingManager->FindItemIndex(overrideId);
    const bool replacing = other >= 0 && other != row;
    // The edit is stored first and the other model goes after it: a failed
    // edit must not cost the other model. Where the cloud refuses the SKU
    // as taken, the rest of the edit is stored first, then the other model
    // goes and the SKU follows.
    bool updated = m_uploadService->UpdateModel(id, old, edited);
    // Only a refusal because of the taken SKU leads to the two-step way. Any other failure falls
    // through to the message below with nothing deleted.
    if (!updated && replacing && m_uploadService->GetLastError().ServerCode() == ServerErrorCode::AliasTaken) {
        CloudModelParams keptSku = edited;
        // If an edit changes the name and the SKU from A1 to B7, this step stores the new name
        // with A1, and MoveSkuFrom sets B7 afterwards.
        keptSku.alias = old.alias;
        if (m_uploadService->UpdateModel(id, old, keptSku)) {
            UpdateRow(row, keptSku);
            MoveSkuFrom(other, id, keptSku, edited);
            // MoveSkuFrom reports its own outcome, so the messages below must not follow.
            return;
        }
    } else if (updated && replacing) {
        DeleteRow(other);
        CloudModelCache::Instance().SaveForCurrentUser();
        // The deletion may have moved the edited model: with the other one in row 2, row 4 has
        // become row 3.
        editedRow = m_browsingManager->FindItemIndex(id);
    }
    if (!updated) {
        ShowCloudActionError(Tr("#ModelsInfoUpdatingFailed"), m_uploadService->GetLastError().GetUserMessage(), true);
        return;
    }
    UpdateRow(editedRow, edited);
    ShowBox(Tr("#ModelInfoSuccessfullyUpdated"));
}

void VexaCloudDialog::MoveSkuFrom(int otherRow, const QString& id, const CloudModelParams& stored,
                                  const CloudModelParams& edited)
{
    const SpItemData otherItem = m_model->GetItemData(otherRow);
    // The title is read now because the last error message names the other model after its row is
    // gone.
    const QString otherTitle = otherItem ? otherItem->name : QString();
    // From the other model's deletion until the SKU is set, no model holds
    // it: recorded with both models as the cloud shows them, a program
    // ended in between has it set at the next sign-in, unless either model
    // was changed since. Nothing is deleted where the cloud does not show
    // both.
    const std::unique_ptr<cloud::uploadrecord::RecordedReplacement> replacement =
        cloud::RecordReplacement(*m_uploadService, ModelIdOf(otherRow), id, edited.alias);
    if (!replacement) {
        ShowCloudActionError(Tr("#ModelsInfoUpdatingFailed"), m_uploadService->GetLastError().GetUserMessage(), true);
        return;
    }
    if (!DeleteRow(otherRow)) {
        // A refused deletion has told the operator already; one that timed
        // out although the cloud deleted leaves the SKU to be set.
        QString holder;
        const bool otherHoldsIt =
            cloud::FindSkuHolder(*m_uploadService, edited.alias, holder) == cloud::SkuHolder::model;
        // End(true) leaves the SKU to be set later and End(false) drops the record. If a model
        // still holds the SKU, nothing is left to set; every other answer keeps the record.
        replacement->End(!otherHoldsIt);
        return;
    }
    CloudModelCache::Instance().SaveForCurrentUser();
    // The row is looked up after the deletion, which may have moved it.
    const int editedRow = m_browsingManager->FindItemIndex(id);
    // The state before this update is the stored record, not the one from before the edit, since
    // the first step has already changed the cloud.
    bool updated = m_uploadService->UpdateModel(id, stored, edited);
    CloudModelParams held = updated ? edited : stored;
    if (!updated) {
        // Copied before the settings are read, because that request goes through the same service
        // and may replace its last error.
        const orbqApi::OrbError failure = m_uploadService->GetLastError();
        // The row shows what the cloud holds, which may be the SKU after all
        // when only its answer was lost.
        if (m_uploadService->GetModelSettings(id, held))
            updated = held.alias == edited.alias;
        else
            held = stored;
        // If the cloud reads back the wanted SKU, the update counts as done and the code goes on
        // to the success message. If the settings can't be read, the row shows the record stored
        // in the first step.
        UpdateRow(editedRow, held);
        if (!updated) {
            replacement->End(true);
            ShowCloudActionError(Tr("#EditSkuNotSet").arg(otherTitle, edited.alias, held.name),
                                 failure.GetUserMessage(), true);
            return;
        }
    }
    // The record ends before the message box opens, so a program ended while the box waits does
    // not leave a finished replacement recorded.
    replacement->End(false);
    UpdateRow(editedRow, held);
    ShowBox(Tr("#ModelInfoSuccessfullyUpdated"));
}

// Changes the listing type of several models in two passes. The first reads the settings to give
// the dialog a starting value, and the second writes the chosen access to each model that differs.
// Rows without a model id are skipped in both.
void VexaCloudDialog::EditMany(const std::vector<int>& rows)
{
    CloudModelParams common;
    int errors = 0;
    bool first = true;
    for (int row : rows) {
        const QString id = ModelIdOf(row);
        if (id.isEmpty())
            continue;
        CloudModelParams record;
        if (!m_uploadService->GetModelSettings(id, record)) {
            ++errors;
            if (!first)
                common = CloudModelParams();
            break;
        }
        if (first) {
            common = record;
            first = false;
        } else if (record.access != common.access) {
            // One differing access is enough to end the pass. With access values 0, 0 and 2, the
            // dialog starts from the first model's record.
            break;
        }
    }
    // A failed read stops here, before the dialog opens and before any model is changed.
    if (errors > 0) {
        ShowCloudActionError(Tr("#ModelsInfoUpdatingFailed"), QString(), true);
        return;
    }
    if (!m_cloudManager || !m_cloudManager->ChangeListingType(common))
        return;
    errors = 0;
    for (int row : rows) {
        const QString id = ModelIdOf(row);
        if (id.isEmpty())
            continue;
        // Each model's settings are read again, because the first pass kept only one record. Only
        // the access is replaced, so name, SKU and the rest stay the model's own.
        CloudModelParams old;
        const bool read = m_uploadService->GetModelSettings(id, old);
        // A model that already has the chosen access needs no request and does not count as an
        // error.
        if (read && old.access == common.access)
            continue;
        CloudModelParams changed = old;
        changed.access = common.access;
        if (read && m_uploadService->UpdateModel(id, old, changed)) {
            UpdateRow(row, changed);
            continue;
        }
        ++errors;
        // A last error with code 0 ends the loop, as in DeleteSelected. Models changed before that
        // keep their new access, and the message below still reports a failure.
        if (m_uploadService->GetLastError().Code() == 0)
            break;
    }
    if (errors > 0)
        ShowCloudActionError(Tr("#ModelsInfoUpdatingFailed"), QString(), true);
    else
        ShowBox(Tr("#ModelsInfoSuccessfullyUpdated"));
}

// Copies the stored record into the tile's item without a request, so callers pass only what the
// cloud holds. A row without a cloud item is ignored.
void VexaCloudDialog::UpdateRow(int row, const CloudModelParams& record)
{
    const SpItemData item = m_model ? m_model->GetItemData(row) : nullptr;
    auto* cloud = dynamic_cast<CloudItemData*>(item.get());
    if (!cloud)
        return;
    cloud->name = record.name;
    cloud->sku = record.alias;
    // Access 2 sets only the private flag and access 1 only the unlisted flag; any other value
    // clears both.
    cloud->isPrivate = record.access == 2;
    cloud->isUnlisted = record.access == 1;
    m_model->OnUpdateRequestedItem(row);
}

void VexaCloudDialog::OnEmbed()
{
    Traced("Embed", [this] { RunOnSelection([this] { EmbedSelected(); }); });
}

void VexaCloudDialog::EmbedSelected()
{
    const int row = CheckSelection(true);
    const QString id = ModelIdOf(row);
    if (id.isEmpty())
        return;
    QString information;
    if (!m_uploadService->GetModelInfo(id, information)) {
        ShowCloudActionError(Tr("Can't get embed code"), m_uploadService->GetLastError().GetUserMessage(), true);
        return;
    }
    VexaEmbedCode dialog(nullptr);
    if (!dialog.LoadReply(information)) {
        // The request itself succeeded and only its reply could not be used, so the connection is
        // not checked here.
        ShowCloudActionError(Tr("Can't get embed code"), dialog.GetError(), false);
        return;
    }
    const SpItemData item = m_model->GetItemData(row);
    const auto* cloud = dynamic_cast<const CloudItemData*>(item.get());
    if (cloud && cloud->isSimpleUpload) {
        // Version 4.1 has major version 4 and opens the full dialog, while 3.9 or a text that is
        // no version opens the one without zoom. Models that are not simple uploads get the
        // minimal form.
        const QVersionNumber version = QVersionNumber::fromString(cloud->version);
        if (!version.isNull() && version.majorVersion() > 3)
            dialog.OpenFull();
        else
            dialog.OpenWithoutZoom();
    } else {
        dialog.OpenMinimal();
    }
}

void VexaCloudDialog::OnExport()
{
    Traced("Export", [this] { RunOnSelection([this] { ExportSelected(); }); });
}

void VexaCloudDialog::ExportSelected()
{
    const int row = CheckSelection(true);
    const QString id = ModelIdOf(row);
    if (id.isEmpty() || !m_cloudManager || !m_cloudManager->CanExport(id))
        return;
    VexaExportFormat format(this);
    if (!format.exec())
        return;
    // Kept in a member because OnExportFinished, reached through a signal, needs the format for
    // the file name.
    m_exportFormat = format.GetFormat();
    m_cloudManager->ExportTo3D(id, m_exportFormat);
    RegService::Instance().UpdateCurrentUser();
}

void VexaCloudDialog::OnExportFinished(const QString& id, const QString& url)
{
    // The address comes from the cloud's reply: only a web address is fetched.
    if (!LinkMarkup::IsWebLink(url)) {
        LogHub::Log(QStringLiteral("VexaCloudDialog | not a web address to download: ") + url, false);
        return;
    }
    // Looked up by id, as rows may have changed since the export began. If the model is gone, the
    // name consists of the suffix alone.
    const int index = m_browsingManager->FindItemIndex(id);
    const SpItemData item = index >= 0 ? m_browsingManager->GetItem(index) : nullptr;
    static const char* const kSuffixes[] = {"STL", "WRL", "OBJ"};
    // The clamp keeps the index inside the three suffixes: -1 becomes 0 and 5 becomes 2. A model
    // named Vase exported with format 0 is downloaded as Vase_STL.
    const int format = std::max(0, std::min(2, m_exportFormat));
    const QString name = (item ? item->name : QString()) + QLatin1Char('_') + QLatin1String(kSuffixes[format]);
    if (m_meshDownloader)
        m_meshDownloader->Start(m_ui.MainWidget, url, name);
}

void VexaCloudDialog::OnDownloadFinished(const QString& path)
{
    FileDialogs::ShowInExplorer(path);
}

void VexaCloudDialog::OnCloudActionError(const QString& error)
{
    ShowBox(error);
}

void VexaCloudDialog::OnOpenUrl()
{
    Traced("OpenUrl", [this] { RunOnSelection([this] { OpenUrlSelected(); }); });
}

void VexaCloudDialog::OpenUrlSelected()
{
    const int row = CheckSelection(true);
    const QString id = ModelIdOf(row);
    const SharedUserInfo user = RegService::Instance().GetCurrentUser();
    // Without a signed-in user there is nobody whose model link could be made.
    if (id.isEmpty() || !user)
        return;
    const QString link = user->MakeModelLink(id);
    if (link.isEmpty()) {
        // The account names no owner: no page of the model is known.
        ShowBox(Tr("#ModelLinkUnknown"));
        return;
    }
    Links::OpenUrl(QUrl(link));
}

void VexaCloudDialog::OnItemDoubleClicked()
{
    // Goes through OnOpenUrl, so a double click is logged and handled like the button.
    if (!GetSelectedRows(m_tableView).empty())
        OnOpenUrl();
}

void VexaCloudDialog::OnSelectionChanged()
{
    const std::vector<int> rows = GetSelectedRows(m_tableView);
    // Export is offered only if something is selected and no selected item is a simple upload; one
    // such item among three hides the button.
    bool exportable = !rows.empty();
    for (int row : rows) {
        const SpItemData item = m_model->GetItemData(row);
        const auto* cloud = dynamic_cast<const CloudItemData*>(item.get());
        if (!cloud || cloud->isSimpleUpload) {
            exportable = false;
            break;
        }
    }
    m_ui.btnExport->setVisible(exportable);
}

QString VexaCloudDialog::ConnectionFailureReason(const VexaNetworkStatus& status)
{
    // The order decides when several conditions hold: a final status wins over a missing
    // connection, and that over the HTTP code. Code 503 alone gives the server reason, 404 alone
    // an empty text.
    if (status.IsFinal())
        return QStringLiteral("Possible client error\n");
    if (status.IsNoConnection())
        return QStringLiteral("No connection error\n");
    if (status.HttpCode() >= 500)
        return QStringLiteral("Possible server error\n");
    return QString();
}

// The detail and the reason go only to the log; the user sees just the message. If the connection
// check fails, the connection text replaces the caller's text in both places, while the detail is
// still logged.
void VexaCloudDialog::ShowCloudActionError(const QString& text, const QString& detail, bool checkConnection)
{
    QString message = text;
    QString reason;
    if (checkConnection) {
        VexaNetworkStatus status;
        if (!VexaNetworkManager::CheckSpecConnection(status, 1000, 3)) {
            message = Tr("#ConnectionProblem");
            reason = ConnectionFailureReason(status);
        }
    }
    QString line = QStringLiteral("Error: ") + message;
    if (!detail.isEmpty())
        line += QStringLiteral("\n") + detail;
    if (!reason.isEmpty())
        line += QStringLiteral("\n") + reason;
    LogHub::Log(line, false);
    ShowBox(message);
}

void VexaCloudDialog::OnChangeEvent(QEvent* event)
{
    // The search is cleared after its texts are renewed, so the list does not keep a filter from
    // before the language change.
    if (event && event->type() == QEvent::LanguageChange) {
        m_ui.RetranslateUi(this);
        RetranslateSearch();
        ClearSearch();
    }
}

void VexaCloudDialog::changeEvent(QEvent* event)
{
    // The form is renewed only while the view is open, but the base class gets every event.
    if (event && event->type() == QEvent::LanguageChange && IsViewOpen())
        OnChangeEvent(event);
    IBrowserDialog::changeEvent(event);
}
