/*
 * Drives the cloud browser screen against a loopback server and checks the requests it sends, the
 * message boxes it raises and the items it keeps. SetUp puts the endpoints, the models, the
 * signed-in user, the box answers and the link recorder in place before it builds the screen,
 * since these are reached through process-wide state. A fixture test calls Enter, picks tiles with
 * Select and then clicks a button of the form. Such a click can block in a modal dialog until it
 * is answered, so the DialogScript that answers it has to exist before the click. What happened is
 * then read back from the peer's request log, from the texts of m_boxes, from m_links and from the
 * browsing manager.
 */
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/ModelCache/CloudModelCache.h"
#include "Module/Cloud/Common/UploadRecord/UploadRecordStore.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"
#include "screens/browser/meshdownloader/FileDownloaderBase.h"
#include "screens/cloud/VexaCloudDialog.h"
#include "screens/cloud/items/CloudItemDelegate.h"
#include "screens/cloud/manager/CloudBrowsingManager.h"
#include "screens/cloud/upload/CloudDialogsInstall.h"
#include "screens/cloud/upload/UploadDialogView.h"
#include "screens/cloud/upload/VexaUpdateAccessDlg.h"
#include "screens/exportdialog/exportformat/VexaExportFormat.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/WebLinks/Links.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/WaitUntil.h"
#include "tests/widgets/barcode/PacedKeyboard.h"
#include "widgets/choosers/ComboBoxAccess.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// Receives the folders the file browser is asked to show.
class FolderRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by its name, given as the string "Open" in the export test, and
    // with a QUrl. It has to stay an invokable slot of that name and signature: a rename compiles
    // but breaks the call at run time.
    void Open(const QUrl& url) { opened.append(url); }
};

namespace {

// Before anything asks for a standard path.
velmoratest::SandboxHome g_home;

using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;
using velmoratest::CloudPeer;

// The access box runs the event loop from its show event, so a dialog
// script may find the dialog before its modal loop runs: answered then, the
// dialog would hide before exec waits on it. The answer then waits for the
// box's shown signal, queued into the modal loop.
void InModalLoop(QWidget* dialog, ComboBoxAccess* box, std::function<void()> answer)
{
    // windowHandle is null until the native window exists, so both parts are needed. A dialog
    // whose window is already visible is answered on the spot, as its shown signal may have passed
    // and waiting for it could hang the test.
    if (dialog->windowHandle() && dialog->windowHandle()->isVisible()) {
        answer();
        return;
    }
    // The lambda has to disconnect its own connection, but that handle exists only once connect
    // has returned. The shared pointer is captured first and filled by the assignment; the queued
    // delivery leaves time for that.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(
        box, &ComboBoxAccess::OnComboBoxShown, dialog,
        [once, answer] {
            // Disconnecting first makes the answer run once, even if the answer itself causes the
            // box to be shown again.
            QObject::disconnect(*once);
            answer();
        },
        Qt::QueuedConnection);
}

