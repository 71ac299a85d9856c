/*
 * Runs the local session browser from loading the list to acting on its entries. Opening hides the
 * content and queues the load; loader threads report through signals, and once loading has
 * finished the content is shown and the table is built in a later pass of the event loop. The
 * browsing manager holds the entries, the model shows them, and changes to a file are carried over
 * to both by position. The session handler of the previous screen marks one file as held, and that
 * file is kept from deletion and renaming. Edits and renames hold a file lock while they work.
 */
#include "screens/browser/VexaBrowserDialog.h"

#include "formats/session/handlers/ISessionHandler.h"
#include "formats/vxm/IVXMContainer.h"
#include "screens/browser/items/LargeIconModel.h"
#include "screens/browser/items/VexaTableView.h"
#include "screens/browser/manager/FileBrowsingManager.h"
#include "screens/browser/SessionFileActions.h"
#include "screens/naming/NameVXMPresenter.h"
#include "screens/sessionmanager/SessionHolders.h"
#include "screens/sessionmanager/VexaSessionManager.h"
#include "screens/settings/datafolders/VexaDataFolders.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/FileLocks/LockOrAsk.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/numeric/VexaSearch.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>

#include <algorithm>

namespace {

// The buttons' side padding: room for the hover border, no more.
constexpr int kCompactButtonPadding = 12;

void ShowBox(const QString& text)
{
    VexaMessageBox box(QString(), text);
    ExecMessageBox(&box);
}

// Logs the action's start and end around it.
template <class Action>
void Traced(const char* action, Action&& run)
{
    // Both log lines are written even when the action gives up early, because a return inside the
    // passed lambda leaves only the lambda.
    LogHub::Log(QStringLiteral("->> VexaBrowserDialog | ") + QLatin1String(action), false);
    run();
    LogHub::Log(QStringLiteral("<<- VexaBrowserDialog | ") + QLatin1String(action), false);
}

} // namespace

VexaBrowserDialog::VexaBrowserDialog(ModeDialogInfo listeners)
    : IBrowserDialog(std::move(listeners))
    , m_sessionManager(std::make_unique<VexaSessionManager>(GetStartupObject()))
    , m_browsingManager(std::make_shared<FileBrowsingManager>())
{
    m_ui.SetupUi(this);
    // The QPointer turns null if the widget is destroyed elsewhere, which lets the destructor
    // delete through it without deleting twice.
    m_mainWidget = m_ui.MainWidget;
    m_ui.btnOpen->setText(TranslatorButton::Tr(QStringLiteral("Open session")));
    // This must come before the connect below, which needs m_search, and after SetupUi, which
    // creates the layout it is given.
    AddSearchWidget(m_ui.frameSearch->layout());
    connect(m_search, &VexaSearch::SearchEdited, this, &VexaBrowserDialog::OnSearchEdited);

    // Queued, so the folder question and the loading start only after the code that emitted the
    // signal has returned to the event loop.
    connect(this, &IBrowserDialog::SignalWindowLoaded, this, &VexaBrowserDialog::OnWindowLoaded,
            Qt::QueuedConnection);
    connect(this, &IBrowserDialog::SignalShowTableView, this, &VexaBrowserDialog::OnShowTableView,
            Qt::QueuedConnection);
    connect(this, &IBrowserDialog::SignalCloseBrowser, this, [] { OpenPreviousViewMode(); });
    connect(m_ui.btnOpen, &QPushButton::clicked, this, &VexaBrowserDialog::OnOpenSelected);
    connect(m_ui.btnClose, &QPushButton::clicked, this, [] { OpenPreviousViewMode(); });
    connect(m_ui.btnDelete, &QPushButton::clicked, this, &VexaBrowserDialog::OnDelete);
    connect(m_ui.btnEdit, &QPushButton::clicked, this, &VexaBrowserDialog::OnEdit);
    connect(m_ui.btnRename, &QPushButton::clicked, this, &VexaBrowserDialog::OnRename);
    // The default connection type compares threads at each emit: a signal sent from a loader
    // thread is queued, and the slot runs on this screen's thread.
    connect(this, &VexaBrowserDialog::UpdateLoadingProgressSignal, this, &VexaBrowserDialog::OnUpdateLoadingProgress);
    // Called on a loader thread: only the signal crosses to this thread.
    m_browsingManager->SetProgressCallback([this](float fraction) {
        emit UpdateLoadingProgressSignal(fraction);
    });
    connect(m_browsingManager.get(), &FileBrowsingManager::SignalLoadingFinished, this,
            &VexaBrowserDialog::OnBrowserLoadingFinished, Qt::QueuedConnection);
}

