/*
 * These tests call the batch view directly and read the result from its widgets and models:
 * visibility, enabling, selection, column widths and texts. Most begin with Build, which applies a
 * mode, rows and the control rules in that order, and then look at both the main window's form and
 * the view's own. The log test instead works through a real BatchPresenter and its view, and the
 * language test switches the shared Translator before it reads the texts.
 */
#include "tests/screens/batch/presenter/BatchViewFixture.h"

#include "screens/account/tokens/UserTokensView.h"
#include "screens/batch/list/BatchModel.h"
#include "screens/batch/list/VexaTableViewWithDragAndDrop.h"
#include "screens/batch/log/VexaBatchLog.h"
#include "screens/batch/presenter/BatchPresenter.h"
#include "Sources/Utils/Translator/Translator.h"
#include "screens/browser/items/VexaTableView.h"
#include "widgets/batchactions/BatchActionsButtonWithMenu.h"
#include "widgets/inputs/BarCodeLineEdit.h"
#include "widgets/numeric/VexaSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

namespace batchtest {
namespace {

// The fixture never shows the window, so isVisible() would be false for every child. isHidden()
// reports the widget's own flag instead, which also means that a widget inside a hidden parent
// still counts as shown.
bool Shown(const QWidget* widget)
{
    return !widget->isHidden();
}

// What each mode shows and allows, with an empty list and with rows.
TEST_F(BatchViewTest, EachModeSetsItsWidgetsAndEnablingRules)
{
    // Each mode appears empty and filled, so a pair of rows shows what the list contents change.
    // In Sessions one row enables Upload but disables both import buttons; in Videos and Photos
    // rows enable Start while that mode's import button stays usable.
    const struct
    {
        int mode;
        int rows;
        bool sessionRuns; // Upload, Check SKU, Apply Preset
        bool start;
        bool listActions; // frProfiles, Remove All, account, upload options
        // The enabled value is compared only when the button is shown; beside a false shown value
        // it has no effect.
        bool videosShown, videosEnabled, photosShown, photosEnabled;
        // actionsShown and removeShown are opposites: Photos offers the plain Remove button, the
        // other modes the button with the menu. Each value stands for both visibility and
        // enabling.
        bool column3Hidden, actionsShown, removeShown, sessionPanels, applyPresetShown;
    } table[] = {
        {Sessions, 0, false, false, false, true, true, true, true, false, true, false, true, false},
        {Sessions, 1, true, false, true, true, false, true, false, false, true, false, true, false},
        {Videos, 0, false, false, false, true, true, false, false, false, true, false, false, true},
        {Videos, 1, false, true, true, true, true, false, false, false, true, false, false, true},
        {Photos, 0, false, false, false, false, false, true, true, true, false, true, false, true},
        {Photos, 2, false, true, true, false, false, true, true, true, false, true, false, true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << ", rows " << row.rows);
        // Each row gets a fresh view, so nothing carries over from the previous mode. The first
        // pass discards what the framework's own SetUp made, and the last view is left for its
        // TearDown.
        TearDown();
        SetUp();
        Build(row.mode, row.rows);
        const VexaBatchDialogForm& f = view->Form();
        EXPECT_EQ(view->GetViewMode(), row.mode);
        for (QToolButton* button : {form.btnUploadBatch, form.btnCheckSku, form.btnApplyPreset})
            EXPECT_EQ(button->isEnabled(), row.sessionRuns) << button->objectName().toStdString();
        EXPECT_EQ(form.btnStartImportFiles->isEnabled(), row.start);
        EXPECT_EQ(form.frProfiles->isEnabled(), row.listActions);
        for (QWidget* widget : {static_cast<QWidget*>(f.btnRemoveAll), static_cast<QWidget*>(f.frAccount),
                                static_cast<QWidget*>(f.frameUploadOptions)})
            EXPECT_EQ(widget->isEnabled(), row.listActions) << widget->objectName().toStdString();
        EXPECT_EQ(Shown(form.btnImportBatch), row.videosShown);
        if (row.videosShown) {
            EXPECT_EQ(form.btnImportBatch->isEnabled(), row.videosEnabled);
        }
        EXPECT_EQ(Shown(form.btnImport360PhotosBatch), row.photosShown);
        if (row.photosShown) {
            EXPECT_EQ(form.btnImport360PhotosBatch->isEnabled(), row.photosEnabled);
        }
        EXPECT_EQ(view->GetTableView()->isColumnHidden(3), row.column3Hidden);
        EXPECT_EQ(Shown(f.btnActions), row.actionsShown);
        EXPECT_EQ(f.btnActions->isEnabled(), row.actionsShown);
        EXPECT_EQ(Shown(f.frame_4), row.actionsShown);
        EXPECT_EQ(Shown(f.btnRemove), row.removeShown);
        EXPECT_EQ(f.btnRemove->isEnabled(), row.removeShown);
        EXPECT_EQ(Shown(f.frame_5), row.removeShown);
        for (QWidget* widget : {static_cast<QWidget*>(f.frameBrowserMode), static_cast<QWidget*>(f.frAccount),
                                static_cast<QWidget*>(f.frameUploadOptions), static_cast<QWidget*>(f.chbOverwrite),
                                static_cast<QWidget*>(f.frButtons)})
            EXPECT_EQ(Shown(widget), row.sessionPanels) << widget->objectName().toStdString();
        EXPECT_EQ(f.userTokensView->isEnabled(), row.sessionPanels);
        EXPECT_EQ(Shown(f.chbApplyPreset), row.applyPresetShown);
        // The stretch at index 2 of the button layout is 15 in Sessions, where the session panels
        // are shown, and 30 in the other two modes.
        EXPECT_EQ(f.layoutButtons->stretch(2), row.mode == Sessions ? 15 : 30);
        // The list model keeps its own copy of the mode, which has to follow the view's.
        EXPECT_EQ(view->GetBatchModel()->GetViewMode(), row.mode);
    }
}

TEST_F(BatchViewTest, AnUnknownModeThrowsAndChangesNothing)
{
    Build(Videos, 1);
    const VexaBatchDialogForm& f = view->Form();
    // Visibility is noted before the bad calls, so a mode that is rejected only after some widgets
    // were switched would be caught.
    const bool applyPreset = Shown(f.chbApplyPreset);
    const bool browser = Shown(f.frameBrowserMode);
    // One value just past each end of the valid modes.
    for (int mode : {3, -1}) {
        try {
            view->SetViewMode(mode);
            ADD_FAILURE() << "no throw for " << mode;
        } catch (const std::runtime_error& error) {
            // The message is part of what is checked, not only the type. It names BatchPresenter
            // although the view throws it.
            EXPECT_STREQ(error.what(), "BatchPresenter::SetViewMode - unknown view mode");
        }
    }
    EXPECT_EQ(view->GetViewMode(), Videos);
    EXPECT_EQ(view->GetBatchModel()->GetViewMode(), Videos);
    EXPECT_EQ(Shown(f.chbApplyPreset), applyPreset);
    EXPECT_EQ(Shown(f.frameBrowserMode), browser);
}

// The browser pane is usable while it lists sessions or a search is typed.
TEST_F(BatchViewTest, AnEmptyBrowserWithoutSearchTextDisablesItsPane)
{
    Build(Sessions, 0, true);
    EXPECT_FALSE(view->Form().frameBrowserMode->isEnabled());
    view->UpdateControls(false);
    EXPECT_TRUE(view->Form().frameBrowserMode->isEnabled());
    // Typed text outweighs the empty flag: the pane was off for UpdateControls(true) above and now
    // stays on for the same call.
    view->Search()->Field()->setText(QStringLiteral("shoe"));
    view->UpdateControls(true);
    EXPECT_TRUE(view->Form().frameBrowserMode->isEnabled());
}

TEST_F(BatchViewTest, CheckAllSelectsEveryRowOnlyWhenThereAreRows)
{
    Build(Sessions, 0);
    QCheckBox* checkAll = view->GetCheckAllBox();
    // The click ticks the box, and the view must untick it again because there is nothing to
    // select.
    checkAll->click();
    EXPECT_FALSE(checkAll->isChecked());

    view->AddItems(MakeRecords(Sessions, 3));
    checkAll->click();
    EXPECT_TRUE(checkAll->isChecked());
    EXPECT_EQ(view->GetSelectedRows(), (std::vector<int>{0, 1, 2}));
    view->UpdateSelectedItemsLabel();
    // Only the ending is compared, so the check covers the count and not the wording before it.
    EXPECT_TRUE(view->Form().lblSelectedItems->text().endsWith(QStringLiteral(" 3")));
    checkAll->click();
    EXPECT_TRUE(view->GetSelectedRows().empty());
}

TEST_F(BatchViewTest, UncheckingZoomUnchecksHDZoomButCheckingLeavesIt)
{
    Build(Sessions, 1);
    QCheckBox* zoom = view->GetZoomBox();
    QCheckBox* hd = view->GetHDZoomBox();
    // click() toggles, so the steps below rely on zoom starting checked: the first click turns it
    // off and HD zoom with it, the second turns zoom on and leaves HD off.
    ASSERT_TRUE(zoom->isChecked());
    hd->setChecked(true);
    zoom->click();
    EXPECT_FALSE(hd->isChecked());
    zoom->click();
    EXPECT_TRUE(zoom->isChecked());
    EXPECT_FALSE(hd->isChecked());
}

TEST_F(BatchViewTest, NoSelectionShowsTheLabelTextAndZero)
{
    Build(Sessions, 2);
    EXPECT_EQ(view->Form().lblSelectedItems->text(), QStringLiteral("Selected items: 0"));
}

TEST_F(BatchViewTest, ASecondBuildMakesNoNewTableAndReappliesTheMode)
{
    view->BuildViews();
    VexaTableViewWithDragAndDrop* table = view->GetTableView();
    BatchModel* model = view->GetBatchModel();
    VexaTableView* browser = view->TableView();
    ASSERT_TRUE(table && browser);
    // Photos differs visibly from the other modes, so the second build can be seen to keep it:
    // btnRemove is shown in Photos only.
    view->SetViewMode(Photos);
    view->BuildViews();
    EXPECT_EQ(view->GetTableView(), table);
    EXPECT_EQ(view->GetBatchModel(), model);
    EXPECT_EQ(view->TableView(), browser);
    // Counts the tables under the view, since a second one could exist even while GetTableView
    // still returned the first.
    EXPECT_EQ(view->ViewWidget()->findChildren<VexaTableViewWithDragAndDrop*>().size(), 1);
    EXPECT_EQ(view->GetViewMode(), Photos);
    EXPECT_TRUE(Shown(view->Form().btnRemove));
    EXPECT_EQ(table->model(), model);
    EXPECT_EQ(table->parentWidget(), view->Form().frBatchView);
}

// Fitting the list to its contents needs rows: an empty list keeps its
// column widths.
TEST_F(BatchViewTest, RefreshFitsTheListOnlyWithRows)
{
    Build(Videos, 0);
    VexaTableViewWithDragAndDrop* table = view->GetTableView();
    // In Interactive mode the header keeps a width set by code; a stretching or content-fitted
    // section would override it and the comparison with 333 would mean nothing.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->setColumnWidth(0, 333);
    view->RefreshTable();
    EXPECT_EQ(table->columnWidth(0), 333);
    view->AddItems(MakeRecords(Videos, 1));
    view->RefreshTable();
    // 333 is just a recognisable width, so any other value shows that the column was fitted again.
    EXPECT_NE(table->columnWidth(0), 333);
}

// The browser model is bound to the presenter's browsing manager and
// shows tiles of 150 x 160; with the presenter gone it has no manager.
TEST_F(BatchViewTest, TheBrowserModelAsksTheDelegateForItsManagerOnce)
{
    view->BuildViews();
    view->BuildViews();
    // Counts this one call over both builds and leaves room for others in the log.
    EXPECT_EQ(std::count(delegate->calls.begin(), delegate->calls.end(), "GetBrowsingManager"), 1);
    ASSERT_TRUE(view->Model());
}

} // namespace
} // namespace batchtest

