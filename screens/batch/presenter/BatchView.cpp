/*
 * Builds the batch screen and connects it to a presenter: clicks and menu signals become calls on
 * IBatchViewDelegate, and the view offers setters and getters for the way back. The delegate is
 * held weakly, so WithDelegate does nothing once it has gone. The batch model exists from
 * construction, but the table is made later in BuildViews, which is why several methods check for
 * a missing table. SetViewMode decides what is shown for sessions, videos or photos, and
 * UpdateControls then enables controls by mode and item count.
 */
#include "screens/batch/presenter/BatchView.h"

#include "GUI/ui/RevidovuzClass.h"
#include "screens/account/tokens/UserTokensView.h"
#include "screens/batch/list/BatchItemDelegate.h"
#include "screens/batch/list/BatchListDelegate.h"
#include "screens/batch/list/BatchModel.h"
#include "screens/batch/list/VexaTableViewWithDragAndDrop.h"
#include "screens/batch/presenter/IBatchViewDelegate.h"
#include "screens/cloud/uploadprogress/VexaUploadProgress.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "widgets/batchactions/BatchActionsButtonWithMenu.h"
#include "widgets/numeric/VexaSearch.h"
#include "widgets/style/StyleAppliers.h"
#include "widgets/style/StyleSheets.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

namespace {

QString BatchViewText(const char* text)
{
    return QCoreApplication::translate("BatchView", text);
}

void SetEnabledAndShown(QWidget* widget, bool on)
{
    widget->setEnabled(on);
    widget->setVisible(on);
}

} // namespace

BatchView::BatchView(ModeDialogInfo listeners, std::weak_ptr<IBatchViewDelegate> delegate)
    : IBrowserDialog(std::move(listeners))
    , m_viewDelegate(std::move(delegate))
{
    // Creates the widgets that the rest of the constructor uses, so it has to come first.
    m_ui.setupUi(this);
    AddSearchWidget(m_ui.frameSearch->layout());
    connect(m_search, &VexaSearch::SearchEdited, this, &BatchView::OnSearchEdited);
    ConnectControls();
    ConnectToolBar();
    m_ui.splitter4MainWidget->setCollapsible(0, false);
    m_ui.splitter4MainWidget->setCollapsible(1, false);
    // The splitter shares its real width in proportion to these numbers, so two equal large values
    // give two equal halves.
    m_ui.splitter4MainWidget->setSizes({10000, 10000});
    // Feeds eventFilter, which rearranges the upload choices when this frame changes size or
    // layout.
    m_ui.frBatchButtons->installEventFilter(this);
    CreateBatchModel(nullptr);
}

BatchView::~BatchView()
{
    // The table goes before the model it shows; the content sits in the
    // mode's page area once placed and goes with the screen all the same.
    delete m_table.data();
    m_batchModel.reset();
    delete m_uploadProgress.data();
    m_viewDelegate.reset();
    m_progress.Close();
    delete m_ui.MainWidget;
}

// The locked pointer keeps the delegate alive until the call returns, even if its last other owner
// lets go of it meanwhile.
void BatchView::WithDelegate(const std::function<void(IBatchViewDelegate&)>& call) const
{
    if (std::shared_ptr<IBatchViewDelegate> delegate = m_viewDelegate.lock())
        call(*delegate);
}

RevidovuzClass* BatchView::MainForm() const
{
    IMainWindowForm* ui = GetUi();
    return ui ? ui->Form() : nullptr;
}