// The screen entered as its mode does, at the loopback cloud with 40
// models of the signed-in user.
class CloudBrowserScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // As start-up does: the cloud flows show the screens' dialogs.
        InstallCloudDialogs();
        // A static local, so the defaults are loaded by the first test of the process and each
        // later SetUp reuses the result.
        static const bool defaults = LoadBuiltInDefaults();
        ASSERT_TRUE(defaults);
        // Requests go straight to the loopback address, whatever proxy the machine is configured
        // with.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QDir().mkpath(FixedDataPaths::DataRoot());
        // A fatal assertion here leaves SetUp before the screen is built, which is why TearDown
        // checks m_screen for null.
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
        m_peer.Server().Script("GET", "/probe", CloudPeer::Json(200, "ok"));
        // Reads the endpoints in force, changes the probe address alone and installs the result,
        // so the other addresses stay as they were at this point.
        CloudEndpoints endpoints = CloudEndpoints::Current();
        endpoints.probeSite = m_peer.Server().Url(QStringLiteral("/probe"));
        CloudEndpoints::Install(endpoints);
        // Ids and positions agree at the start: m5 is at position 5 and is named "Model 5". The
        // tests count on the changes below: 0 and 5 are full uploads, 3 has the older version, and
        // 0 is named Chair for the export's file name. Moving one of them means adapting the tests
        // that select it.
        auto models = velmoratest::ModelsPeer::MakeModels(40, QStringLiteral("user-7"));
        models[0].name = QStringLiteral("Chair");
        models[0].uploadType = QStringLiteral("full");
        models[3].version = QStringLiteral("3.2");
        models[5].uploadType = QStringLiteral("full");
        m_peer.Models().SetModels(models);
        auto user = std::make_shared<UserInfo>();
        user->id = QStringLiteral("user-7");
        user->username = QStringLiteral("ann");
        user->alias = QStringLiteral("ann-a");
        user->jwt = QStringLiteral("tok");
        user->tokenType = QStringLiteral("JWT");
        RegService::Instance().SetCurrentUser(user);
        // Message boxes take their first button, which is the agreeing one for the questions met
        // here: the delete question and the SKU override both go ahead without a script.
        m_boxes = ScriptedBoxes::Install({}, BoxAnswer::First);
        // Links are recorded in place of being opened. Returning true reports success to the
        // caller. The lambda holds this, so TearDown has to replace it before the fixture goes.
        Links::SetUrlOpener([this](const QUrl& url) {
            m_links.append(url);
            return true;
        });
        m_screen = std::make_unique<VexaCloudDialog>(ModeDialogInfo());
        // The request to close is counted and not acted on, as no mode is there to leave. Enter
        // also uses the count to end its wait when the screen gives up.
        QObject::connect(m_screen.get(), &IBrowserDialog::SignalCloseBrowser, [this] { ++m_closeRequests; });
    }
    void TearDown() override
    {
        // The view is closed in the screen's own order, BeforeClose and then Close, and just when
        // it is open: a test may have ended before Enter, or SetUp may have stopped early.
        if (m_screen && m_screen->IsViewOpen()) {
            m_screen->BeforeClose();
            m_screen->Close();
        }
        // The screen goes first, and the events still queued are then delivered while the peer,
        // the boxes and the link list are alive to receive them.
        m_screen.reset();
        QApplication::processEvents();
        // Both hooks are process-wide and may hold lambdas that refer to this fixture or to locals
        // of a finished test. Left in place, they would dangle in the next test.
        Links::SetUrlOpener({});
        FileDownloaderBase::SetPathChooser({});
        RegService::Instance().SetCurrentUser(nullptr);
    }

    // Returns once the screen is ready for a selection or has asked to be closed. It returns void
    // because gtest's ASSERT macros need that. A test that changes the models or their number has
    // to do so before calling it.
    void Enter()
    {
        m_screen->resize(944, 594);
        m_screen->show();
        // The table's empty search runs on the search thread first; the
        // items count as soon as that thread has them, but the screen resets
        // its table (and so the selection) only when the search's end
        // reaches it. A test selects after that, or a late reset on a busy
        // machine would drop its selection.
        int searchesEndedWithItems = 0;
        const QMetaObject::Connection searched =
            QObject::connect(m_screen.get(), &VexaCloudDialog::UpdateAfterSearch, m_screen.get(), [&] {
                // A search that ends with no items is not counted. With an empty cloud the counter
                // therefore stays 0, and the wait ends through m_closeRequests.
                if (m_screen->BrowsingManager()->GetItemsCount() > 0)
                    ++searchesEndedWithItems;
            });
        m_screen->BeforeOpen();
        m_screen->Open(nullptr);
        m_screen->AfterOpen();
        // In the program the content sits in the mode's page, which the mode
        // shows; the screen never shows itself as a window. Here the screen
        // is that page.
        m_screen->show();
        // Two ways out: the screen asked to go back, or the table is visible and a search with
        // items has ended. The table pointer is tested before use, as it may still be null while
        // the screen is opening.
        const bool entered = velmoratest::WaitUntil([&] {
            return m_closeRequests > 0
                   || (m_screen->TableView() && m_screen->TableView()->isVisible() && searchesEndedWithItems > 0);
        });
        // The lambda refers to a local counter, so the connection must be gone before this
        // function returns. It comes before the assertion, which can return early.
        QObject::disconnect(searched);
        ASSERT_TRUE(entered);
        QApplication::processEvents();
    }
    // Replaces the current selection with the tiles at these positions. Positions are those of the
    // browsing manager's list at this moment, so after a deletion they no longer match the numbers
    // in the ids.
    void Select(std::initializer_list<int> positions)
    {
        VexaTableView* view = m_screen->TableView();
        ASSERT_TRUE(view);
        view->clearSelection();
        // The table is a grid filled row by row, and its width in tiles is read at each call. With
        // 4 columns, position 5 is row 5 / 4 = 1 and column 5 % 4 = 1.
        const int columns = view->model()->columnCount();
        for (int position : positions) {
            // The tile must be loaded to be chosen.
            ASSERT_TRUE(velmoratest::WaitUntil([&] { return m_screen->BrowsingManager()->GetItem(position) != nullptr; }));
            // The Select flag adds to what is selected already, so the positions accumulate after
            // the clearSelection above.
            view->selectionModel()->select(view->model()->index(position / columns, position % columns),
                                           QItemSelectionModel::Select);
        }
    }
    // The request targets in the order they arrived, such as "/api/files/m5", which lets a test
    // check the order of deletions too.
    QStringList Deletes() { return m_peer.Models().Targets(QStringLiteral("delete")); }
    QStringList Infos() { return m_peer.Models().Targets(QStringLiteral("info")); }
    QString Box(const char* key) { return TranslatorMessage::Tr(QLatin1String(key)); }
    // The bodies' model ids of the requests so far of this method and path.
    QStringList Sent(const QByteArray& method, const QByteArray& path)
    {
        // A request whose body holds no data.id adds an empty string. The length of the list is
        // thus still the number of matching requests, which the deletion test relies on for
        // DELETE.
        QStringList ids;
        // The target is compared without its query: everything from the first '?' on is dropped
        // before the match.
        for (const auto& request : m_peer.Server().Requests())
            if (request.method == method && request.target.split('?').front() == path)
                ids << QJsonDocument::fromJson(request.body).object().value("data").toObject().value("id").toString();
        return ids;
    }
    // Answers the edits as the cloud does.
    void ScriptEdits()
    {
        // The two requests are scripted apart because an edit sends the PATCH for the model's data
        // and adds the PUT when the private state changes.
        m_peer.Server().Script("PATCH", "/api/files/update", CloudPeer::Json(200, "{}"));
        m_peer.Server().Script("PUT", "/api/files/access", CloudPeer::Json(200, "{}"));
    }

    // Declared first and so destroyed last: the server outlives the screen, which may still have
    // requests under way.
    CloudPeer m_peer;
    std::shared_ptr<ScriptedBoxes> m_boxes;
    QList<QUrl> m_links;
    std::unique_ptr<VexaCloudDialog> m_screen;
    int m_closeRequests = 0;
};

