/*
 * Drives the session manager through opening, saving and saving under a new name, with recording
 * modes as screens and scripted answers for message boxes and dialogs. TestManager replaces chosen
 * strategies with FakeStrategy, which notes its calls in a StrategyScript and writes set bytes, so
 * a test can force a failure and look at what is left on disk. The work runs on a worker thread
 * while completions arrive on the GUI thread, so a test has to keep events running and wait before
 * it reads results. The fixture builds the modes before the manager and takes them down after it.
 */
#include "formats/session/file/MeshSessionFile.h"
#include "formats/session/handlers/SessionHandlerImpl.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "formats/vxm/IVXMContainer.h"
#include "formats/vxmlegacy/SessionProbes.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "screens/naming/NameVXMView.h"
#include "screens/sessionmanager/SessionHolders.h"
#include "screens/sessionmanager/VexaSessionManager.h"
#include "screens/sku/VexaEditSKU.h"
#include "Sources/Utils/FileLocks/LockOrAsk.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "tests/formats/session/photo/PhotoFixture.h"
#include "tests/formats/vxmlegacy/LegacyPhotoWriter.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/WaitUntil.h"
#include "tests/viewmodes/support/ManagerFixture.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "viewmodes/manager/ViewModeManager.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "widgets/messagebox/ShowMessageFromAnyThread.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;
using namespace viewmodetest;

namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Opening for writing empties an existing file first. A failure here ends only this helper,
    // not the test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The box texts other than the free-space warning, which a busy machine's
// disk may bring up at any open.
std::vector<QString> WithoutSpaceWarning(std::vector<QString> texts)
{
    // Works on its own copy and keeps the order of the other texts.
    texts.erase(std::remove(texts.begin(), texts.end(), QStringLiteral("#OrbSessionLoadErrorNotEnoughSpace")),
                texts.end());
    return texts;
}

using velmoratest::WaitUntil;

// A session of no particular kind: enough for its path and SKU.
class PlainSession : public orbsession::ICurrentSession
{
public:
    int LoadSession(IVexaSessionFile*) override { return 0; }
    bool SaveSession(IVexaSessionFile*) override { return true; }
};

// What a fake strategy was asked, and how it answers.
struct StrategyScript
{
    // Guards only the list of calls. The test sets the other fields before it starts the task that
    // reads them.
    std::mutex mutex;
    std::vector<std::string> calls;
    // Holds the lock given to the last Open, so a test can check that it is the very same object.
    // It also keeps that lock alive.
    std::shared_ptr<IVexaLockFile> lastLock;
    QString folder;
    // Writes this into the file it saves, then answers saveResult.
    QByteArray written = "saved";
    SaveSessionResult saveResult = SaveOk;
    OpenSessionInfo openInfo;
    // Runs on the worker inside Save (a question, for example).
    std::function<void()> duringSave;

    void Note(std::string call)
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(std::move(call));
    }
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Returns a copy made under the lock, so the caller can go through it while the worker
        // adds more.
        return calls;
    }
};

// Lives for one task, as the manager asks for a new strategy each time. What it records goes into
// the script it refers to and outlasts it.
class FakeStrategy : public ISession
{
public:
    FakeStrategy(StrategyScript& script, std::string name) : m_script(script), m_name(std::move(name)) {}