VexaBrowserDialog::~VexaBrowserDialog()
{
    // The loaders report through this screen: they end before it does.
    m_browsingManager->SetProgressCallback({});
    // Clear runs while the members and widgets still exist, so the loading is ended before the
    // content is deleted.
    m_browsingManager->Clear();
    // The content sits in the mode's page area once placed; it goes with
    // the screen all the same.
    delete m_mainWidget.data();
}

QWidget* VexaBrowserDialog::ViewWidget()
{
    return m_ui.MainWidget;
}

// Sets up the screen with its content hidden; OnBrowserLoadingFinished shows it once there are
// entries. With a null handler no session counts as held, so every listed file may be deleted or
// renamed.
void VexaBrowserDialog::Open(SharedTransmittedContainer)
{
    const int previous = GetPreviousViewModeId();
    // Video shift keeps its session for itself.
    m_handler = previous == 14 ? nullptr : sessionholders::GetSessionHandler(previous);
    ShowContent(false);
    SetEditVisibility();
    HideSearch();
}

void VexaBrowserDialog::SetEditVisibility()
{
    const int previous = GetPreviousViewModeId();
    // The SKU edit is offered only when the browser was reached from mode 15 or 16. This sets
    // visibility alone; whether the button is enabled is decided in EnableItemButtons.
    m_ui.btnEdit->setVisible(previous == 15 || previous == 16);
}

void VexaBrowserDialog::ShowContent(bool visible)
{
    m_ui.frView->setVisible(visible);
    m_ui.frPanel->setVisible(visible);
    m_ui.MainWidget->setVisible(visible);
}

void VexaBrowserDialog::InitStyleSheet()
{
    ApplyBrowserLightPanelStyle(m_ui.MainWidget);
    // The five buttons share one row with the search field, and the
    // buttons' stretch widens them wherever there is room: the usual side
    // paddings only raised the row's least width, which in Russian (five
    // buttons from the home) came to more than a 1024-pixel screen gives,
    // so every text was cut. The border grows by a pixel under the pointer
    // and the padding gives that pixel back, so the text stays in place.
    const QString compactPaddings =
        QStringLiteral("QPushButton{padding-left: %1px; padding-right: %1px;}\n"
                       "QPushButton:pressed, QPushButton:hover{padding-left: %2px; padding-right: %2px;}\n")
            .arg(kCompactButtonPadding)
            .arg(kCompactButtonPadding - 1);
    for (QPushButton* button : {m_ui.btnClose, m_ui.btnDelete, m_ui.btnEdit, m_ui.btnOpen, m_ui.btnRename}) {
        // The bordered style goes on first and the paddings are appended, since in a Qt style
        // sheet the later of two equally specific rules wins.
        ApplyButtonStyle(button, ButtonStyleWhiteBordered);
        AppendStyleSheet(button, compactPaddings);
    }
}

void VexaBrowserDialog::OnAfterOpen()
{
    emit SignalWindowLoaded();
}

void VexaBrowserDialog::OnWindowLoaded()
{
    if (VexaDataFolders::AskFolder(nullptr) && m_browsingManager) {
        m_progress.Show(QString(), VexaPhrases::Loading(), false, 0, 100);
        // Once loading has started, OnBrowserLoadingFinished takes over and closes the progress
        // display. If it did not start, the display is closed here, before the message box. A
        // declined folder question ends in LeaveEmpty too.
        if (m_browsingManager->StartLoading())
            return;
        m_progress.Close();
    }
    LeaveEmpty();
}

void VexaBrowserDialog::LeaveEmpty()
{
    // The message comes first, while the browser is still the current mode; the signal then leads
    // back to the previous one.
    ShowBox(QStringLiteral("#VexaBrowserNoSavedScans"));
    emit SignalCloseBrowser();
    reject();
}

