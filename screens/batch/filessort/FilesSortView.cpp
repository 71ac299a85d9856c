/*
 * Keeps the ordered list of import files in a list widget, one full path per row, so the row order
 * is the import order. A click goes to the delegate if one is alive and otherwise to a built-in
 * default. Changes of the list run in the Impl slots, which the signals reach directly on the GUI
 * thread or through its event queue from another thread. Slots that change the number of rows also
 * refresh the count label. The delegate is locked anew for each event, so it may disappear at any
 * time between two of them.
 */
#include "screens/batch/filessort/FilesSortView.h"

#include "widgets/dialogs/DialogFlags.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/style/StyleAppliers.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <vector>

FilesSortView::FilesSortView(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    // A signal emitted on another thread copies its arguments into an event by type name, so the
    // list type has to be known before the first such emit.
    RegisterFileListMetaType();
    m_form.setupUi(this);
    // Shown at the form's size unless the screen is smaller.
    SetPreferredSize(QSize(836, 477));
    SetContent(m_form.frMain);
    UpdateFilesCount();

    connect(m_form.btnImport, &QPushButton::clicked, this, &FilesSortView::OnClickContinue);
    connect(m_form.btnCancel, &QPushButton::clicked, this, &FilesSortView::OnClickCancel);
    connect(m_form.btnUp, &QPushButton::clicked, this, &FilesSortView::OnClickUp);
    connect(m_form.btnDown, &QPushButton::clicked, this, &FilesSortView::OnClickDown);
    connect(m_form.btnAddFiles, &QPushButton::clicked, this, &FilesSortView::OnClickAddFiles);
    connect(m_form.btnRemoveFiles, &QPushButton::clicked, this, &FilesSortView::OnClickRemoveFiles);

    connect(this, &FilesSortView::SignalSetFiles, this, &FilesSortView::SetFilesImpl);
    connect(this, &FilesSortView::SignalAddFiles, this, &FilesSortView::AddFilesImpl);
    connect(this, &FilesSortView::SignalClear, this, &FilesSortView::ClearImpl);
    connect(this, &FilesSortView::SignalMoveSelectedFiles, this, &FilesSortView::MoveSelectedFilesImpl);
    connect(this, &FilesSortView::SignalRemoveSelectedFiles, this, &FilesSortView::RemoveSelectedFilesImpl);
    connect(this, &FilesSortView::SignalSetTitle, this, &FilesSortView::SetTitleImpl);
    connect(this, &FilesSortView::SignalShowMessageBox, this, &FilesSortView::ShowMessageBoxImpl);
    connect(this, &FilesSortView::SignalShowMessageBoxYesNo, this, &FilesSortView::ShowMessageBoxYesNoImpl);
}

FilesSortView::~FilesSortView() = default;