    OpenSessionInfo Open(std::shared_ptr<IVexaLockFile> lock, std::shared_ptr<TemporaryStorage>) override
    {
        m_script.Note(m_name + " Open");
        m_script.lastLock = lock;
        OpenSessionInfo info = m_script.openInfo;
        // Puts the lock the manager took into the scripted handler, where a test can find it. An
        // answer without a handler skips this.
        if (auto impl = std::dynamic_pointer_cast<orbsession::SessionHandlerImpl>(info.handler))
            impl->SetLockFile(lock);
        return info;
    }
    // Writes over the session's own file, found through the handler, and ignores the lock. The
    // handler must be a SessionHandlerImpl, as Hold makes, because the cast is not checked.
    SaveSessionResult Save(std::shared_ptr<ISessionHandler> handler, std::shared_ptr<IVexaLockFile>) override
    {
        m_script.Note(m_name + " Save");
        // Runs before the file is touched, and on the worker thread.
        if (m_script.duringSave)
            m_script.duringSave();
        auto impl = std::dynamic_pointer_cast<orbsession::SessionHandlerImpl>(handler);
        QFile file(impl->GetSessionPath());
        if (file.open(QIODevice::WriteOnly))
            file.write(m_script.written);
        return m_script.saveResult;
    }
    SaveSessionResult SaveAs(std::shared_ptr<ISessionHandler>, std::shared_ptr<IVexaLockFile> lock) override
    {
        // The target is the path of the lock and not that of the handler. Only the file name is
        // noted, so the text does not depend on the temporary folder.
        m_script.Note(m_name + " SaveAs " + QFileInfo(lock->Path()).fileName().toStdString());
        QFile file(lock->Path());
        if (file.open(QIODevice::WriteOnly))
            file.write(m_script.written);
        return m_script.saveResult;
    }
    IVexaSessionFile* CreateSessionFile() override { return nullptr; }
    std::shared_ptr<ISessionHandler> CreateSessionHandler(std::shared_ptr<vstreams::ITempFolder>) override
    {
        return nullptr;
    }
    // A name typed in the naming dialog becomes a file in this folder, which is how the tests know
    // where to look.
    QString DefaultFolderImpl() override { return m_script.folder; }

private:
    StrategyScript& m_script;
    std::string m_name;
};

// A manager whose strategies are fakes for the kinds and view types a test
// names, and the real ones otherwise.
class TestManager : public VexaSessionManager
{
public:
    using VexaSessionManager::VexaSessionManager;
    using VexaSessionManager::WaitForWorker;

    // Empty sets leave all strategies real. A test fills them before the call it wants faked.
    std::set<int> fakeKinds;
    std::set<int> fakeViewTypes;
    StrategyScript script;

protected:
    std::unique_ptr<ISession> StrategyByKind(int kind) override
    {
        // Noted before the choice is made, so requests that go to a real strategy are in the list
        // too.
        script.Note("kind " + std::to_string(kind));
        if (fakeKinds.count(kind))
            return std::make_unique<FakeStrategy>(script, "fake");
        return VexaSessionManager::StrategyByKind(kind);
    }
    std::unique_ptr<ISession> StrategyByViewType(ViewType viewType) override
    {
        // Saving looks for its strategy by the screen's view type, opening a file by its kind.
        script.Note("view " + std::to_string(viewType));
        if (fakeViewTypes.count(viewType))
            return std::make_unique<FakeStrategy>(script, "fake");
        return VexaSessionManager::StrategyByViewType(viewType);
    }
};

// Test modes behind a real view-mode manager, a real photo fixture for the
// files, and a session manager recording its signals.
class SessionManagerTest : public phototest::PhotoFixture
{
protected:
    // The order matters: the components are installed before the mode manager is created and
    // built, and the storage must exist before the session manager that uses it.
    void SetUp() override
    {
        PhotoFixture::SetUp();
        InstallJournalListeners();
        ModeHistory::Global().Reset();
        InstallTestComponents(ProgramComponents());
        // The tool bars get plain pointers to these widgets, so the fixture keeps the widgets
        // until after TearDown.
        m_barA = std::make_unique<QWidget>();
        m_barB = std::make_unique<QWidget>();
        CreateViewModeManager(nullptr, nullptr, std::make_shared<RecordingToolBar>("A", m_barA.get()),
                              std::make_shared<RecordingToolBar>("B", m_barB.get()), nullptr);
        BuildViewModeComponents();
        const QString root = QString::fromStdString(Path("storage"));
        m_storage = std::make_shared<TemporaryStorage>([root] { return root; });
        ASSERT_TRUE(m_storage->Create());
        m_manager = std::make_unique<TestManager>(m_storage);
        m_manager->script.folder = Folder();
        // No receiver object is given, so the lambda runs in whichever thread emits, here the
        // worker. That is why OpenAndWait waits for the worker before a test reads m_opened.
        QObject::connect(m_manager.get(), &VexaSessionManager::OpenedSignal,
                         [this](OpenSessionInfo info) { m_opened.push_back(info); });
        QObject::connect(m_manager.get(), &VexaSessionManager::SavedSignal,
                         [this](SaveSessionResult result) { m_saved.push_back(result); });
        // Drops what the modes wrote while being built, so that a test sees only its own lines.
        ClearJournal();
    }