void VexaBrowserDialog::OnUpdateLoadingProgress(float fraction)
{
    // The bytes are kept in a local variable because constData points into them and must stay
    // valid during the call.
    const QByteArray loading = VexaPhrases::Loading().toUtf8();
    LogHub::Progress(fraction, loading.constData());
}

void VexaBrowserDialog::OnBrowserLoadingFinished()
{
    LogHub::Log(QStringLiteral("VexaBatchDialog::OnBrowserLoadingFinished"), false);
    // The progress display is closed before any message box can appear, on the empty path as well
    // as the normal one.
    m_progress.Close();
    if (m_browsingManager->GetItemsCount() <= 0) {
        LeaveEmpty();
        return;
    }
    if (m_browsingManager->HasNewerVersionFiles())
        ShowBox(QStringLiteral("#VexaBrowserHasNewFormatScans"));
    ClearSearch();
    ShowSearch();
    EnableButtons(true);
    ShowContent(true);
    SetEditVisibility();
    // The table is not built here: the connection is queued, so OnShowTableView runs after this
    // slot has finished and the frames have been made visible.
    emit SignalShowTableView();
}

void VexaBrowserDialog::OnShowTableView()
{
    BuildTable(m_ui.frView);
    RefreshTable();
}

void VexaBrowserDialog::CreateModel(QWidget* parent)
{
    // An existing model is kept, along with its link to the browsing manager. Otherwise the base
    // creates one, and m_model must be set by that call before the manager is attached.
    if (m_model)
        return;
    IBrowserDialog::CreateModel(parent);
    m_model->SetBrowsingManager(m_browsingManager);
}

void VexaBrowserDialog::ConnectTable()
{
    // Unique connections keep a repeated call from doubling the slots; otherwise one delete
    // request would ask its question twice. New connections added here need their counterpart in
    // DisconnectTable.
    connect(m_tableView, &VexaTableView::SignalSelectionChanged, this, &VexaBrowserDialog::OnSelectionChanged,
            Qt::UniqueConnection);
    connect(m_tableView, &VexaTableView::SignalItemClicked, this, &VexaBrowserDialog::OnItemClicked,
            Qt::UniqueConnection);
    connect(m_tableView, &VexaTableView::SignalItemDoubleClicked, this, &VexaBrowserDialog::OnOpenSelected,
            Qt::UniqueConnection);
    connect(m_tableView, &VexaTableView::SignalItemDelete, this, &VexaBrowserDialog::OnDelete, Qt::UniqueConnection);
}

void VexaBrowserDialog::DisconnectTable()
{
    // m_tableView is a QPointer, so it is null here if the view has already been destroyed.
    if (!m_tableView)
        return;
    disconnect(m_tableView, &VexaTableView::SignalSelectionChanged, this, &VexaBrowserDialog::OnSelectionChanged);
    disconnect(m_tableView, &VexaTableView::SignalItemClicked, this, &VexaBrowserDialog::OnItemClicked);
    disconnect(m_tableView, &VexaTableView::SignalItemDoubleClicked, this, &VexaBrowserDialog::OnOpenSelected);
    disconnect(m_tableView, &VexaTableView::SignalItemDelete, this, &VexaBrowserDialog::OnDelete);
}

void VexaBrowserDialog::FocusSearch()
{
    m_ui.frView->setFocus();
    IBrowserDialog::FocusSearch();
}

void VexaBrowserDialog::SetEnabledButtons(bool enabled)
{
    for (QWidget* widget : {static_cast<QWidget*>(m_ui.frView), static_cast<QWidget*>(m_ui.frPanel),
                            static_cast<QWidget*>(m_ui.btnClose), static_cast<QWidget*>(m_search)})
        widget->setEnabled(enabled);
    // The item buttons go through a separate step, because they also need at least one loaded
    // entry.
    EnableItemButtons(enabled);
}

void VexaBrowserDialog::EnableItemButtons(bool enabled)
{
    const bool on = enabled && m_browsingManager && m_browsingManager->GetItemsCount() > 0;
    for (QPushButton* button : {m_ui.btnDelete, m_ui.btnEdit, m_ui.btnOpen, m_ui.btnRename})
        button->setEnabled(on);
}

