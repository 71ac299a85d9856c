/*
 * Exercises the session handlers, mostly through a probe session that needs no file and records
 * what it is given. A handler owns at most one session with its lock, keeps the first until it is
 * closed, forwards loading and saving to it, and answers with defaults while it has none. Before a
 * save it fills the session's view state from the mesh view camera provider. That provider and the
 * probe's status are shared by the whole process, so tests set them before use and remove the
 * provider afterwards. The camera test also needs a Qt application whose event loop can run.
 */
#include "formats/importedmodel/ImportedModelSession.h"
#include "formats/session/handlers/MeshViewCamera.h"
#include "formats/session/handlers/TypedSessionHandler.h"
#include "formats/session/scan/ScanSessionHandler.h"
#include "Sources/Utils/FileLocks/IVexaLockFile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

// Claims to be held without touching the disk, so the paths given to it need not exist. Tests
// follow its ownership through the shared pointer's use count.
class HeldLock : public IVexaLockFile
{
public:
    explicit HeldLock(const QString& path) : IVexaLockFile(path) {}
    bool IsLocked() override { return true; }
    bool TryLock() override { return true; }
    void Unlock() override {}
};

// A session kind whose load answers a set status and whose save records
// the view state it was given.
class ProbeSession : public orbsession::ICurrentSession
{
public:
    // Static, so a test can choose the status without reaching the session the handler made. The
    // last value set stays for later tests.
    static int nextStatus;
    int LoadSession(IVexaSessionFile*) override { return nextStatus; }
    bool SaveSession(IVexaSessionFile*) override
    {
        // Copies the inherited view state at the moment of the save, which shows that the handler
        // filled it beforehand.
        savedViewState = viewState;
        return true;
    }
    bool CanSave() const override { return canSave; }
    bool canSave = true;
    std::vector<int32_t> savedViewState;
};
int ProbeSession::nextStatus = 0;

struct ProbeName
{
    static constexpr const char* value = "ProbeHandler";
};
using ProbeHandler = orbsession::TypedSessionHandler<ProbeSession, ProbeName>;