    void TearDown() override
    {
        // The session manager goes first, while the modes it switches still exist. Events it left
        // behind are then handled before the mode manager is destroyed.
        m_manager.reset();
        QCoreApplication::processEvents();
        DestroyViewModeManager();
        viewmode::SetComponentBuilder(nullptr);
        ModeHistory::Global().Reset();
        ClearJournal();
        PhotoFixture::TearDown();
    }

    QString Folder() const { return QString::fromStdString(m_dir.Path()); }
    QString File(const QString& name) const { return Folder() + QLatin1Char('/') + name; }

    RecordingMode* ModeOf(int viewId) const
    {
        // The cast is not checked: the id must belong to a mode installed as a RecordingMode.
        return static_cast<RecordingMode*>(GetViewModeManager()->ModeForViewModeId(viewId));
    }

    // A handler on a file, held by the screen of the view type.
    std::shared_ptr<orbsession::SessionHandlerImpl> Hold(int viewId, const QString& path)
    {
        auto handler = std::make_shared<orbsession::SessionHandlerImpl>();
        handler->AttachSession(std::make_shared<PlainSession>());
        handler->SetSessionPath(path);
        // A starting SKU that the save tests compare with, to see whether a new one was taken. An
        // empty path stands for a session that was never saved.
        handler->SetSessionSku(QStringLiteral("OLD-1"));
        ModeOf(viewId)->session = handler;
        return handler;
    }

    // Returns whether a task was started, not whether the file opened. The outcome goes to
    // success, which keeps its old value when the open is refused at once.
    bool OpenAndWait(const QString& path, bool* success = nullptr)
    {
        bool ended = false;
        const bool started = m_manager->Open(path, [&](bool ok) {
            ended = true;
            if (success)
                *success = ok;
        });
        if (started) {
            EXPECT_TRUE(WaitUntil([&] { return ended; }));
            // The completion runs on the GUI thread while the worker may
            // still be inside its emit, recording into m_opened.
            EXPECT_TRUE(m_manager->WaitForWorker());
        }
        return started;
    }