namespace batchtest {
namespace {

// At the end of a run the log lists every entry of the list in row order
// over the screen.
TEST(BatchPresenterLog, ShowsEveryEntryOfTheListInRowOrder)
{
    BatchPresenter presenter{ModeDialogInfo{}};
    BatchView* view = presenter.GetView();
    view->BuildViews();
    BatchItems items = MakeRecords(Sessions, 3);
    // Only the second entry gets a link, which is why the log is later checked for a cell widget
    // in row 1.
    batchitems::SetItemStatus(items[1], BatchItemStatus::Uploaded, QStringLiteral("https://models.example.com/m/2"));
    view->AddItems(items);

    QStringList names;
    bool sawLink = false;
    QTimer poll;
    // ShowBatchLog does not return until the dialog closes, so the checks run from a timer inside
    // the dialog's own event loop. Without the click on OK the test would wait there.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* log = qobject_cast<VexaBatchLog*>(QApplication::activeModalWidget());
        // Ticks that come before the log is visible are skipped and tried again 10 ms later. Once
        // names is filled, further ticks do nothing, so the rows are not collected twice.
        if (!log || !log->isVisible() || !names.isEmpty())
            return;
        EXPECT_EQ(log->parentWidget(), view);
        for (int row = 0; row < log->Table()->rowCount(); ++row)
            names << log->Table()->item(row, 0)->text();
        sawLink = log->Table()->cellWidget(1, 3) != nullptr;
        // Comes last because it closes the dialog, after which the table could no longer be read.
        log->Form().btnOk->click();
    });
    poll.start(10);
    presenter.ShowBatchLog();
    EXPECT_EQ(names, (QStringList{QStringLiteral("item_1"), QStringLiteral("item_2"), QStringLiteral("item_3")}));
    EXPECT_TRUE(sawLink);
}

} // namespace
} // namespace batchtest