// Copies the bits instead of converting the number, since the view state keeps floats as 32-bit
// words. 1.5f is stored as 1069547520, and a plain cast would return that large value.
float FloatOf(int32_t word)
{
    float value = 0;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

TEST(SessionHandler, ToStatusKeepsZeroAndOneOnly)
{
    // 0 and 1 pass unchanged; every other status in the table, negative ones included, becomes 2.
    const std::vector<std::pair<int, int>> cases{{0, 0}, {1, 1}, {2, 2}, {3, 2}, {-1, 2}, {INT32_MIN, 2}, {7, 2}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(orbsession::SessionHandlerImpl::ToStatus(in), out) << in;

    // The second pass goes through a real handler to show that LoadSession applies the same
    // mapping. The null file does no harm because the probe ignores it.
    ProbeHandler handler;
    handler.CreateSession();
    for (const auto& [in, out] : cases) {
        ProbeSession::nextStatus = in;
        EXPECT_EQ(handler.LoadSession(nullptr), out) << in;
    }
}

TEST(SessionHandler, DefaultsWithoutASession)
{
    ProbeHandler handler;
    EXPECT_EQ(handler.LoadSession(nullptr), 2);
    EXPECT_FALSE(handler.SaveSession(nullptr));
    EXPECT_TRUE(handler.GetSessionPath().isEmpty());
    EXPECT_TRUE(handler.GetSessionSku().isEmpty());
    EXPECT_FALSE(handler.IsSessionSaved());
    EXPECT_FALSE(handler.CanSaveSession());
    // Without a session there is nowhere to keep these values, so the setters drop them and the
    // getters still give their defaults.
    handler.SetSessionPath("x");
    handler.SetSessionSaved(true);
    EXPECT_TRUE(handler.GetSessionPath().isEmpty());
    EXPECT_FALSE(handler.IsSessionSaved());
    handler.RunAfterSaveCallback(); // none set: nothing happens

    // The interface's own defaults for a handler that does not grow them.
    class Bare : public ISessionHandler
    {
        // Just these two are overridden, so the load and save below run the interface's own
        // bodies.
        bool IsSessionSaved() const override { return false; }
        void SetAfterSaveCallback(std::function<void()>) override {}
    } bare;
    EXPECT_EQ(bare.LoadSession(nullptr), 2);
    EXPECT_FALSE(bare.SaveSession(nullptr));
}

TEST(SessionHandler, CreateTwiceKeepsFirstSessionAndLock)
{
    ProbeHandler handler;
    auto firstLock = std::make_shared<HeldLock>("/scans/a.vxm");
    handler.CreateSessionWithLock(firstLock);
    auto first = handler.GetSession();
    ASSERT_TRUE(first);
    EXPECT_EQ(handler.GetCurrentSession(), first);

    // A second creation changes nothing while a session exists: neither the session nor the lock
    // is replaced, whether or not a lock comes with the call.
    auto secondLock = std::make_shared<HeldLock>("/scans/b.vxm");
    handler.CreateSessionWithLock(secondLock);
    handler.CreateSession();
    EXPECT_EQ(handler.GetSession(), first);
    EXPECT_EQ(handler.GetLockFile(), firstLock);
    EXPECT_EQ(secondLock.use_count(), 1); // released, not stored
}

TEST(SessionHandler, CloseEmptiesTheHandlerForANewSession)
{
    ProbeHandler handler;
    auto lock = std::make_shared<HeldLock>("/scans/a.vxm");
    handler.CreateSessionWithLock(lock);
    handler.SetSessionPath("/scans/a.vxm");
    handler.SetSessionSku("SKU-1");
    handler.SetSessionSaved(true);
    handler.SetOpenedFromFile(true);
    ASSERT_TRUE(handler.IsSessionSaved());
    ASSERT_TRUE(handler.CanSaveSession());

    handler.CloseSession();
    EXPECT_FALSE(handler.GetSession());
    EXPECT_FALSE(handler.GetCurrentSession());
    EXPECT_FALSE(handler.GetLockFile());
    // Only the test's own pointer is left, so closing really let go of the lock.
    EXPECT_EQ(lock.use_count(), 1);
    EXPECT_FALSE(handler.IsOpenedFromFile());
    EXPECT_TRUE(handler.GetSessionPath().isEmpty());
    EXPECT_FALSE(handler.IsSessionSaved());
    EXPECT_FALSE(handler.CanSaveSession());

    // A closed handler can be used again, and the new session does not inherit the old path.
    handler.CreateSession();
    EXPECT_TRUE(handler.GetSession());
    EXPECT_TRUE(handler.GetSessionPath().isEmpty());
}

TEST(SessionHandler, AfterSaveCallbackIsReplacedAndCleared)
{
    ProbeHandler handler;
    // The steps 1 and 10 tell the callbacks apart: a total of 11 would mean that both ran, and 1
    // that the first was kept.
    int runs = 0;
    handler.SetAfterSaveCallback([&] { runs += 1; });
    handler.SetAfterSaveCallback([&] { runs += 10; });
    handler.RunAfterSaveCallback();
    EXPECT_EQ(runs, 10);
    // An empty function removes the callback, so the total stays at 10.
    handler.SetAfterSaveCallback({});
    handler.RunAfterSaveCallback();
    EXPECT_EQ(runs, 10);
}

TEST(SessionHandler, SaveStoresTheMeshViewCameraAskedOnTheGuiThread)
{
    ProbeHandler handler;
    handler.CreateSession();

    // No provider: three zero words.
    ASSERT_TRUE(handler.SaveSession(nullptr));
    // Three words mean no camera, while a stored camera takes six.
    EXPECT_EQ(handler.GetSession()->savedViewState, (std::vector<int32_t>{0, 0, 0}));

    QThread* askedOn = nullptr;
    orbsession::SetMeshViewCameraProvider([&](orbsession::MeshViewCameraState& state) {
        askedOn = QThread::currentThread();
        const float vector[3] = {1.5f, -2.0f, 3.25f};
        const float values[3] = {0.5f, 45.0f, 100.0f};
        std::copy(vector, vector + 3, state.vector);
        std::copy(values, values + 3, state.values);
        return true;
    });

    // The save runs on a worker, as the session manager's save task does.
    bool saved = false;
    // This thread has to run its event loop while the worker saves, because the provider is called
    // on the application's thread. Joining the worker straight away would block the thread that
    // must answer.
    QEventLoop loop;
    std::thread worker([&] {
        saved = handler.SaveSession(nullptr);
        // Queued, so the quit waits for the loop even if the worker finishes before exec has
        // started. A direct call could come too early and leave exec running for ever.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    // Joining before the result is read also makes the worker's write to saved visible here.
    worker.join();
    // The provider captures a local variable by reference, so it must be gone before this test
    // returns.
    orbsession::SetMeshViewCameraProvider(nullptr);

    ASSERT_TRUE(saved);
    EXPECT_EQ(askedOn, QCoreApplication::instance()->thread());
    const auto& words = handler.GetSession()->savedViewState;
    // Three vector words come first and the three values after them, each holding the bits of a
    // float.
    ASSERT_EQ(words.size(), 6u);
    const float expected[6] = {1.5f, -2.0f, 3.25f, 0.5f, 45.0f, 100.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(FloatOf(words[i]), expected[i]) << i;

    // A provider that has no camera gives the zeros again.
    orbsession::SetMeshViewCameraProvider([](orbsession::MeshViewCameraState&) { return false; });
    // This save runs on the application's own thread with no event loop running, so asking for the
    // camera must not wait for one here.
    ASSERT_TRUE(handler.SaveSession(nullptr));
    EXPECT_EQ(handler.GetSession()->savedViewState, (std::vector<int32_t>{0, 0, 0}));
    orbsession::SetMeshViewCameraProvider(nullptr);
}

TEST(SessionHandler, ConcreteHandlersMakeTheirKinds)
{
    orbsession::ScanSessionHandler scan;
    // The load fails both without a session and, further down, with one, because the file is null
    // each time.
    EXPECT_EQ(scan.LoadSession(nullptr), 2);
    scan.CreateSession();
    ASSERT_TRUE(scan.GetSession());
    // A scan without a fusion has nothing to save; a null file fails the load.
    EXPECT_FALSE(scan.CanSaveSession());
    EXPECT_EQ(scan.LoadSession(nullptr), 2);

    orbsession::ImportedModelHandler imported;
    imported.CreateSession();
    ASSERT_TRUE(imported.GetSession());
    EXPECT_EQ(imported.GetCurrentSession(), imported.GetSession());
    EXPECT_FALSE(imported.SaveSession(nullptr));
}

} // namespace