TEST_F(CloudBrowserScreenTest, OpeningShowsTheTilesWithTheButtonsAndTheSearchLimit)
{
    // Covers the buttons before a selection and then the Export button's rule over two selections.
    // The count of 40 is what SetUp gave the peer.
    Enter();
    EXPECT_EQ(m_closeRequests, 0);
    EXPECT_EQ(m_screen->BrowsingManager()->GetItemsCount(), 40);
    // A reference to the screen's own form, so the checks after each later Select see the widgets
    // as they are then.
    const VexaCloudBrowserForm& form = m_screen->Form();
    EXPECT_EQ(m_screen->windowTitle(), QStringLiteral("Cloud Browser"));
    EXPECT_EQ(m_screen->ViewWidget(), form.MainWidget);
    EXPECT_TRUE(form.frScanBtns->isVisible());
    for (QPushButton* button : {form.btnDelete, form.btnEdit, form.btnEmbed, form.btnOpenUrl, form.btnClose})
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    // Nothing is selected yet, so there is nothing to export.
    EXPECT_FALSE(form.btnExport->isVisible());
    EXPECT_NE(dynamic_cast<CloudItemDelegate*>(m_screen->TableView()->itemDelegate()), nullptr);
    // Export shows only over models that are not simple uploads.
    Select({0, 5});
    m_screen->OnSelectionChanged();
    EXPECT_TRUE(form.btnExport->isVisible());
    // Tile 1 is a simple upload, and a single one in the selection is enough to hide Export,
    // although tile 0 alone would allow it.
    Select({0, 1});
    m_screen->OnSelectionChanged();
    EXPECT_FALSE(form.btnExport->isVisible());
}

TEST_F(CloudBrowserScreenTest, WithoutModelsItSaysSoAndAsksToGoBack)
{
    // Replaces the 40 models of SetUp. It has to come before Enter, since opening the screen is
    // what fetches them.
    m_peer.Models().SetModels({});
    Enter();
    EXPECT_EQ(m_closeRequests, 1);
    ASSERT_EQ(m_boxes->Texts().size(), 1u);
    EXPECT_EQ(m_boxes->Texts().front(), Box("#NoCloudModels"));
}

TEST_F(CloudBrowserScreenTest, DeletingRowsTwoAndFiveDeletesFiveThenTwoAndForgetsTheirPreviews)
{
    Enter();
    // The previews the screen itself fetched for the two shown tiles: a
    // stand-in file set before would be replaced in the cache by the
    // fetched one, and the deletion rightly removes the one it knows.
    const auto previewOf = [](const char* id) { return CloudModelCache::Instance().GetPreview(QLatin1String(id)); };
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        for (const char* id : {"m2", "m5"})
            if (previewOf(id).isEmpty() || !QFile::exists(previewOf(id)))
                return false;
        return true;
    })) << "the tiles' previews were not fetched";
    // The paths are taken before the deletion, because afterwards the cache no longer knows them
    // and the files could not be checked.
    const QStringList files{previewOf("m2"), previewOf("m5")};
    Select({2, 5});
    m_screen->Form().btnDelete->click();
    // The higher position goes first. Removing position 5 leaves position 2 where it was, while
    // the other order would move m5 to position 4 before its turn.
    EXPECT_EQ(Deletes(), (QStringList{QStringLiteral("/api/files/m5"), QStringLiteral("/api/files/m2")}));
    ASSERT_FALSE(m_boxes->Texts().empty());
    // The first box is the question, with its %1 filled with the number of selected models.
    EXPECT_EQ(m_boxes->Texts().front(), Box("#DeleteModelsQuestion").replace(QStringLiteral("%1"), QStringLiteral("2")));
    EXPECT_EQ(m_screen->BrowsingManager()->GetItemsCount(), 38);
    EXPECT_EQ(m_screen->BrowsingManager()->FindItemIndex(QStringLiteral("m5")), -1);
    EXPECT_EQ(m_screen->BrowsingManager()->FindItemIndex(QStringLiteral("m2")), -1);
    // With m2 gone, m3 moves up from position 3 to position 2.
    EXPECT_EQ(m_screen->BrowsingManager()->GetItem(2)->name, QStringLiteral("Model 3"));
    for (const QString& file : files)
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    EXPECT_TRUE(CloudModelCache::Instance().GetPreview(QStringLiteral("m5")).isEmpty());

    // A refused deletion is told and the list keeps the model.
    m_peer.Server().Script("DELETE", "/api/files/m7", CloudPeer::ApiError(403, "Forbidden", 403));
    // The list now runs m0, m1, m3, m4, m6, m7, so position 5 holds m7, the model whose deletion
    // was scripted above to be refused.
    Select({5});
    m_screen->Form().btnDelete->click();
    EXPECT_EQ(m_screen->BrowsingManager()->GetItem(5)->name, QStringLiteral("Model 7"));
    // The last box is the failure; the question for this deletion came before it.
    EXPECT_EQ(m_boxes->Texts().back(), Box("#CantDeleteModel"));
}