    std::vector<std::string> ModeLines(const std::string& what)
    {
        // Picks the journal lines that contain the text anywhere; an empty result means the modes
        // were never told.
        std::vector<std::string> lines;
        for (const std::string& line : Journal())
            if (line.find(what) != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    std::string SavedContainer(const std::string& name, bool photos)
    {
        // The photos come from the shared engine, so it is emptied for the video-only case.
        // Otherwise photos of an earlier call would be saved too.
        if (photos)
            FillEngine(2);
        else
            ClearEngine();
        orbsession::Photo3DSessionHandler handler(m_tempFolder);
        handler.CreateSession();
        if (!photos)
            handler.SetVideo(OpenVideo(MakeVideo(name + ".mkv")));
        EXPECT_TRUE(handler.SaveAs(Path(name), {}));
        return Path(name);
    }

    std::unique_ptr<QWidget> m_barA;
    std::unique_ptr<QWidget> m_barB;
    std::shared_ptr<TemporaryStorage> m_storage;
    std::unique_ptr<TestManager> m_manager;
    // One entry for each signal, in the order they came, so a test can also prove that there was
    // just one.
    std::vector<OpenSessionInfo> m_opened;
    std::vector<SaveSessionResult> m_saved;
};

// Both rows use real strategies: photos give status 0 and view 34, a video alone gives status 1
// and view 33.
TEST_F(SessionManagerTest, ContainersOpenOnTheScreenOfWhatTheyHold)
{
    auto boxes = ScriptedBoxes::Install();
    struct Case
    {
        bool photos;
        int status;
        int viewType;
    };
    for (const Case& row : {Case{true, 0, 34}, Case{false, 1, 33}}) {
        const QString path = QString::fromStdString(SavedContainer(row.photos ? "photos.vxm" : "video.vxm", row.photos));
        m_opened.clear();
        ClearJournal();
        // The library is shared and its counter keeps running, so only the difference counts.
        const int resets = VexaImgProc::GetImgProcLib()->ResetCount();
        bool success = false;
        ASSERT_TRUE(OpenAndWait(path, &success));
        EXPECT_TRUE(success);
        ASSERT_EQ(m_opened.size(), 1u);
        EXPECT_EQ(m_opened[0].status, row.status);
        EXPECT_EQ(m_opened[0].viewType, row.viewType);
        // Reset before the open, and once more for a video-only session.
        EXPECT_EQ(VexaImgProc::GetImgProcLib()->ResetCount() - resets, row.status == 1 ? 2 : 1);
        auto* target = ModeOf(row.viewType);
        ASSERT_TRUE(target->openedWithSession);
        auto carried = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(target->lastData);
        ASSERT_TRUE(carried);
        // The screen must receive the very handler that was announced, not a second one for the
        // same file.
        EXPECT_EQ(carried->Handler(), m_opened[0].handler);
        // The screens were disabled while the task ran.
        EXPECT_FALSE(ModeLines("EnableButtons 0").empty());
        EXPECT_FALSE(ModeLines("EnableButtons 1").empty());
        EXPECT_FALSE(m_manager->IsBusy());
        // Drops the references that the mode and the record hold, so this row's session is not
        // carried into the next.
        target->lastData.reset();
        m_opened.clear();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(WithoutSpaceWarning(boxes->Texts()).empty());
}

// The kind is read from the file's header: 2 in the header becomes the request for kind 2.
TEST_F(SessionManagerTest, LegacyFilesOpenByTheirHeaderKind)
{
    auto boxes = ScriptedBoxes::Install();
    const QString path = File(QStringLiteral("scan.vxm"));
    ScannedMeshSessionFile file;
    ASSERT_TRUE(file.Create(path, 2));
    ASSERT_TRUE(file.Close());
    m_manager->fakeKinds = {2};
    auto handler = std::make_shared<orbsession::SessionHandlerImpl>();
    // Status 0, view 29 and a handler: the scripted answer sends the session to the screen of view
    // 29.
    m_manager->script.openInfo = {0, 29, handler};
    ASSERT_TRUE(OpenAndWait(path));
    EXPECT_EQ(m_manager->script.Calls(), (std::vector<std::string>{"kind 2", "fake Open"}));
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0].viewType, 29);
    EXPECT_TRUE(ModeOf(29)->openedWithSession);
    // The fake put the lock it was given into the handler, so this shows that the manager had
    // locked this file before the strategy ran.
    EXPECT_EQ(handler->GetLockFile()->Path(), path);

    // A header kind without a strategy fails with the format message.
    const QString odd = File(QStringLiteral("kind0.vxm"));
    ScannedMeshSessionFile zero;
    ASSERT_TRUE(zero.Create(odd, 0));
    ASSERT_TRUE(zero.Close());
    // Starts as true so that the check below can only pass if the completion really reported a
    // failure.
    bool success = true;
    ASSERT_TRUE(OpenAndWait(odd, &success));
    EXPECT_FALSE(success);
    // Stops here if no box was shown, because back() on an empty list is undefined.
    ASSERT_FALSE(boxes->Texts().empty());
    EXPECT_TRUE(boxes->Texts().back() == QStringLiteral("#OrbSessionLoadErrorInvalidFormat") ||
                boxes->Texts().back() == QStringLiteral("#OrbSessionLoadErrorNotEnoughSpace"));
}

// The old file is replaced under its own path by a container, and that container is what opens.
TEST_F(SessionManagerTest, LegacyPhotoSessionsAreConvertedThenOpened)
{
    auto boxes = ScriptedBoxes::Install();
    using namespace legacyphoto;
    Builder builder;
    builder.Add(0, PreviewChunk(Picture(8, 8, 3)));
    builder.Add(20, SkuChunk("SKU-7"));
    OldHeader header;
    // The crop covers the whole 24 x 16 picture made below.
    header.crop = QRect(0, 0, 24, 16);
    builder.Add(21, OldParametersChunk(header, {Jpeg(24, 16, 1), Jpeg(24, 16, 2)}));
    const QString path = File(QStringLiteral("legacy.vxm"));
    builder.Save(path.toStdString());
    // Without this the test could pass on a file that needed no conversion.
    ASSERT_TRUE(vexaformat::legacy::IsLegacyPhotoSession(path.toStdString()));

    bool success = false;
    ASSERT_TRUE(OpenAndWait(path, &success));
    EXPECT_TRUE(vexaformat::IsVXMContainerFile(path.toStdString()));
    ASSERT_EQ(m_opened.size(), 1u);
    // A status of 0 or 1 is an open session; either will do here, and the screen is taken from the
    // answer.
    EXPECT_LT(m_opened[0].status, 2);
    EXPECT_TRUE(success);
    EXPECT_TRUE(ModeOf(m_opened[0].viewType)->openedWithSession);
    EXPECT_TRUE(WithoutSpaceWarning(boxes->Texts()).empty());
}

// A file of no known kind is refused before a task starts. No completion is called, no lock file
// stays behind, and neither the image library nor the screens notice.
TEST_F(SessionManagerTest, UnknownFilesLeaveTheScreenAlone)
{
    auto boxes = ScriptedBoxes::Install();
    const QString junk = File(QStringLiteral("junk.vxm"));
    Write(junk, "neither a session nor a container");
    const int resets = VexaImgProc::GetImgProcLib()->ResetCount();
    EXPECT_FALSE(m_manager->Open(junk, [](bool) { ADD_FAILURE() << "no completion for a refused open"; }));
    // A missing file gets the same message as an unreadable one, and an empty completion is
    // accepted.
    EXPECT_FALSE(m_manager->Open(File(QStringLiteral("absent.vxm")), {}));
    EXPECT_EQ(boxes->Texts(), (std::vector<QString>{QStringLiteral("#OrbSessionLoadErrorInvalidFormat"),
                                                    QStringLiteral("#OrbSessionLoadErrorInvalidFormat")}));
    EXPECT_FALSE(QFileInfo::exists(junk + QStringLiteral(".lock")));
    EXPECT_EQ(VexaImgProc::GetImgProcLib()->ResetCount(), resets);
    EXPECT_TRUE(ModeLines("OnSessionOpened").empty());
    EXPECT_TRUE(ModeLines("EnableButtons").empty());
}

// The screen already holds the lock on its own file, so taking a new one would fail. The manager
// has to pass on the existing lock.
TEST_F(SessionManagerTest, TheScreensOwnFileReusesItsLock)
{
    auto boxes = ScriptedBoxes::Install();
    const QString path = QString::fromStdString(SavedContainer("own.vxm", true));
    // The current screen decides whose file counts as its own, so the switch comes before the
    // open.
    SwitchViewMode(34);
    auto held = Hold(34, path);
    auto lock = lockfile::LockOrAsk(lockfile::VexaFileLocker::Instance(), path);
    ASSERT_TRUE(lock);
    held->SetLockFile(lock);
    m_manager->fakeKinds = {4};
    // With no handler in the answer there is nothing to show; the test looks only at the lock that
    // reached the strategy.
    m_manager->script.openInfo = {2, 0, nullptr};
    ASSERT_TRUE(OpenAndWait(path));
    // Compares the pointers: an equal path would not prove that the lock was reused.
    EXPECT_EQ(m_manager->script.lastLock, lock);
    // Another screen's file is locked afresh: held elsewhere, it is refused.
    SwitchViewMode(29);
    EXPECT_FALSE(m_manager->Open(path, {}));
    EXPECT_TRUE(boxes->Texts().back().startsWith(QStringLiteral("#FileHasBeenLocked"))) << boxes->Texts().back().toStdString();
}

// For views 8, 10 and 35 the handler comes from the screen before them in the history, here 34.
// With nothing before them there is none.
TEST_F(SessionManagerTest, ViewersStandForThePreviousScreen)
{
    for (int viewer : {8, 10, 35}) {
        ModeHistory::Global().Reset({0, 34, viewer});
        auto held = Hold(34, File(QStringLiteral("a.vxm")));
        EXPECT_EQ(m_manager->GetSessionHandler(viewer), held) << viewer;
        ModeHistory::Global().Reset({viewer});
        EXPECT_FALSE(m_manager->GetSessionHandler(viewer)) << viewer;
    }
    // View 14 answers with its own handler, even one without a path.
    auto shift = Hold(14, QString());
    EXPECT_EQ(m_manager->GetSessionHandler(14), shift);
    EXPECT_FALSE(m_manager->GetSessionHandler(7));
}

// The fake spoils the file and reports a failure, so the old bytes can only come back from a
// backup.
TEST_F(SessionManagerTest, InPlaceSaveKeepsABackupUntilItSucceeds)
{
    auto boxes = ScriptedBoxes::Install();
    const QString path = File(QStringLiteral("session.vxm"));
    Write(path, "previous");
    Hold(34, path);
    m_manager->fakeViewTypes = {34};
    const QString temp = QString::fromStdString(m_storage->Get()->Path());

    m_manager->script.written = "half written";
    m_manager->script.saveResult = SaveFailed;
    std::vector<bool> done;
    EXPECT_TRUE(m_manager->SaveInAnotherThread(34, [&](bool ok) { done.push_back(ok); }));
    // The completion comes through the event loop, so the wait has to keep events running.
    ASSERT_TRUE(WaitUntil([&] { return done.size() == 1; }));
    EXPECT_FALSE(done[0]);
    // The file held "half written" at the moment of failure.
    EXPECT_EQ(Read(path), QByteArray("previous"));
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#OrbSessionSaveError"));

    m_manager->script.written = "new";
    m_manager->script.saveResult = SaveOk;
    EXPECT_TRUE(m_manager->Save(34));
    // Save returns when the file is written, so it can be read at once; the completion still comes
    // later and is waited for below.
    EXPECT_EQ(Read(path), QByteArray("new"));
    // Save was given no completion here, yet a second entry arrives: the manager calls the one
    // from the earlier save again.
    ASSERT_TRUE(WaitUntil([&] { return done.size() == 2; }));
    EXPECT_TRUE(done[1]);
    // The backup lies in the temporary storage while saving, and nothing of it may remain after a
    // success.
    EXPECT_TRUE(QDir(temp).entryList({QStringLiteral("*.vxm")}, QDir::Files).isEmpty());
    EXPECT_EQ(m_saved, (std::vector<SaveSessionResult>{SaveFailed, SaveOk}));

    // Without a holder nothing is saved.
    EXPECT_FALSE(m_manager->Save(12));
}

// A session without a path is sent through the naming and SKU dialogs even by a plain Save.
TEST_F(SessionManagerTest, NeverSavedSessionsAskForANameAndTheOwnFileSavesInPlace)
{
    // One answer for one question: the first save creates a new file, and only the second finds it
    // there and asks about overwriting.
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
    auto held = Hold(34, QString());
    m_manager->fakeViewTypes = {34};
    // Builds a step for the script that types the name and presses Save. The cast relies on the
    // script being set for that dialog class.
    auto name = [](const QString& text) {
        return [text](QWidget* dialog) {
            auto* view = static_cast<NameVXMView*>(dialog);
            view->SetName(text);
            view->SaveButton()->click();
        };
    };
    auto sku = [](const QString& text) {
        return [text](QWidget* dialog) {
            auto* edit = static_cast<VexaEditSKU*>(dialog);
            edit->SetSku(text);
            edit->SaveButton()->click();
        };
    };
    {
        // The scripts live only for this block, so they answer the dialogs of this one save.
        DialogScript names("NameVXMView", {name(QStringLiteral("first"))});
        DialogScript skus("VexaEditSKU", {sku(QStringLiteral("NEW-2"))});
        EXPECT_TRUE(m_manager->Save(34, false));
    }
    const QString first = File(QStringLiteral("first.vxm"));
    EXPECT_EQ(Read(first), QByteArray("saved"));
    EXPECT_EQ(held->GetSessionSku(), QStringLiteral("NEW-2"));

    // Choosing the session's own file again is a save with backup.
    held->SetSessionPath(first);
    {
        DialogScript names("NameVXMView", {name(QStringLiteral("first"))});
        DialogScript skus("VexaEditSKU", {sku(QStringLiteral("NEW-3"))});
        EXPECT_TRUE(m_manager->SaveAs(34, false));
    }
    const auto calls = m_manager->script.Calls();
    // The second save went through Save and not SaveAs, although the user chose the name in the
    // dialog.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "fake SaveAs first.vxm"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "fake Save"), 1);
    EXPECT_EQ(held->GetSessionSku(), QStringLiteral("NEW-3"));
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{TranslatorMessage::Tr(QStringLiteral("#OverwriteFileQuestion"))});
}

