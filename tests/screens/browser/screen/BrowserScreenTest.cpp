/*
 * Drives the whole browser screen through its handlers and checks the results on disk, in the
 * tiles and in the message boxes. ScriptedBoxes answers and records the boxes, and DialogScript
 * runs a step on a dialog while it is open, so both must be in place before the action that brings
 * one up. Enter picks the mode the browser was opened from, which decides the listing and the
 * buttons offered. Several tests also look for lock files, since an action must release what it
 * locked.
 */
#include "tests/screens/browser/screen/BrowserScreenFixture.h"

#include "formats/importedmodel/ImportedModelSession.h"
#include "formats/session/file/MeshSessionFile.h"
#include "formats/session/handlers/SessionHandlerImpl.h"
#include "formats/vxm/IVXMContainer.h"
#include "formats/vxmlegacy/SessionProbes.h"
#include "screens/browser/items/LargeIconModel.h"
#include "screens/browser/manager/FileBrowsingManager.h"
#include "screens/naming/NameVXMView.h"
#include "screens/sessionmanager/VexaSessionManager.h"
#include "screens/sku/VexaEditSKU.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Utils/FileLocks/LockOrAsk.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/formats/vxmlegacy/LegacyPhotoWriter.h"
#include "tests/screens/browser/support/SessionTree.h"
#include "tests/viewmodes/support/ManagerFixture.h"
#include "tests/viewmodes/support/RecordingMode.h"
#include "widgets/inputs/BarCodeLineEdit.h"
#include "widgets/numeric/VexaSearch.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeManager.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>

using browsertest::BrowserScreenFixture;
using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

namespace {

const velmoratest::SandboxHome g_home;

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Looks in the folder itself, not in subfolders. The Hidden flag makes sure a lock file that the
// platform treats as hidden is listed too.
QStringList LockFiles(const QString& root)
{
    return QDir(root).entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden);
}

DialogScript::Step TypeSku(const QString& sku)
{
    // The SKU is captured by value because the step runs later, once the dialog is open. The cast
    // is unchecked, so the step fits only a script for "VexaEditSKU".
    return [sku](QWidget* dialog) {
        auto* edit = static_cast<VexaEditSKU*>(dialog);
        edit->SetSku(sku);
        edit->SaveButton()->click();
    };
}

std::string StoredSku(const QString& path)
{
    std::string sku;
    // Reads the file and not the tile, so it shows what was really written. A failed read is
    // reported but does not stop the test.
    EXPECT_TRUE(vexaformat::legacy::ReadSessionSku(path.toStdString(), sku));
    return sku;
}

// A session of no particular kind: enough for its path.
class PlainSession : public orbsession::ICurrentSession
{
public:
    int LoadSession(IVexaSessionFile*) override { return 0; }
    bool SaveSession(IVexaSessionFile*) override { return true; }
};

std::shared_ptr<OrbTexturedMesh> Triangle(float x)
{
    auto mesh = std::make_shared<OrbTexturedMesh>();
    for (int i = 0; i < 3; ++i) {
        // The points are x, x+1 and x+2 on one line, so offsets 0 and 10 give two meshes that
        // share no position.
        mesh->AddPosition({x + i, 0, 0});
        mesh->AddNormal({0, 0, 1});
        mesh->AddVertexRecord(i, i, -1, -1);
    }
    mesh->AddFace(0, 1, 2, -1);
    return mesh;
}

// An imported-model session file with real meshes and a green picture.
void WriteImportedModel(const QString& path, const QString& sku)
{
    orbsession::OrbImportedModelSession session;
    session.SetImportedMesh(Triangle(0));
    session.SetWorkingMesh(Triangle(10));
    QImage picture(12, 9, QImage::Format_RGB32);
    picture.fill(Qt::green);
    session.SetPreview(picture);
    session.sku = sku;
    ImportedMeshSessionFile file;
    // A failed ASSERT ends this helper alone; the calling test goes on without a complete file.
    ASSERT_TRUE(file.Create(path, 5));
    ASSERT_TRUE(session.SaveSession(&file));
    ASSERT_TRUE(file.Close());
}

class BrowserScreenTest : public BrowserScreenFixture
{
protected:
    const VexaBrowserForm& Ui() const { return m_screen->Form(); }
    SpItemData Item(int position) const { return m_screen->BrowsingManager()->GetItem(position); }
};