TEST_F(CloudBrowserScreenTest, ADeletionFailingWithoutAnAnswerStopsTheRest)
{
    Enter();
    // The connection is cut before any answer: no HTTP code, and without a
    // waiting dialog the service gives up after its attempts.
    velmoratest::LoopbackWebServer::Response cut;
    // The server closes the connection before the first byte, so the client sees a network error
    // and not a status code such as the 403 of the test above.
    cut.closeAfterBytes = 0;
    m_peer.Server().Script("DELETE", "/api/files/m5", cut);
    Select({2, 5});
    m_screen->Form().btnDelete->click();
    // Checked for at least one request and not for a number, because the service repeats the
    // attempt before it gives up.
    EXPECT_FALSE(Sent("DELETE", "/api/files/m5").isEmpty());
    // m5 is tried first, as the higher position, so a request for m2 would mean that the loop went
    // on after the failure.
    EXPECT_TRUE(Sent("DELETE", "/api/files/m2").isEmpty()) << "no deletion after a failure without an answer";
    EXPECT_EQ(m_screen->BrowsingManager()->GetItemsCount(), 40);
    EXPECT_EQ(m_screen->BrowsingManager()->FindItemIndex(QStringLiteral("m2")), 2);
    EXPECT_EQ(m_boxes->Texts().back(), Box("#CantDeleteModel"));
}

TEST_F(CloudBrowserScreenTest, EditingOneModelPatchesItAndSetsAccessOnlyOnAPrivateChange)
{
    Enter();
    ScriptEdits();
    struct Case
    {
        int position; // m3 and m5 are public, m1 private
        int access;   // chosen in the dialog
        bool put;
    };
    // The access index is 0 for public, 1 for unlisted and 2 for private. The PUT is due just when
    // the private state changes: m3 public to public and m5 public to unlisted need none, m3 to
    // private and m1 from private to public do. The order matters, as m3 is edited twice and the
    // request counts add up from case to case.
    const Case cases[] = {{3, 0, false}, {5, 1, false}, {3, 2, true}, {1, 0, true}};
    int patches = 0;
    int puts = 0;
    for (const Case& c : cases) {
        // Position and access in one number: 32 in a failure means position 3 with access 2.
        SCOPED_TRACE(c.position * 10 + c.access);
        const QString id = QStringLiteral("m%1").arg(c.position);
        const QString title = QStringLiteral("Desk %1").arg(c.access);
        DialogScript edit("UploadDialogView", {[&](QWidget* dialog) {
                              auto* view = qobject_cast<UploadDialogView*>(dialog);
                              ASSERT_TRUE(view);
                              // The answer may run after this step has returned, so it takes the
                              // title and the access by value and not through references to the
                              // step's surroundings.
                              InModalLoop(view, view->AccessBox(), [view, title, access = c.access] {
                                  view->TitleEdit()->setText(title);
                                  view->AccessBox()->setCurrentIndex(access);
                                  view->UploadButton()->click();
                              });
                          }});
        Select({c.position});
        // Blocks until the scripted step has closed the dialog, so all the checks below see the
        // finished edit.
        m_screen->Form().btnEdit->click();
        // Without this check a dialog that never appeared would show up as a puzzling request
        // count further down.
        ASSERT_EQ(edit.StepsRun(), 1);
        const QStringList patched = Sent("PATCH", "/api/files/update");
        // The log covers the whole test, so the expected number grows by one for each case: one
        // PATCH for each edit, with or without a PUT.
        ASSERT_EQ(patched.size(), ++patches);
        EXPECT_EQ(patched.back(), id);
        const QStringList accessed = Sent("PUT", "/api/files/access");
        if (c.put)
            ++puts;
        ASSERT_EQ(accessed.size(), puts);
        if (c.put) {
            EXPECT_EQ(accessed.back(), id);
        }
        EXPECT_EQ(m_boxes->Texts().back(), Box("#ModelInfoSuccessfullyUpdated"));
        // Fetched anew after the edit, so the checks read the row as the list holds it now.
        const auto* item = dynamic_cast<const CloudItemData*>(m_screen->BrowsingManager()->GetItem(c.position).get());
        ASSERT_TRUE(item);
        EXPECT_EQ(item->name, title);
        EXPECT_EQ(item->isPrivate, c.access == 2);
        EXPECT_EQ(item->isUnlisted, c.access == 1);
    }
    // The first case chose access 0, so the title in the first PATCH body has to be "Desk 0".
    QByteArray firstPatch;
    for (const auto& request : m_peer.Server().Requests())
        if (request.method == "PATCH" && firstPatch.isEmpty())
            firstPatch = request.body;
    EXPECT_TRUE(firstPatch.contains("Desk 0")) << firstPatch.toStdString();
}