void FilesSortView::SetDelegate(std::weak_ptr<IFilesSortViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

// These values serve the built-in Add files only; a delegate that opens its own file dialog brings
// its own.
void FilesSortView::SetParams(const FilesSortParams& params)
{
    m_params = params;
}

// The widget is the only store of the order, so this reads the rows afresh from top to bottom on
// each call.
FileList FilesSortView::GetFiles() const
{
    FileList files;
    for (int row = 0; row < m_form.listWgt->count(); ++row)
        files.push_back(m_form.listWgt->item(row)->text());
    return files;
}

FileList FilesSortView::GetSelectedFiles() const
{
    FileList files;
    for (const QListWidgetItem* item : m_form.listWgt->selectedItems())
        files.push_back(item->text());
    return files;
}

int FilesSortView::GetFilesCount() const
{
    return std::max(0, m_form.listWgt->count());
}

FileList FilesSortView::ChooseFiles(const FilesSortParams& params)
{
    QFileDialog dialog(params.parent, QString(), QString(), QString());
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setWindowTitle(params.title);
    dialog.setNameFilter(params.filter);
    if (!params.folder.isEmpty())
        dialog.setDirectory(params.folder);
    // A cancelled dialog gives the same empty list as a choice of nothing, so callers need one
    // test for both.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    FileList chosen;
    for (const QString& path : dialog.selectedFiles()) {
        if (!path.isEmpty())
            chosen.push_back(path);
    }
    return chosen;
}

// With a live delegate the dialog does not close itself: the delegate decides what happens. The
// base class is named explicitly in the other branch, because a plain accept() would call this
// override again.
void FilesSortView::accept()
{
    if (const auto delegate = m_delegate.lock())
        delegate->OnContinue();
    else
        IVexaDialogWidget::accept();
}

void FilesSortView::reject()
{
    if (const auto delegate = m_delegate.lock())
        delegate->OnCancel();
    else
        IVexaDialogWidget::reject();
}

void FilesSortView::ApplyStyle()
{
    ApplyButtonStyle(m_form.btnDown, ButtonStyleWhiteBordered);
    ApplyButtonStyle(m_form.btnUp, ButtonStyleWhiteBordered);
    ApplyButtonStyle(m_form.btnAddFiles, ButtonStyleWhiteBordered);
    ApplyButtonStyle(m_form.btnRemoveFiles, ButtonStyleWhiteBordered);
    ApplyButtonStyle(m_form.btnImport, ButtonStyleBlack);
    ApplyButtonStyle(m_form.btnCancel, ButtonStyleDarkGrey);
    ApplyWhitePanelStyle(m_form.frMain);
    ApplyLightPanelStyle(m_form.frButtons);
    ApplyListViewStyle(m_form.listWgt, QColor(220, 220, 220), QColor(198, 198, 198));
    // The list takes no keyboard focus by click or Tab; rows can still be selected with the mouse.
    m_form.listWgt->setFocusPolicy(Qt::NoFocus);
}

// The order matters. The form first puts its own texts back, the count label is then filled again,
// the delegate may replace the title, and the fit comes last because the new texts can be wider or
// narrower.
void FilesSortView::Retranslate()
{
    m_form.retranslateUi(this);
    UpdateFilesCount();
    if (const auto delegate = m_delegate.lock())
        delegate->OnRetranslate();
    FitToScreen();
}

void FilesSortView::FitToScreen()
{
    const int room = static_cast<int>(static_cast<float>(FitArea().width()) * WidthFraction());
    QBoxLayout* row = m_form.horizontalLayout;
    // Back to one row before measuring; otherwise a dialog that was stacked once would stay
    // stacked on a wider screen or with shorter texts. An area 1000 wide with a fraction of 0.5
    // gives a room of 500, so buttons that need 560 are stacked and buttons that need 480 are not.
    row->setDirection(QBoxLayout::LeftToRight);
    row->setAlignment(m_form.answerButtons, Qt::Alignment());
    if (m_form.frButtons->minimumSizeHint().width() > room) {
        row->setDirection(QBoxLayout::TopToBottom);
        row->setAlignment(m_form.answerButtons, Qt::AlignRight);
    }
    IVexaDialogWidget::FitToScreen();
    // The list and the spacers ask for more than a small screen has.
    if (width() > room && minimumSizeHint().width() <= room)
        setFixedWidth(room);
}

// A language change is handled here completely and is not passed on to the base class; other
// changes are.
void FilesSortView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    else
        IVexaDialogWidget::changeEvent(event);
}

void FilesSortView::SetFilesImpl(std::list<QString> files)
{
    m_form.listWgt->clear();
    for (const QString& path : files)
        m_form.listWgt->addItem(path);
    UpdateFilesCount();
}

// Appends without looking for duplicates; whoever emits the signal filters the paths first if
// names must be unique.
void FilesSortView::AddFilesImpl(std::list<QString> files)
{
    for (const QString& path : files)
        m_form.listWgt->addItem(path);
    UpdateFilesCount();
}

void FilesSortView::ClearImpl()
{
    m_form.listWgt->clear();
    UpdateFilesCount();
}