void BatchView::ConnectControls()
{
    connect(m_ui.btnAddSelected, &QPushButton::clicked, this, [this] { WithDelegate([](auto& d) { d.AddSelected(); }); });
    connect(m_ui.btnAddAll, &QPushButton::clicked, this, [this] { WithDelegate([](auto& d) { d.AddAll(); }); });
    connect(m_ui.btnRemove, &QPushButton::clicked, this, [this] { WithDelegate([](auto& d) { d.RemoveSelected(); }); });
    connect(m_ui.btnRemoveAll, &QPushButton::clicked, this,
            [this] { WithDelegate([](auto& d) { d.RemoveAll(false); }); });
    // The boxes are connected to clicked, which Qt emits for user clicks but not for setChecked,
    // so setting a box from code does not come back through these handlers.
    connect(m_ui.chbEnableHDZoom, &QCheckBox::clicked, this,
            [this] { WithDelegate([](auto& d) { d.OnHDZoomClicked(); }); });
    connect(m_ui.chbEnableZoom, &QCheckBox::clicked, this, &BatchView::OnZoomClicked);
    connect(m_ui.chbCheckAll, &QCheckBox::clicked, this, &BatchView::OnCheckAllClicked);

    BatchActionsButtonWithMenu* actions = m_ui.btnActions;
    connect(actions, &BatchActionsButtonWithMenu::SignalSetPublic, this,
            [this] { WithDelegate([](auto& d) { d.SetPublic(); }); });
    // Unlisted has no call of its own: SetPrivate(false) marks the records unlisted, while
    // SetPublic clears both flags.
    connect(actions, &BatchActionsButtonWithMenu::SignalSetUnlisted, this,
            [this] { WithDelegate([](auto& d) { d.SetPrivate(false); }); });
    connect(actions, &BatchActionsButtonWithMenu::SignalSetPrivate, this,
            [this] { WithDelegate([](auto& d) { d.SetPrivate(true); }); });
    connect(actions, &BatchActionsButtonWithMenu::SignalSetStatic, this,
            [this] { WithDelegate([](auto& d) { d.SetMotion(false); }); });
    connect(actions, &BatchActionsButtonWithMenu::SignalSetMotion, this,
            [this] { WithDelegate([](auto& d) { d.SetMotion(true); }); });
    connect(actions, &BatchActionsButtonWithMenu::SignalRemove, this,
            [this] { WithDelegate([](auto& d) { d.RemoveSelected(); }); });

    // Queued, so the presenter's loading starts after the opening sequence.
    connect(this, &IBrowserDialog::SignalWindowLoaded, this,
            [this] { WithDelegate([](auto& d) { d.OnWindowLoaded(); }); }, Qt::QueuedConnection);
    connect(this, &IBrowserDialog::SignalCloseBrowser, this, &BatchView::OnBackClicked);
}

void BatchView::ConnectToolBar()
{
    // The tool bar buttons belong to the main window's form, not to this view. Without a form
    // nothing is connected, and each button is tested because it may be absent.
    RevidovuzClass* form = MainForm();
    if (!form)
        return;
    // Turns a delegate method into a click handler that runs with the controls disabled. The
    // method pointer is captured by value because the handler is called long after this function
    // has returned.
    const auto disabledRun = [this](void (IBatchViewDelegate::*operation)()) {
        return [this, operation] {
            RunWithControlsDisabled([this, operation] { WithDelegate([operation](auto& d) { (d.*operation)(); }); });
        };
    };
    if (form->btnCheckSku)
        connect(form->btnCheckSku, &QToolButton::clicked, this, disabledRun(&IBatchViewDelegate::CheckSku));
    if (form->btnUploadBatch)
        connect(form->btnUploadBatch, &QToolButton::clicked, this, disabledRun(&IBatchViewDelegate::Upload));
    if (form->btnApplyPreset)
        connect(form->btnApplyPreset, &QToolButton::clicked, this, disabledRun(&IBatchViewDelegate::ApplyPreset));
    if (form->btnStartImportFiles)
        connect(form->btnStartImportFiles, &QToolButton::clicked, this, &BatchView::OnStartClicked);
    if (form->btnImportBatch)
        connect(form->btnImportBatch, &QToolButton::clicked, this,
                [this] { WithDelegate([](auto& d) { d.AddVideos(); }); });
    if (form->btnImport360PhotosBatch)
        connect(form->btnImport360PhotosBatch, &QToolButton::clicked, this,
                [this] { WithDelegate([](auto& d) { d.AddPhotoFolders(); }); });
    if (form->btnBackBatch)
        connect(form->btnBackBatch, &QToolButton::clicked, this, &BatchView::OnBackClicked);
}