TEST_F(BrowserScreenTest, EditSkuIsOfferedOnlyFromThe3DViewAndModelHomes)
{
    auto boxes = ScriptedBoxes::Install();
    browsertest::MakeSessionTree(m_root);
    // One screen is entered four times, so the listing and the buttons must be worked out anew on
    // each entry. 15 has to come first, as the check at the end takes the first box text.
    for (int previous : {15, 16, 34, 29}) {
        SCOPED_TRACE(previous);
        Enter(previous);
        ASSERT_TRUE(m_screen->TableView());
        EXPECT_GT(m_screen->BrowsingManager()->GetItemsCount(), 0);
        // isVisibleTo asks whether the button would show if the screen were shown, so it does not
        // depend on the window's own state.
        EXPECT_EQ(Ui().btnEdit->isVisibleTo(m_screen.get()), previous == 15 || previous == 16);
        EXPECT_TRUE(Ui().btnOpen->isEnabled());
        Leave();
        EXPECT_EQ(m_screen->BrowsingManager()->GetItemsCount(), 0);
    }
    // Under the 3D View home the newer container was left out and told.
    EXPECT_EQ(boxes->Texts().front(), "#VexaBrowserHasNewFormatScans");
}

TEST_F(BrowserScreenTest, AnEmptyFolderIsToldAndTheBrowserGoesBack)
{
    auto boxes = ScriptedBoxes::Install();
    ASSERT_TRUE(QDir().mkpath(m_root + "/sub"));
    // Real switches and not Enter, which would rewrite the history: going back has to end in mode
    // 34 in the manager itself.
    SwitchViewMode(34);
    SwitchViewMode(35);
    ASSERT_EQ(GetCurrentViewModeId(), 35);
    m_screen->show();
    m_screen->Open(nullptr);
    m_screen->BeforeOpen();
    m_screen->AfterOpen();
    ASSERT_TRUE(WaitUntil([&] { return m_closeRequests > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{"#VexaBrowserNoSavedScans"});
    EXPECT_EQ(GetCurrentViewModeId(), 34);
    EXPECT_FALSE(m_screen->TableView());
    EXPECT_FALSE(Ui().MainWidget->isVisibleTo(m_screen.get()));
}

TEST_F(BrowserScreenTest, DeletingSeveralGoesFromTheHighestAndSkipsALockedFile)
{
    for (const char* name : {"d1", "d2", "d3", "d4"})
        browsertest::WriteLegacy(File(QString::fromLatin1(name) + ".vxm"), 5, name, 8, 8);
    // Another holder keeps d3 locked.
    auto& locker = lockfile::VexaFileLocker::Instance();
    // The lock is held until Release below, so d3 is refused during the deletion.
    auto held = lockfile::LockOrAsk(locker, File("d3.vxm"));
    ASSERT_TRUE(held);
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
    Enter(16);
    ASSERT_EQ(m_screen->BrowsingManager()->GetItemsCount(), 4);
    // Positions 0, 2 and 3 are d1, d3 and d4. Taking the highest first keeps the lower positions
    // valid: with d1 removed first, d4 would have moved from 3 to 2.
    Select({0, 2, 3});
    viewmodetest::ClearJournal();
    m_screen->OnDelete();

    ASSERT_GE(boxes->Texts().size(), 2u);
    EXPECT_EQ(boxes->Texts()[0], "#DeleteSessionsQuestion");
    EXPECT_TRUE(boxes->Texts()[1].startsWith("#FileHasBeenLocked")) << boxes->Texts()[1].toStdString();
    EXPECT_FALSE(QFileInfo::exists(File("d1.vxm")));
    EXPECT_TRUE(QFileInfo::exists(File("d2.vxm")));
    EXPECT_TRUE(QFileInfo::exists(File("d3.vxm")));
    EXPECT_FALSE(QFileInfo::exists(File("d4.vxm")));
    std::vector<std::string> deleted;
    // The journal gives the order of the deletions. Cutting after the last slash leaves the file
    // name: a line ending in /d4.vxm becomes d4.vxm.
    for (const std::string& line : viewmodetest::Journal())
        if (line.find("delete session successfully") != std::string::npos)
            deleted.push_back(line.substr(line.rfind('/') + 1));
    EXPECT_EQ(deleted, (std::vector<std::string>{"d4.vxm", "d1.vxm"}));
    ASSERT_EQ(m_screen->BrowsingManager()->GetItemsCount(), 2);
    EXPECT_EQ(Item(0)->name, "d2");
    EXPECT_EQ(Item(1)->name, "d3");
    // Only the other holder's lock file is left, and it goes with its lock.
    EXPECT_EQ(LockFiles(m_root), QStringList{"d3.vxm.lock"});
    lockfile::Release(locker, held);
    EXPECT_TRUE(LockFiles(m_root).isEmpty());
    EXPECT_TRUE(Ui().btnDelete->isEnabled());

    // Declining the question deletes nothing.
    auto declined = ScriptedBoxes::Install({BoxAnswer::Second});
    // Position 0 is d2 by now. A single selection gets the singular question.
    Select({0});
    m_screen->OnDelete();
    EXPECT_EQ(declined->Texts(), std::vector<QString>{"#DeleteSessionQuestion"});
    EXPECT_TRUE(QFileInfo::exists(File("d2.vxm")));
}

TEST_F(BrowserScreenTest, SkuEditWritesOnlyAChangedSku)
{
    auto boxes = ScriptedBoxes::Install();
    browsertest::MakeSessionTree(m_root);
    Enter(15);
    const int view = PositionOf("b_view");
    ASSERT_GE(view, 0);
    const QString path = File("b_view.vxm");
    // The raw bytes are kept, so even a rewrite with equal content but another layout would be
    // noticed.
    const QByteArray before = Read(path);
    Select({view});
    {
        // b_view already has SKU-B, so saving it is no change: the dialog is used, yet nothing is
        // written and no success box appears.
        DialogScript same("VexaEditSKU", {TypeSku("SKU-B")});
        m_screen->OnEdit();
        EXPECT_EQ(same.StepsRun(), 1);
    }
    EXPECT_EQ(Read(path), before);
    EXPECT_TRUE(boxes->Texts().empty() || boxes->Texts() == std::vector<QString>{"#VexaBrowserHasNewFormatScans"});
    EXPECT_TRUE(LockFiles(m_root).isEmpty());

    {
        // While the operator types, the file is locked.
        QStringList locksWhileAsking;
        // The list is filled inside the step, as the lock is gone again once OnEdit has returned.
        DialogScript changed("VexaEditSKU", {[&](QWidget* dialog) {
                                 locksWhileAsking = LockFiles(m_root);
                                 TypeSku("NEW-9")(dialog);
                             }});
        m_screen->OnEdit();
        EXPECT_EQ(locksWhileAsking, QStringList{"b_view.vxm.lock"});
    }
    EXPECT_EQ(StoredSku(path), "NEW-9");
    EXPECT_EQ(Item(view)->sku, "NEW-9");
    EXPECT_EQ(boxes->Texts().back(), "#SkuUpdatedSuccessfully");
    EXPECT_TRUE(LockFiles(m_root).isEmpty());
    EXPECT_TRUE(Ui().btnEdit->isEnabled());

    // Two selected: refused before anything is asked.
    Select({0, 1});
    // The script is there to prove a negative: its step count stays 0 if no dialog asks.
    DialogScript none("VexaEditSKU", {TypeSku("X")});
    m_screen->OnEdit();
    EXPECT_EQ(none.StepsRun(), 0);
    EXPECT_EQ(boxes->Texts().back(), "#UnavailableForMultipleSelection");
}

TEST_F(BrowserScreenTest, SkuEditOfALegacy3DViewConvertsItFirst)
{
    auto boxes = ScriptedBoxes::Install();
    using namespace legacyphoto;
    Builder builder;
    builder.Add(0, PreviewChunk(Picture(8, 8, 3)));
    builder.Add(20, SkuChunk("OLD-7"));
    OldHeader header;
    header.crop = QRect(0, 0, 24, 16);
    builder.Add(21, OldParametersChunk(header, {Jpeg(24, 16, 1), Jpeg(24, 16, 2)}));
    const QString path = File("legacy.vxm");
    builder.Save(path.toStdString());
    // Makes sure the file starts out in the old form; otherwise the container check after the edit
    // would prove nothing.
    ASSERT_FALSE(vexaformat::IsVXMContainerFile(path.toStdString()));

    Enter(15);
    ASSERT_EQ(m_screen->BrowsingManager()->GetItemsCount(), 1);
    Select({0});
    {
        DialogScript sku("VexaEditSKU", {TypeSku("NEW-7")});
        m_screen->OnEdit();
    }
    EXPECT_TRUE(vexaformat::IsVXMContainerFile(path.toStdString()));
    EXPECT_EQ(StoredSku(path), "NEW-7");
    EXPECT_EQ(boxes->Texts().back(), "#SkuUpdatedSuccessfully");
    EXPECT_TRUE(LockFiles(m_root).isEmpty());
}

TEST_F(BrowserScreenTest, SkuEditOfAnImportedModelRewritesTheWholeFileKeepingItsPicture)
{
    auto boxes = ScriptedBoxes::Install();
    const QString path = File("model.vxm");
    WriteImportedModel(path, "M-1");
    Enter(16);
    ASSERT_EQ(m_screen->BrowsingManager()->GetItemsCount(), 1);
    Select({0});
    {
        DialogScript sku("VexaEditSKU", {TypeSku("M-2")});
        m_screen->OnEdit();
        EXPECT_EQ(sku.StepsRun(), 1); // asked once
    }
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{"#SkuUpdatedSuccessfully"});
    // The file is loaded again from disk, so the checks cover what was stored, not what the screen
    // still holds.
    ImportedMeshSessionFile file;
    ASSERT_TRUE(file.Open(path, true));
    orbsession::OrbImportedModelSession loaded;
    ASSERT_EQ(loaded.LoadSession(&file), orbsession::kSessionLoaded);
    EXPECT_EQ(loaded.sku, "M-2");
    ASSERT_FALSE(loaded.Preview().isNull());
    EXPECT_EQ(loaded.Preview().size(), QSize(12, 9));
    // An exact colour comparison, so a re-encoding that shifted the green would fail.
    EXPECT_EQ(QColor(loaded.Preview().pixel(5, 5)), QColor(Qt::green));
    ASSERT_TRUE(loaded.WorkingMesh());
    EXPECT_EQ(Item(0)->sku, "M-2");
    EXPECT_TRUE(LockFiles(m_root).isEmpty());
}

TEST_F(BrowserScreenTest, TypingInTheSearchFiltersAtOnceAndKeepsTheFocus)
{
    auto boxes = ScriptedBoxes::Install();
    browsertest::MakeSessionTree(m_root);
    Enter(15);
    // A widget takes the keyboard focus only in the active window, so the focus checks below need
    // this.
    QApplication::setActiveWindow(m_screen.get());
    VexaSearch* search = m_screen->Search();
    search->FocusInput();
    auto count = [&] { return m_screen->BrowsingManager()->GetItemsCount(); };
    // Typed keys reach the field one scanner burst gap late.
    QTest::keyClicks(search->Field(), "ab");
    // Text and count are awaited together, as both change late. Only the SKU CHAIR-AB contains
    // "ab", hence one tile.
    ASSERT_TRUE(WaitUntil([&] { return search->GetText() == "ab" && count() == 1; }));
    EXPECT_EQ(m_screen->Model()->rowCount(), 1);
    EXPECT_EQ(QApplication::focusWidget(), search->Field());
    QTest::keyClicks(search->Field(), "zz");
    ASSERT_TRUE(WaitUntil([&] { return search->GetText() == "abzz" && count() == 0; }));
    EXPECT_FALSE(Ui().btnOpen->isEnabled());
    search->Clear();
    // The letter a occurs in a_legacy3d and Chair, which makes two; deleting it empties the filter
    // and brings back all four.
    QTest::keyClick(search->Field(), Qt::Key_A);
    ASSERT_TRUE(WaitUntil([&] { return count() == 2; }));
    QTest::keyClick(search->Field(), Qt::Key_Backspace);
    ASSERT_TRUE(WaitUntil([&] { return count() == 4; }));
    EXPECT_TRUE(Ui().btnOpen->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), search->Field());
}