void VexaBrowserDialog::OnSearchEdited(const QString& text)
{
    FilterItems(text);
    AfterFilter();
}

bool VexaBrowserDialog::IsHeldSession(const QString& path) const
{
    // Without a handler, or with a session that has no path yet, nothing is held. A path whose
    // file is gone is not held either, and the file comparison is then skipped.
    const QString held = m_handler ? m_handler->GetSessionPath() : QString();
    return !held.isEmpty() && QFileInfo::exists(path) && DataPaths::IsSameFile(path, held);
}

void VexaBrowserDialog::OnSelectionChanged()
{
    const std::vector<int> selected = GetSelectedRows(m_tableView);
    // With several rows selected the buttons keep their state, and DeleteSelected leaves out a
    // held session itself. With no row selected, or no data for the row, allowed stays true and
    // both buttons are enabled.
    if (selected.size() > 1)
        return;
    bool allowed = true;
    if (selected.size() == 1)
        if (SpItemData item = m_model->GetItemData(selected.front()))
            allowed = !IsHeldSession(item->path);
    m_ui.btnDelete->setEnabled(allowed);
    m_ui.btnRename->setEnabled(allowed);
}

void VexaBrowserDialog::OnItemClicked(const QString& path)
{
    // Works like OnSelectionChanged, but takes the path from the click instead of looking it up in
    // the model.
    if (GetSelectedRows(m_tableView).size() > 1)
        return;
    const bool allowed = !IsHeldSession(path);
    m_ui.btnDelete->setEnabled(allowed);
    m_ui.btnRename->setEnabled(allowed);
}

void VexaBrowserDialog::OnOpenSelected()
{
    Traced("Open", [this] {
        // The controls are disabled first so that a second open cannot be started from them
        // meanwhile. Each way out enables them again: no usable item, an open that did not start,
        // and the callback at its end.
        EnableButtons(false);
        const int index = CheckSelection(true);
        SpItemData item = index >= 0 && m_model ? m_model->GetItemData(index) : nullptr;
        if (!item || !m_sessionManager) {
            EnableButtons(true);
            return;
        }
        BeforeSessionOpened();
        // The controls come back once the open has ended, either way.
        QPointer<VexaBrowserDialog> self(this);
        if (!m_sessionManager->Open(item->path, [self](bool success) {
                if (self)
                    self->OnSessionOpenEnded(success);
            }))
            EnableButtons(true);
    });
}

void VexaBrowserDialog::OnSessionOpenEnded(bool)
{
    EnableButtons(true);
}

void VexaBrowserDialog::OnDelete()
{
    Traced("Delete", [this] { RunOnSelection([this] { DeleteSelected(); }); });
}

void VexaBrowserDialog::DeleteSelected()
{
    std::vector<int> selected = GetSelectedRows(m_tableView);
    if (selected.empty()) {
        ShowNoSelectionMessage();
        return;
    }
    const QString question = selected.size() == 1
                                 ? TranslatorMessage::Tr(QStringLiteral("#DeleteSessionQuestion"))
                                 : TranslatorMessage::Tr(QStringLiteral("#DeleteSessionsQuestion"))
                                       .arg(int(selected.size()));
    VexaMessageBoxYesNo box(QString(), question);
    if (!ExecMessageBoxAccepted(&box))
        return;
    // From the highest position down, so a removal never shifts one to come.
    std::sort(selected.begin(), selected.end(), std::greater<int>());
    // With rows 2 and 5 selected, 5 is removed first and 2 still names the same entry. In
    // ascending order, removing 2 would move the other entry to 4. Held sessions are skipped, and
    // an entry whose file could not be deleted stays in the list.
    for (int index : selected) {
        SpItemData item = m_model->GetItemData(index);
        if (!item || IsHeldSession(item->path))
            continue;
        if (browseractions::DeleteSessionFile(item->path))
            m_model->RemoveItem(index);
    }
    // The old selection refers to positions from before the removals, so it is cleared before the
    // table is refreshed.
    if (m_tableView)
        m_tableView->clearSelection();
    RefreshTable();
}

void VexaBrowserDialog::OnEdit()
{
    Traced("Edit", [this] { RunOnSelection([this] { EditSelected(); }); });
}