void BatchView::OnStartClicked()
{
    // In sessions mode neither branch applies and the click does nothing; UpdateControls keeps the
    // button disabled there.
    if (m_viewMode == Videos)
        RunWithControlsDisabled([this] { WithDelegate([](auto& d) { d.StartVideoImport(); }); });
    else if (m_viewMode == Photos)
        RunWithControlsDisabled([this] { WithDelegate([](auto& d) { d.StartPhotoImport(); }); });
}

void BatchView::OnBackClicked()
{
    if (m_viewMode == Videos || m_viewMode == Photos) {
        std::shared_ptr<IBatchViewDelegate> delegate = m_viewDelegate.lock();
        // With import state 1 in a video or photo mode, Back returns to the sessions without
        // leaving the screen. In other cases, including a delegate that has gone, the previous
        // view mode opens.
        if (delegate && delegate->GetImportState() == 1) {
            delegate->ReturnToSessions();
            return;
        }
    }
    emit SignalOpenPreviousViewMode();
}

// Disables the left tool bar and both frames while the action runs, so that a second operation
// cannot be started from them. The action has to finish its work before it returns, because the
// controls are enabled again right after it.
void BatchView::RunWithControlsDisabled(const std::function<void()>& action)
{
    RevidovuzClass* form = MainForm();
    QWidget* leftToolBar = form ? form->leftToolBar : nullptr;
    const auto setEnabled = [&](bool enabled) {
        if (leftToolBar)
            leftToolBar->setEnabled(enabled);
        m_ui.frameBatchMode->setEnabled(enabled);
        m_ui.frameBrowserMode->setEnabled(enabled);
    };
    setEnabled(false);
    action();
    setEnabled(true);
}

QWidget* BatchView::ViewWidget()
{
    return m_ui.MainWidget;
}

void BatchView::Close()
{
    WithDelegate([](auto& d) { d.OnClose(); });
}

// Switches the same two frames as RunWithControlsDisabled but leaves the tool bar alone.
void BatchView::SetEnabledButtons(bool enabled)
{
    m_ui.frameBatchMode->setEnabled(enabled);
    m_ui.frameBrowserMode->setEnabled(enabled);
}

void BatchView::InitStyleSheet()
{
    ApplyStyles();
}

void BatchView::OnAfterOpen()
{
    // The delegate hears of the opening at once. Its OnWindowLoaded follows from the signal below
    // through a queued connection, so it runs only when control is back in the event loop.
    WithDelegate([](auto& d) { d.OnAfterOpen(); });
    emit SignalWindowLoaded();
}

void BatchView::CloseTable()
{
    IBrowserDialog::CloseTable();
    // Only the items go; the model object stays, so the table can keep pointing at it.
    if (m_batchModel)
        m_batchModel->ClearItems();
}

void BatchView::CreateModel(QWidget* parent)
{
    if (m_model)
        return;
    m_model = new LargeIconModel(parent);
    // If the delegate has already gone, the model is still created but gets no browsing manager
    // here.
    WithDelegate([this](auto& d) { m_model->SetBrowsingManager(d.GetBrowsingManager()); });
    m_model->SetTileSize(QSize(150, 160));
}

void BatchView::CreateDelegate(QObject* parent)
{
    if (!m_delegate)
        m_delegate = new BatchItemDelegate(parent);
}

void BatchView::FocusSearch()
{
    IBrowserDialog::FocusSearch();
}

void BatchView::RefreshLists()
{
    // The browser table is shown in sessions mode only, so the other modes refresh just the batch
    // table.
    if (m_viewMode == Sessions)
        IBrowserDialog::RefreshTable();
    if (!m_table)
        return;
    m_table->ResizeToContents();
    // Fitting to contents can leave stretched sections at their content
    // widths (a hidden section, or a table built after the page was laid
    // out): they share the width again.
    QHeaderView* header = m_table->horizontalHeader();
    // The count is zero when no section uses the stretch mode, and the fitted widths then stay as
    // they are.
    if (header->stretchSectionCount() > 0)
        header->resizeSections(QHeaderView::Stretch);
}