TEST_F(BrowserScreenTest, ARefusedOpenGivesTheControlsBack)
{
    auto boxes = ScriptedBoxes::Install();
    browsertest::WriteLegacy(File("broken.vxm"), 5, "B-1", 8, 8);
    Enter(16);
    ASSERT_EQ(m_screen->BrowsingManager()->GetItemsCount(), 1);
    // The file goes away: the session manager refuses it at once.
    ASSERT_TRUE(QFile::remove(File("broken.vxm")));
    Select({0});
    // There is no waiting before the checks: the refusal comes within this call, and the controls
    // must be back when it returns.
    m_screen->OnOpenSelected();
    EXPECT_FALSE(boxes->Texts().empty());
    EXPECT_TRUE(Ui().btnOpen->isEnabled());
    EXPECT_TRUE(Ui().btnClose->isEnabled());
}

TEST_F(BrowserScreenTest, RenamingMovesTheFileAndRenamesTheTile)
{
    auto boxes = ScriptedBoxes::Install();
    browsertest::MakeSessionTree(m_root);
    Enter(15);
    const int chair = PositionOf("Chair");
    Select({chair});
    {
        DialogScript name("NameVXMView", {[](QWidget* dialog) {
                              auto* view = static_cast<NameVXMView*>(dialog);
                              view->SetName(QStringLiteral("armchair"));
                              view->SaveButton()->click();
                          }});
        m_screen->OnRename();
        EXPECT_EQ(name.StepsRun(), 1);
    }
    EXPECT_FALSE(QFileInfo::exists(File("Chair.vxm")));
    EXPECT_EQ(StoredSku(File("armchair.vxm")), "CHAIR-AB");
    // The tile keeps its position although armchair would now sort before b_view: Chair was at 2,
    // and a fresh load would list it at 1.
    EXPECT_EQ(Item(chair)->name, "armchair");
    EXPECT_EQ(QFileInfo(Item(chair)->path), QFileInfo(File("armchair.vxm")));
    EXPECT_TRUE(LockFiles(m_root).isEmpty());
    EXPECT_TRUE(boxes->Texts().empty() || boxes->Texts() == std::vector<QString>{"#VexaBrowserHasNewFormatScans"});
}