void VexaBrowserDialog::EditSelected()
{
    const int index = CheckSelection(true);
    SpItemData item = index >= 0 ? m_model->GetItemData(index) : nullptr;
    if (!item)
        return;
    auto& locker = lockfile::VexaFileLocker::Instance();
    std::shared_ptr<IVexaLockFile> lock = lockfile::LockOrAsk(locker, item->path);
    if (!lock)
        return;
    bool shown = false;
    // Capturing shown by reference is fine because EditSku calls this only while it runs. A step
    // with an empty label, such as the one at 0.9, moves the bar and leaves the label alone.
    // Processing events lets the display repaint during the work, which blocks this thread.
    auto progress = [this, &shown](const QString& label, float fraction) {
        if (!label.isEmpty()) {
            m_progress.Show(QString(), label, false, 0, 100);
            shown = true;
        }
        LogHub::Progress(fraction, nullptr);
        QCoreApplication::processEvents();
    };
    const browseractions::SkuEditResult result =
        browseractions::EditSku(item->path, lock, GetStartupObject(), progress);
    // Released before the result is looked at, so an unchanged or failed edit gives the lock back
    // too.
    lockfile::Release(locker, lock);
    if (shown)
        m_progress.Close();
    if (!result.changed)
        return;
    const QString path = item->path;
    m_browsingManager->UpdateItem(index, [&](SessionItemData& changed) {
        changed.sku = result.newSku;
        // The rewrite changed the file's modification time, so it is read again along with the new
        // SKU. The manager's entry is updated first, then the model is told to show it.
        changed.time = QFileInfo(path).lastModified();
    });
    m_model->OnUpdateRequestedItem(index);
    ShowBox(QStringLiteral("#SkuUpdatedSuccessfully"));
}

void VexaBrowserDialog::OnRename()
{
    Traced("Rename", [this] { RunOnSelection([this] { RenameSelected(); }); });
}

void VexaBrowserDialog::RenameSelected()
{
    const int index = CheckSelection(true);
    SpItemData item = index >= 0 ? m_model->GetItemData(index) : nullptr;
    // The held session is checked here again, as the button's state alone does not cover every
    // selection.
    if (!item || IsHeldSession(item->path))
        return;
    const bool meshKind = !vexaformat::IsVXMContainerFile(item->path.toStdString());
    auto& locker = lockfile::VexaFileLocker::Instance();
    std::shared_ptr<IVexaLockFile> lock = lockfile::LockOrAsk(locker, item->path);
    if (!lock)
        return;
    std::unique_ptr<NameVXMPresenter> presenter = CreateNamePresenter(meshKind, 0, item->path);
    // The entry changes only if the dialog was accepted with a path that is not empty and differs
    // from the old one. In all other cases only the lock is released.
    if (presenter && presenter->Exec() && !presenter->IsSameFile() && !presenter->GetPath().isEmpty()) {
        const QString renamed = presenter->GetPath();
        m_browsingManager->UpdateItem(index, [&](SessionItemData& changed) {
            changed.path = renamed;
            // completeBaseName cuts only the last suffix: part.01.vxm is listed as part.01.
            changed.name = QFileInfo(renamed).completeBaseName();
        });
        m_model->OnUpdateRequestedItem(index);
    }
    lockfile::Release(locker, lock);
    presenter.reset();
}

void VexaBrowserDialog::Close()
{
    CloseTable();
    // Drops this screen's share of the previous mode's handler; the next Open fetches a new one.
    m_handler.reset();
}

void VexaBrowserDialog::OnChangeEvent(QEvent* event)
{
    if (event && event->type() == QEvent::LanguageChange) {
        m_ui.RetranslateUi(this);
        // RetranslateUi has just set this text from the form's own context, so the button's
        // translation must be applied after it, as in the constructor.
        m_ui.btnOpen->setText(TranslatorButton::Tr(QStringLiteral("Open session")));
        RetranslateSearch();
    }
}

void VexaBrowserDialog::changeEvent(QEvent* event)
{
    // Texts are renewed only while the view is open, but the base class receives every change
    // event.
    if (event && event->type() == QEvent::LanguageChange && IsViewOpen())
        OnChangeEvent(event);
    IBrowserDialog::changeEvent(event);
}