namespace batchtest {
namespace {

// A language change gives every text of the screen the catalogue's text.
TEST_F(BatchViewTest, ALanguageChangeRetranslatesTheScreen)
{
    Build(Sessions, 1);
    const VexaBatchDialogForm& f = view->Form();
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers the event before it returns, so the texts copied into the table below are
    // already translated. Setting the language alone is not what this test relies on.
    QApplication::sendEvent(view.get(), &change);
    const struct
    {
        QString shown;
        const char* russian;
    } table[] = {
        {f.btnAddSelected->text(), "Добавить выбранные"},
        {f.btnAddAll->text(), "Добавить весь список"},
        {f.lblProcessingList->text(), "Список обработки"},
        {f.chbCheckAll->text(), "Выбрать все"},
        {f.btnRemoveAll->text(), "Удалить все"},
        {f.lblUpload->text(), "Загрузить в аккаунт"},
        {f.chbOverwrite->text(), "Перезаписать, если артикул уже существует"},
        {f.chbEnableZoom->text(), "Включить масштабирование"},
        {f.chbEnableHDZoom->text(), "Включить HD-масштабирование"},
        {f.chbApplyPreset->text(), "Применить пресет"},
        {f.lblSelectedItems->text(), "Выбрано элементов: 0"},
        {view->windowTitle(), "Режим 3D-сканирования"},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.shown, QString::fromUtf8(row.russian));
    // The header is only required to differ from the English text, so this shows that the model is
    // translated without fixing the wording.
    EXPECT_NE(view->GetBatchModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Title"));
}

} // namespace
} // namespace batchtest