void FilesSortView::MoveSelectedFilesImpl(bool upDirection)
{
    QListWidget* list = m_form.listWgt;
    std::vector<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    if (rows.empty())
        return;
    // Every selected row moves by one place or none does, so a block at the
    // edge keeps the rows behind it where they are.
    if (upDirection) {
        // Ascending for a move up, so each row moves into a place already left or passed: rows 2
        // and 3 become 1 and 2. Starting with 3 would put it at 2, and the next step would then
        // take the same item again. The first element is also the one nearest the edge, so one
        // test covers the whole selection.
        std::sort(rows.begin(), rows.end());
        if (rows.front() == 0)
            return;
    } else {
        // Descending for the same reason: of rows 2 and 3, row 3 goes to 4 first and row 2 then
        // goes to 3.
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        if (rows.front() == list->count() - 1)
            return;
    }
    list->clearSelection();
    for (const int row : rows) {
        QListWidgetItem* item = list->takeItem(row);
        list->insertItem(upDirection ? row - 1 : row + 1, item);
        // The selection belongs to the view, not to the item, so an item that was taken out has to
        // be selected again. This lets the operator press the button repeatedly.
        item->setSelected(true);
    }
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (!selected.isEmpty()) {
        // Both ends are brought into view; if they do not fit together, the second call decides
        // what is seen.
        list->scrollToItem(selected.first());
        list->scrollToItem(selected.last());
    }
}

void FilesSortView::RemoveSelectedFilesImpl()
{
    const QList<QListWidgetItem*> selected = m_form.listWgt->selectedItems();
    // Deleting an item also takes its row out of the list widget. The pointers in the copied list
    // dangle afterwards, and only its emptiness is looked at.
    qDeleteAll(selected);
    if (!selected.isEmpty())
        UpdateFilesCount();
}

void FilesSortView::SetTitleImpl(QString title)
{
    setWindowTitle(title);
}

void FilesSortView::ShowMessageBoxImpl(QString text)
{
    VexaMessageBox box(text, window());
    ExecMessageBox(&box);
}

void FilesSortView::ShowMessageBoxYesNoImpl(QString text)
{
    VexaMessageBoxYesNo box(text, window());
    if (!ExecMessageBoxAccepted(&box))
        return;
    // Locked only after the box has closed, so a delegate that went away while the question was
    // open is not called.
    if (const auto delegate = m_delegate.lock())
        delegate->OnConfirmed();
}

void FilesSortView::OnClickContinue()
{
    if (const auto delegate = m_delegate.lock())
        delegate->OnContinue();
    else
        IVexaDialogWidget::accept();
}

void FilesSortView::OnClickCancel()
{
    if (const auto delegate = m_delegate.lock())
        delegate->OnCancel();
    else
        IVexaDialogWidget::reject();
}

void FilesSortView::OnClickUp()
{
    if (const auto delegate = m_delegate.lock())
        delegate->OnMoveUp();
    else
        MoveSelectedFilesImpl(true);
}

void FilesSortView::OnClickDown()
{
    if (const auto delegate = m_delegate.lock())
        delegate->OnMoveDown();
    else
        MoveSelectedFilesImpl(false);
}

void FilesSortView::OnClickAddFiles()
{
    if (const auto delegate = m_delegate.lock())
        delegate->OnAddFiles();
    else
        AddFilesFromDialog();
}

void FilesSortView::OnClickRemoveFiles()
{
    if (const auto delegate = m_delegate.lock())
        delegate->OnRemoveFiles();
    else
        RemoveSelectedFilesImpl();
}

// Reached only when no delegate is alive. With the name check on, a listed C:/a/IMG1.jpg keeps out
// D:/b/img1.JPG, since only the names count. If some of the chosen files remain, the others are
// dropped without a message.
void FilesSortView::AddFilesFromDialog()
{
    const FileList chosen = ChooseFiles(m_params);
    if (chosen.empty())
        return;
    if (!m_checkUniqueNames) {
        emit SignalAddFiles(chosen);
        return;
    }
    const FileList kept = FilterUniqueFileNames(GetFiles(), chosen);
    if (kept.empty()) {
        VexaMessageBox box(QStringLiteral("#FilenamesAreNotUnique"), nullptr);
        ExecMessageBox(&box);
        return;
    }
    emit SignalAddFiles(kept);
}

void FilesSortView::UpdateFilesCount()
{
    // The number goes in after the translation, so a translated text has to keep the %1.
    m_form.lblFilesCount->setText(
        QCoreApplication::translate("Vexa3DViewEditor", "Total: %1 files").arg(m_form.listWgt->count()));
}