// The edit form's title retyped with BackSpace and Ctrl+A at a reader's
// pace and at a person's, and a description holding a control character:
// the cloud is sent what the fields show, after the user was told of what
// was taken out.
TEST_F(CloudBrowserScreenTest, AnEditSendsTheTextsTheFormShows)
{
    Enter();
    ScriptEdits();
    // Each pace edits a model of its own: positions 2 to 5 serve the four paces, and position 6 is
    // left for the description below.
    int position = 2;
    for (const int pace : {0, 8, 24, 150}) {
        SCOPED_TRACE(pace);
        QString shown;
        DialogScript edit("UploadDialogView", {[&](QWidget* dialog) {
                              auto* view = qobject_cast<UploadDialogView*>(dialog);
                              ASSERT_TRUE(view);
                              InModalLoop(view, view->AccessBox(), [view, pace, &shown] {
                                  // Types into the title field and returns the text it ends up
                                  // with; a null string means that the barcode scanner swallowed
                                  // the keys. A fast pace resembles a reader's, which is where
                                  // typed keys could be mistaken for a scan.
                                  shown = barcodetest::RetitleFormAt(pace, view->TitleEdit());
                                  ASSERT_FALSE(shown.isNull()) << "the scanner kept keys";
                                  QTest::mouseClick(view->UploadButton(), Qt::LeftButton);
                              });
                          }});
        Select({position++});
        m_screen->Form().btnEdit->click();
        ASSERT_EQ(edit.StepsRun(), 1);
        EXPECT_EQ(shown.toStdString(), barcodetest::kRetitled.toStdString());
        // Guards the back() below, which needs at least one PATCH. The body carries the title at
        // data.attributes.meta.name.
        ASSERT_FALSE(m_peer.RequestsTo("PATCH", "/api/files/update").empty());
        const QJsonObject meta = QJsonDocument::fromJson(m_peer.RequestsTo("PATCH", "/api/files/update").back().body)
                                     .object()["data"].toObject()["attributes"].toObject()["meta"].toObject();
        EXPECT_EQ(meta.value("name").toString().toStdString(), shown.toStdString());
    }

    // Earlier edits left their own boxes, so the index of the first new one is remembered here.
    const size_t boxesBefore = m_boxes->Texts().size();
    QString shownDescription;
    DialogScript edit("UploadDialogView", {[&](QWidget* dialog) {
                          auto* view = qobject_cast<UploadDialogView*>(dialog);
                          ASSERT_TRUE(view);
                          InModalLoop(view, view->AccessBox(), [view, &shownDescription] {
                              // The text holds the character U+0001 after "Walnut". The escape
                              // ends at the space that follows; a hexadecimal digit directly after
                              // it would be read as part of the escape. The line break has to
                              // survive the clean-up.
                              view->DescriptionEdit()->setPlainText(QStringLiteral("Walnut\x01 desk\nwaxed"));
                              // This first click removes the control character, tells the user and
                              // keeps the form open. The cleaned text is read from the field then,
                              // and the second click sends it.
                              view->UploadButton()->click();
                              shownDescription = view->DescriptionEdit()->toPlainText();
                              view->UploadButton()->click();
                          });
                      }});
    Select({position});
    m_screen->Form().btnEdit->click();
    ASSERT_EQ(edit.StepsRun(), 1);
    EXPECT_EQ(shownDescription, QStringLiteral("Walnut desk\nwaxed"));
    ASSERT_GT(m_boxes->Texts().size(), boxesBefore);
    // The first box raised since the count was taken, so it is the notice about the removed
    // character and not the success message after it.
    EXPECT_EQ(m_boxes->Texts()[boxesBefore], Box("#ControlCharactersRemoved"));
    const QJsonObject meta = QJsonDocument::fromJson(m_peer.RequestsTo("PATCH", "/api/files/update").back().body)
                                 .object()["data"].toObject()["attributes"].toObject()["meta"].toObject();
    EXPECT_EQ(meta.value("description").toString(), shownDescription);
}

