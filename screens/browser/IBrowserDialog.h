#pragma once

#include "screens/browser/items/LargeIconModel.h"
#include "screens/browser/items/SessionItemDelegate.h"
#include "screens/browser/items/VexaTableView.h"
#include "viewmodes/dialogs/IModeDialog.h"

#include <QPointer>

#include <functional>
#include <vector>

class QFrame;
class QLayout;
class QTableView;
class VexaSearch;

// The base of the browser screens: a mode screen showing entries as tiles
// in a table view, with a search line, a selection check and the steps to
// build, fill, filter and close the table.
class IBrowserDialog : public IModeDialog
{
    Q_OBJECT
public:
    explicit IBrowserDialog(ModeDialogInfo listeners);
    ~IBrowserDialog() override;

    virtual void CloseTable();
    virtual void BeforeSessionOpened() {}
    virtual void BuildTable(QFrame* frame);
    virtual void CreateModel(QWidget* parent);
    virtual void CreateDelegate(QObject* parent);
    virtual void CreateTableView(QFrame* frame);
    virtual void ConnectTable() {}
    virtual void DisconnectTable() {}
    virtual void AfterTableBuilt() {}
    virtual void FocusSearch();
    virtual void AfterFilter();
    virtual void EnableItemButtons(bool enabled) { (void)enabled; }
    virtual void RefreshTable();
    virtual void FilterItems(const QString& text);
    virtual void RunOnSelection(const std::function<void()>& action);
    // The first selected position; -1 (the operator told) for none, or for
    // several when only one is allowed.
    virtual int CheckSelection(bool singleOnly);

    // Selection look-ups over any table view.
    static std::vector<int> GetSelectedRows(QTableView* view);
    static std::vector<int> GetSelectedItemSet(QTableView* view);
    static std::vector<int> GetSelectedViewRows(QTableView* view);

    VexaTableView* TableView() const { return m_tableView; }
    LargeIconModel* Model() const { return m_model; }
    VexaSearch* Search() const { return m_search; }

signals:
    void SignalWindowLoaded();
    void SignalShowTableView();
    void SignalCloseBrowser();

protected:
    void AddSearchWidget(QLayout* layout);
    void ClearSearch();
    void HideSearch();
    void ShowSearch();
    void RetranslateSearch();
    static void ShowNoSelectionMessage();
    // "QWidget#<name>{...background-color: rgb(241, 242, 242);...}" before
    // the widget's own style sheet.
    static void ApplyBrowserLightPanelStyle(QWidget* widget);

    QPointer<VexaTableView> m_tableView;
    QPointer<LargeIconModel> m_model;
    QPointer<SessionItemDelegate> m_delegate;
    VexaSearch* m_search = nullptr;
};