// Covers three ways to fail: over an existing file, into a new one, and onto a file locked by
// someone else. In each the disk and the SKU must stay as they were.
TEST_F(SessionManagerTest, FailedSaveAsKeepsAFileChosenForOverwriting)
{
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
    auto held = Hold(29, File(QStringLiteral("scan.vxm")));
    m_manager->fakeViewTypes = {29};
    m_manager->script.written = "broken";
    m_manager->script.saveResult = SaveFailed;
    const QString kept = File(QStringLiteral("kept.vxm"));
    Write(kept, "keep me");
    auto pick = [](const QString& text) {
        return [text](QWidget* dialog) {
            auto* view = static_cast<NameVXMView*>(dialog);
            view->SetName(text);
            view->SaveButton()->click();
        };
    };
    // Leaves the SKU dialog without a new value.
    auto skip = [](QWidget* dialog) { static_cast<VexaEditSKU*>(dialog)->SkipButton()->click(); };
    {
        DialogScript names("NameVXMView", {pick(QStringLiteral("kept"))});
        DialogScript skus("VexaEditSKU", {skip});
        EXPECT_FALSE(m_manager->SaveAs(29, false));
    }
    // The fake had already written "broken" over the file, so its old content was put back.
    EXPECT_EQ(Read(kept), QByteArray("keep me"));
    {
        DialogScript names("NameVXMView", {pick(QStringLiteral("fresh"))});
        DialogScript skus("VexaEditSKU", {skip});
        EXPECT_FALSE(m_manager->SaveAs(29, false));
    }
    // A new file has no earlier content to return to, so the failed one is removed.
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("fresh.vxm"))));
    EXPECT_EQ(held->GetSessionSku(), QStringLiteral("OLD-1"));
    EXPECT_FALSE(QFileInfo::exists(kept + QStringLiteral(".lock")));

    // A file locked elsewhere: no save, and the new SKU is not taken.
    auto elsewhere = lockfile::LockOrAsk(lockfile::VexaFileLocker::Instance(), kept);
    ASSERT_TRUE(elsewhere);
    auto enter = [](QWidget* dialog) {
        auto* edit = static_cast<VexaEditSKU*>(dialog);
        edit->SetSku(QStringLiteral("NEW-9"));
        edit->SaveButton()->click();
    };
    // Counted after the two failed saves, so that only what the locked attempt adds is measured.
    const auto callsBefore = m_manager->script.Calls().size();
    {
        DialogScript names("NameVXMView", {pick(QStringLiteral("kept"))});
        DialogScript skus("VexaEditSKU", {enter});
        EXPECT_FALSE(m_manager->SaveAs(29, false));
    }
    // NEW-9 was typed and accepted in the dialog, but a SKU is taken over only when the save goes
    // ahead.
    EXPECT_EQ(held->GetSessionSku(), QStringLiteral("OLD-1"));
    EXPECT_EQ(Read(kept), QByteArray("keep me"));
    EXPECT_TRUE(boxes->Texts().back().startsWith(QStringLiteral("#FileHasBeenLocked")));
    // Only the strategy was chosen; nothing was saved.
    EXPECT_EQ(m_manager->script.Calls().size(), callsBefore + 1);
}