// Editing a model onto the SKU of another, and answering yes to the
// override: the other model goes only once the edit is stored, or, where
// the cloud refuses the SKU as taken, once the rest of the edit is.
TEST_F(CloudBrowserScreenTest, AnEditOntoATakenSkuDeletesTheOtherModelOnlyAfterItIsStored)
{
    Enter();
    // ScriptEdits is not used here, because each case scripts its own sequence of PATCH answers.
    m_peer.Server().Script("PUT", "/api/files/access", CloudPeer::Json(200, "{}"));
    const CloudPeer::Response taken = CloudPeer::ApiError(409, "Alias already taken by someone", 409);
    const CloudPeer::Response ok = CloudPeer::Json(200, "{}");
    const CloudPeer::Response broken = CloudPeer::ApiError(403, "Forbidden", 403);
    struct Case
    {
        const char* what;
        int edited;
        int other;
        // The answers to this case's PATCH requests, in order. An edit whose SKU is refused as
        // taken can need three: the full edit, the edit without the SKU, and the SKU alone once
        // the other model is gone.
        std::vector<CloudPeer::Response> patches;
        size_t patchesSent;
        bool otherDeleted;
        // Whether the edited model holds the other's SKU at the end. It is false just for the last
        // case, where the other model is deleted but setting the SKU is then refused.
        bool skuTaken = true;
    };
    // Each case has its own pair of models, because a case may delete one of them and rename the
    // other.
    const Case cases[] = {
        {"the edit refused", 3, 4, {broken}, 1, false},
        {"the cloud takes the SKU while the other holds it", 6, 7, {ok}, 1, true},
        {"the SKU refused as taken, the rest stored", 8, 9, {taken, ok, ok}, 3, true},
        {"the SKU refused as taken, the rest refused", 10, 11, {taken, broken}, 2, false},
        {"the SKU refused as taken, the rest stored, the SKU then refused", 12, 13, {taken, ok, broken}, 3, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = QStringLiteral("m%1").arg(c.edited);
        const QString otherId = QStringLiteral("m%1").arg(c.other);
        const QString sku = QStringLiteral("SKU-%1").arg(c.other);
        // Asked for the SKU, the cloud names the other model as its holder. That brings up the
        // override question, which the scripted boxes answer with yes.
        m_peer.ScriptInfo("user-7", sku.toUtf8(),
                          {CloudPeer::Json(200, R"({"data":{"id":")" + otherId.toUtf8() + R"(","attributes":{}}})")});
        m_peer.Server().Script("PATCH", "/api/files/update", c.patches);
        if (!c.skuTaken) {
            // The edited model as the cloud holds it before the edit, and
            // after the rest of it was stored.
            const auto record = [&id](const char* name, int sku) {
                return CloudPeer::Json(200, QByteArray(R"({"data":{"id":")") + id.toUtf8()
                                                + R"(","type":"file","attributes":{"name":")" + name
                                                + R"(","alias":"SKU-)" + QByteArray::number(sku)
                                                + R"(","public":"1","status":"processed","uploadType":"simple"}}})");
            };
            // Two answers in order: the model under its old title, then under the new one. Both
            // carry the model's own SKU, as the cloud never accepted the new one.
            m_peer.ScriptInfo("user-7", id.toUtf8(), {record("Model 12", c.edited), record("Renamed", c.edited)});
        }
        // The log holds the PATCH requests of earlier cases as well; the difference to this count
        // is what the present case sent.
        const size_t patchesBefore = Sent("PATCH", "/api/files/update").size();
        DialogScript edit("UploadDialogView", {[&](QWidget* dialog) {
                              auto* view = qobject_cast<UploadDialogView*>(dialog);
                              ASSERT_TRUE(view);
                              InModalLoop(view, view->AccessBox(), [view, sku] {
                                  view->TitleEdit()->setText(QStringLiteral("Renamed"));
                                  view->SkuEdit()->setText(sku);
                                  view->UploadButton()->click();
                              });
                          }});
        // Looked up by id because earlier cases delete models. Once m7 is gone, m8 is at position
        // 7.
        Select({m_screen->BrowsingManager()->FindItemIndex(id)});
        m_screen->Form().btnEdit->click();
        ASSERT_EQ(edit.StepsRun(), 1);
        EXPECT_EQ(Sent("PATCH", "/api/files/update").size() - patchesBefore, c.patchesSent);
        const QString deleted = QStringLiteral("/api/files/") + otherId;
        EXPECT_EQ(Deletes().contains(deleted), c.otherDeleted);
        EXPECT_EQ(m_screen->BrowsingManager()->FindItemIndex(otherId) < 0, c.otherDeleted);
        if (c.otherDeleted) {
            // The deletion came after the patch that stored the edit's SKU
            // or, where the SKU was refused, the rest of the edit.
            int lastStoringPatch = -1;
            int deletion = -1;
            int seenPatches = 0;
            const auto requests = m_peer.Server().Requests();
            for (int k = 0; k < int(requests.size()); ++k) {
                // Counts PATCH requests over the whole log and stops at the one that stored the
                // edit: the first of this case, or the second where the SKU was refused. In the
                // third case two came before, so it is number 2 + 2 = 4 overall.
                if (requests[k].method == "PATCH" && ++seenPatches == int(patchesBefore) + (c.patchesSent > 1 ? 2 : 1))
                    lastStoringPatch = k;
                if (requests[k].method == "DELETE" && requests[k].target == deleted.toUtf8())
                    deletion = k;
            }
            // Checked on its own, since with no PATCH found the index stays -1 and the comparison
            // below would pass for any deletion.
            EXPECT_GE(lastStoringPatch, 0);
            EXPECT_GT(deletion, lastStoringPatch);
            const auto* item = dynamic_cast<const CloudItemData*>(
                m_screen->BrowsingManager()->GetItem(m_screen->BrowsingManager()->FindItemIndex(id)).get());
            ASSERT_TRUE(item);
            // The replacements still unfinished, as read from the user's record file: none after a
            // complete edit, one where the SKU could not be set.
            const auto pending = cloud::uploadrecord::LoadRecord(QStringLiteral("user-7")).replacements;
            if (c.skuTaken) {
                EXPECT_EQ(m_boxes->Texts().back(), Box("#ModelInfoSuccessfullyUpdated"));
                EXPECT_EQ(item->sku, sku);
                EXPECT_TRUE(pending.empty());
            } else {
                // The other model is gone and the edited one has no SKU of
                // it: the operator is told which, the row shows what the
                // cloud holds, and the next sign-in sets the SKU.
                const QString otherTitle = QStringLiteral("Model %1").arg(c.other);
                const QString editedTitle = QStringLiteral("Renamed");
                // Compared by its beginning, because the box may add details after this text.
                EXPECT_TRUE(m_boxes->Texts().back().startsWith(
                    Box("#EditSkuNotSet").arg(otherTitle, sku, editedTitle)))
                    << m_boxes->Texts().back().toStdString();
                EXPECT_EQ(item->sku, QStringLiteral("SKU-%1").arg(c.edited)) << "as the cloud holds it";
                EXPECT_EQ(item->name, editedTitle);
                ASSERT_EQ(pending.size(), 1u);
                // Both models as the cloud showed them before the deletion.
                EXPECT_EQ(pending[0].sku, sku);
                EXPECT_EQ(pending[0].oldModel.id, otherId);
                EXPECT_EQ(pending[0].oldModel.sku, sku);
                EXPECT_EQ(pending[0].newModel.id, id);
                EXPECT_EQ(pending[0].newModel.sku, QStringLiteral("SKU-%1").arg(c.edited));
                EXPECT_FALSE(pending[0].newModel.mark.isEmpty());
                // The record belongs to user-7, the user of each fixture test, and lies in the
                // home shared by the whole process. Left there, it would be found by later tests.
                QFile::remove(DataPaths::UploadRecordFile(QStringLiteral("user-7")));
            }
        } else {
            // Where the other model was kept, the edit itself failed, and the box starts with the
            // failure text.
            EXPECT_TRUE(m_boxes->Texts().back().startsWith(Box("#ModelsInfoUpdatingFailed")))
                << m_boxes->Texts().back().toStdString();
        }
    }
}

