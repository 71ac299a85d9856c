#include "formats/session/photo/Photo3DSessionHandler.h"
#include "formats/session/scan/ScanSessionHandler.h"
#include "formats/session/strategies/SessionKinds.h"
#include "Sources/Utils/FileLocks/VexaLockFile.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "tests/formats/session/photo/PhotoFixture.h"
#include "tests/formats/session/strategies/RecordingScreens.h"

#include <QFile>

using phototest::PhotoFixture;

namespace {

class PhotoStrategy : public PhotoFixture
{
protected:
    void SetUp() override
    {
        PhotoFixture::SetUp();
        const QString root = QString::fromStdString(Path("storage"));
        m_storage = std::make_shared<TemporaryStorage>([root] { return root; });
        ASSERT_TRUE(m_storage->Create());
    }

    std::shared_ptr<IVexaLockFile> Lock(const std::string& path)
    {
        return std::make_shared<lockfile::VexaLockFile>(QString::fromStdString(path));
    }

    // A container of photos, or of one video when `photos` is false.
    std::string SavedSession(const std::string& name, bool photos)
    {
        // A video session starts on an empty engine, as the video screen
        // leaves it.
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

    std::shared_ptr<TemporaryStorage> m_storage;
};

TEST_F(PhotoStrategy, OpenAnswersByWhatTheContainerHolds)
{
    ScopedScreens screens;
    const std::string photos = SavedSession("photos.vxm", true);
    const std::string video = SavedSession("video.vxm", false);
    QFile junk(QString::fromStdString(Path("junk.vxm")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a container");
    junk.close();

    struct Case
    {
        std::string path;
        int status;
        int viewType;
    };
    for (const Case& row : {Case{photos, 0, 34}, Case{video, 1, 33}, Case{Path("junk.vxm"), 2, 0}}) {
        const OpenSessionInfo info = Photo3DSession().Open(Lock(row.path), m_storage);
        EXPECT_EQ(info.status, row.status) << row.path;
        EXPECT_EQ(info.viewType, row.viewType) << row.path;
        auto handler = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(info.handler);
        EXPECT_EQ(handler != nullptr, row.status < 2) << row.path;
        if (handler) {
            EXPECT_EQ(handler->GetSessionPath(), QString::fromStdString(row.path));
            EXPECT_TRUE(handler->IsSessionSaved());
            EXPECT_TRUE(handler->IsOpenedFromFile());
            EXPECT_TRUE(handler->GetTempFolder());
        }
    }
    EXPECT_EQ(Photo3DSession().Open(Lock(photos), nullptr).status, 3);
    EXPECT_EQ(Photo3DSession().Open(nullptr, m_storage).status, 3);
}

TEST_F(PhotoStrategy, SaveAndSaveAsGoThroughThePhotoHandler)
{
    ScopedScreens screens;
    const std::string first = SavedSession("first.vxm", true);
    const OpenSessionInfo info = Photo3DSession().Open(Lock(first), m_storage);
    ASSERT_EQ(info.status, 0);
    auto handler = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(info.handler);
    int afterSave = 0;
    handler->SetAfterSaveCallback([&] { ++afterSave; });
    handler->SetSessionSku(QStringLiteral("PHOTO-2"));
    handler->SetSessionSaved(false);
    ASSERT_EQ(Photo3DSession().Save(handler, nullptr), SaveOk);
    EXPECT_TRUE(handler->IsSessionSaved());
    EXPECT_EQ(afterSave, 1);

    const std::string second = Path("sub/second.vxm");
    const auto lock = Lock(second);
    ASSERT_EQ(Photo3DSession().SaveAs(handler, lock), SaveOk);
    EXPECT_EQ(handler->GetSessionPath(), QString::fromStdString(second));
    EXPECT_EQ(handler->GetLockFile(), lock);
    EXPECT_EQ(afterSave, 1) << "the callback ran once and was cleared";

    // Save into a path the session did not come from fails quietly.
    handler->SetSessionPath(QString::fromStdString(Path("other.vxm")));
    EXPECT_EQ(Photo3DSession().Save(handler, nullptr), SaveFailed);
    EXPECT_TRUE(screens->messages.isEmpty());
    EXPECT_FALSE(Photo3DSession().WriteSession(handler, nullptr));
    // Another family's handler is not saved as a photo session.
    auto scan = std::make_shared<orbsession::ScanSessionHandler>();
    scan->CreateSession();
    EXPECT_EQ(Photo3DSession().SaveAs(scan, Lock(Path("scan.vxm"))), SaveFailed);
}

} // namespace