// The worker needs the GUI thread to show its question while the GUI thread waits for the worker.
// The wait has to keep handling events, or neither would move again.
TEST_F(SessionManagerTest, ATaskAskingWhileTheGuiStartsAnotherDoesNotDeadlock)
{
    auto boxes = ScriptedBoxes::Install();
    const QString path = File(QStringLiteral("busy.vxm"));
    Write(path, "old");
    Hold(34, path);
    m_manager->fakeViewTypes = {34};
    // Raised on the worker and read by the test, hence atomic.
    std::atomic<int> asked{0};
    m_manager->script.duringSave = [&asked] {
        // Only the first save asks, which leaves one box in the list.
        if (asked++ == 0)
            ShowMessageFromAnyThread(QStringLiteral("question from the worker"));
    };
    std::vector<bool> done;
    EXPECT_TRUE(m_manager->SaveInAnotherThread(34, [&](bool ok) { done.push_back(ok); }));
    // The second save waits for the first, which needs the GUI thread.
    EXPECT_TRUE(m_manager->SaveInAnotherThread(34, [&](bool ok) { done.push_back(ok); }));
    // And so does the save before exit.
    EXPECT_TRUE(m_manager->Save(34));
    ASSERT_TRUE(WaitUntil([&] { return done.size() == 2; }));
    // All three saves ran, none was dropped because another was still busy.
    EXPECT_EQ(asked.load(), 3);
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{QStringLiteral("question from the worker")});
}

} // namespace