TEST_F(BrowserScreenTest, AStartedOpenGivesTheControlsBackWhenItEnds)
{
    auto boxes = ScriptedBoxes::Install();
    WriteImportedModel(File("model.vxm"), "M-1");
    Enter(16);
    Select({0});
    m_screen->OnOpenSelected();
    // The open goes on after the call returns, so the button is still disabled here and the end
    // has to be awaited.
    EXPECT_FALSE(Ui().btnOpen->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return Ui().btnOpen->isEnabled() && !m_screen->SessionManager()->IsBusy(); }));
    // The cast is valid because the fixture runs the manager over recording modes.
    auto* target = static_cast<viewmodetest::RecordingMode*>(GetViewModeManager()->ModeForViewModeId(32));
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->openedWithSession);
}

TEST_F(BrowserScreenTest, TheHeldSessionCanBeNeitherDeletedNorRenamed)
{
    auto boxes = ScriptedBoxes::Install();
    browsertest::MakeSessionTree(m_root);
    auto handler = std::make_shared<orbsession::SessionHandlerImpl>();
    handler->AttachSession(std::make_shared<PlainSession>());
    handler->SetSessionPath(File("b_view.vxm"));
    auto* mode = static_cast<viewmodetest::RecordingMode*>(GetViewModeManager()->ModeForViewModeId(34));
    ASSERT_TRUE(mode);
    // Set before Enter, because the screen takes over the session handler of the mode it was
    // opened from while it is being opened.
    mode->session = handler;
    Enter(34);
    EXPECT_EQ(m_screen->Handler(), handler);
    const int held = PositionOf("b_view");
    const int other = PositionOf("Chair");
    ASSERT_GE(held, 0);

    Select({held});
    EXPECT_FALSE(Ui().btnDelete->isEnabled());
    EXPECT_FALSE(Ui().btnRename->isEnabled());
    Select({other});
    EXPECT_TRUE(Ui().btnDelete->isEnabled());
    // Held again, then nothing: the buttons must follow an emptied selection too and not keep the
    // state of the last tile.
    Select({held});
    m_screen->TableView()->clearSelection();
    EXPECT_TRUE(Ui().btnDelete->isEnabled());
    EXPECT_TRUE(Ui().btnRename->isEnabled());

    // Even among several selected, the held file stays.
    Select({held, other});
    // OnDelete is called directly, past the button state, so the deletion itself has to leave the
    // held file out.
    m_screen->OnDelete();
    EXPECT_TRUE(QFileInfo::exists(File("b_view.vxm")));
    EXPECT_FALSE(QFileInfo::exists(File("Chair.vxm")));
    Leave();
    // Leaving drops the handler, so the screen no longer refers to the session.
    EXPECT_FALSE(m_screen->Handler());
}

} // namespace