void BatchView::RefreshTable()
{
    RefreshLists();
}

void BatchView::OnSearchEdited(const QString& text)
{
    FilterItems(text);
    RefreshLists();
    // Focus returns to the search box last, so the user can go on typing after the lists have been
    // refreshed.
    FocusSearch();
}

void BatchView::CreateBatchModel(QObject*)
{
    // Owned by the view from construction, so it never gets a parent that
    // would delete it a second time.
    if (!m_batchModel)
        m_batchModel = std::make_unique<BatchModel>();
}

void BatchView::CreateBatchTable(QObject* parent)
{
    // The table is built once; later calls keep it together with its connections and styles.
    if (m_table)
        return;
    m_table = new VexaTableViewWithDragAndDrop;
    m_table->setObjectName(QStringLiteral("processingList"));
    // Does nothing when the model already exists, as it does after the constructor; the table
    // needs one before setModel.
    CreateBatchModel(parent);
    m_table->setModel(m_batchModel.get());
    if (auto* frame = qobject_cast<QFrame*>(parent)) {
        m_table->setParent(frame);
        if (frame->layout())
            frame->layout()->addWidget(m_table);
    }
    connect(m_table, &VexaTableViewWithDragAndDrop::SignalSelectionChanged, this,
            [this] { WithDelegate([](auto& d) { d.OnSelectionChanged(); }); });
    m_table->setShowGrid(false);
    m_table->setSortingEnabled(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setFocusPolicy(Qt::StrongFocus);
    m_listDelegate = new BatchListDelegate(m_table);
    m_table->setItemDelegate(m_listDelegate);

    // The header and the rows take their height from a button's size hint, which is available
    // before the screen is laid out, unlike the button's actual height.
    const int rowHeight = m_ui.btnAddSelected->sizeHint().height();
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionsClickable(false);
    header->setSortIndicatorShown(false);
    // The columns share the full width equally. RefreshLists restores this after it has fitted the
    // table to its contents.
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setFixedHeight(rowHeight);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ApplyHeaderSectionStyle(header);
    AppendStyleSheet(header, QStringLiteral("QHeaderView::section{ background-color:rgb(%1,%2,%3); }")
                                 .arg(206)
                                 .arg(206)
                                 .arg(206));
    ApplyHeaderSortArrows(header);
    QHeaderView* rows = m_table->verticalHeader();
    // Fixed rows all keep the default size set next, whatever their contents ask for.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(rowHeight);
    rows->show();
    ApplyTableViewStyle(m_table);
    m_table->show();
}

void BatchView::BuildViews()
{
    // Its height stays when the account chooser is enabled or disabled; the
    // width follows the screen, which may not be laid out yet.
    m_ui.frAccount->setFixedHeight(std::max(m_ui.frAccount->height(), m_ui.frAccount->sizeHint().height()));
    CreateBatchModel(m_ui.frBatchView);
    // The table has to exist before SetViewMode and RefreshLists run below, so that both lists
    // start out matching the current mode.
    CreateBatchTable(m_ui.frBatchView);
    m_table->show();
    BuildTable(m_ui.frView);
    // Applies the stored mode again now that both tables exist.
    SetViewMode(m_viewMode);
    RefreshLists();
    UpdateSelectedItemsLabel();
}

void BatchView::SetViewMode(int mode)
{
    // The modes are treated as a run of integers from Sessions to Photos. A value outside it
    // throws before any widget is touched, so the previous mode stays fully in force.
    if (mode < Sessions || mode > Photos)
        throw std::runtime_error("BatchPresenter::SetViewMode - unknown view mode");
    const bool sessions = mode == Sessions;
    for (QWidget* widget : {static_cast<QWidget*>(m_ui.frameBrowserMode), static_cast<QWidget*>(m_ui.frAccount),
                            static_cast<QWidget*>(m_ui.frameUploadOptions), static_cast<QWidget*>(m_ui.chbOverwrite)})
        widget->setVisible(sessions);
    // Shows the boxes only when the setting allows them. There is no hiding here; the presenter's
    // UpdateZoomOptions does that when the setting is off.
    if (sessions && Settings::Image3DView().EnableAdvancedPacks) {
        m_ui.chbEnableZoom->show();
        m_ui.chbEnableHDZoom->show();
    }
    m_ui.chbApplyPreset->setVisible(!sessions);
    m_ui.userTokensView->setEnabled(sessions);
    // The actions menu serves sessions and videos. Photos get the plain Remove button below
    // instead, so one of the two is on in each mode.
    SetEnabledAndShown(m_ui.btnActions, mode != Photos);
    if (mode != Photos)
        m_ui.btnActions->SetMenuKind(mode);
    SetEnabledAndShown(m_ui.frame_4, mode != Photos);
    SetEnabledAndShown(m_ui.btnRemove, mode == Photos);
    SetEnabledAndShown(m_ui.frame_5, mode == Photos);
    m_ui.frButtons->setVisible(sessions);
    m_ui.layoutButtons->setStretch(0, 50);
    m_ui.layoutButtons->setStretch(1, 10);
    // Stretches are relative shares among these three cells. In sessions the first has 50 of 75,
    // two thirds; in the other modes it has 50 of 90, about 56 percent.
    m_ui.layoutButtons->setStretch(2, sessions ? 15 : 30);
    if (m_batchModel)
        m_batchModel->SetViewMode(mode);
    // UpdateControls reads this value, so it has to run after a mode change for the enabled states
    // to match the new mode.
    m_viewMode = mode;
}

// Sets the enabled states from the mode and the number of batch items. The caller passes in
// whether the browser list is empty, as that is not worked out here.
void BatchView::UpdateControls(bool browserEmpty)
{
    if (!m_batchModel)
        return;
    const bool empty = m_batchModel->GetItemsCount() == 0;
    const bool sessions = m_viewMode == Sessions;
    if (RevidovuzClass* form = MainForm()) {
        // Upload, SKU check and preset need sessions with at least one item. The start button
        // below needs items too, but in a video or photo mode.
        for (QToolButton* button : {form->btnUploadBatch, form->btnCheckSku, form->btnApplyPreset})
            if (button)
                button->setEnabled(sessions && !empty);
        if (form->btnStartImportFiles)
            form->btnStartImportFiles->setEnabled(!sessions && !empty);
        if (form->frProfiles)
            form->frProfiles->setEnabled(!empty);
        if (QToolButton* videos = form->btnImportBatch) {
            if (m_viewMode == Photos) {
                videos->hide();
            } else {
                videos->show();
                // In sessions, videos can be imported only while the batch is empty. In video mode
                // the button stays enabled, so more files can be added to a list that already has
                // some. The photo button below follows the same rule, with the modes swapped.
                videos->setEnabled(!sessions || empty);
            }
        }
        if (QToolButton* photos = form->btnImport360PhotosBatch) {
            if (m_viewMode == Videos) {
                photos->hide();
            } else {
                photos->show();
                photos->setEnabled(!sessions || empty);
            }
        }
    }
    // A search without matches also empties the browser. The text test keeps the frame enabled in
    // that case, so a fruitless search does not lock the list.
    if (sessions)
        m_ui.frameBrowserMode->setEnabled(!m_search->GetText().isEmpty() || !browserEmpty);
    if (m_table) {
        // Columns count from zero, so this is the fourth one. It is hidden for photos and comes
        // back in the other modes.
        m_table->setColumnHidden(3, m_viewMode == Photos);
    }
    // This sets only whether the widgets can be used; whether the account and option frames are
    // visible is up to SetViewMode.
    for (QWidget* widget : {static_cast<QWidget*>(m_ui.btnRemoveAll), static_cast<QWidget*>(m_ui.frAccount),
                            static_cast<QWidget*>(m_ui.frameUploadOptions)})
        widget->setEnabled(!empty);
}

void BatchView::UpdateSelectedItemsLabel()
{
    const std::vector<int> selected = IBrowserDialog::GetSelectedItemSet(m_table);
    m_ui.lblSelectedItems->setText(
        QStringLiteral("%1 %2").arg(BatchViewText("Selected items:")).arg(static_cast<int>(selected.size())));
}

void BatchView::AddItems(BatchItems items)
{
    if (m_batchModel)
        m_batchModel->AddItems(items);
}

// Negative entries are left out because the presenter uses the result directly as item indexes. An
// empty result means that nothing usable is selected, and the presenter's setters then show a
// message.
std::vector<int> BatchView::GetSelectedRows() const
{
    std::vector<int> rows;
    for (int row : IBrowserDialog::GetSelectedItemSet(m_table))
        if (row >= 0)
            rows.push_back(row);
    return rows;
}

void BatchView::ReselectSelectedRows()
{
    if (!m_table)
        return;
    // The row list is fetched once, before the first selectRow changes the selection it was read
    // from.
    for (int row : IBrowserDialog::GetSelectedViewRows(m_table))
        m_table->selectRow(row);
}

QCheckBox* BatchView::GetCheckAllBox() const
{
    return m_ui.chbCheckAll;
}

QCheckBox* BatchView::GetApplyPresetBox() const
{
    return m_ui.chbApplyPreset;
}

QCheckBox* BatchView::GetZoomBox() const
{
    return m_ui.chbEnableZoom;
}

QCheckBox* BatchView::GetHDZoomBox() const
{
    return m_ui.chbEnableHDZoom;
}

bool BatchView::IsOverwriteChecked() const
{
    return m_ui.chbOverwrite->isChecked();
}

IUserTokensView* BatchView::GetUserTokensView() const
{
    return m_ui.userTokensView;
}

void BatchView::OnCheckAllClicked()
{
    if (!m_table || !m_batchModel || m_batchModel->rowCount() == 0) {
        // The click has already ticked the box, so it is cleared again when there are no rows to
        // select.
        m_ui.chbCheckAll->setChecked(false);
        return;
    }
    // The handler runs after the box has toggled, so this is the new state: checked selects all
    // rows, unchecked clears the selection.
    if (m_ui.chbCheckAll->isChecked())
        m_table->selectAll();
    else
        m_table->clearSelection();
}

void BatchView::OnZoomClicked()
{
    // HD zoom does not stay on without zoom. Ticking zoom leaves the HD box as it is.
    if (!m_ui.chbEnableZoom->isChecked())
        m_ui.chbEnableHDZoom->setChecked(false);
}

void BatchView::CreateUploadProgress()
{
    // Each run gets a new window. Deleting the old one also drops its connections, and a window
    // that has already been destroyed reads as null here.
    delete m_uploadProgress.data();
    m_uploadProgress = new VexaUploadProgress(this);
    m_uploadProgress->setWindowTitle(BatchViewText("Batch processing"));
    emit m_uploadProgress->SignalSetButtonText(TranslatorButton::Tr(QStringLiteral("cancel")));
}

void BatchView::ShowUploadProgress()
{
    CreateUploadProgress();
    // Connected here rather than in CreateUploadProgress, to a window made just now, so one click
    // on Cancel gives one CancelProcessing call.
    connect(m_uploadProgress, &VexaUploadProgress::CancelSignal, this,
            [this] { WithDelegate([](auto& d) { d.CancelProcessing(); }); });
    emit m_uploadProgress->SignalSetProgress(0, 0);
    emit m_uploadProgress->SignalSetEnableCancel(true);
    QWidget* main = m_ui.MainWidget;
    // Centres the window on the content in screen coordinates. With the content at (100, 50) and
    // centres at (400, 300) and (100, 50), the window's corner goes to (100 + 400 - 100, 50 + 300
    // - 50), which is (400, 300).
    const QPoint centre = main->mapToGlobal(QPoint(0, 0)) + main->rect().center() - m_uploadProgress->rect().center();
    m_uploadProgress->move(centre);
    m_uploadProgress->show();
}

void BatchView::HideUploadProgress()
{
    if (!m_uploadProgress)
        return;
    // Disconnected before hiding, so nothing that happens while the window closes can reach the
    // delegate as a cancel request. The hidden window is kept until the next CreateUploadProgress
    // or the destructor.
    disconnect(m_uploadProgress, &VexaUploadProgress::CancelSignal, this, nullptr);
    m_uploadProgress->hide();
    emit m_uploadProgress->SignalSetEnableCancel(true);
}

void BatchView::SetUploadProgress(int current, int total)
{
    if (m_uploadProgress)
        emit m_uploadProgress->SignalSetProgress(current, total);
}

void BatchView::SetUploadProgress(float current, float total)
{
    // The casts drop the fractions: 2.9 of 10.0 is shown as 2 of 10.
    if (m_uploadProgress)
        emit m_uploadProgress->SignalSetProgress(static_cast<int>(current), static_cast<int>(total));
}

void BatchView::SetUploadTitles(const QString& current, const QString& total)
{
    if (m_uploadProgress)
        emit m_uploadProgress->SignalSetTitle(current, total);
}

void BatchView::ShowPleaseWait()
{
    if (!m_uploadProgress || !m_uploadProgress->isVisible())
        return;
    // Cancel stays disabled until HideUploadProgress enables it again. The button text is not put
    // back there; the next run's new window starts with the cancel text.
    emit m_uploadProgress->SignalSetEnableCancel(false);
    emit m_uploadProgress->SignalSetButtonText(VexaPhrases::PleaseWait());
}

float BatchView::GetUploadProgressValue() const
{
    // Without a window the value is 0, the same as for a run that has not advanced.
    return m_uploadProgress ? static_cast<float>(m_uploadProgress->CurrentProgress()) : 0.0f;
}

void BatchView::ShowProgressDialog(const QString& title, const QString& label, bool useDialog, int minimum,
                                   int maximum)
{
    m_progress.Show(title, label, useDialog, minimum, maximum);
}

void BatchView::CloseProgressDialog()
{
    m_progress.Close();
}

void BatchView::ResetFilter()
{
    FilterItems(QString());
}

void BatchView::SetContentVisible(bool visible)
{
    m_ui.frameBatchMode->setVisible(visible);
    m_ui.frameBrowserMode->setVisible(visible);
    m_ui.MainWidget->setVisible(visible);
}

void BatchView::SetProfilesEnabled(bool enabled)
{
    // The state lasts until the next UpdateControls, which sets the frame from the item count.
    if (RevidovuzClass* form = MainForm())
        if (form->frProfiles)
            form->frProfiles->setEnabled(enabled);
}

void BatchView::ApplyStyles()
{
    // The selector names the widget, so the background applies to it alone and is not handed down
    // to its children.
    m_ui.MainWidget->setStyleSheet(
        QStringLiteral("QWidget#MainWidget { background-color: rgb(%1, %2, %3); }").arg(241).arg(242).arg(242));
    ApplyWhitePanelStyle(m_ui.frameActions);
    ApplyButtonStyle(m_ui.btnAddAll, ButtonStyleDarkGrey);
    ApplyButtonStyle(m_ui.btnAddSelected, ButtonStyleBlack);
    // The cast gives the list a single element type, since btnActions is of a derived class. Each
    // button's old sheet is cleared first, so applying the styles again does not pile up rules.
    for (QPushButton* button : {m_ui.btnRemove, m_ui.btnRemoveAll, static_cast<QPushButton*>(m_ui.btnActions)}) {
        ClearStyleSheet(button);
        ApplyButtonStyle(button, ButtonStyleLink);
        // Without a border rule the platform style draws the bevel itself
        // and turns the transparent background black.
        AppendStyleSheet(button, QStringLiteral("QPushButton{border: none;}"));
    }
    // Styles may be applied before the table exists; CreateBatchTable sets the sort arrows itself
    // when it builds the header.
    if (m_table)
        ApplyHeaderSortArrows(m_table);
    AppendStyleSheet(m_ui.frBatchView, TableIndicatorStyleSheet(19, 19));
    AppendStyleSheet(m_ui.frBatchButtons, BuildCheckBoxIndicatorStyle(19, 19));
    // The handle rule goes in front of the splitter's existing sheet, which keeps its own rules.
    m_ui.splitter4MainWidget->setStyleSheet(
        QStringLiteral("QSplitter::handle { background-color: rgb(200, 200, 200); }") +
        m_ui.splitter4MainWidget->styleSheet());
    m_ui.splitter4MainWidget->setHandleWidth(3);
}

void BatchView::Retranslate()
{
    // Renews the texts that come from the form. The search box, table headers, actions menu and
    // selection label get theirs in code, so each is renewed separately below.
    m_ui.retranslateUi(this);
    RetranslateSearch();
    if (m_batchModel)
        m_batchModel->UpdateHeaders();
    m_ui.btnActions->Retranslate();
    // Comes after retranslateUi, so the label ends up with the current count whatever the form put
    // there.
    UpdateSelectedItemsLabel();
}

bool BatchView::eventFilter(QObject* watched, QEvent* event)
{
    // A resize changes the room available, and a layout request can mean that a child was shown,
    // hidden or wants another size. The event is only observed and still goes on to the base
    // class.
    if (watched == m_ui.frBatchButtons && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        FitUploadChoices();
    return IBrowserDialog::eventFilter(watched, event);
}

void BatchView::FitUploadChoices()
{
    QBoxLayout* choices = m_ui.layoutUploadChoices;
    QWidget* options = m_ui.frameUploadOptions;
    const QMargins margins = m_ui.verticalLayout_6->contentsMargins();
    // Adds up the width needed to keep everything in one row. With margins of 9 and 9, a token
    // view of 300, spacing of 6 and options of 200, that is 524: a frame 500 wide stacks the
    // choices, one 530 wide keeps them side by side.
    int sideBySide = margins.left() + margins.right() + m_ui.userTokensView->minimumSizeHint().width();
    // isHidden is true only for a widget that was itself hidden. isVisible would also be false
    // while the whole screen is not yet shown, and the options would be missing from the sum.
    if (!options->isHidden())
        sideBySide += choices->spacing() + options->minimumSizeHint().width();
    if (!m_ui.chbApplyPreset->isHidden())
        sideBySide += m_ui.layoutButtons->spacing() + m_ui.chbApplyPreset->minimumSizeHint().width();
    // Only the width decides, and the width stays as the height follows the
    // new rows, so the choice does not swing back and forth.
    const QBoxLayout::Direction direction =
        m_ui.frBatchButtons->width() < sideBySide ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Setting the direction asks for a new layout, which comes back through eventFilter. Stopping
    // when nothing changes ends that loop.
    if (choices->direction() == direction)
        return;
    choices->setDirection(direction);
    // When stacked, each part keeps its own width at the left edge; side by side, the empty
    // alignment lets it fill its cell.
    const Qt::Alignment alignment = direction == QBoxLayout::TopToBottom ? Qt::AlignLeft : Qt::Alignment();
    choices->setAlignment(m_ui.userTokensView, alignment);
    choices->setAlignment(options, alignment);
}

void BatchView::OnChangeEvent(QEvent* event)
{
    if (event && event->type() == QEvent::LanguageChange)
        Retranslate();
}

void BatchView::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed. The base class still gets it
    // afterwards, like every other change event.
    if (event && event->type() == QEvent::LanguageChange)
        Retranslate();
    IBrowserDialog::changeEvent(event);
}
