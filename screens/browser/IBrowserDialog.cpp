/*
 * Gives browser screens a shared table, search field and selection checks. BuildTable makes the
 * model, delegate and view on first use and reuses them later, while CloseTable empties and hides
 * them without deleting them. Filter text goes to the model through FilterItems, and AfterFilter
 * then refits the table and returns the focus to the search field. Screens ask CheckSelection for
 * a row and can wrap their work in RunOnSelection.
 */
#include "screens/browser/IBrowserDialog.h"

#include "screens/browser/items/LargeIconModel.h"
#include "screens/browser/items/SessionItemDelegate.h"
#include "screens/browser/items/VexaTableView.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/numeric/VexaSearch.h"

#include <QFrame>
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>

// The search field is made here and exists from the start, so its methods need no null check,
// unlike those that touch the table or model.
IBrowserDialog::IBrowserDialog(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners)), m_search(new VexaSearch(this))
{
}

IBrowserDialog::~IBrowserDialog() = default;

void IBrowserDialog::CloseTable()
{
    if (m_model)
        m_model->ClearItems();
    DisconnectTable();
    if (m_tableView) {
        m_tableView->clearSelection();
        m_tableView->close();
    }
}

// Model and delegate come before the view, which takes both when it is made, and the signals are
// connected once all three exist. The frame of the first call stays their parent: a later call
// with another frame does not move them.
void IBrowserDialog::BuildTable(QFrame* frame)
{
    CreateModel(frame);
    CreateDelegate(frame);
    CreateTableView(frame);
    ConnectTable();
}

void IBrowserDialog::CreateModel(QWidget* parent)
{
    if (!m_model)
        m_model = new LargeIconModel(parent);
}

void IBrowserDialog::CreateDelegate(QObject* parent)
{
    // Lives as long as the table beside it, which may outlive the screen
    // inside the mode's page area.
    if (!m_delegate)
        m_delegate = new SessionItemDelegate(parent);
}

void IBrowserDialog::CreateTableView(QFrame* frame)
{
    if (!m_tableView) {
        m_tableView = new VexaTableView(frame);
        if (frame->layout())
            frame->layout()->addWidget(m_tableView);
        m_tableView->setShowGrid(false);
        m_tableView->horizontalHeader()->hide();
        m_tableView->verticalHeader()->hide();
        m_tableView->horizontalHeader()->setMinimumSectionSize(1);
        m_tableView->verticalHeader()->setMinimumSectionSize(1);
        m_tableView->setModel(m_model);
        m_tableView->setItemDelegate(m_delegate);
    }
    // This part runs on every build, not just the first. Qt deletes the former scroll bar when a
    // new one is set, so repeated builds do not pile them up.
    m_tableView->setVerticalScrollBar(new QScrollBar(Qt::Vertical, m_tableView));
    m_tableView->setStyleSheet(QStringLiteral("\n\tQTableView { \n\t\tbackground-color: rgb( %1, %2, %3);\n\t\t"
                                              "selection-background-color: transparent;\n\t} ")
                                   .arg(241)
                                   .arg(242)
                                   .arg(242));
    m_tableView->setEnabled(true);
    m_tableView->clearSelection();
    // Needed on a rebuild too, because CloseTable has closed the view.
    m_tableView->show();
}

void IBrowserDialog::FocusSearch()
{
    m_search->FocusInput();
}

void IBrowserDialog::AfterFilter()
{
    RefreshTable();
    EnableItemButtons(true);
    FocusSearch();
}

void IBrowserDialog::RefreshTable()
{
    if (m_tableView)
        m_tableView->FitToContents();
}

void IBrowserDialog::FilterItems(const QString& text)
{
    if (m_model)
        m_model->UpdateItems(text);
}

// The buttons are off only while the action itself runs; work it leaves for later happens with
// them on again.
void IBrowserDialog::RunOnSelection(const std::function<void()>& action)
{
    EnableButtons(false);
    action();
    EnableButtons(true);
}

// Returns the first selected row, or -1 after telling the user why there is none to use. With rows
// 3 and 5 selected, singleOnly gives a message and -1, otherwise the result is 3; a caller that
// handles several rows has to fetch the rest with GetSelectedRows.
int IBrowserDialog::CheckSelection(bool singleOnly)
{
    const std::vector<int> selected = GetSelectedRows(m_tableView);
    if (selected.empty()) {
        ShowNoSelectionMessage();
        return -1;
    }
    if (singleOnly && selected.size() > 1) {
        VexaMessageBox box(QString(), QStringLiteral("#UnavailableForMultipleSelection"));
        ExecMessageBox(&box);
        return -1;
    }
    return selected.front();
}

std::vector<int> IBrowserDialog::GetSelectedRows(QTableView* view)
{
    return browserselection::GetSelectedRows(view);
}

std::vector<int> IBrowserDialog::GetSelectedItemSet(QTableView* view)
{
    return browserselection::GetSelectedItemSet(view);
}

std::vector<int> IBrowserDialog::GetSelectedViewRows(QTableView* view)
{
    return browserselection::GetSelectedViewRows(view);
}

void IBrowserDialog::AddSearchWidget(QLayout* layout)
{
    if (layout)
        layout->addWidget(m_search);
}

void IBrowserDialog::ClearSearch()
{
    m_search->Clear();
}

void IBrowserDialog::HideSearch()
{
    m_search->hide();
}

void IBrowserDialog::ShowSearch()
{
    m_search->show();
}

void IBrowserDialog::RetranslateSearch()
{
    m_search->Retranslate();
}

void IBrowserDialog::ShowNoSelectionMessage()
{
    VexaMessageBox box(QString(), QStringLiteral("#VexaBrowserNoSelectedFiles"));
    ExecMessageBox(&box);
}

// The rule names the widget by its object name, so its children are not matched and the name must
// be set before the call. It is put in front of the existing sheet, where a later rule of equal
// weight still overrides it. Each call adds the rule once more.
void IBrowserDialog::ApplyBrowserLightPanelStyle(QWidget* widget)
{
    widget->setStyleSheet(QStringLiteral("QWidget#") + widget->objectName() +
                          QStringLiteral("{\t\tborder-width: 0px;\t\tbackground-color: rgb(241, 242, 242);\t\t}") +
                          widget->styleSheet());
}