TEST_F(CloudBrowserScreenTest, EditingSeveralModelsPresetsTheFirstTypeAndSkipsTheUnchanged)
{
    Enter();
    ScriptEdits();
    // m1 private, m3 public, m4 private: made public, m3 is left alone.
    int preset = -1;
    DialogScript listing("VexaUpdateAccessDlg", {[&](QWidget* dialog) {
                             auto* chooser = qobject_cast<VexaUpdateAccessDlg*>(dialog);
                             ASSERT_TRUE(chooser);
                             InModalLoop(chooser, chooser->AccessBox(), [chooser, &preset] {
                                 // Read before the index is changed, since it is the dialog's own
                                 // choice that is checked here.
                                 preset = chooser->AccessBox()->currentIndex();
                                 chooser->AccessBox()->setCurrentIndex(0);
                                 chooser->UpdateButton()->click();
                             });
                         }});
    Select({1, 3, 4});
    m_screen->Form().btnEdit->click();
    ASSERT_EQ(listing.StepsRun(), 1);
    EXPECT_EQ(preset, 2) << "the first model's type";
    const QStringList changed{QStringLiteral("m1"), QStringLiteral("m4")};
    // One list serves both requests: m1 and m4 go from private to public, so each gets a PATCH and
    // a PUT, while m3 is public already and gets neither.
    EXPECT_EQ(Sent("PATCH", "/api/files/update"), changed);
    EXPECT_EQ(Sent("PUT", "/api/files/access"), changed);
    EXPECT_EQ(m_boxes->Texts().back(), Box("#ModelsInfoSuccessfullyUpdated"));
    for (int position : {1, 4}) {
        const auto* item = dynamic_cast<const CloudItemData*>(m_screen->BrowsingManager()->GetItem(position).get());
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->isPrivate) << position;
    }

    // Cancelled, nothing is sent.
    DialogScript cancel("VexaUpdateAccessDlg", {[](QWidget* dialog) {
                            auto* chooser = qobject_cast<VexaUpdateAccessDlg*>(dialog);
                            InModalLoop(chooser, chooser->AccessBox(), [chooser] { chooser->CancelButton()->click(); });
                        }});
    Select({2, 3});
    m_screen->Form().btnEdit->click();
    ASSERT_EQ(cancel.StepsRun(), 1);
    // The log still holds the two earlier requests; an equal list means that the cancelled dialog
    // added none.
    EXPECT_EQ(Sent("PATCH", "/api/files/update"), changed);
}

TEST_F(CloudBrowserScreenTest, EmbedAndOpenUrlRefuseSeveralModels)
{
    Enter();
    Select({1, 2});
    // Opening the screen may have asked for infos already, so the count is compared with this one
    // and not with zero.
    const size_t infos = Infos().size();
    m_screen->Form().btnEmbed->click();
    m_screen->Form().btnOpenUrl->click();
    // One refusal for each of the two clicks, both with the same text.
    ASSERT_EQ(m_boxes->Texts().size(), 2u);
    EXPECT_EQ(m_boxes->Texts()[0], TranslatorMessage::Tr(QStringLiteral("#UnavailableForMultipleSelection")));
    EXPECT_EQ(m_boxes->Texts()[1], m_boxes->Texts()[0]);
    EXPECT_EQ(size_t(Infos().size()), infos);
    EXPECT_TRUE(m_links.isEmpty());

    // The same button with a single model, to show that the refusal came from the number of tiles.
    Select({2});
    m_screen->Form().btnOpenUrl->click();
    ASSERT_EQ(m_links.size(), 1);
    EXPECT_EQ(m_links.front(), QUrl(RegService::Instance().GetCurrentUser()->MakeModelLink(QStringLiteral("m2"))));
}

// A signed-in record the cloud named with neither alias nor id: no model
// page is known, so Open URL opens nothing and says why.
TEST_F(CloudBrowserScreenTest, OpenUrlWithoutAnOwnerOpensNothing)
{
    Enter();
    // The pointer leads to the shared record the service holds, so clearing the fields changes
    // what the screen reads. That is why the old values are kept here.
    const SharedUserInfo user = RegService::Instance().GetCurrentUser();
    ASSERT_TRUE(user);
    const QString alias = user->alias;
    const QString id = user->id;
    user->alias.clear();
    user->id.clear();
    Select({2});
    m_screen->Form().btnOpenUrl->click();
    // Restored before the checks, as an assertion can leave the test early.
    user->alias = alias;
    user->id = id;
    // gtest evaluates the streamed message just when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(m_links.isEmpty()) << m_links.front().toString().toStdString();
    ASSERT_EQ(m_boxes->Texts().size(), 1u);
    EXPECT_EQ(m_boxes->Texts()[0], TranslatorMessage::Tr(QStringLiteral("#ModelLinkUnknown")));
}

TEST_F(CloudBrowserScreenTest, TheEmbedFormFollowsTheUploadKindAndVersion)
{
    Enter();
    // Visible parts of the dialog for a simple upload of version 4, of
    // version 3.2, and of a full upload.
    std::vector<int> shown;
    QStringList codes;
    for (int position : {1, 3, 5}) {
        DialogScript embed("VexaEmbedCode", {[&](QWidget* dialog) {
                               codes << dialog->findChild<QPlainTextEdit*>(QStringLiteral("txtEmbed"))->toPlainText();
                               int visible = 0;
                               // isVisibleTo asks whether the child would be visible if the dialog
                               // were shown, so the count does not depend on how far showing the
                               // dialog has come.
                               for (QWidget* child : dialog->findChildren<QWidget*>())
                                   if (child->isVisibleTo(dialog))
                                       ++visible;
                               shown.push_back(visible);
                               // Closes the dialog without accepting it, which ends its modal loop
                               // and lets the click return.
                               static_cast<QDialog*>(dialog)->reject();
                           }});
        Select({position});
        m_screen->Form().btnEmbed->click();
        EXPECT_EQ(embed.StepsRun(), 1) << position;
    }
    ASSERT_EQ(shown.size(), 3u);
    // The counts are compared with each other and not with fixed numbers, so a widget added to all
    // three forms does not break the test.
    EXPECT_GT(shown[0], shown[1]) << "the full player form over the legacy one";
    EXPECT_GT(shown[1], shown[2]) << "the legacy player form over the model one";
    EXPECT_TRUE(m_boxes->Texts().empty());
    // The code is the cloud's prefix, then its template with every
    // "{{ key }}" filled from the player's defaults.
    ASSERT_EQ(codes.size(), 3);
    for (const QString& code : codes) {
        EXPECT_TRUE(code.startsWith(QLatin1String(velmoratest::ModelsPeer::kEmbedPrefix))) << code.toStdString();
        // Numbers from the defaults stand where the template had keys, and no opening braces may
        // remain anywhere in the code.
        EXPECT_TRUE(code.contains(QStringLiteral("width='640' height='480' data-autorotatetime='10'")))
            << code.toStdString();
        EXPECT_FALSE(code.contains(QStringLiteral("{{"))) << code.toStdString();
    }
}

TEST_F(CloudBrowserScreenTest, AnExportedChairAsWrlIsOfferedAsChairWrlAndItsFolderShown)
{
    Enter();
    // The cloud refuses to start the export, so nothing finishes by itself and the test can report
    // the end through OnExportFinished below.
    m_peer.Server().Script("POST", "/api/files/process", CloudPeer::ApiError(400, "No export", 400));
    Select({0});
    DialogScript format("VexaExportFormat", {[](QWidget* dialog) {
                            auto* chooser = qobject_cast<VexaExportFormat*>(dialog);
                            ASSERT_TRUE(chooser);
                            chooser->WrlButton()->click();
                            chooser->ExportButton()->click();
                        }});
    m_screen->OnExport();
    EXPECT_EQ(format.StepsRun(), 1);
    // The chosen format stays with the screen after the dialog closes; the "WRL" in the file name
    // proposed later reflects it.
    EXPECT_EQ(m_screen->ExportFormat(), 1);

    // The four-byte signature of a zip file and then 500 filler bytes, 504 in all, compared byte
    // by byte with the saved file.
    const QByteArray zip = QByteArray("PK\x03\x04", 4) + QByteArray(500, 'z');
    m_peer.Server().Script("GET", "/exports/chair.zip", CloudPeer::Json(200, zip));
    QString proposed;
    const QString target = QDir(g_home.TempHome()).filePath(QStringLiteral("Chair_WRL.zip"));
    // Takes the place of the save dialog: it notes the proposed path and answers with a path in
    // the sandbox home. It refers to locals of this test, and TearDown removes it.
    FileDownloaderBase::SetPathChooser([&](QWidget*, const QString& offered) {
        proposed = offered;
        return target;
    });
    FolderRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
    // Neither argument is a web address. The path chooser is reached only for a download that is
    // followed, so an untouched proposal shows that nothing was started.
    m_screen->OnExportFinished(QStringLiteral("javascript:alert(1)"), QStringLiteral("file:///etc/passwd"));
    EXPECT_TRUE(proposed.isEmpty()) << "only a web address is followed";
    m_screen->OnExportFinished(QStringLiteral("M0"), m_peer.Server().Url(QStringLiteral("/exports/chair.zip")));
    // The handler points to a local object, so it is removed before the assertions that could
    // leave the test while it is still registered.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Model 0 is named Chair and the format is WRL, which together give "Chair_WRL.zip".
    EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("Chair_WRL.zip"));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), zip);
    ASSERT_EQ(recorder.opened.size(), 1);
    // The folder that holds the saved file is shown, not the file itself.
    EXPECT_EQ(recorder.opened.front(), QUrl::fromLocalFile(g_home.TempHome()));
}

TEST(CloudBrowserConnectionReasons, FromTheCheckStatus)
{
    struct Case
    {
        int http;
        int networkError;
        const char* reason;
    };
    // The first case has no HTTP code at all, just a network error. 404 stands for the client
    // range and 503 for the server range, while 302 belongs to neither and gives an empty reason.
    const Case cases[] = {
        {0, 1, "No connection error\n"},
        {404, 0, "Possible client error\n"},
        {503, 0, "Possible server error\n"},
        {302, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.http);
        // A code of 0 is passed on as an invalid QVariant, the form of a check that got no HTTP
        // answer, and not as the number 0.
        const VexaNetworkStatus status(c.http ? QVariant(c.http) : QVariant(), QStringLiteral("r"), c.networkError);
        const QString expected = QString::fromLatin1(c.reason);
        // A final status is a client's fault whatever its code says.
        EXPECT_EQ(VexaCloudDialog::ConnectionFailureReason(status),
                  status.IsFinal() ? QStringLiteral("Possible client error\n") : expected);
    }
}

} // namespace

#include "CloudBrowserScreenTest.moc"
